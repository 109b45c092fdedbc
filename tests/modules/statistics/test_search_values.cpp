// The searches' pure parts: typed numbers, even/odd items, limits, the
// record checks and the summary rows.
#include "modules/statistics/search_values.h"
#include "tests/modules/statistics/stats_fixtures.h"

#include <gtest/gtest.h>

#include <limits>

using namespace qov_statistics;

// Text_To_Integer treats "$", "x", "X", "0x" and "0X" as hex prefixes, so "$10" and "x10" both
// give 16. A sign may come before the prefix, as in "-$10" giving -16, and leading blanks are
// skipped. A trailing blank, a bare prefix or sign, a fraction, a doubled sign, or a value outside
// int32 (decimal 2147483648, nine hex digits) all return false.
TEST(SearchValues, TypedNumbersFollowTheConversionRules)
{
    struct Case {
        const char* Text;
        bool Ok;
        int32_t Value;
    };
    const Case cases[] = {
        {"146", true, 146},      {"$10", true, 16},       {"0x1F", true, 31},       {"0X1f", true, 31},
        {"x10", true, 16},       {"X10", true, 16},       {"  -5", true, -5},       {"+7", true, 7},
        {"-$10", true, -16},     {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<int32_t>::min()},
        {"$7FFFFFFF", true, 2147483647},
        {"", false, 0},          {"   ", false, 0},       {"12a", false, 0},        {"5 ", false, 0},
        {"$", false, 0},         {"0x", false, 0},        {"+", false, 0},          {"2147483648", false, 0},
        {"$123456789", false, 0}, {"1.5", false, 0},      {"--1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // The output is seeded with -999 and only compared when the call succeeds, so a failing
        // case's output is left unchecked.
        int32_t v = -999;
        EXPECT_EQ(Text_To_Integer(c.Text, v), c.Ok);
        if (c.Ok)
            EXPECT_EQ(v, c.Value);
    }
}

TEST(SearchValues, EvenOddItemsRunFromAllOddToAllEven)
{
    // Each item reads "even / odd" for a draw of n numbers, so there are n+1 items. Item i is "i /
    // n-i": index 2 of 7 gives "2 / 5".
    const std::vector<std::string> items = Even_Odd_Items(7);
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items.front(), "0 / 7");
    EXPECT_EQ(items[2], "2 / 5");
    EXPECT_EQ(items.back(), "7 / 0");
}

// Offset_Limit multiplies the combination counts of the sets, C(49,6) = 13983816 here. Results
// that would not fit in int32 are capped at its maximum instead of wrapping.
TEST(SearchValues, LimitsAreExactAndCutToWhatOffsetsHold)
{
    TQOV_Lotto db;
    stats_test::Make(db, "6/49", {{"Main", 6, 49, false}, {"Bonus", 1, 49, false}}, {});
    EXPECT_EQ(Offset_Limit(db), 13983816) << "a bonus of the same pool adds nothing";
    EXPECT_EQ(Sum_Limit(db.Main_Number_Sets[0]) + Sum_Limit(db.Main_Number_Sets[1]), 343);

    // C(50,5) = 2118760 main tickets times C(12,2) = 66 star pairs.
    stats_test::Make(db, "5/50+2/12", {{"Main", 5, 50, false}, {"Stars", 2, 12, true}}, {});
    EXPECT_EQ(Offset_Limit(db), 2118760 * 66);
    // Marking the star set as a multiplier leaves only the main count in the limit.
    db.Main_Number_Sets[1].Multiplier = true;
    EXPECT_EQ(Offset_Limit(db), 2118760);

    // 32-bit products wrap here; the total is the largest stored offset.
    stats_test::Make(db, "20/80", {{"Main", 20, 80, false}}, {});
    // C(80,20) is far beyond int32, so the result is capped.
    EXPECT_EQ(Offset_Limit(db), std::numeric_limits<int32_t>::max());
    stats_test::Make(db, "big", {{"Main", 10, 100, false}, {"Second", 10, 100, true}}, {});
    EXPECT_EQ(Offset_Limit(db), std::numeric_limits<int32_t>::max());
    // A sum limit over 100000000 selections up to 200 overflows and is capped the same way.
    db.Main_Number_Sets[0].Highest_Value = 200;
    db.Main_Number_Sets[0].Total_Selections = 100000000;
    EXPECT_EQ(Sum_Limit(db.Main_Number_Sets[0]), std::numeric_limits<int32_t>::max());
}

TEST(SearchValues, ASummaryRowCountsBandsSumAndParity)
{
    TQOV_Lotto db;
    stats_test::Make(db, "6/49", {{"Main", 6, 49, false}, {"Bonus", 1, 49, false}},
                     {{{3, 12, 19, 25, 40, 47}, {8}}});
    // Offset is copied from the draw's Matrix_Offset, not computed by Summarize_Row.
    db.Draws[0].Matrix_Offset = 13983816;
    ASSERT_EQ(Band_Count(db, 0), 5);
    EXPECT_EQ(Band_Caption(db, 0, 0), "01 - 09");
    EXPECT_EQ(Band_Caption(db, 0, 2), "20 - 29");
    // With no record the row is counted from draw 0 of set 0: bands of tens give 3 | 12,19 | 25 |
    // none | 40,47 = {1,2,1,0,2}. Sum 146, evens 12 and 40.
    const Summary_Row row = Summarize_Row(nullptr, db, 0, 0, 5);
    EXPECT_EQ(row.Bands, (std::vector<int32_t>{1, 2, 1, 0, 2}));
    EXPECT_EQ(row.Sum, 146);
    EXPECT_EQ(row.Even, 2);
    EXPECT_EQ(row.Odd, 4);
    EXPECT_EQ(row.Offset, 13983816);

    Static_Stats_Framework record;
    qov_stats::Build_Static_Stats(db, record);
    // List -1 with the built record adds the bonus 8: band 0 becomes 2, sum 154, evens 3.
    const Summary_Row all = Summarize_Row(&record, db, -1, 0, Band_Count(db, -1));
    EXPECT_EQ(all.Bands, (std::vector<int32_t>{2, 2, 1, 0, 2}));
    EXPECT_EQ(all.Sum, 154);
    EXPECT_EQ(all.Even, 3);
    EXPECT_EQ(all.Odd, 4);
}

TEST(SearchValues, ACombinedListHasABandForItsLargestNumber)
{
    TQOV_Lotto db;
    stats_test::Make(db, "wide bonus", {{"Main", 6, 49, false}, {"Bonus", 1, 59, false}},
                     {{{1, 2, 3, 4, 5, 6}, {55}}});
    // Set 0 alone stops at 49, five bands. The combined list -1 reaches the bonus's 59 and gains a
    // sixth, 50-59, where the 55 lands.
    ASSERT_EQ(Band_Count(db, 0), 5);
    ASSERT_EQ(Band_Count(db, -1), 6) << "the bonus runs to 59";
    EXPECT_EQ(Band_Caption(db, -1, 5), "50 - 59");
    const Summary_Row row = Summarize_Row(nullptr, db, -1, 0, Band_Count(db, -1));
    EXPECT_EQ(row.Bands, (std::vector<int32_t>{6, 0, 0, 0, 0, 1}));
}

// Band 0 holds 0 to 9: a game numbered from 0 counts its 0 there, one from 5
// counts nothing below 5 (a damaged draw's 3 is no number of the game).
TEST(SearchValues, TheFirstBandCountsTheGamesOwnLowestNumbers)
{
    struct Case {
        int lowest;
        std::vector<std::vector<int>> numbers;
        const char* caption;
        std::vector<int32_t> bands;
    };
    // With lowest 0 the band "00 - 09" holds 0 and 2, and 14 falls in band 1. With lowest 5 the 3
    // is outside the game, so band 0 holds only 5 and 9.
    const Case cases[] = {
        {0, {{0, 2, 14}}, "00 - 09", {2, 1}},
        {5, {{3, 5, 9}}, "05 - 09", {2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        TQOV_Lotto db;
        stats_test::Make(db, "from low", {{"Main", 3, 19, false}}, {c.numbers});
        db.Main_Number_Sets[0].Lowest_Value = c.lowest;
        ASSERT_EQ(Band_Count(db, 0), 2);
        EXPECT_EQ(Band_Caption(db, 0, 0), c.caption);
        EXPECT_EQ(Summarize_Row(nullptr, db, 0, 0, 2).Bands, c.bands);
    }
}

// The bands of a game from 10 or more start at the band of its lowest number,
// each named by the numbers it holds: no "012 - 09" and no empty first band.
TEST(SearchValues, BandsRunFromTheBandOfTheLowestNumber)
{
    struct Case {
        int lowest, highest;
        std::vector<int> numbers;
        std::vector<std::string> captions;
        std::vector<int32_t> bands;
    };
    // A band captioned "25 - 29" starts at the lowest number and ends at the decade's 9. Every
    // later band spans a full ten, and the last band can run past the highest number (40 gives "40
    // - 49"). A range inside one decade, 10..19, gives a single band.
    const Case cases[] = {
        {1, 49, {3, 11, 17, 28, 36}, {"01 - 09", "10 - 19", "20 - 29", "30 - 39", "40 - 49"}, {1, 2, 1, 1, 0}},
        {0, 29, {0, 9, 10, 21, 29}, {"00 - 09", "10 - 19", "20 - 29"}, {2, 1, 2}},
        {5, 40, {5, 9, 10, 33, 40}, {"05 - 09", "10 - 19", "20 - 29", "30 - 39", "40 - 49"}, {2, 1, 0, 1, 1}},
        {12,
         60,
         {12, 19, 20, 45, 60},
         {"12 - 19", "20 - 29", "30 - 39", "40 - 49", "50 - 59", "60 - 69"},
         {2, 1, 0, 1, 0, 1}},
        {10, 19, {10, 11, 12, 18, 19}, {"10 - 19"}, {5}},
        {25, 44, {25, 26, 30, 31, 44}, {"25 - 29", "30 - 39", "40 - 49"}, {2, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lowest) + ".." + std::to_string(c.highest));
        TQOV_Lotto db;
        stats_test::Make(db, "bands", {{"Main", 5, c.highest, false}}, {{c.numbers}});
        db.Main_Number_Sets[0].Lowest_Value = c.lowest;
        const int32_t bands = Band_Count(db, 0);
        ASSERT_EQ(bands, static_cast<int32_t>(c.captions.size()));
        std::vector<std::string> captions;
        for (int32_t d = 0; d < bands; ++d)
            captions.push_back(Band_Caption(db, 0, d));
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(Summarize_Row(nullptr, db, 0, 0, bands).Bands, c.bands);
    }
    // A combined list takes its bands from the lowest and highest number of its sets.
    TQOV_Lotto db;
    // Set B is given lowest 5 and C lowest 12, so list -2 (sets 1 and 2) spans 5..45. List -1 (set
    // 0) spans 12..50.
    stats_test::Make(db, "two drums", {{"A", 5, 50, false}, {"B", 1, 30, true}, {"C", 1, 45, false}},
                     {{{12, 20, 33, 41, 50}, {7}, {15}}});
    for (int32_t s : {0, 2})
        db.Main_Number_Sets[s].Lowest_Value = 12;
    db.Main_Number_Sets[1].Lowest_Value = 5;
    ASSERT_EQ(Summary_Sets(db, -2), (std::vector<int32_t>{1, 2}));
    ASSERT_EQ(Band_Count(db, -2), 5) << "5 .. 45";
    EXPECT_EQ(Band_Caption(db, -2, 0), "05 - 09");
    EXPECT_EQ(Band_Caption(db, -2, 4), "40 - 49");
    // B's 7 goes to "05 - 09" and C's 15 to "10 - 19". A's numbers are not part of list -2.
    EXPECT_EQ(Summarize_Row(nullptr, db, -2, 0, 5).Bands, (std::vector<int32_t>{1, 1, 0, 0, 0}));
    ASSERT_EQ(Band_Count(db, -1), 5) << "12 .. 50";
    EXPECT_EQ(Band_Caption(db, -1, 0), "12 - 19");
}

TEST(SearchValues, ARecordOfAnotherShapeIsNotRead)
{
    TQOV_Lotto db;
    stats_test::Make(db, "6/49", {{"Main", 6, 49, false}, {"Bonus", 1, 49, false}},
                     {{{3, 12, 19, 25, 40, 47}, {8}}, {{1, 2, 3, 4, 5, 6}, {7}}});
    Static_Stats_Framework record;
    qov_stats::Build_Static_Stats(db, record);
    EXPECT_TRUE(Summaries_Fit(record, db));
    EXPECT_TRUE(Sum_Defaults_Fit(record));

    // A record of an older database: one draw short, one set short.
    Static_Stats_Framework stale = record;
    // Dropping the second draw summary makes the record too short for the database. Split_Of then
    // falls back to counting draw 1 itself: 1+2+3+4+5+6 = 21, and the bonus gives 7.
    stale.Draw_Summaries.SetLength(1);
    EXPECT_FALSE(Summaries_Fit(stale, db));
    Draw_Split split = Split_Of(&stale, db, 1);
    EXPECT_EQ(split.Sum, (std::vector<int32_t>{21, 7})) << "counted from the draw instead";
    stale = record;
    // Here the second summary keeps only one set's sum, which is also a misfit. Counting the draw
    // gives evens 2, 4, 6 and odds 1, 3, 5 for the main set, and a single odd, 7, for the bonus.
    stale.Draw_Summaries[1].Sums.SetLength(1);
    EXPECT_FALSE(Summaries_Fit(stale, db));
    split = Split_Of(&stale, db, 1);
    EXPECT_EQ(split.Even, (std::vector<int32_t>{3, 0}));
    EXPECT_EQ(split.Odd, (std::vector<int32_t>{3, 1}));
    // Truncating Sum_Defaults to 9 entries is enough for Sum_Defaults_Fit to reject it.
    stale.Sum_Defaults.SetLength(9);
    EXPECT_FALSE(Sum_Defaults_Fit(stale));
    // Draw 5 does not exist, so the split holds one zero per set.
    EXPECT_TRUE(Split_Of(&record, db, 5).Sum == (std::vector<int32_t>{0, 0})) << "no such draw";
}

TEST(SearchValues, ACombinedListOfALaterGroupCountsThatGroupsSets)
{
    // A on its own drum, B on a second drum that C shares: the list "All (B, C)".
    TQOV_Lotto db;
    stats_test::Make(db, "three sets", {{"A", 6, 49, false}, {"B", 1, 10, true}, {"C", 1, 10, false}},
                     {{{1, 2, 3, 4, 5, 6}, {7}, {9}}, {{10, 20, 30, 40, 45, 49}, {10}, {4}}});
    Static_Stats_Framework record;
    qov_stats::Build_Static_Stats(db, record);
    // Per these expectations, list -2 covers sets 1 and 2 and list -1 covers only set 0. The bands
    // come from 1..10.
    EXPECT_EQ(Summary_Sets(db, -2), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Summary_Sets(db, -1), (std::vector<int32_t>{0}));
    ASSERT_EQ(Band_Count(db, -2), 2) << "bands of 1..10, not of A's 1..49";
    EXPECT_EQ(Band_Caption(db, -2, 0), "01 - 09");
    EXPECT_EQ(Band_Caption(db, -2, 1), "10 - 19");
    struct Case {
        const Static_Stats_Framework* Record;
        int32_t Draw;
        std::vector<int32_t> Bands;
        int64_t Sum;
        int32_t Even, Odd;
    };
    // Counted and recorded rows must agree. Draw 0 has 7 and 9: both in band 0, sum 16, both odd.
    // Draw 1 has 10 and 4: one per band, sum 14, both even.
    const Case cases[] = {
        {nullptr, 0, {2, 0}, 16, 0, 2}, {&record, 0, {2, 0}, 16, 0, 2},
        {nullptr, 1, {1, 1}, 14, 2, 0}, {&record, 1, {1, 1}, 14, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "draw " << c.Draw << (c.Record ? " with the record" : " counted"));
        const Summary_Row row = Summarize_Row(c.Record, db, -2, c.Draw, Band_Count(db, -2));
        EXPECT_EQ(row.Bands, c.Bands);
        EXPECT_EQ(row.Sum, c.Sum);
        EXPECT_EQ(row.Even, c.Even);
        EXPECT_EQ(row.Odd, c.Odd);
    }
}

// A draw's bands, Sum, Even and Odd count the same numbers: a number outside
// the game (3 in 5..40) or one drawn twice is in none of them.
TEST(SearchValues, ASummaryRowOfADamagedDrawCountsTheSameNumbersEverywhere)
{
    TQOV_Lotto db;
    // The first draw holds 3, below the game's lowest 5. The second draw repeats 9. Both must
    // reduce to 9, 27, 28, 37: bands {1,0,2,1,0}, sum 101, one even (28).
    stats_test::Make(db, "5/5..40", {{"Main", 5, 40, false}}, {{{3, 9, 27, 28, 37}}, {{9, 9, 27, 28, 37}}});
    db.Main_Number_Sets[0].Lowest_Value = 5;
    Static_Stats_Framework record;
    qov_stats::Build_Static_Stats(db, record);
    const Static_Stats_Framework* const records[] = {nullptr, &record};
    for (const Static_Stats_Framework* r : records) {
        for (int32_t d = 0; d < 2; ++d) {
            SCOPED_TRACE(testing::Message() << "draw " << d + 1 << (r ? " with the record" : " counted"));
            // The record path reads list -1 and the counted path reads set 0. With a single set
            // both cover the same numbers, so both must give the same row.
            const Summary_Row row = Summarize_Row(r, db, r ? -1 : 0, d, Band_Count(db, 0));
            EXPECT_EQ(row.Bands, (std::vector<int32_t>{1, 0, 2, 1, 0}));
            EXPECT_EQ(row.Sum, 9 + 27 + 28 + 37);
            EXPECT_EQ(row.Even, 1);
            EXPECT_EQ(row.Odd, 3);
        }
    }
}
