// The file groups read from a settings section in one pass: the same groups
// the keys name, whatever their order, spelling and case.
#include "modules/winnings/engine/winnings_settings.h"

#include "platform/qov_ini.h"
#include "tests/support/lotto_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace qov_winnings;

namespace {

// "Caption checked [file checked, ...]" per group, groups joined by " ; ".
std::string Describe(const File_Groups& groups)
{
    // Builds the text from the groups in their order. Example: a checked group ALL with one
    // checked file /a, then an unchecked D with no files, gives "ALL 1 [/a 1] ; D 0 []".
    std::string text;
    for (const QD5_DBase_Array_FrameWork& g : groups) {
        if (!text.empty())
            text += " ; ";
        text += g.Date + (g.Checked ? " 1 [" : " 0 [");
        for (std::size_t i = 0; i < g.Files.size(); ++i)
            text += (i ? ", " : "") + g.Files[i].File_Name + (g.Files[i].Checked ? " 1" : " 0");
        text += "]";
    }
    return text;
}

// Writes the text byte for byte into one fixed temp file, truncating what the last case left, and
// reads section "S" from it. The inner scope closes the stream so the text is on disk before
// IniFile opens the path.
File_Groups ReadSection(const std::string& text)
{
    const std::string path = qov_test::TempPath("Lotto_Prellis_groups.ini");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    qov_platform::IniFile file(path);
    return Read_File_Groups(file, "S");
}

} // namespace

TEST(WinningsFileGroups, OnePassReadGivesTheGroupsTheKeysName)
{
    struct Case {
        const char* Name;
        std::string Text;
        std::string Groups;
    };
    // Read from the expectations: groups follow the order of their numbers, and a group with no
    // Checked key or an unreadable one is checked. Leading zeros name the same number, the first
    // of a repeated key counts, and an empty or absent section gives one checked group ALL with no
    // files.
    const std::vector<Case> cases = {
        {"as written",
         "[S]\nDates Total=2\nDate 1 :: Caption=ALL\nDate 1 :: Checked=1\nDate 1 :: FilesTotal=1\n"
         "Date 1 :: FileName 1=/a\nDate 1 :: FileChecked 1=1\nDate 2 :: Caption=D\nDate 2 :: Checked=0\n"
         "Date 2 :: FilesTotal=2\nDate 2 :: FileName 1=/b\nDate 2 :: FileChecked 1=1\n"
         "Date 2 :: FileName 2=/c\nDate 2 :: FileChecked 2=0\n",
         "ALL 1 [/a 1] ; D 0 [/b 1, /c 0]"},
        {"numbers order, not lines",
         "[S]\nDates Total=2\nDate 2 :: Caption=Two\nDate 2 :: FilesTotal=2\n"
         "Date 2 :: FileName 2=/y\nDate 2 :: FileName 1=/x\nDate 1 :: Caption=One\n",
         "One 1 [] ; Two 1 [/x 1, /y 1]"},
        {"leading zeros",
         "[S]\nDates Total=7\nDate 007 :: Caption=Z\nDate 007 :: FilesTotal=1\n"
         "Date 007 :: FileName 01=/z\nDate 007 :: FileChecked 001=0\n",
         "Z 1 [/z 0]"},
        // A date's keys are read as its caption spells its number.
        {"one number spelled two ways",
         "[S]\nDates Total=3\nDate 3 :: Caption=C\nDate 03 :: Checked=0\n"
         "Date 03 :: FilesTotal=1\nDate 03 :: FileName 1=/lost\n",
         "C 1 []"},
        {"no caption",
         "[S]\nDates Total=4\nDate 04 :: Checked=0\nDate 04 :: FilesTotal=1\nDate 04 :: FileName 1=/f\n"
         "Date 4 :: FileName 1=/other\n",
         " 0 [/f 1]"},
        {"case of the names",
         "[S]\nDates Total=1\ndate 1 :: caption=lower\nDATE 1 :: CHECKED=0\n"
         "Date 1 :: FILESTOTAL=1\nDate 1 :: filename 1=/f\nDATE 1 :: FileCHECKED 1=0\n",
         "lower 0 [/f 0]"},
        {"first of a name twice",
         "[S]\nDates Total=1\nDate 1 :: Caption=First\nDate 1 :: Caption=Second\n"
         "Date 01 :: Caption=Third\nDate 1 :: FilesTotal=1\nDate 1 :: FileName 1=/one\n"
         "Date 1 :: FileName 01=/two\nDate 1 :: FileName 1=/three\n",
         "First 1 [/one 1]"},
        {"numbers that share digits",
         "[S]\nDates Total=12\nDate 12 :: Caption=Twelve\nDate 12 :: FilesTotal=12\n"
         "Date 12 :: FileName 12=/t12\nDate 1 :: Caption=One\nDate 1 :: FilesTotal=12\n"
         "Date 1 :: FileName 1=/o1\nDate 1 :: FileName 12=/o12\nDate 1 :: FileName 2=/o2\n",
         "One 1 [/o1 1, /o2 1, /o12 1] ; Twelve 1 [/t12 1]"},
        {"a file checked without its name",
         "[S]\nDates Total=1\nDate 1 :: Caption=A\nDate 1 :: FilesTotal=2\n"
         "Date 1 :: FileName 1=/a\nDate 1 :: FileChecked 2=0\n",
         "A 1 [/a 1,  0]"},
        {"lines that are no keys of a group",
         "[S]\n; Date 1 :: Caption=Comment\nDates Total=2\nDate x :: Caption=X\nDate 1 :: Captions=Plural\n"
         "Date  1 :: Caption=Blank\nDate 1 ::Caption=Tight\nDate 1 :: Caption 1=Numbered\n"
         "  Date 2 :: Caption  =  Padded  \nDate 2 :: FilesTotal=1\nDate 2 :: FileName 1 = /p \n"
         "Date 2 :: FileName x=/x\nDate 2 :: FileName=/none\nDate 2 :: FileName 1a=/1a\n",
         "Padded 1 [/p 1]"},
        {"values that are no numbers",
         "[S]\nDates Total=3\nDate 1 :: Caption=A\nDate 1 :: Checked=yes\n"
         "Date 2 :: Caption=B\nDate 2 :: Checked=+0\nDate 3 :: Caption=C\n"
         "Date 3 :: Checked=0x1\nDate 3 :: FilesTotal=+2\nDate 3 :: FileName 2=/c2\n"
         "Date 3 :: FileChecked 2= 0 \n",
         "A 1 [] ; B 0 [] ; C 1 [/c2 0]"},
        {"the first section of the name",
         "[S]\nDates Total=1\nDate 1 :: Caption=Here\n[T]\nDate 1 :: Caption=T\n"
         "[s]\nDates Total=2\nDate 2 :: Caption=Later\n",
         "Here 1 []"},
        {"nothing stored", "[S]\nDates Total=0\n", "ALL 1 []"},
        {"no section", "[T]\nDates Total=1\nDate 1 :: Caption=T\n", "ALL 1 []"},
    };
    // Each case compares the Describe text of what was read, and a failure names the case.
    for (const Case& c : cases)
        EXPECT_EQ(Describe(ReadSection(c.Text)), c.Groups) << c.Name;
}

// What the module writes it reads back the same, at any number of dates.
TEST(WinningsFileGroups, ManyWrittenDatesReadBackInTheirOrder)
{
    // Group n has n % 4 files (0 to 3) and is unchecked when n is a multiple of 3. Its file m is
    // checked when n + m is even. Example: n = 6 gives an unchecked group with file 6_1 unchecked
    // and 6_2 checked.
    File_Groups groups;
    for (int n = 1; n <= 1200; ++n) {
        QD5_DBase_Array_FrameWork g;
        g.Date = "Date of " + std::to_string(n);
        g.Checked = n % 3 != 0;
        for (int m = 1; m <= n % 4; ++m) {
            QD5_DBase_FileArray_FrameWork f;
            f.File_Name = "/t/" + std::to_string(n) + "_" + std::to_string(m) + ".qd5";
            f.Checked = (n + m) % 2 == 0;
            g.Files.push_back(f);
        }
        groups.push_back(g);
    }
    const std::string path = qov_test::TempPath("Lotto_Prellis_many.ini");
    // The old file is removed so the groups written are not merged with a section that an earlier
    // run left at the same path.
    std::remove(path.c_str());
    {
        qov_platform::IniFile file(path);
        ASSERT_TRUE(Write_File_Groups(file, "S", groups));
        // Both the write and UpdateFile must succeed before a second IniFile reads the path again.
        ASSERT_TRUE(file.UpdateFile());
    }
    qov_platform::IniFile again(path);
    // Comparing Describe texts checks captions, check marks, file order and names over all 1200
    // groups, including the 300 with no files.
    EXPECT_EQ(Describe(Read_File_Groups(again, "S")), Describe(groups));
}
