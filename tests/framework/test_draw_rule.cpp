// The one rule for a drawn number its set cannot hold (outside the set, or
// the same number again) and the words that name such draws.
#include "framework/set_numbers.h"
#include "framework/stats_record.h"
#include "tests/support/lotto_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Numbers = std::vector<uint8_t>;

// Title, size and highest value go through the shared fixture, with the set not drawn apart; the
// lowest value is set afterwards.
Lotto_Numbers_Framework setOf(const char* title, int total, int lowest, int highest)
{
    Lotto_Numbers_Framework s;
    qov_test::SetNumbers(s, title, total, highest, false);
    s.Lowest_Value = lowest;
    return s;
}

// A game of one main set whose draws hold exactly the numbers given.
TQOV_Lotto gameOf(const Lotto_Numbers_Framework& set, const std::vector<Numbers>& draws)
{
    TQOV_Lotto db;
    db.Main_Number_Sets.SetLength(1);
    db.Main_Number_Sets[0] = set;
    db.Draws.SetLength(static_cast<int32_t>(draws.size()));
    for (int32_t d = 0; d < db.Draws.Length(); ++d) {
        const Numbers& n = draws[static_cast<std::size_t>(d)];
        // Dates cycle through the first nine days of January, so draw 13 (d = 12) is dated
        // 04/01/2020.
        db.Draws[d].Date = "0" + std::to_string(d % 9 + 1) + "/01/2020";
        db.Draws[d].Numbers.SetLength(1);
        db.Draws[d].Numbers[0].SetLength(static_cast<int32_t>(n.size()));
        for (std::size_t p = 0; p < n.size(); ++p)
            db.Draws[d].Numbers[0][static_cast<int32_t>(p)] = n[p];
    }
    return db;
}

} // namespace

TEST(DrawRule, ANumberOutsideItsSetOrTwiceIsLeftOutAndTheRestCounts)
{
    struct Case {
        const char* Name;
        int Lowest, Highest;
        Numbers Drawn, Counted;
    };
    // Counted keeps the drawn order and the first of any repeat, so 7, 7, 9, 10, 7 counts 7, 9,
    // 10. A set from 5 to 4 counts nothing.
    const Case cases[] = {
        {"sound", 1, 49, {30, 4, 17, 49, 1, 22}, {30, 4, 17, 49, 1, 22}},
        {"130 in 1..49", 1, 49, {1, 2, 3, 4, 5, 130}, {1, 2, 3, 4, 5}},
        {"0 in a game from 1", 1, 49, {0, 7, 8}, {7, 8}},
        {"3 in 5..40", 5, 40, {3, 9, 27, 28, 37}, {9, 27, 28, 37}},
        {"41 in 5..40", 5, 40, {5, 41, 40}, {5, 40}},
        {"a number twice", 1, 49, {7, 7, 9, 10, 7}, {7, 9, 10}},
        {"0 in a game from 0", 0, 9, {0, 9, 0}, {0, 9}},
        {"a set without numbers", 5, 4, {5, 4}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Lotto_Numbers_Framework set = setOf("Main", 5, c.Lowest, c.Highest);
        const qov_numbers::Set_Numbers numbers = qov_numbers::NumbersOf(set);
        EXPECT_EQ(qov_numbers::Counted_Numbers(numbers, c.Drawn), c.Counted);
        EXPECT_EQ(qov_numbers::All_Counted(numbers, c.Drawn), c.Counted == c.Drawn);
        // A problem is reported exactly when some number is left out.
        EXPECT_EQ(qov_numbers::Numbers_Problem(set, 0, c.Drawn).empty(), c.Counted == c.Drawn);
    }
}

TEST(DrawRule, TheProblemNamesTheSetTheNumberAndWhatIsWrong)
{
    const Lotto_Numbers_Framework main = setOf("Main Numbers", 6, 1, 49);
    EXPECT_EQ(qov_numbers::Numbers_Problem(main, 0, Numbers{1, 2, 130, 4}),
              "Main Numbers: 130 is not a number from 1 to 49.");
    EXPECT_EQ(qov_numbers::Numbers_Problem(main, 0, Numbers{7, 8, 7}), "Main Numbers: 7 is there twice.");
    const Lotto_Numbers_Framework untitled = setOf("", 5, 5, 40);
    // Without a title, the set is named by its index plus 1.
    EXPECT_EQ(qov_numbers::Numbers_Problem(untitled, 1, Numbers{3, 9}), "set 2: 3 is not a number from 5 to 40.");
}

TEST(DrawRule, TheNoticeNamesTheFirstTenDrawsAndCountsTheRest)
{
    std::vector<Numbers> draws;
    for (int d = 0; d < 15; ++d)
        draws.push_back(d % 5 == 0 ? Numbers{1, 2, 3, 4, 5, 6} : Numbers{1, 2, 3, 4, 5, static_cast<uint8_t>(50 + d)});
    draws[3] = {8, 8, 9, 10, 11, 12};
    const TQOV_Lotto db = gameOf(setOf("Main", 6, 1, 49), draws);
    const std::vector<int32_t> faulty = qov_numbers::Faulty_Draws(db);
    // Indexes 0, 5 and 10 are sound, leaving twelve faulty draws; the text numbers draws from 1.
    EXPECT_EQ(faulty, (std::vector<int32_t>{1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14}));
    EXPECT_EQ(qov_numbers::Draw_Problem(db, 1), "Draw 2 (02/01/2020), Main: 51 is not a number from 1 to 49.");
    EXPECT_EQ(qov_numbers::Draw_Problem(db, 3), "Draw 4 (04/01/2020), Main: 8 is there twice.");

    const std::string text = qov_numbers::Faulty_Draws_Text(db, faulty);
    EXPECT_EQ(text.rfind("Draw 2 (02/01/2020), Main: 51 is not a number from 1 to 49.\r", 0), 0u) << text;
    EXPECT_NE(text.find("\rDraw 13 (04/01/2020), Main: 62 is not a number from 1 to 49.\r"), std::string::npos)
        << "the tenth";
    EXPECT_EQ(text.find("Draw 14 "), std::string::npos) << "the eleventh is only counted";
    // Ten named lines plus the closing count, each ending in a carriage return; 12 faulty less 10
    // named leaves 2 more.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 11);
    EXPECT_TRUE(text.ends_with("\r... and 2 more\r")) << text;
    // With two faulty draws there is no closing count, and with none the text is empty.
    EXPECT_EQ(qov_numbers::Faulty_Draws_Text(db, {1, 3}).find("... and"), std::string::npos);
    EXPECT_EQ(qov_numbers::Faulty_Draws_Text(db, {}), "");

    EXPECT_TRUE(qov_numbers::Faulty_Draws(gameOf(setOf("Main", 6, 1, 49), {{1, 2, 3, 4, 5, 6}})).empty());
}

// The summary's Sum, Even and Odd and the ball statistics count the same
// numbers: the draw 03-09-27-28-37 of a game from 5 holds four.
TEST(DrawRule, TheSummaryAndTheBallCountsLeaveOutTheSameNumbers)
{
    const TQOV_Lotto db = gameOf(setOf("Main", 5, 5, 40), {{3, 9, 27, 28, 37}, {9, 9, 10, 11, 12}, {5, 6, 7, 8, 40}});
    Draw_Summary_Record summary;
    qov_stats::Summarize_Draw(db, db.Draws[0], summary);
    // 3 lies below 5, so only four numbers count, and 28 is the one even number.
    EXPECT_EQ(summary.Sums[0], 9 + 27 + 28 + 37);
    EXPECT_EQ(summary.Even_Counts[0], 1);
    EXPECT_EQ(summary.Odd_Counts[0], 3);
    qov_stats::Summarize_Draw(db, db.Draws[1], summary);
    EXPECT_EQ(summary.Sums[0], 9 + 10 + 11 + 12) << "9 once";
    EXPECT_EQ(summary.Even_Counts[0] + summary.Odd_Counts[0], 4);

    Static_Stats_Framework record;
    qov_stats::Build_Static_Stats(db, record);
    // One main set, so one list of positions.
    ASSERT_EQ(record.Position_Hits.Length(), 1);
    // Position 2 of draw 2 repeats 9: that place counts nothing.
    int32_t second = 0;
    for (const int32_t count : record.Position_Hits[0][1])
        second += count;
    EXPECT_EQ(second, 2) << "draws 1 and 3 hold a number there";
    int32_t hits = 0;
    for (const Ball_Hit_Record& hit : record.Set_Hits[0])
        hits += hit.Count;
    // Four numbers count in each of the first two draws and all five in the third.
    EXPECT_EQ(hits, 4 + 4 + 5);
}
