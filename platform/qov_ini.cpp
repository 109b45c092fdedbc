/*
 * Reads an INI file once into memory as blocks of lines that are views into the file's text,
 * answers lookups from them, and writes every line back unchanged unless a write or erase touched
 * it. Block 0 holds whatever comes before the first section header; each later block is one header
 * with its lines. A section name that recurs chains its blocks through Next, and sections_ maps
 * the folded name to its first and last block. Section and key names compare trimmed and ASCII
 * case-insensitively, and long sections get a key index. Changed text is held through keep(), and
 * the destructor saves when anything changed.
 */
#include "platform/qov_ini.h"

#include "framework/file_io.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace qov_platform {

namespace {

// Only spaces and tabs count as blanks; other whitespace stays part of a name or value.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// ASCII only: bytes outside a to z, UTF-8 sequences included, compare exactly.
char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isBlank(std::string_view line)
{
    return trim(line).empty();
}

// Text after the closing bracket is ignored, so "[Main] ; note" names Main; an opening bracket
// with no closing one is not a header.
bool sectionOf(std::string_view line, std::string_view& name)
{
    const std::string_view t = trim(line);
    if (t.empty() || t.front() != '[')
        return false;
    const auto close = t.find(']');
    if (close == std::string_view::npos)
        return false;
    name = trim(t.substr(1, close - 1));
    return true;
}

// Comment lines (';') and headers are never keys, and a line without '=' or with nothing before it
// is skipped. Only the first '=' splits the line, so "a=b=c" has key a and value b=c.
bool keyOf(std::string_view line, std::string_view& key, std::string_view& value)
{
    const std::string_view t = trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[')
        return false;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = trim(line.substr(0, eq));
    if (key.empty())
        return false;
    value = trim(line.substr(eq + 1));
    return true;
}

} // namespace

bool HasLineBreak(std::string_view s)
{
    // Not find_first_of: it calls memchr for every character, and a catalogue
    // checks every one of its names and file names at each save.
    return std::any_of(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; });
}

// Lengths must match first; then the bytes compare through upper().
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i]))
            return false;
    }
    return true;
}

namespace {

// A name as names compare: blanks around it dropped, a to z in upper case.
const std::string& folded(std::string_view name, std::string& into)
{
    // Writes into the caller's buffer so repeated lookups reuse one string's storage; the returned
    // reference holds only until the next fold into the same buffer.
    name = trim(name);
    into.assign(name);
    for (char& c : into)
        c = upper(c);
    return into;
}

std::string folded(std::string_view name)
{
    std::string result;
    folded(name, result);
    return result;
}

// Sections this long have their keys indexed; a shorter one is scanned.
constexpr std::size_t kIndexedFrom = 16;

} // namespace

IniFile::IniFile(std::string path) : path_(std::move(path))
{
    // Block 0 exists even for an empty or missing file, and holds the lines before any header.
    blocks_.emplace_back();
    // A missing file starts empty and writable; an unreadable one sets readable_ to false, so no
    // write or save can replace it.
    if (!qov_file::Exists(path_))
        return;
    std::vector<unsigned char> bytes;
    if (!qov_file::ReadAll(path_, bytes)) {
        readable_ = false;
        return;
    }
    content_.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // content_ holds the bytes for the object's life, since every parsed line is a view into it.
    parse(content_);
}

IniFile::~IniFile()
{
    // A failed save here goes unreported; call UpdateFile to learn whether the write succeeded.
    if (dirty_)
        UpdateFile();
}

void IniFile::parse(std::string_view content)
{
    static constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // A UTF-8 byte-order mark is kept apart and written back first.
    if (content.substr(0, kBom.size()) == kBom) {
        bom_ = kBom;
        content.remove_prefix(kBom.size());
    }
    auto add = [this](std::string_view text, std::string_view end) {
        std::string_view name;
        // A header closes the previous block, which is indexed now that its length is final, and
        // opens a new block under its folded name.
        if (sectionOf(text, name)) {
            indexKeys(blocks_.back());
            addSection(folded(name, name_), Block());
        } else if (isBlank(text)) {
            blocks_.back().Blanks.push_back(Line{text, end});
            return;
        }
        // Blank lines followed by more of the section are inside it.
        Block& block = blocks_.back();
        for (Line& blank : block.Blanks)
            block.Lines.push_back(std::move(blank));
        block.Blanks.clear();
        block.Lines.push_back(Line{text, end});
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c != '\r' && c != '\n')
            continue;
        // A CR LF pair is one two-character line end; a lone CR or LF is one character. Each line
        // keeps its own end, so writing reproduces it.
        std::size_t endLength = 1;
        if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n')
            endLength = 2;
        add(content.substr(start, i - start), content.substr(i, endLength));
        i += endLength - 1;
        start = i + 1;
    }
    // A last line with no line end keeps an empty End.
    if (start < content.size())
        add(content.substr(start), std::string_view());
    // Indexes the final block, which no later header closes.
    indexKeys(blocks_.back());
}

void IniFile::addSection(const std::string& name, Block block)
{
    // A repeated header adds a block and links it from the previous last one. findSection uses
    // only First, so lookups see the first block's keys, while later blocks are still written out.
    const std::size_t at = blocks_.size();
    const auto [named, added] = sections_.try_emplace(name, Named{at, at});
    if (!added) {
        blocks_[named->second.Last].Next = at;
        named->second.Last = at;
    }
    blocks_.push_back(std::move(block));
}

void IniFile::indexKeys(Block& block)
{
    // Block 0 is never indexed, and an index once built is kept current by WriteString rather than
    // rebuilt.
    if (block.Keys || block.Lines.size() < kIndexedFrom || &block == &blocks_.front())
        return;
    block.Keys = std::make_unique<std::unordered_map<std::string, std::size_t>>();
    block.Keys->reserve(block.Lines.size());
    for (std::size_t i = 1; i < block.Lines.size(); ++i) {
        std::string_view name;
        std::string_view value;
        if (keyOf(block.Lines[i].Text, name, value))
            block.Keys->emplace(folded(name), i); // the first of two wins
    }
}

std::string_view IniFile::keep(std::string text)
{
    return texts_.emplace_back(std::move(text));
}

std::string_view IniFile::newLineEnd()
{
    // A line without an end is the file's last, so the first line decides.
    static constexpr std::string_view kLf = "\n";
    // firstLive_ only moves forward past blocks emptied by EraseSection, so repeated writes do not
    // rescan them.
    while (firstLive_ < blocks_.size() && blocks_[firstLive_].Lines.empty() && blocks_[firstLive_].Blanks.empty())
        ++firstLive_;
    // When every block is empty, new lines end with LF.
    if (firstLive_ == blocks_.size())
        return kLf;
    const Block& block = blocks_[firstLive_];
    const Line& first = block.Lines.empty() ? block.Blanks.front() : block.Lines.front();
    // For example, a file whose first line ends in CR LF gets CR LF on every line added.
    return first.End.empty() ? kLf : first.End;
}

IniFile::Line* IniFile::lastLine()
{
    // Erased sections at the end go for good: no lookup names them any more.
    while (blocks_.size() > 1 && blocks_.back().Erased)
        blocks_.pop_back();
    // Keeps firstLive_ within the shortened list, so newLineEnd never reads past its end.
    firstLive_ = std::min(firstLive_, blocks_.size());
    Block& block = blocks_.back();
    if (!block.Blanks.empty())
        return &block.Blanks.back();
    // Null when the file has no lines at all.
    return block.Lines.empty() ? nullptr : &block.Lines.back();
}

const IniFile::Block* IniFile::findSection(std::string_view section) const
{
    const auto found = sections_.find(folded(section, name_));
    return found == sections_.end() ? nullptr : &blocks_[found->second.First];
}

IniFile::Block* IniFile::findSection(std::string_view section)
{
    return const_cast<Block*>(std::as_const(*this).findSection(section));
}

bool IniFile::findKey(const Block& block, std::string_view key, KeyLine& found) const
{
    std::string_view name;
    std::string_view value;
    // An indexed section finds the line through the folded key, then re-parses it for the name as
    // spelled and its value.
    if (block.Keys) {
        const auto at = block.Keys->find(folded(key, name_));
        if (at == block.Keys->end() || !keyOf(block.Lines[at->second].Text, name, value))
            return false;
        found = KeyLine{at->second, name, value};
        return true;
    }
    const std::string_view wanted = trim(key);
    // An unindexed section is scanned from the line after the header; the first matching key wins,
    // as it does in the index.
    for (std::size_t i = 1; i < block.Lines.size(); ++i) {
        if (keyOf(block.Lines[i].Text, name, value) && SameName(name, wanted)) {
            found = KeyLine{i, name, value};
            return true;
        }
    }
    return false;
}

bool IniFile::findKey(std::string_view section, std::string_view key, KeyLine& found) const
{
    const Block* block = findSection(section);
    return block && findKey(*block, key, found);
}

bool IniFile::SectionExists(std::string_view section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const
{
    KeyLine found;
    return findKey(section, key, found);
}

uint64_t IniFile::NumberedKey::Index() const
{
    uint64_t n = 0;
    const auto [end, error] = std::from_chars(Number.data(), Number.data() + Number.size(), n);
    (void)end;
    // UINT64_MAX marks digits too large for 64 bits.
    return error == std::errc() ? n : UINT64_MAX;
}

bool IniFile::NumberedKey::Within(uint64_t Count, uint64_t First) const
{
    const uint64_t n = Index();
    // n - First < Count avoids the overflow that First + Count could have: Within(3, 5) holds for
    // 5, 6 and 7.
    return n != UINT64_MAX && n >= First && n - First < Count;
}

std::vector<IniFile::NumberedKey> IniFile::NumberedKeys(std::string_view section, std::string_view prefix,
                                                        std::string_view suffix) const
{
    std::vector<NumberedKey> keys;
    const Block* block = findSection(section);
    if (!block)
        return keys;
    // Key names are kept trimmed: so are the prefix and the suffix, but for
    // the blanks next to the number.
    std::string_view head = prefix;
    while (!head.empty() && (head.front() == ' ' || head.front() == '\t'))
        head.remove_prefix(1);
    std::string_view tail = suffix;
    while (!tail.empty() && (tail.back() == ' ' || tail.back() == '\t'))
        tail.remove_suffix(1);
    for (std::size_t i = 1; i < block->Lines.size(); ++i) {
        std::string_view name;
        std::string_view value;
        // The name must be longer than prefix and suffix together, so at least one character is
        // left for the number, and those characters must all be digits.
        if (!keyOf(block->Lines[i].Text, name, value) || name.size() <= head.size() + tail.size() ||
            !SameName(name.substr(0, head.size()), head) || !SameName(name.substr(name.size() - tail.size()), tail))
            continue;
        const std::string_view digits = name.substr(head.size(), name.size() - head.size() - tail.size());
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        // Leading zeros go but one digit stays: "007" gives 7 and "000" gives 0.
        std::string_view number = digits.substr(std::min(digits.find_first_not_of('0'), digits.size() - 1));
        keys.push_back(NumberedKey{std::string(digits), std::string(number), std::string(value)});
    }
    // Numbers without leading zeros order by their length first.
    const auto less = [](const NumberedKey& a, const NumberedKey& b) {
        // With leading zeros gone, a shorter number is the smaller one, so 9 sorts before 10,
        // which a plain text compare would reverse.
        return a.Number.size() != b.Number.size() ? a.Number.size() < b.Number.size() : a.Number < b.Number;
    };
    // The order a file is written in needs no sort (nor its buffer).
    if (!std::is_sorted(keys.begin(), keys.end(), less))
        std::stable_sort(keys.begin(), keys.end(), less);
    // Of keys with the same number, such as Item7 and Item007, only the first in file order
    // remains; stable_sort keeps that order.
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const NumberedKey& a, const NumberedKey& b) { return a.Number == b.Number; }),
               keys.end());
    return keys;
}

std::vector<IniFile::KeyValue> IniFile::Keys(std::string_view section) const
{
    std::vector<KeyValue> keys;
    const Block* block = findSection(section);
    if (!block)
        return keys;
    keys.reserve(block->Lines.size());
    // Every key line in file order, duplicates included, with names as the file spells them.
    for (std::size_t i = 1; i < block->Lines.size(); ++i) {
        std::string_view name;
        std::string_view value;
        if (keyOf(block->Lines[i].Text, name, value))
            keys.push_back(KeyValue{name, value});
    }
    return keys;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const
{
    KeyLine found;
    if (!findKey(section, key, found))
        return std::string(def);
    return std::string(found.Value);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const
{
    KeyLine found;
    return findKey(section, key, found) ? IntegerValue(found.Value, def) : def;
}

// Takes an optional '+' and then the whole rest as a 32-bit integer; an empty value, trailing
// characters or an overflow give def, so "+12" is 12 and "1x" gives def.
int32_t IniFile::IntegerValue(std::string_view value, int32_t def)
{
    std::string_view text = value;
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int32_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return def;
    return n;
}

uint64_t IniFile::ReadCount(std::string_view section, std::string_view key) const
{
    KeyLine found;
    return findKey(section, key, found) ? CountValue(found.Value) : 0;
}

uint64_t IniFile::CountValue(std::string_view value)
{
    std::string_view text = value;
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // Only digits may follow the optional '+': a minus sign gives UINT64_MAX, as does a value past
    // 64 bits.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return UINT64_MAX;
    uint64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    (void)end;
    return error == std::errc() ? n : UINT64_MAX;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const
{
    // Any non-zero integer is true; a value that is not an integer falls back to def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string_view keyName = trim(key);
    // Refuses anything that would not read back as the same section and key: line breaks, a ']' in
    // the section, '=' in the key, or a key that would parse as a comment or header.
    if (!readable_ || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
        section.find(']') != std::string_view::npos || keyName.empty() ||
        key.find('=') != std::string_view::npos || keyName.front() == ';' || keyName.front() == '[')
        return false;

    const std::string_view end = newLineEnd(); // in the file as read, or a constant
    Block* block = findSection(section);
    KeyLine found;
    if (block && findKey(*block, key, found)) {
        // Keep the name as the file spells it.
        block->Lines[found.Index].Text = keep(std::string(found.Key) + "=" + std::string(value));
        dirty_ = true;
        return true;
    }

    const Line entry{keep(std::string(key) + "=" + std::string(value)), end};
    if (block) {
        // After the section's last line that is not blank.
        if (block->Lines.back().End.empty())
            block->Lines.back().End = end;
        // The index entry is added before the push, so the new key's index equals its line
        // position.
        if (block->Keys)
            block->Keys->emplace(folded(key), block->Lines.size());
        block->Lines.push_back(entry);
        // A section that reaches kIndexedFrom lines with this key gets its index now.
        indexKeys(*block);
    } else {
        // A new section goes at the end of the file, after a blank line unless the last line is
        // already blank.
        if (Line* last = lastLine()) {
            if (last->End.empty())
                last->End = end;
            if (!isBlank(last->Text))
                blocks_.back().Blanks.push_back(Line{std::string_view(), end});
        }
        std::string header(1, '[');
        header.append(section);
        header.push_back(']');
        Block added;
        added.Lines.push_back(Line{keep(std::move(header)), end});
        added.Lines.push_back(entry);
        // Goes through addSection like a parsed header, so an erased name comes back as a fresh
        // section.
        addSection(folded(section, name_), std::move(added));
    }
    dirty_ = true;
    return true;
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value)
{
    // 16 characters hold any int32 with its sign, so to_chars cannot run out of room here.
    char buffer[16];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    return WriteString(section, key, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    return WriteString(section, key, value ? "1" : "0");
}

void IniFile::EraseSection(std::string_view section)
{
    const auto found = sections_.find(folded(section, name_));
    if (found == sections_.end())
        return;
    // Block 0 is never a section, so index 0 ends the chain; each Next is cleared as the walk
    // passes.
    for (std::size_t at = found->second.First; at != 0;) {
        Block& block = blocks_[at];
        block.Erased = true;
        // Emptied at once; the block itself stays, so the others keep their places.
        std::vector<Line>().swap(block.Lines);
        std::vector<Line>().swap(block.Blanks);
        block.Keys.reset();
        at = std::exchange(block.Next, 0);
    }
    // With the name gone from sections_, a later write to it makes a new block at the end.
    sections_.erase(found);
    dirty_ = true;
}

bool IniFile::UpdateFile()
{
    // A file that could not be read is never overwritten.
    if (!readable_)
        return false;
    if (!dirty_)
        return true;
    // The first pass only sums sizes, so the output is built with one allocation.
    std::size_t size = bom_.size();
    for (const Block& block : blocks_) {
        for (const std::vector<Line>* lines : {&block.Lines, &block.Blanks})
            for (const Line& line : *lines)
                size += line.Text.size() + line.End.size();
    }
    std::string content;
    content.reserve(size);
    content += bom_;
    for (const Block& block : blocks_) {
        // Each block's lines come before its blanks, which keeps a section's trailing blanks after
        // its keys; erased blocks write nothing.
        for (const std::vector<Line>* lines : {&block.Lines, &block.Blanks}) {
            for (const Line& line : *lines) {
                content += line.Text;
                content += line.End;
            }
        }
    }
    // dirty_ stays set on failure, so the destructor tries the save again.
    if (!qov_file::WriteAtomically(path_, content.data(), content.size()))
        return false;
    dirty_ = false;
    return true;
}

} // namespace qov_platform
