#include "platform/qov_ini.h"

#include "framework/file_io.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace qov_platform {

namespace {

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isBlank(std::string_view line)
{
    return trim(line).empty();
}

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

bool hasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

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

IniFile::IniFile(std::string path) : path_(std::move(path))
{
    if (!qov_file::Exists(path_))
        return;
    std::vector<unsigned char> bytes;
    if (!qov_file::ReadAll(path_, bytes)) {
        readable_ = false;
        return;
    }
    parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

IniFile::~IniFile()
{
    if (dirty_)
        UpdateFile();
}

void IniFile::parse(std::string_view content)
{
    static constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (content.substr(0, kBom.size()) == kBom) {
        bom_ = kBom;
        content.remove_prefix(kBom.size());
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c != '\r' && c != '\n')
            continue;
        std::size_t endLength = 1;
        if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n')
            endLength = 2;
        lines_.push_back(Line{std::string(content.substr(start, i - start)), std::string(content.substr(i, endLength))});
        i += endLength - 1;
        start = i + 1;
    }
    if (start < content.size())
        lines_.push_back(Line{std::string(content.substr(start)), std::string()});
}

const std::string& IniFile::newLineEnd() const
{
    static const std::string kLf = "\n";
    for (const Line& line : lines_) {
        if (!line.End.empty())
            return line.End;
    }
    return kLf;
}

bool IniFile::findSection(std::string_view section, std::size_t& first, std::size_t& last) const
{
    const std::string_view wanted = trim(section);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string_view name;
        if (!sectionOf(lines_[i].Text, name) || !SameName(name, wanted))
            continue;
        first = i + 1;
        last = first;
        std::string_view next;
        while (last < lines_.size() && !sectionOf(lines_[last].Text, next))
            ++last;
        return true;
    }
    return false;
}

bool IniFile::findKey(std::string_view section, std::string_view key, KeyLine& found) const
{
    std::size_t first = 0;
    std::size_t last = 0;
    if (!findSection(section, first, last))
        return false;
    const std::string_view wanted = trim(key);
    for (std::size_t i = first; i < last; ++i) {
        std::string_view name;
        std::string_view value;
        if (keyOf(lines_[i].Text, name, value) && SameName(name, wanted)) {
            found = KeyLine{i, name, value};
            return true;
        }
    }
    return false;
}

bool IniFile::SectionExists(std::string_view section) const
{
    std::size_t first = 0;
    std::size_t last = 0;
    return findSection(section, first, last);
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
    return error == std::errc() ? n : UINT64_MAX;
}

bool IniFile::NumberedKey::Within(uint64_t Count, uint64_t First) const
{
    const uint64_t n = Index();
    return n != UINT64_MAX && n >= First && n - First < Count;
}

std::vector<IniFile::NumberedKey> IniFile::NumberedKeys(std::string_view section, std::string_view prefix,
                                                        std::string_view suffix) const
{
    std::vector<NumberedKey> keys;
    std::size_t first = 0;
    std::size_t last = 0;
    if (!findSection(section, first, last))
        return keys;
    // Key names are kept trimmed: so are the prefix and the suffix, but for
    // the blanks next to the number.
    std::string_view head = prefix;
    while (!head.empty() && (head.front() == ' ' || head.front() == '\t'))
        head.remove_prefix(1);
    std::string_view tail = suffix;
    while (!tail.empty() && (tail.back() == ' ' || tail.back() == '\t'))
        tail.remove_suffix(1);
    for (std::size_t i = first; i < last; ++i) {
        std::string_view name;
        std::string_view value;
        if (!keyOf(lines_[i].Text, name, value) || name.size() <= head.size() + tail.size() ||
            !SameName(name.substr(0, head.size()), head) || !SameName(name.substr(name.size() - tail.size()), tail))
            continue;
        const std::string_view digits = name.substr(head.size(), name.size() - head.size() - tail.size());
        if (digits.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        std::string_view number = digits.substr(std::min(digits.find_first_not_of('0'), digits.size() - 1));
        keys.push_back(NumberedKey{std::string(digits), std::string(number), std::string(value)});
    }
    // Numbers without leading zeros order by their length first.
    const auto less = [](const NumberedKey& a, const NumberedKey& b) {
        return a.Number.size() != b.Number.size() ? a.Number.size() < b.Number.size() : a.Number < b.Number;
    };
    std::stable_sort(keys.begin(), keys.end(), less);
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const NumberedKey& a, const NumberedKey& b) { return a.Number == b.Number; }),
               keys.end());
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
    if (!findKey(section, key, found))
        return def;
    std::string_view text = found.Value;
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return def;
    return value;
}

uint64_t IniFile::ReadCount(std::string_view section, std::string_view key) const
{
    KeyLine found;
    if (!findKey(section, key, found))
        return 0;
    std::string_view text = found.Value;
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return UINT64_MAX;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc() ? value : UINT64_MAX;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string_view keyName = trim(key);
    if (!readable_ || hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value) ||
        section.find(']') != std::string_view::npos || keyName.empty() ||
        key.find('=') != std::string_view::npos || keyName.front() == ';' || keyName.front() == '[')
        return false;

    const std::string end = newLineEnd(); // a copy: the lines may move
    KeyLine found;
    if (findKey(section, key, found)) {
        // Keep the name as the file spells it.
        lines_[found.Index].Text = std::string(found.Key) + "=" + std::string(value);
        dirty_ = true;
        return true;
    }

    Line entry{std::string(key) + "=" + std::string(value), end};
    std::size_t first = 0;
    std::size_t last = 0;
    if (findSection(section, first, last)) {
        // After the section's last line that is not blank.
        std::size_t at = last;
        while (at > first && isBlank(lines_[at - 1].Text))
            --at;
        if (lines_[at - 1].End.empty())
            lines_[at - 1].End = end;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    } else {
        if (!lines_.empty()) {
            if (lines_.back().End.empty())
                lines_.back().End = end;
            if (!isBlank(lines_.back().Text))
                lines_.push_back(Line{std::string(), end});
        }
        std::string header(1, '[');
        header.append(section);
        header.push_back(']');
        lines_.push_back(Line{std::move(header), end});
        lines_.push_back(std::move(entry));
    }
    dirty_ = true;
    return true;
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value)
{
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
    std::size_t first = 0;
    std::size_t last = 0;
    while (findSection(section, first, last)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(first - 1),
                     lines_.begin() + static_cast<std::ptrdiff_t>(last));
        dirty_ = true;
    }
}

bool IniFile::UpdateFile()
{
    if (!readable_)
        return false;
    if (!dirty_)
        return true;
    std::string content = bom_;
    for (const Line& line : lines_) {
        content += line.Text;
        content += line.End;
    }
    if (!qov_file::WriteAtomically(path_, content.data(), content.size()))
        return false;
    dirty_ = false;
    return true;
}

} // namespace qov_platform
