// The profile file class against hand-written files.
#include "platform/qov_ini.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <cstdint>
#include <string>
#include <vector>

using qov_platform::IniFile;

namespace {

class IniTest : public ::testing::Test {
protected:
    // Resolves a name inside the test's own temporary directory; every helper defaults to
    // "settings.ini", so most tests never name a file.
    std::string path(const char* name = "settings.ini") const { return dir_.filePath(name).toStdString(); }

    void write(const std::string& content, const char* name = "settings.ini") const
    {
        // Binary mode stores "\r\n", a lone "\r" and a byte order mark exactly as given, and
        // opening truncates whatever the test wrote before.
        std::ofstream out(path(name), std::ios::binary);
        out << content;
    }
    std::string read(const char* name = "settings.ini") const
    {
        std::ifstream in(path(name), std::ios::binary);
        // Reads the whole file as raw bytes, so the tests compare line ends and leading bytes
        // exactly rather than as text.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Tells whether a save replaced the file with a new one or rewrote it in place; st starts
    // zeroed and the stat result is not checked, so a missing file gives 0.
    ino_t inode(const char* name = "settings.ini") const
    {
        struct stat st {};
        ::stat(path(name).c_str(), &st);
        return st.st_ino;
    }

    // Each test gets a fresh directory, so no file written by one test is seen by another.
    QTemporaryDir dir_;
};

// The same hand-written file with each kind of line end.
class IniReadTest : public IniTest, public ::testing::WithParamInterface<const char*> {};

// Every line, the last included, gets the given end. The lines cover a key before any section, a
// comment holding a key, blanks, mixed case, a non-number, a value past the int range, a sign, an
// empty value, a line without '=', and a second spelling of the first section.
std::string handWritten(const std::string& end)
{
    const char* lines[] = {
        "Orphan=1",
        "; Height=5 is a comment",
        "[root Q.O.V Plugins]",
        "  Height  =  400 ",
        "WIDTH=266",
        "\tVisible\t=1",
        "Hidden=0",
        "Top=abc",
        "Left=-70",
        "Big=99999999999",
        "Plus=+5",
        "Empty=",
        "no equals sign here",
        "",
        "[  Lotto Database File  ]",
        "File Name=./Databases/with = sign.qvx",
        "Title=  inner  blanks  kept  ",
        "[ROOT q.o.v plugins]",
        "Height=999",
        "Second=2",
    };
    std::string content;
    for (const char* line : lines)
        content += std::string(line) + end;
    return content;
}

// Values are trimmed at both ends, but blanks inside them are kept. For example, "Big=99999999999"
// does not fit an int, so the default 3 comes back, while "Plus=+5" reads as 5.
TEST_P(IniReadTest, ReadsKeysTheWayTheProfileFunctionsDo)
{
    write(handWritten(GetParam()));
    const IniFile ini(path());
    ASSERT_TRUE(ini.Readable());
    const std::string plugins = "root Q.O.V Plugins";

    EXPECT_EQ(ini.ReadInteger(plugins, "Height", 1), 400);         // blanks around key and value
    EXPECT_EQ(ini.ReadInteger("ROOT q.o.v PLUGINS", "hEIGHT", 1), 400); // case of section and key
    EXPECT_EQ(ini.ReadInteger(plugins, " Height ", 1), 400);       // blanks in the caller's name
    EXPECT_EQ(ini.ReadString(plugins, "Width", "x"), "266");       // no CR left on a value
    EXPECT_TRUE(ini.ReadBool(plugins, "Visible", false));
    EXPECT_FALSE(ini.ReadBool(plugins, "Hidden", true));
    EXPECT_EQ(ini.ReadInteger(plugins, "Top", 70), 70);            // not a number: the default
    EXPECT_EQ(ini.ReadInteger(plugins, "Left", 70), -70);
    EXPECT_EQ(ini.ReadInteger(plugins, "Big", 3), 3);              // out of range: the default
    EXPECT_EQ(ini.ReadInteger(plugins, "Plus", 0), 5);
    EXPECT_EQ(ini.ReadString(plugins, "Empty", "def"), "");        // present and empty
    EXPECT_EQ(ini.ReadInteger(plugins, "Empty", 8), 8);
    EXPECT_EQ(ini.ReadString(plugins, "Missing", "def"), "def");
    EXPECT_EQ(ini.ReadString("No Such Section", "Height", "def"), "def");
    EXPECT_EQ(ini.ReadString(plugins, "no equals sign here", "def"), "def");
    // The later "[ROOT q.o.v plugins]" section is ignored entirely, so its Height=999 never
    // replaces 400 and its Second is not found.
    EXPECT_EQ(ini.ReadInteger(plugins, "Second", 0), 0) << "the first section of a name is the one read";
    EXPECT_EQ(ini.ReadInteger(plugins, "Orphan", 0), 0) << "keys before any section belong to none";
    EXPECT_TRUE(ini.ValueExists(plugins, "empty"));
    EXPECT_FALSE(ini.ValueExists(plugins, "Missing"));

    EXPECT_TRUE(ini.SectionExists("lotto database file"));
    EXPECT_EQ(ini.ReadString("Lotto Database File", "file name", ""), "./Databases/with = sign.qvx");
    EXPECT_EQ(ini.ReadString("Lotto Database File", "Title", ""), "inner  blanks  kept");
}

// The read test runs three times, with CRLF, LF and a lone CR, so every expectation must hold
// whatever line end the file uses.
INSTANTIATE_TEST_SUITE_P(LineEnds, IniReadTest, ::testing::Values("\r\n", "\n", "\r"));

// A file that does not exist still counts as readable. Writes create it with LF line ends,
// booleans as 1 and 0, and a blank line before each section after the first.
TEST_F(IniTest, AMissingFileGivesDefaultsAndIsCreatedOnWrite)
{
    {
        IniFile ini(path("new.ini"));
        EXPECT_TRUE(ini.Readable());
        EXPECT_EQ(ini.ReadInteger("S", "K", 12), 12);
        ASSERT_TRUE(ini.WriteString("S", "K", "V"));
        ASSERT_TRUE(ini.WriteBool("S", "On", true));
        ASSERT_TRUE(ini.WriteBool("S", "Off", false));
        ASSERT_TRUE(ini.WriteInteger("T", "N", -12345));
        ASSERT_TRUE(ini.UpdateFile());
    }
    EXPECT_EQ(read("new.ini"), "[S]\nK=V\nOn=1\nOff=0\n\n[T]\nN=-12345\n");
    const IniFile again(path("new.ini"));
    EXPECT_TRUE(again.ReadBool("s", "on", false));
    EXPECT_FALSE(again.ReadBool("s", "off", true));
    EXPECT_EQ(again.ReadInteger("t", "n", 0), -12345);
}

// In an existing file, a rewritten key takes the canonical form "Height=500" in place of "  Height
// = 400". A new key goes after the section's last non-blank line, before its blank line, and the
// file's CRLF is used for every added line.
TEST_F(IniTest, WritingChangesOnlyWhatIsWrittenAndKeepsCrlf)
{
    write("; settings of the suite\r\n"
          "[Unknown]\r\n"
          "Keep=me\r\n"
          "\r\n"
          "[root Q.O.V Plugins]\r\n"
          "  Height = 400\r\n"
          "; note inside\r\n"
          "Width=266\r\n"
          "\r\n"
          "[Last]\r\n"
          "X=1"); // no line end at the very end
    IniFile ini(path());
    ASSERT_TRUE(ini.WriteInteger("ROOT Q.O.V PLUGINS", "height", 500)); // existing key, other case
    ASSERT_TRUE(ini.WriteBool("root Q.O.V Plugins", "Visible", true));  // new key, existing section
    // The last line "X=1" has no end, so it gains "\r\n" before "Y=2" is appended.
    ASSERT_TRUE(ini.WriteString("Last", "Y", "2"));                     // after a last line without end
    // The key is stored with its leading blank, " Region 001", yet it reads back under "Region
    // 001" because names are compared without their blanks.
    ASSERT_TRUE(ini.WriteString("Brand New", " Region 001", "North"));  // new section, key as given
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(read(), "; settings of the suite\r\n"
                      "[Unknown]\r\n"
                      "Keep=me\r\n"
                      "\r\n"
                      "[root Q.O.V Plugins]\r\n"
                      "Height=500\r\n"
                      "; note inside\r\n"
                      "Width=266\r\n"
                      "Visible=1\r\n"
                      "\r\n"
                      "[Last]\r\n"
                      "X=1\r\n"
                      "Y=2\r\n"
                      "\r\n"
                      "[Brand New]\r\n"
                      " Region 001=North\r\n");
    const IniFile again(path());
    EXPECT_EQ(again.ReadString("brand new", "Region 001", ""), "North");
}

// A section long enough to have its keys indexed reads and writes as a short
// one: the first of two spellings wins, names without case and blanks, a new
// key after the last line that is not blank, a second section of the name
// untouched, and the file otherwise as it was.
TEST_F(IniTest, ALongSectionReadsAndWritesAsAShortOne)
{
    std::string file = "; head\r\n[List]\r\n";
    for (int i = 0; i < 40; ++i)
        file += "Item " + std::to_string(i) + "=v" + std::to_string(i) + "\r\n";
    // After the 40 keys comes a second spelling of item 7, a comment, two blank lines, another
    // section and a second "[LIST]" copy, so every later rule is tested on the long section.
    file += "  item 7  = second spelling\r\n; a note\r\n\r\n\r\n[Other]\r\nK=1\r\n\r\n[LIST]\r\nItem 0=later\r\n";
    write(file);
    IniFile ini(path());
    EXPECT_EQ(ini.ReadString("list", "ITEM 7", ""), "v7");
    EXPECT_EQ(ini.ReadString(" List ", " Item 39 ", ""), "v39");
    EXPECT_EQ(ini.ReadString("List", "Item 40", "none"), "none");
    // There are 40 keys and not 41: "  item 7  " is a second spelling of number 7, so it is not
    // counted again.
    EXPECT_EQ(ini.NumberedKeys("List", "Item ").size(), 40u);
    // A comment line is not a key, even though "; a note" holds no '='.
    EXPECT_TRUE(ini.ValueExists("List", "a note") == false);

    // Only the first copy's "Item 0" changes; "Item 0=later" in the later "[LIST]" section stays
    // as it is.
    ASSERT_TRUE(ini.WriteString("LIST", "item 0", "changed"));
    // New keys land after "; a note", the last non-blank line, and ahead of the two blank lines
    // that follow it.
    ASSERT_TRUE(ini.WriteString("List", "Item 40", "added"));
    ASSERT_TRUE(ini.WriteString("List", "Item 41", "added too"));
    EXPECT_EQ(ini.ReadString("List", "ITEM 41", ""), "added too");
    // Erasing "Other" removes its header, its key and the blank line after it, which is why the
    // expected text goes straight from the two blank lines to "[LIST]".
    ini.EraseSection("Other");
    ASSERT_TRUE(ini.WriteString("New", "K", "2"));
    ASSERT_TRUE(ini.UpdateFile());

    std::string expected = "; head\r\n[List]\r\nItem 0=changed\r\n";
    for (int i = 1; i < 40; ++i)
        expected += "Item " + std::to_string(i) + "=v" + std::to_string(i) + "\r\n";
    expected += "  item 7  = second spelling\r\n; a note\r\nItem 40=added\r\nItem 41=added too\r\n\r\n\r\n"
                "[LIST]\r\nItem 0=later\r\n\r\n[New]\r\nK=2\r\n";
    EXPECT_EQ(read(), expected);
}

// A file of many sections, every one erased and written anew (as a catalogue
// is saved), holds the new ones in the order written, after what stays.
TEST_F(IniTest, EverySectionErasedAndWrittenAgain)
{
    // The file has an orphan key, 30 sections, and a final "[Keep]" whose last line has no end.
    std::string file = "Orphan=1\n";
    for (int i = 0; i < 30; ++i)
        file += "[S" + std::to_string(i) + "]\nK=" + std::to_string(i) + "\n";
    file += "[Keep]\nK=k";
    write(file);
    IniFile ini(path());
    for (int i = 0; i < 30; ++i)
        ini.EraseSection("s" + std::to_string(i));
    // Sections are written from 29 down to 0, so after the kept "[Keep]" they appear in that order
    // in the file.
    for (int i = 29; i >= 0; --i)
        ASSERT_TRUE(ini.WriteInteger("S" + std::to_string(i), "K", -i));
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(ini.ReadInteger("S" + std::to_string(i), "K", 99), -i);
    ASSERT_TRUE(ini.UpdateFile());
    // The expected text shows that "K=k" gains the file's LF, and that each new section is
    // preceded by a blank line.
    std::string expected = "Orphan=1\n[Keep]\nK=k\n";
    for (int i = 29; i >= 0; --i)
        expected += "\n[S" + std::to_string(i) + "]\nK=" + std::to_string(-i) + "\n";
    EXPECT_EQ(read(), expected);
}

// "PLUGINS" matches both "[Plugins]" and "[plugins]" but not "[Total Plugins]". A write after the
// erase adds a fresh section at the end, spelled the way the write gives it.
TEST_F(IniTest, EraseSectionRemovesEveryCopyOfItAndNothingElse)
{
    write("[Plugins]\nPath 1=/a.so\nPath 2=/b.so\n\n"
          "[Total Plugins]\nTotal=2\n\n"
          "[plugins]\nPath 3=/c.so\n\n"
          "[Other]\nKeep=1\n");
    IniFile ini(path());
    ini.EraseSection("PLUGINS");
    EXPECT_FALSE(ini.SectionExists("Plugins"));
    EXPECT_EQ(ini.ReadString("Plugins", "Path 3", "gone"), "gone");
    ASSERT_TRUE(ini.WriteString("Plugins", "Path 1", "/d.so"));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(read(), "[Total Plugins]\nTotal=2\n\n[Other]\nKeep=1\n\n[Plugins]\nPath 1=/d.so\n");
}

// Each refused write leaves the pending content untouched, so the save still succeeds and the file
// reads back byte for byte as it was.
TEST_F(IniTest, TextThatWouldBreakTheFileIsRefused)
{
    const std::string original = "[S]\nK=V\n";
    write(original);
    IniFile ini(path());
    struct Case {
        const char* Section;
        const char* Key;
        const char* Value;
    };
    // The refused cases are values holding CR or LF, keys holding a line break or '=', empty or
    // blank keys, keys starting with ';' or '[', and sections holding ']' or a line break.
    const Case refused[] = {
        {"S", "K", "two\nlines"},   {"S", "K", "cr\rvalue"}, {"S", "Injected\n[X]", "1"},
        {"S", "a=b", "1"},          {"S", "", "1"},          {"S", "   ", "1"},
        {"Bad]Section", "K", "1"}, {"Two\nLines", "K", "1"}, {"S", "; comment", "1"},
        {"S", "[Header", "1"},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(ini.WriteString(c.Section, c.Key, c.Value)) << c.Section << " / " << c.Key;
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_EQ(read(), original);
    EXPECT_EQ(ini.ReadString("S", "K", ""), "V");
}

TEST_F(IniTest, AFileThatCannotBeReadIsNeverOverwritten)
{
    // A directory stands in the place of the file, so it cannot be read as one.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.ini"));
    IniFile ini(path("folder.ini"));
    // When the file cannot be read, reads give their defaults, and both writes and saves fail. The
    // directory is left as it was, because the file's content was never known.
    EXPECT_FALSE(ini.Readable());
    EXPECT_EQ(ini.ReadInteger("S", "K", 4), 4);
    EXPECT_FALSE(ini.WriteString("S", "K", "V"));
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_TRUE(QFileInfo(dir_.filePath("folder.ini")).isDir());
}

// A save with no writes leaves the inode as it was. Pending writes are saved by the destructor,
// the new content arrives by rename, and no temporary file stays in the directory.
TEST_F(IniTest, OnlyAChangedFileIsRewrittenAndThenThroughANewFile)
{
    write("[S]\nK=V\n");
    const ino_t before = inode();
    {
        IniFile ini(path());
        EXPECT_EQ(ini.ReadString("S", "K", ""), "V");
        EXPECT_TRUE(ini.UpdateFile());
    }
    EXPECT_EQ(inode(), before) << "reading alone must not touch the file";
    {
        IniFile ini(path());
        ASSERT_TRUE(ini.WriteString("S", "K", "W"));
        // no UpdateFile: the destructor writes what is pending
    }
    EXPECT_EQ(read(), "[S]\nK=W\n");
    EXPECT_NE(inode(), before) << "the new content arrives by rename, never by truncating the file";
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";
}

TEST_F(IniTest, ByteOrderMarkIsKeptAndIgnored)
{
    // The file starts with a UTF-8 byte order mark; reads skip it, and it is kept at the front
    // when the file is saved.
    write("\xEF\xBB\xBF[S]\r\nK=V\r\n");
    IniFile ini(path());
    EXPECT_EQ(ini.ReadString("S", "K", ""), "V");
    ASSERT_TRUE(ini.WriteString("S", "L", "W"));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(read(), "\xEF\xBB\xBF[S]\r\nK=V\r\nL=W\r\n");
}

// Lists are read from the keys a file holds, never from its stated count:
// numbers of any length, in number order, the first of two spellings of one
// number, and nothing for a number that is not there.
TEST_F(IniTest, NumberedKeysAreTheKeysPresentInTheOrderOfTheirNumbers)
{
    // For the prefix "Item ", several keys are left out. "Item Download 012" and "Item 9x" have
    // text where digits must be, "Item " has no digits at all, "Item 03" is a second spelling of
    // 3, and "Total" has no prefix. The "[list]" copy is never read.
    write("[List]\nTotal=2000000000\nItem 000=a\n item 007 =b\nItem 3=c\nItem Download 012=x\nItem 9x=y\n"
          "Item =z\nItem 99999999999999999999999=huge\nItem 18446744073709551615=max\nItem 03=second 3\n"
          "Item 1999999999=far\nItem 4 :: Name=n4\nItem 2 :: name=n2\nItem 2 :: Name more=no\n"
          "[Empty]\nTotal=3\n[list]\nItem 050=second section\n");
    IniFile ini(path());
    using Key = IniFile::NumberedKey;
    struct Want {
        const char* Digits;
        const char* Number;
        const char* Value;
        uint64_t Index;
    };
    struct Case {
        const char* Section;
        const char* Prefix;
        const char* Suffix;
        std::vector<Want> Keys;
    };
    // Digits keep the key's text, and Number drops its leading zeros, so "000" becomes "0". Index
    // stops at UINT64_MAX for numbers past 64 bits, yet "99999999999999999999999" still sorts
    // after 18446744073709551615. The suffix " :: Name" matches "Item 2 :: name" without case, but
    // not "Item 2 :: Name more".
    const std::vector<Case> cases = {
        {"List", "Item ", "",
         {{"000", "0", "a", 0},
          {"3", "3", "c", 3},
          {"007", "7", "b", 7},
          {"1999999999", "1999999999", "far", 1999999999},
          {"18446744073709551615", "18446744073709551615", "max", UINT64_MAX},
          {"99999999999999999999999", "99999999999999999999999", "huge", UINT64_MAX}}},
        {"List", "Item Download ", "", {{"012", "12", "x", 12}}},
        {"LIST", "item download ", "", {{"012", "12", "x", 12}}}, // names compare as the file's names do
        {"List", "Item ", " :: Name", {{"2", "2", "n2", 2}, {"4", "4", "n4", 4}}},
        {"Empty", "Item ", "", {}},
        {"Missing", "Item ", "", {}},
        {"List", "Other ", "", {}},
    };
    for (const Case& c : cases) {
        const std::vector<Key> keys = ini.NumberedKeys(c.Section, c.Prefix, c.Suffix);
        ASSERT_EQ(keys.size(), c.Keys.size()) << c.Section << " / " << c.Prefix << c.Suffix;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(keys[i].Digits, c.Keys[i].Digits) << c.Prefix << i;
            EXPECT_EQ(keys[i].Number, c.Keys[i].Number) << c.Prefix << i;
            EXPECT_EQ(keys[i].Value, c.Keys[i].Value) << c.Prefix << i;
            EXPECT_EQ(keys[i].Index(), c.Keys[i].Index) << c.Prefix << i;
        }
    }
}

// A list's stored count only drops keys numbered beyond it: one that cannot
// be read as a count (past 32 bits, a sign, text) must not empty the list, so
// it drops nothing; a missing one is 0.
TEST_F(IniTest, ACountThatCannotBeReadDropsNoKey)
{
    // The counts cover a plain number, a sign, blanks, zero, numbers past 32 bits, the largest
    // 64-bit number and one past it, a negative number, text, an empty value and a mixed value.
    write("[S]\nPlain=7\nPlus=+7\nBlanks=  12  \nZero=0\nWide=3000000000\nLargest=18446744073709551615\n"
          "Past=18446744073709551616\nNegative=-5\nText=lots\nEmpty=\nMixed=12x\n");
    const IniFile ini(path());
    struct Case {
        const char* Key;
        uint64_t Count;
    };
    // A value that cannot be read as a count gives UINT64_MAX, which drops no key, while a missing
    // key or section gives 0. For example, "Wide=3000000000" reads as 3000000000, but "Past" and
    // "Negative" read as UINT64_MAX.
    const Case cases[] = {
        {"Plain", 7},          {"Plus", 7},           {"Blanks", 12},
        {"Zero", 0},           {"Wide", 3000000000u}, {"Largest", UINT64_MAX},
        {"Past", UINT64_MAX},  {"Negative", UINT64_MAX}, {"Text", UINT64_MAX},
        {"Empty", UINT64_MAX}, {"Mixed", UINT64_MAX}, {"Missing", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadCount("S", c.Key), c.Count) << c.Key;
    EXPECT_EQ(ini.ReadCount("No Such Section", "Plain"), 0u);

    // Which numbers a list of a count holds, counted from 0 or from 1.
    using Key = IniFile::NumberedKey;
    struct Within_Case {
        const char* Number;
        uint64_t Count;
        uint64_t First;
        bool Within;
    };
    // A count holds the numbers from First up to, but not including, First plus Count. With count
    // 1, 0 is in when counting from 0 and 1 is in when counting from 1. With count 3000000000 from
    // 1, the number 3000000000 is in. With count UINT64_MAX from 0, UINT64_MAX itself is out. A
    // count of 0 holds nothing.
    const Within_Case within[] = {
        {"0", 1, 0, true},
        {"1", 1, 0, false},
        {"0", 1, 1, false},
        {"1", 1, 1, true},
        {"2999999999", 3000000000u, 0, true},
        {"3000000000", 3000000000u, 0, false},
        {"3000000000", 3000000000u, 1, true},
        {"18446744073709551614", UINT64_MAX, 0, true},
        {"18446744073709551615", UINT64_MAX, 0, false},
        {"99999999999999999999", UINT64_MAX, 1, false}, // past 64 bits: beyond every count
        {"5", 0, 0, false},
    };
    for (const Within_Case& c : within) {
        const Key key{c.Number, c.Number, ""};
        EXPECT_EQ(key.Within(c.Count, c.First), c.Within) << c.Number << " of " << c.Count << " from " << c.First;
    }
}

// A save killed half-way leaves ".<name>.XXXXXX" behind; the next save of
// that file removes such leftovers, and only those no writer may still use.
TEST_F(IniTest, ASaveRemovesTheStaleTemporariesOfItsOwnFileOnly)
{
    write("[S]\nK=V\n");
    // Each leftover holds "half". When old is set, its access and modification times are set one
    // hour back with utimes.
    const auto make = [&](const char* name, bool old) {
        write("half", name);
        if (old) {
            const timeval past[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
            ::utimes(path(name).c_str(), past);
        }
    };
    // Only the two old leftovers named ".settings.ini." plus six letters or digits are removed. A
    // fresh one, a locked one, another file's, a seven-character suffix, a name without the
    // leading dot and a suffix with '-' all stay.
    make(".settings.ini.AbC123", true);  // stale: goes
    make(".settings.ini.Zz9xY0", true);  // stale: goes
    make(".settings.ini.Fresh1", false); // may be a writer that has just begun
    make(".settings.ini.Lockd1", true);  // a live writer holds it
    make(".other.ini.Old123", true);     // another file's
    make(".settings.ini.toolong7", true);
    make("settings.ini.Old123", true);
    make(".settings.ini.Ab-123", true);
    // The exclusive flock is held on this descriptor until close, which comes after the save, so
    // the save runs while the lock is live.
    const int held = ::open(path(".settings.ini.Lockd1").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    {
        IniFile ini(path());
        ASSERT_TRUE(ini.WriteString("S", "K", "W"));
        ASSERT_TRUE(ini.UpdateFile());
    }
    ::close(held);

    // QDir::Hidden makes the dot-files appear in the list, and sorting gives a stable order to
    // compare against.
    QStringList left = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    const QStringList want = {".other.ini.Old123",    ".settings.ini.Ab-123", ".settings.ini.Fresh1",
                              ".settings.ini.Lockd1", ".settings.ini.toolong7", "settings.ini",
                              "settings.ini.Old123"};
    EXPECT_EQ(left, want);
    EXPECT_EQ(read(), "[S]\nK=W\n");
}

} // namespace
