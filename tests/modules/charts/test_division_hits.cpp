/*
 * Checks how the division-hits view splits the ranking of a game's numbers into three overlapping
 * bands and files each draw under the row for its number of hits in each band.
 * Division_Range_Bounds gives a band's first and last rank, Build_Division_Rows builds the rows
 * and band texts from the game's sets, and File_Division_Hits fills those rows from the
 * Hit_Rank_Tracking that Track_All_Sets returns. The tests compare each filed row's Main_Hits and
 * Bonus_Hits with a count of the draw's ranks inside the band, and check that every band's counts
 * add up to the number of draws.
 */
#include "tests/modules/charts/chart_games.h"
#include "modules/charts/division_hits.h"
#include "generators/sample_db/sample_db.h"

#include <gtest/gtest.h>

#include <random>

using namespace qov_hit_rank;

namespace {

// Adds each row's Count, the draws filed in that range: 0 before filing and the draw count after
// it.
int sumOfCounts(const Division_Range& range)
{
    int sum = 0;
    for (const Winning_Division_Hits_Framework& row : range.Rows)
        sum += row.Count;
    return sum;
}

// The bool comparison adds 0 or 1 per rank; for example ranks {1, 4} with the band 0..3 give 1.
int ranksInBand(std::span<const int32_t> ranks, int from, int to)
{
    int n = 0;
    for (int32_t r : ranks)
        n += r >= from && r <= to;
    return n;
}

} // namespace

TEST(DivisionBounds, BandsOverlapAsTheRankingIsSplit)
{
    struct Case {
        int N;
        int range;
        int from, to;
    };
    // For 49 the top band ends at 25 and the bottom band starts at 26, while the middle band
    // 12..38 overlaps both; with only 4 ranks the middle band starts at 0, a rank no number holds.
    const Case cases[] = {
        {49, kTopRange, 1, 25}, {49, kMiddleRange, 12, 38}, {49, kBottomRange, 26, 49},
        {45, kTopRange, 1, 23}, {45, kMiddleRange, 11, 35}, {45, kBottomRange, 24, 45},
        {4, kTopRange, 1, 2},   {4, kMiddleRange, 0, 3},    {4, kBottomRange, 3, 4},
        {10, kMiddleRange, 2, 8},
    };
    for (const Case& c : cases) {
        // Starting from -9 rather than 0 keeps an output that is never written from passing the N
        // 4 middle case, whose expected start is 0.
        int from = -9, to = -9;
        Division_Range_Bounds(c.range, c.N, from, to);
        EXPECT_EQ(from, c.from) << "N " << c.N << " range " << c.range;
        EXPECT_EQ(to, c.to) << "N " << c.N << " range " << c.range;
    }
}

TEST(DivisionHits, SixOfFortyNineFilesEveryDrawOncePerTab)
{
    TQOV_Lotto db;
    qov_test::MakeSingleSetGame(db, 6, 49);
    // A fixed seed keeps the 400 draws the same on every run.
    std::mt19937 rng(99);
    qov_test::AddRandomDraws(db, 400, rng);

    Division_Ranges view;
    view.Build_Division_Rows(db);
    const Hit_Rank_Tracking tracking = Track_All_Sets(db);
    // Ranges 1 to 3 are the three bands; each has 7 rows, for 6 down to 0 main hits, no count and
    // no division for a draw before filing.
    for (int r = 1; r <= 3; ++r) {
        ASSERT_EQ(view.Range(r)->Rows.size(), 7u);
        EXPECT_EQ(view.Range(r)->Rows.front().Name, "6 Main Numbers");
        EXPECT_EQ(view.Range(r)->Rows.back().Name, "0 Main Numbers");
        EXPECT_EQ(sumOfCounts(*view.Range(r)), 0);
        EXPECT_EQ(view.Division_Of_Draw(r, 0), -1);
    }
    // Band texts pad both bounds to two digits and match the N 49 bounds above.
    EXPECT_EQ(view.Band_Text(kTopRange, 0), "(01 - 25)");
    EXPECT_EQ(view.Band_Text(kMiddleRange, 0), "(12 - 38)");
    EXPECT_EQ(view.Band_Text(kBottomRange, 0), "(26 - 49)");

    view.File_Division_Hits(tracking);
    view.File_Division_Hits(tracking); // filing again does not count twice
    const Set_Hit_Ranks& list = *tracking.List(0);
    for (int r = 1; r <= 3; ++r) {
        const Division_Range& range = *view.Range(r);
        EXPECT_EQ(sumOfCounts(range), 400) << r;
        // Each draw's row must have as many main hits as the draw has set-0 ranks inside the band,
        // and the row's Draw_Indices must list the draw.
        for (int d = 0; d < 400; ++d) {
            const int row = view.Division_Of_Draw(r, d);
            ASSERT_GE(row, 0);
            const Winning_Division_Hits_Framework& division = range.Rows[static_cast<std::size_t>(row)];
            EXPECT_EQ(division.Main_Hits, ranksInBand(list.Hit_Ranks(d), range.Range_From[0], range.Range_To[0]));
            EXPECT_NE(std::find(division.Draw_Indices.begin(), division.Draw_Indices.end(), d),
                      division.Draw_Indices.end());
        }
    }
    EXPECT_EQ(view.Division_Of_Draw(kTopRange, 400), -1); // the extra row is no draw
    EXPECT_EQ(view.Division_Of_Draw(kTopRange, -1), -1);
}

TEST(DivisionHits, SeparateBonusSetFilesByBothLists)
{
    TQOV_Lotto db;
    // The sample game has a separate bonus list, so the top band has 14 rows, 7 main-hit counts
    // each with and without the bonus ball, the bonus row first.
    qov_sample::MakeSampleDatabase(db, 300);
    Division_Ranges view;
    view.Build_Division_Rows(db);
    const Division_Range& top = *view.Range(kTopRange);
    ASSERT_EQ(top.Rows.size(), 14u);
    EXPECT_EQ(top.Rows[0].Name, "6 Main Numbers + 1 Bonus Ball");
    EXPECT_EQ(top.Rows[1].Name, "6 Main Numbers");
    // The bonus set's middle band text equals the N 10 middle band, 2..8.
    EXPECT_EQ(view.Band_Text(kMiddleRange, 1), "(02 - 08)");

    const Hit_Rank_Tracking tracking = Track_All_Sets(db);
    view.File_Division_Hits(tracking);
    for (int r = 1; r <= 3; ++r) {
        const Division_Range& range = *view.Range(r);
        EXPECT_EQ(sumOfCounts(range), 300);
        // Every seventh draw is checked; bonus hits are counted from tracking list 1 against the
        // set-1 band bounds.
        for (int d = 0; d < 300; d += 7) {
            const Winning_Division_Hits_Framework& division =
                range.Rows[static_cast<std::size_t>(view.Division_Of_Draw(r, d))];
            EXPECT_EQ(division.Main_Hits,
                      ranksInBand(tracking.List(0)->Hit_Ranks(d), range.Range_From[0], range.Range_To[0]));
            EXPECT_EQ(division.Bonus_Hits,
                      ranksInBand(tracking.List(1)->Hit_Ranks(d), range.Range_From[1], range.Range_To[1]));
        }
    }
}

TEST(DivisionHits, SamePoolBonusCountsWhenItsRankIsInTheBand)
{
    TQOV_Lotto db;
    qov_test::MakeSingleSetGame(db, 3, 8);
    // A second main set, "Extra", draws 1 of the same 8 numbers.
    db.Main_Number_Sets.SetLength(2);
    qov_test::SetNumbers(db.Main_Number_Sets[1], "Extra", 1, 8, false);
    // Before the first draw every number holds its own rank.
    qov_test::AddDraw(db, {1, 2, 6}, {{3}}); // top band 1-4: 2 main + bonus 3
    Division_Ranges view;
    view.Build_Division_Rows(db);
    // Four main-hit counts, 3 down to 0, times two extra counts, 1 and 0, give 8 rows.
    ASSERT_EQ(view.Range(kTopRange)->Rows.size(), 8u); // (3..0) x (1, 0)
    view.File_Division_Hits(Track_All_Sets(db));
    const Division_Range& top = *view.Range(kTopRange);
    const Winning_Division_Hits_Framework& filed = top.Rows[static_cast<std::size_t>(view.Division_Of_Draw(kTopRange, 0))];
    EXPECT_EQ(filed.Name, "2 Main Numbers + 1 Extra");
    // In 5..8 only the main number 6 lies in the band and the extra 3 does not, so 1 main hit and
    // 0 bonus hits.
    const Division_Range& bottom = *view.Range(kBottomRange); // 5-8
    const Winning_Division_Hits_Framework& low =
        bottom.Rows[static_cast<std::size_t>(view.Division_Of_Draw(kBottomRange, 0))];
    EXPECT_EQ(low.Main_Hits, 1);
    EXPECT_EQ(low.Bonus_Hits, 0);
}

TEST(DivisionHits, TinySetMiddleBandCountsOnlyRanksThatExist)
{
    TQOV_Lotto db;
    qov_test::MakeSingleSetGame(db, 2, 4);
    qov_test::AddDraw(db, {1, 4});
    Division_Ranges view;
    view.Build_Division_Rows(db);
    view.File_Division_Hits(Track_All_Sets(db));
    const Division_Range& middle = *view.Range(kMiddleRange);
    // The middle band of 4 ranks reaches down to rank 0, written "(00 - 03)".
    EXPECT_EQ(view.Band_Text(kMiddleRange, 0), "(00 - 03)");
    // Ranks 1 and 4: only rank 1 lies in 0..3.
    EXPECT_EQ(middle.Rows[static_cast<std::size_t>(view.Division_Of_Draw(kMiddleRange, 0))].Main_Hits, 1);
}

// The bands split the ranking of the game's own numbers: ten ranks for 0..9,
// 36 for 5..40. A drawn 0 is filed by its rank.
TEST(DivisionHits, GamesFromZeroAndFromFiveBandTheirOwnRanks)
{
    struct Case {
        const char* name;
        int Lowest, Highest;
        const char* bands[3];
    };
    const Case cases[] = {
        {"2 of 0..9", 0, 9, {"(01 - 05)", "(02 - 08)", "(06 - 10)"}},
        {"2 of 5..40", 5, 40, {"(01 - 18)", "(08 - 27)", "(19 - 36)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQOV_Lotto db;
        // Ranks count the game's own numbers, so 0..9 has the 10-rank bands of the N 10 case and
        // 5..40 has 36 ranks.
        qov_test::MakeSingleSetGameFrom(db, 2, c.Lowest, c.Highest);
        qov_test::AddDraw(db, {c.Lowest, c.Highest});
        qov_test::AddDraw(db, {c.Lowest, c.Lowest + 1});
        Division_Ranges view;
        view.Build_Division_Rows(db);
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(view.Band_Text(r, 0), c.bands[r - 1]);
        view.File_Division_Hits(Track_All_Sets(db));
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(sumOfCounts(*view.Range(r)), 2) << r;
        // First draw in number order: the lowest number at rank 1 (top), the
        // highest at the last rank (bottom).
        const Division_Range& top = *view.Range(kTopRange);
        EXPECT_EQ(top.Rows[static_cast<std::size_t>(view.Division_Of_Draw(kTopRange, 0))].Main_Hits, 1);
        const Division_Range& bottom = *view.Range(kBottomRange);
        EXPECT_EQ(bottom.Rows[static_cast<std::size_t>(view.Division_Of_Draw(kBottomRange, 0))].Main_Hits, 1);
        // Second draw: the lowest number led (rank 1), the next one stood at 3.
        EXPECT_EQ(top.Rows[static_cast<std::size_t>(view.Division_Of_Draw(kTopRange, 1))].Main_Hits, 2);
    }
}
