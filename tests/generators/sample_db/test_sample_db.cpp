/*
 * Checks the bundled sample draw database and its generator. The first test loads the shipped
 * file, checks its header and its machine and ball-set counts, then checks each draw's numbers and
 * its stored offset. The second test builds the database twice with the same arguments and
 * compares the results. It then builds it once with an extra argument and expects the first draw's
 * offset to differ.
 */
#include "framework/combinatorics.h"
#include "framework/file_io.h"
#include "tests/support/lotto_fixtures.h"
#include "generators/sample_db/sample_db.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

TEST(SampleDatabase, BundledFileIsAValidSampleGame)
{
    TQOV_Lotto db;
    db.File_Name = QOV_DEFAULT_DATABASE;
    std::string loc;
    ASSERT_TRUE(db.LoadFromFile(false, loc));
    EXPECT_NE(db.Title.View().find("sample"), std::string_view::npos) << db.Title.View();
    EXPECT_EQ(db.Kind.View(), "Lotto");
    EXPECT_EQ(db.Draws.Length(), qov_sample::kDefaultDraws);
    ASSERT_EQ(db.Main_Number_Sets.Length(), 2);
    EXPECT_TRUE(db.Main_Number_Sets[1].Separate_Draw);
    EXPECT_EQ(db.GameKind(), 2);
    EXPECT_FALSE(db.No_Payout_Data);
    ASSERT_TRUE(db.Has_Machine_BallSet);
    EXPECT_EQ(db.Machines.Length(), 4);
    EXPECT_EQ(db.BallSets.Length(), 8);

    for (const TQOV_Database_Structure& d : db.Draws) {
        SCOPED_TRACE(d.Date.Str());
        ASSERT_EQ(d.Date.Length(), 10);
        // The set drops duplicates, so a size of six proves the numbers are distinct; it also
        // sorts them, so begin and rbegin give the lowest and highest.
        std::set<int> main(d.Numbers[0].begin(), d.Numbers[0].end());
        ASSERT_EQ(main.size(), 6u) << "six distinct numbers";
        ASSERT_GE(*main.begin(), 1);
        ASSERT_LE(*main.rbegin(), 49);
        ASSERT_GE(d.Numbers[1][0], 1);
        ASSERT_LE(d.Numbers[1][0], 10);
        // The stored offset is the pair index of the sorted main numbers and the bonus.
        std::vector<int32_t> sorted(main.begin(), main.end());
        const int32_t bonus = d.Numbers[1][0];
        // Each main-number rank owns ten consecutive offsets, one per bonus value from 1 to 10.
        // For example, rank 3 with bonus 7 gives (3 - 1) * 10 + 7 = 27.
        ASSERT_EQ(d.Matrix_Offset, (CombinationRank(49, 6, sorted.data(), loc) - 1) * 10 + bonus);
    }
}

TEST(SampleDatabase, GeneratorIsDeterministic)
{
    TQOV_Lotto a, b;
    qov_sample::MakeSampleDatabase(a, 50);
    qov_sample::MakeSampleDatabase(b, 50);
    qov_test::ExpectSameDatabase(a, b);
    TQOV_Lotto c;
    qov_sample::MakeSampleDatabase(c, 50, 1);
    EXPECT_NE(a.Draws[0].Matrix_Offset, c.Draws[0].Matrix_Offset);
}
