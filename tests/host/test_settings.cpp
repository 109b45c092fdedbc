// The host's settings file.
#include "host/host_settings.h"
#include "tests/host/host_test_support.h"
#include "platform/qov_ini.h"
#include "framework/ui/window_geometry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

using namespace qov_host;

TEST(HostSettings, AMissingFileGivesEveryDefault)
{
    host_test::Program_Folder folder;
    Host_Settings s;
    // Set beforehand to show that reading overwrites it with its default.
    s.Plugins.Frame.Top = -5; // every field is read
    // A missing file still reads successfully and yields every default. The database path defaults
    // to Databases/default.qvx inside the program folder.
    ASSERT_TRUE(Read_Host_Settings(folder.File("data/qov.ini"), "jane ", folder.Path_Bytes(), s));
    EXPECT_EQ(s.File_Name, folder.File("Databases/default.qvx"));
    EXPECT_FALSE(s.Plugins.Visible);
    EXPECT_EQ(s.Plugins.Frame.Height, 400);
    EXPECT_EQ(s.Plugins.Frame.Width, 266);
    EXPECT_EQ(s.Plugins.Frame.Top, 70);
    EXPECT_EQ(s.Plugins.Frame.Left, 70);
    EXPECT_FALSE(s.File_Centre.Visible);
    EXPECT_EQ(s.File_Centre.Frame.Top, 80);
    EXPECT_EQ(s.File_Centre.Frame.Left, 80);
    EXPECT_EQ(s.File_Centre.Frame.Height, 307);
    EXPECT_EQ(s.News.Frame.Top, 185);
    EXPECT_EQ(s.News.Frame.Left, 190);
    EXPECT_EQ(s.Host_Help_Address, "");
    EXPECT_EQ(s.News_Address, "");
}

TEST(HostSettings, SectionsBeginWithTheUserPrefixAndRelativeNamesAreTakenAgainstTheProgramFolder)
{
    host_test::Program_Folder folder;
    const std::string file = folder.File("data/qov.ini");
    // Keys and values are trimmed, and section names match without regard to case. The other
    // user's section must be ignored, and the unreadable Height must keep its default.
    std::ofstream(file, std::ios::binary)
        << "[jane lotto database file]\r\n File Name = ./Databases/Other/../euro.qvx\r\n"
           "[bob Q.O.V Plugins]\r\nVisible=1\r\nTop=5\r\n"
           "[jane Q.O.V Plugins]\r\nvisible=1\r\nHeight=not a number\r\nLeft=-20\r\n"
           "[jane Q.O.V Help]\r\nHelp Address=https://example.org/help\r\n";
    Host_Settings s;
    ASSERT_TRUE(Read_Host_Settings(file, "jane ", folder.Path_Bytes(), s));
    // The relative path is taken against the program folder and normalised:
    // ./Databases/Other/../euro.qvx becomes Databases/euro.qvx.
    EXPECT_EQ(s.File_Name, folder.File("Databases/euro.qvx"));
    EXPECT_TRUE(s.Plugins.Visible);
    EXPECT_EQ(s.Plugins.Frame.Top, 70) << "another user's section is not read";
    EXPECT_EQ(s.Plugins.Frame.Height, 400);
    // Negative positions are read as they are.
    EXPECT_EQ(s.Plugins.Frame.Left, -20);
    EXPECT_EQ(s.Host_Help_Address, "https://example.org/help");
}

TEST(HostSettings, WritingKeepsTheRestOfTheFileAndWritesBooleansAsDigits)
{
    host_test::Program_Folder folder;
    const std::string file = folder.File("data/qov.ini");
    std::ofstream(file, std::ios::binary) << "; the user's notes\r\n[bob Q.O.V Plugins]\r\nTop=5\r\n";
    Host_Settings s;
    s.File_Name = "/data/lotto.qvx";
    s.Plugins.Visible = true;
    s.Plugins.Frame.Top = 12;
    s.File_Centre.Frame.Height = 400;
    s.News.Frame.Left = 3;
    ASSERT_TRUE(Write_Host_Settings(file, "jane ", s));

    const std::string text = folder.Read_Text("data/qov.ini");
    // The file still begins with the original lines, unchanged.
    EXPECT_EQ(text.rfind("; the user's notes\r\n[bob Q.O.V Plugins]\r\nTop=5\r\n", 0), 0u);
    EXPECT_NE(text.find("[jane Q.O.V Plugins]\r\nVisible=1\r\n"), std::string::npos) << text;
    // A false flag is written as 0.
    EXPECT_NE(text.find("[jane Lotto Database FileCentre]\r\nVisible=0\r\n"), std::string::npos) << text;

    Host_Settings back;
    ASSERT_TRUE(Read_Host_Settings(file, "jane ", folder.Path_Bytes(), back));
    EXPECT_EQ(back.File_Name, "/data/lotto.qvx");
    EXPECT_TRUE(back.Plugins.Visible);
    EXPECT_EQ(back.Plugins.Frame.Top, 12);
    EXPECT_EQ(back.File_Centre.Frame.Height, 400);
    EXPECT_EQ(back.News.Frame.Left, 3);
    // Top was never set on s, so its default 185 was written and is read back.
    EXPECT_EQ(back.News.Frame.Top, 185);
}

TEST(HostSettings, ANewFileHoldsEveryKeyOnceInItsSectionAndOrder)
{
    host_test::Program_Folder folder;
    Host_Settings s;
    s.File_Name = "/data/lotto.qvx";
    s.Plugins.Visible = true;
    s.Plugins.Frame.Height = 1;
    s.Plugins.Frame.Width = 2;
    s.Plugins.Frame.Top = 3;
    s.Plugins.Frame.Left = 4;
    s.File_Centre.Frame.Top = 5;
    s.File_Centre.Frame.Left = 6;
    s.File_Centre.Frame.Height = 7;
    s.News.Frame.Top = 8;
    s.News.Frame.Left = 9;
    s.News_Address = "https://example.org/news";
    s.News_Time_Out = 10;
    s.Host_Help_Address = "https://example.org/help";
    s.Draw_List.Visible = true;
    s.Draw_List.Frame.Top = 11;
    s.Draw_List.Frame.Left = 12;
    s.Draw_List.Frame.Width = 13;
    s.Draw_List.Frame.Height = 14;
    ASSERT_TRUE(Write_Host_Settings(folder.File("data/qov.ini"), "jane ", s));

    // A new file uses "\n" line endings, one blank line between sections and a fixed order of
    // sections and keys.
    EXPECT_EQ(folder.Read_Text("data/qov.ini"), "[jane Lotto Database File]\nFile Name=/data/lotto.qvx\n\n"
              "[jane Q.O.V Plugins]\nVisible=1\nHeight=1\nWidth=2\nTop=3\nLeft=4\n\n"
              "[jane Lotto Database FileCentre]\nVisible=0\nTop=5\nLeft=6\nHeight=7\n\n"
              "[jane QOV News]\nTop=8\nLeft=9\nNews Address=https://example.org/news\nTime Out=10\n\n"
              "[jane Q.O.V Help]\nHelp Address=https://example.org/help\n\n"
              "[jane Q.O.V Draw List]\nVisible=1\nTop=11\nLeft=12\nWidth=13\nHeight=14\n");

    Host_Settings back;
    ASSERT_TRUE(Read_Host_Settings(folder.File("data/qov.ini"), "jane ", folder.Path_Bytes(), back));
    ASSERT_TRUE(Write_Host_Settings(folder.File("data/copy.ini"), "jane ", back));
    // Writing what was read back yields identical text, so no written key is lost on reading.
    EXPECT_EQ(folder.Read_Text("data/copy.ini"), folder.Read_Text("data/qov.ini")) << "every key read back";
}

namespace {

using qov_ui::Geometry_Key;

// One row of the geometry table; Read lists the frame as Top, Left, Height, Width, as the first
// case shows.
struct Geometry_Case {
    const char* Name;
    std::vector<Geometry_Key> Keys;
    const char* Stored;   // the section's lines before
    qov_ui::Window_Geometry Read;
    const char* Written;  // a new file after writing {1, 2, 3, 4} and visible
};

} // namespace

TEST(WindowGeometry, ReadsAndWritesOnlyTheWindowsKeysInItsOrder)
{
    // Defaults {70, 71, 72, 73} and visible, so each case can show which fields kept their
    // default.
    const qov_ui::Window_Geometry defaults{{70, 71, 72, 73}, true};
    const Geometry_Case cases[] = {
        {"all five",
         {Geometry_Key::Visible, Geometry_Key::Height, Geometry_Key::Width, Geometry_Key::Top, Geometry_Key::Left},
         "visible=0\r\nTOP = -5\r\nLeft=6\r\nHeight=7\r\nWidth=8\r\n",
         {{-5, 6, 7, 8}, false},
         "[w]\nVisible=1\nHeight=3\nWidth=4\nTop=1\nLeft=2\n"},
        {"damaged and missing keys keep their defaults",
         {Geometry_Key::Visible, Geometry_Key::Top, Geometry_Key::Left, Geometry_Key::Height},
         "Top=12x\r\nHeight=9\r\n",
         {{70, 71, 9, 73}, true},
         "[w]\nVisible=1\nTop=1\nLeft=2\nHeight=3\n"},
        {"keys the window does not keep are not read",
         {Geometry_Key::Top, Geometry_Key::Left},
         "Top=1\r\nLeft=2\r\nWidth=3\r\nHeight=4\r\nVisible=0\r\n",
         {{1, 2, 72, 73}, true},
         "[w]\nTop=1\nLeft=2\n"},
    };
    for (const Geometry_Case& c : cases) {
        SCOPED_TRACE(c.Name);
        host_test::Program_Folder folder;
        const std::string stored = folder.File("stored.ini");
        std::ofstream(stored, std::ios::binary) << "[w]\r\n" << c.Stored;
        const qov_platform::IniFile in(stored);
        // The section is asked for as "W" while the file holds "[w]", so section names match
        // without regard to case. Key names match without regard to case too ("TOP = -5").
        EXPECT_EQ(qov_ui::Read_Window_Geometry(in, "W", c.Keys, defaults), c.Read);

        const std::string fresh = folder.File("fresh.ini");
        {
            // The scope ends the writer right after UpdateFile has written the file.
            qov_platform::IniFile out(fresh);
            EXPECT_TRUE(qov_ui::Write_Window_Geometry(out, "w", c.Keys, {{1, 2, 3, 4}, true}));
            ASSERT_TRUE(out.UpdateFile());
        }
        // Only the given keys are written, in the order given, not in the frame's field order.
        EXPECT_EQ(folder.Read_Text("fresh.ini"), c.Written);
    }
}

TEST(WindowGeometry, AWriteThatCannotBeStoredIsReported)
{
    host_test::Program_Folder folder;
    const std::string file = folder.File("data/qov.ini");
    qov_platform::IniFile ini(file);
    const Geometry_Key keys[] = {Geometry_Key::Visible, Geometry_Key::Top};
    // A section name containing ']' cannot be stored, so the write reports false. A valid section
    // on the same object still succeeds.
    EXPECT_FALSE(qov_ui::Write_Window_Geometry(ini, "bad]section", keys, {}));
    EXPECT_TRUE(qov_ui::Write_Window_Geometry(ini, "good", keys, {}));
}
