// Profile (INI) files with the behaviour the suite's settings files rely on:
// section and key names are compared without regard to the case of a to z,
// blanks around key names and values are ignored, missing keys give the
// caller's default, values are kept as text, Booleans are written 1 and 0, and
// everything else in the file (comments, unknown sections, the order of lines,
// CRLF or LF line ends) stays as it was.
//
// The file is read once when the object is made; writes change the text in
// memory and UpdateFile puts it on disk through a new file renamed over the
// old one, so a failed write never damages the user's file. Sections are
// found by name, and the keys of a long section by an index, so reading or
// writing a whole file takes time in proportion to its size.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qov_platform {

// Names compared as section and key names are: the letters a to z in upper
// case, nothing else folded.
bool SameName(std::string_view a, std::string_view b);

// A CR or LF, which no line of a settings file can hold.
bool HasLineBreak(std::string_view s);

class IniFile {
public:
    explicit IniFile(std::string path);
    // Writes pending changes; call UpdateFile to learn whether that worked.
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const std::string& Path() const { return path_; }
    // False when the file exists but could not be read; such a file is never
    // written, so its content cannot be lost.
    bool Readable() const { return readable_; }

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // One key of a numbered list: prefix + number + suffix.
    struct NumberedKey {
        std::string Digits; // the number as the file spells it ("007")
        std::string Number; // the same without leading zeros ("7", "0"), of any length
        std::string Value;

        // The number, or UINT64_MAX for one past 64 bits.
        uint64_t Index() const;
        // Whether a list of Count entries numbered from First has this
        // number; an Index of UINT64_MAX (one past 64 bits) lies beyond
        // every count.
        bool Within(uint64_t Count, uint64_t First = 0) const;
    };
    // The keys of the section named prefix + digits + suffix, in the order of
    // their numbers; of keys that give one number twice only the first counts.
    // Lists are read from these, so a list is never longer than its file has
    // keys, whatever count the file states, and a number of any length is
    // compared without overflow.
    std::vector<NumberedKey> NumberedKeys(std::string_view section, std::string_view prefix,
                                          std::string_view suffix = {}) const;
    // One key line of a section: its name and value, blanks around them dropped.
    struct KeyValue {
        std::string_view Key;
        std::string_view Value;
    };
    // Every key line of the section in the order of the file, a name that
    // stands twice as often as it stands, for a reader that sorts a long
    // section into its lists in one pass. The texts live until the next write.
    std::vector<KeyValue> Keys(std::string_view section) const;

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // A value that is not a whole decimal number in range gives the default.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    // A list's stored count, which only drops keys numbered beyond it: 0 for a
    // missing key, the number of any size (UINT64_MAX past 64 bits), and
    // UINT64_MAX for a value that is no count (a sign, text, nothing), so a
    // damaged count never empties the list its keys hold.
    uint64_t ReadCount(std::string_view section, std::string_view key) const;
    // A value read as ReadCount reads the one it finds.
    static uint64_t CountValue(std::string_view value);
    // A value read as ReadInteger reads the one it finds.
    static int32_t IntegerValue(std::string_view value, int32_t def);
    // The value read as an integer, true when it is not 0.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    // False, and nothing changed, when the text cannot be stored on one line:
    // a line break anywhere, an empty key, '=' in the key, ']' in the section;
    // and always for a file that could not be read.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInteger(std::string_view section, std::string_view key, int32_t value);
    bool WriteBool(std::string_view section, std::string_view key, bool value);

    // Removes every section of that name with all its lines.
    void EraseSection(std::string_view section);

    // True when the file on disk holds the content (also when nothing changed).
    bool UpdateFile();

private:
    // A line's text lies in the file as read or in a text written since;
    // neither moves while the object lives.
    struct Line {
        std::string_view Text;
        std::string_view End; // "\r\n", "\n", "\r" or "" for a last line without one
    };
    // The lines before the first header, or one section: its header, the
    // lines up to its last one that is not blank, and the blank lines after
    // them, where a new key goes in front of.
    struct Block {
        std::vector<Line> Lines;
        std::vector<Line> Blanks;
        // Folded key name to its first line, once the section is long enough
        // for a scan to cost more than the index.
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> Keys;
        std::size_t Next = 0; // the next section of the same name; 0 for none
        bool Erased = false;
    };
    struct KeyLine {
        std::size_t Index;
        std::string_view Key;
        std::string_view Value;
    };

    void parse(std::string_view content);
    void addSection(const std::string& name, Block block);
    // Keeps a text for the lines to point into.
    std::string_view keep(std::string text);
    void indexKeys(Block& block);
    // The first section of that name; null when absent.
    const Block* findSection(std::string_view section) const;
    Block* findSection(std::string_view section);
    bool findKey(const Block& block, std::string_view key, KeyLine& found) const;
    bool findKey(std::string_view section, std::string_view key, KeyLine& found) const;
    std::string_view newLineEnd();
    // The last line of the file, or null for an empty file.
    Line* lastLine();

    std::string path_;
    std::string bom_;
    std::string content_;            // the file as read
    std::deque<std::string> texts_;  // the lines written since
    // blocks_[0] holds the lines before the first header; erased sections
    // stay as empty blocks until the end of the list reaches them.
    std::vector<Block> blocks_;
    // The first section of each folded name (the others follow by Next): a
    // lookup takes one step whatever the size of the file.
    struct Named {
        std::size_t First;
        std::size_t Last;
    };
    std::unordered_map<std::string, Named> sections_;
    mutable std::string name_; // the name looked up, folded
    std::size_t firstLive_ = 0; // no block before it holds a line
    bool readable_ = true;
    bool dirty_ = false;
};

} // namespace qov_platform
