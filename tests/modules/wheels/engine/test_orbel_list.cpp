// The wheel plug-in's list of wheel files in its settings file.
#include "modules/wheels/engine/orbel_list.h"

#include "tests/support/lotto_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string writeList(const std::string& text)
{
    // Every call uses the same temporary name and truncates it, so each case replaces the file the
    // previous case wrote.
    const std::string path = qov_test::TempPath("Lotto_Orbels.ini");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return path;
}

} // namespace

// The names are the keys the section holds, up to the stated count: a huge
// count costs nothing, a gap or an empty name makes no entry.
TEST(OrbelList, ReadsTheNamesTheSectionHoldsInTheOrderOfTheirNumbers)
{
    struct Case {
        const char* Name;
        std::string Text;
        std::vector<std::string> Want;
    };
    // In the gaps case the count of 9 allows keys 1..9: key 0 is outside that range, key 2 has an
    // empty name and "03" counts as 3, so the names come out as key 3 then key 7.
    const std::vector<Case> cases = {
        {"plain", "[S]\nOrbels Total=2\nOrbel 1 :: FileName=/w/a.qvw\nOrbel 2 :: FileName=/w/b.qvw\n",
         {"/w/a.qvw", "/w/b.qvw"}},
        {"huge count, far key", "[S]\nOrbels Total=2147483647\nOrbel 2000000000 :: FileName=/w/far.qvw\n"
                                "Orbel 99999999999999999999 :: FileName=/w/past.qvw\n",
         {"/w/far.qvw"}},
        {"gaps and empty names", "[S]\nOrbels Total=9\nOrbel 7 :: FileName=/w/g.qvw\nOrbel 2 :: FileName=\n"
                                 "Orbel 03 :: FileName=/w/c.qvw\nOrbel 0 :: FileName=/w/zero.qvw\n",
         {"/w/c.qvw", "/w/g.qvw"}},
        {"beyond the count", "[S]\nOrbels Total=1\nOrbel 1 :: FileName=/w/a.qvw\nOrbel 2 :: FileName=/w/b.qvw\n",
         {"/w/a.qvw"}},
        // A count that cannot be read drops no name (it used to empty the list).
        {"count past 32 bits", "[S]\nOrbels Total=3000000000\nOrbel 1 :: FileName=/w/a.qvw\n"
                               "Orbel 2 :: FileName=/w/b.qvw\n",
         {"/w/a.qvw", "/w/b.qvw"}},
        {"negative count", "[S]\nOrbels Total=-3\nOrbel 1 :: FileName=/w/a.qvw\n", {"/w/a.qvw"}},
        {"count not a number", "[S]\nOrbels Total=x\nOrbel 1 :: FileName=/w/a.qvw\n", {"/w/a.qvw"}},
        {"no count", "[S]\nOrbel 1 :: FileName=/w/a.qvw\n", {}},
        {"another section", "[T]\nOrbels Total=1\nOrbel 1 :: FileName=/w/a.qvw\n", {}},
    };
    for (const Case& c : cases) {
        // The file is read back from disk for each case; c.Name tells which case failed.
        const qov_platform::IniFile ini(writeList(c.Text));
        EXPECT_EQ(qov_wheel::Read_Orbel_List(ini, "S"), c.Want) << c.Name;
    }
}

TEST(OrbelList, WritingNumbersTheNamesFromOneAndReadsBack)
{
    // Section S starts with stale data, a count of 9 and a key 7, and section T must survive the
    // rewrite untouched.
    const std::string path = writeList("[S]\nOrbels Total=9\nOrbel 7 :: FileName=/w/old.qvw\n[T]\nKeep=1\n");
    // A relative name must come back exactly as it was written.
    const std::vector<std::string> names{"/w/a.qvw", "./w/b.qvw"};
    {
        // The writer lives in its own block, so it is gone before the file is opened again to read
        // back.
        qov_platform::IniFile ini(path);
        ASSERT_TRUE(qov_wheel::Write_Orbel_List(ini, "S", names));
        ASSERT_TRUE(ini.UpdateFile());
    }
    const qov_platform::IniFile back(path);
    // Two names give a count of 2, and the second name is stored under key 2.
    EXPECT_EQ(back.ReadInteger("S", "Orbels Total", 0), 2);
    EXPECT_EQ(back.ReadString("S", "Orbel 2 :: FileName", ""), "./w/b.qvw");
    EXPECT_FALSE(back.ValueExists("S", "Orbel 7 :: FileName")) << "the section is written anew";
    EXPECT_EQ(back.ReadString("T", "Keep", ""), "1");
    EXPECT_EQ(qov_wheel::Read_Orbel_List(back, "S"), names);
    std::remove(path.c_str());
}
