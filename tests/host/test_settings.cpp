// The host's settings file.
#include "host_settings.h"
#include "host_test_support.h"
#include "qov_ini.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace qov_host;

TEST(HostSettings, AMissingFileGivesEveryDefault)
{
    host_test::Program_Folder folder;
    Host_Settings s;
    s.Plugins_Top = -5; // every field is read
    ASSERT_TRUE(Read_Host_Settings(folder.File("data/qov.ini"), "jane ", folder.Path_Bytes(), s));
    EXPECT_EQ(s.File_Name, folder.File("Databases/default.qvx"));
    EXPECT_FALSE(s.Plugins_Visible);
    EXPECT_EQ(s.Plugins_Height, 400);
    EXPECT_EQ(s.Plugins_Width, 266);
    EXPECT_EQ(s.Plugins_Top, 70);
    EXPECT_EQ(s.Plugins_Left, 70);
    EXPECT_FALSE(s.FileCentre_Visible);
    EXPECT_EQ(s.FileCentre_Top, 80);
    EXPECT_EQ(s.FileCentre_Left, 80);
    EXPECT_EQ(s.FileCentre_Height, 307);
    EXPECT_EQ(s.News_Top, 185);
    EXPECT_EQ(s.News_Left, 190);
    EXPECT_EQ(s.Host_Help_Address, "");
    EXPECT_EQ(s.News_Address, "");
}

TEST(HostSettings, SectionsBeginWithTheUserPrefixAndRelativeNamesAreTakenAgainstTheProgramFolder)
{
    host_test::Program_Folder folder;
    const std::string file = folder.File("data/qov.ini");
    std::ofstream(file, std::ios::binary)
        << "[jane lotto database file]\r\n File Name = ./Databases/Other/../euro.qvx\r\n"
           "[bob Q.O.V Plugins]\r\nVisible=1\r\nTop=5\r\n"
           "[jane Q.O.V Plugins]\r\nvisible=1\r\nHeight=not a number\r\nLeft=-20\r\n"
           "[jane Q.O.V Help]\r\nHelp Address=https://example.org/help\r\n";
    Host_Settings s;
    ASSERT_TRUE(Read_Host_Settings(file, "jane ", folder.Path_Bytes(), s));
    EXPECT_EQ(s.File_Name, folder.File("Databases/euro.qvx"));
    EXPECT_TRUE(s.Plugins_Visible);
    EXPECT_EQ(s.Plugins_Top, 70) << "another user's section is not read";
    EXPECT_EQ(s.Plugins_Height, 400);
    EXPECT_EQ(s.Plugins_Left, -20);
    EXPECT_EQ(s.Host_Help_Address, "https://example.org/help");
}

TEST(HostSettings, WritingKeepsTheRestOfTheFileAndWritesBooleansAsDigits)
{
    host_test::Program_Folder folder;
    const std::string file = folder.File("data/qov.ini");
    std::ofstream(file, std::ios::binary) << "; the user's notes\r\n[bob Q.O.V Plugins]\r\nTop=5\r\n";
    Host_Settings s;
    s.File_Name = "/data/lotto.qvx";
    s.Plugins_Visible = true;
    s.Plugins_Top = 12;
    s.FileCentre_Height = 400;
    s.News_Left = 3;
    ASSERT_TRUE(Write_Host_Settings(file, "jane ", s));

    const std::string text = folder.Read_Text("data/qov.ini");
    EXPECT_EQ(text.rfind("; the user's notes\r\n[bob Q.O.V Plugins]\r\nTop=5\r\n", 0), 0u);
    EXPECT_NE(text.find("[jane Q.O.V Plugins]\r\nVisible=1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[jane Lotto Database FileCentre]\r\nVisible=0\r\n"), std::string::npos) << text;

    Host_Settings back;
    ASSERT_TRUE(Read_Host_Settings(file, "jane ", folder.Path_Bytes(), back));
    EXPECT_EQ(back.File_Name, "/data/lotto.qvx");
    EXPECT_TRUE(back.Plugins_Visible);
    EXPECT_EQ(back.Plugins_Top, 12);
    EXPECT_EQ(back.FileCentre_Height, 400);
    EXPECT_EQ(back.News_Left, 3);
    EXPECT_EQ(back.News_Top, 185);
}
