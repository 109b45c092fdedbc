// The add-on's computations on small databases: groups, the record's shape
// check, the organised order, the draws holding a number and the listed-draw
// counts.
#include "modules/statistics/stats_data.h"
#include "tests/modules/statistics/stats_fixtures.h"

#include <gtest/gtest.h>

using namespace qov_statistics;
using stats_test::Make;

namespace {

// Builds a 6-of-49 game with a 1-of-49 bonus; separateBonus decides whether the bonus starts a
// group of its own or joins the main set's group.
TQOV_Lotto sixAndBonus(bool separateBonus, const std::vector<stats_test::Draw_Def>& draws)
{
    TQOV_Lotto db;
    Make(db, "T", {{"Main", 6, 49, false}, {"Bonus", 1, 49, separateBonus}}, draws);
    return db;
}

} // namespace

// A is not separate, so it forms group 0. B is separate and opens group 1, which C joins because C
// is not separate. Group 1's Numbers is the larger of 12 and 20.
TEST(StatsData, GroupsFollowSeparateDraw)
{
    TQOV_Lotto db;
    Make(db, "T", {{"A", 5, 50, false}, {"B", 2, 12, true}, {"C", 1, 20, false}}, {});
    const std::vector<Number_Group> groups = Build_Groups(db);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].Sets, std::vector<int32_t>{0});
    EXPECT_EQ(groups[1].Sets, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(groups[1].Names, "B, C");
    EXPECT_EQ(groups[1].Numbers, 20) << "the group's bars reach its widest set";
}

// Counts are indexed by number minus one, and the result lists numbers. The 900 at index 5 puts 6
// first. The three 7s at indices 1, 2 and 4 follow in number order as 2, 3 and 5. Then come 1
// (count 5) and 4 (count 0).
TEST(StatsData, OrganisedOrderIsCountDescendingThenNumberAndAlwaysComplete)
{
    // Counts above the number of draws (a draw listed twice) must not drop numbers.
    EXPECT_EQ(Organised_Order({5, 7, 7, 0, 7, 900}), (std::vector<int32_t>{6, 2, 3, 5, 1, 4}));
    // An empty count list gives an empty order.
    EXPECT_TRUE(Organised_Order({}).empty());
}

// Games whose numbers do not start at 1: a graph's bars run over the game's
// own numbers, 0 counted, and the draws holding 0 are listed.
TEST(StatsData, GraphsOfGamesFromZeroAndFromFiveShowTheirOwnNumbers)
{
    TQOV_Lotto digits;
    // These are three 1-of-1..9 sets with B and C separate, lowered to 0..9 below. Draw 0 is 0, 2,
    // 4 and draw 1 is 0, 0, 9.
    Make(digits, "T", {{"A", 1, 9, false}, {"B", 1, 9, true}, {"C", 1, 9, true}}, {{{0}, {2}, {4}}, {{0}, {0}, {9}}});
    for (int s = 0; s < 3; ++s)
        digits.Main_Number_Sets[s].Lowest_Value = 0;
    Static_Stats_Framework stats;
    // The record covers draws 0 through 1, both ends included. Record_Fits confirms it matches the
    // game's sets before any graph reads it.
    qov_stats::Count_Ball_Hits(digits, 0, 1, stats);
    ASSERT_TRUE(Record_Fits(stats, digits));
    // A target names a group when its first field is true and a set otherwise; the other two
    // fields are that index and a position. This one reads set 0.
    const Graph_Target first{false, 0, 0};
    const Graph_Numbers numbers = Numbers_Of(digits, first);
    // For a game from 0, First and Lowest are both 0. For the 5..40 game below, First stays 1
    // while Lowest is 5.
    EXPECT_EQ(numbers.First, 0);
    EXPECT_EQ(numbers.Lowest, 0);
    const std::vector<int32_t> counts = Graph_Counts(stats, first);
    // There are ten bars, one per number 0..9, and index 0 is the number 0, which both draws hold
    // in A.
    ASSERT_EQ(counts.size(), 10u);
    EXPECT_EQ(counts[0], 2);
    // Only 0 has hits, so the remaining numbers follow in plain ascending order.
    EXPECT_EQ(Organised_Order(counts, numbers), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_NE(Hit_Of(stats, first, 0, numbers.First), nullptr);
    // Last is the latest draw holding 0 in A, which is draw 1.
    EXPECT_EQ(Hit_Of(stats, first, 0, numbers.First)->Last, 1);
    EXPECT_EQ(Graph_Counts(stats, {true, 1, 0})[0], 1) << "group 1 holds the 0 of draw 1";
    Draw_Rows rows;
    // Both draws hold 0 in A, so both are listed.
    List_Draws_With_Ball(digits, 0, first, rows);
    EXPECT_EQ(rows.Count(), 2);

    TQOV_Lotto five;
    Make(five, "T", {{"Main", 5, 40, false}}, {{{5, 6, 7, 8, 40}}, {{5, 9, 10, 11, 12}}});
    five.Main_Number_Sets[0].Lowest_Value = 5;
    // The same record is recounted for this game, and the fit check passes against the new shape.
    qov_stats::Count_Ball_Hits(five, 0, 1, stats);
    ASSERT_TRUE(Record_Fits(stats, five));
    const Graph_Numbers from5 = Numbers_Of(five, first);
    EXPECT_EQ(from5.First, 1);
    EXPECT_EQ(from5.Lowest, 5);
    // Number 5 is in both draws and leads. Numbers 6 through 12 and 40 tie at one hit, and the
    // lowest of them, 6, comes next.
    const std::vector<int32_t> order = Organised_Order(Graph_Counts(stats, first), from5);
    ASSERT_EQ(order.size(), 36u) << "no bars for 1..4";
    EXPECT_EQ(order[0], 5);
    EXPECT_EQ(order[1], 6);
}

TEST(StatsData, NumbersOutsideTheirSetAreSkippedEverywhere)
{
    // Draw 1 holds 0, 50 and 255 in the main set, draw 2 a bonus of 60.
    const TQOV_Lotto db = sixAndBonus(false, {{{1, 2, 3, 4, 5, 6}, {7}},
                                              {{0, 50, 255, 7, 8, 9}, {60}},
                                              {{7, 10, 11, 12, 13, 14}, {1}}});
    Static_Stats_Framework stats;
    // The bonus is not separate, so main and bonus share group 0, whose bars run over 1..49
    // indexed by number minus one.
    qov_stats::Count_Ball_Hits(db, 0, 2, stats);
    ASSERT_TRUE(Record_Fits(stats, db));
    const std::vector<int32_t> group = Graph_Counts(stats, {true, 0, 0});
    ASSERT_EQ(group.size(), 49u);
    EXPECT_EQ(group[6], 3) << "7 in draws 0 (bonus), 1 and 2";
    // Number 1 is in draw 0's main set and in draw 2's bonus.
    EXPECT_EQ(group[0], 2);

    Draw_Rows rows;
    for (int ball : {0, 50, 60, 255}) {
        // No draw is listed for these values, even though draw 1 holds 0, 50 and 255 in its main
        // set and 60 as its bonus.
        List_Draws_With_Ball(db, ball, {true, 0, 0}, rows);
        EXPECT_EQ(rows.Count(), 0) << ball;
    }
    List_Draws_With_Ball(db, 7, {true, 0, 0}, rows);
    ASSERT_EQ(rows.Count(), 3);
    // Mark takes a row, a set and a position index. Row 1 is draw 1, which has 7 at main index 3.
    EXPECT_EQ(rows.Mark(0, 1, 0), 1) << "the bonus position of draw 0";
    EXPECT_EQ(rows.Mark(1, 0, 3), 1);
    EXPECT_EQ(rows.Mark(1, 0, 0), 0);
    // Positions here count from 1, and only draw 2 has 7 in its first drawn place.
    List_Draws_With_Ball(db, 7, {false, 0, 1}, rows);
    ASSERT_EQ(rows.Count(), 1) << "position 1 of the main set only";
    EXPECT_EQ(rows.Draw(0), 2);
}

TEST(StatsData, ADrawRepeatingANumberIsOneRowWithBothMarksAndCountsOnce)
{
    // Draw 0 repeats 5 in the main set and again as its bonus; draw 1 has no 5.
    const TQOV_Lotto db = sixAndBonus(false, {{{5, 5, 1, 2, 3, 4}, {5}}, {{1, 2, 3, 4, 6, 8}, {9}}});
    Draw_Rows rows;
    List_Draws_With_Ball(db, 5, {true, 0, 0}, rows);
    ASSERT_EQ(rows.Count(), 1);
    // All three places holding 5 are marked in that single row.
    EXPECT_EQ(rows.Mark(0, 0, 0) + rows.Mark(0, 0, 1) + rows.Mark(0, 1, 0), 3);

    Static_Stats_Framework listed, record;
    Count_Listed_Draws(db, rows, listed);
    // Only draw 0 is listed, so the record is built over draws 0 through 0 for the comparison.
    qov_stats::Count_Ball_Hits(db, 0, 0, record);
    EXPECT_EQ(Graph_Counts(listed, {true, 0, 0}), Graph_Counts(record, {true, 0, 0}))
        << "the listed draws count as the record counts the same draws";
}

TEST(StatsData, ARecordOfAnotherShapeDoesNotFit)
{
    // This is a 6-of-49 game with a separate bonus; the other game has a 5-of-50 main set and a
    // separate 2-of-12 set.
    const TQOV_Lotto small = sixAndBonus(true, {{{1, 2, 3, 4, 5, 6}, {7}}});
    TQOV_Lotto other;
    Make(other, "T", {{"Main", 5, 50, false}, {"Stars", 2, 12, true}}, {{{1, 2, 3, 4, 5}, {1, 2}}});
    Static_Stats_Framework stats;
    qov_stats::Count_Ball_Hits(small, 0, 0, stats);
    EXPECT_TRUE(Record_Fits(stats, small));
    EXPECT_FALSE(Record_Fits(stats, other));
    // A default record matches no game.
    EXPECT_FALSE(Record_Fits(Static_Stats_Framework{}, small));
    // Set 5 does not exist and position 7 lies past the six main picks, so both targets give no
    // bars.
    EXPECT_TRUE(Graph_Counts(stats, {false, 5, 0}).empty());
    EXPECT_TRUE(Graph_Counts(stats, {false, 0, 7}).empty());
    // 50 lies outside 1..49, so no hit record is found.
    EXPECT_EQ(Hit_Of(stats, {false, 0, 0}, 50), nullptr);
}
