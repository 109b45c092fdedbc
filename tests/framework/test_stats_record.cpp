// The statistics record built from a draw database: number groups, hits,
// orders, draw summaries and the search defaults, checked against a plain
// recount of the draws.
#include "framework/combinatorics.h"
#include "tests/support/lotto_fixtures.h"
#include "framework/stats_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One main number set for a test: how many numbers a draw takes, its highest number, whether it
// starts its own group (Separate_Draw), and its Multiplier flag.
struct SetDef {
    int total;
    int highest;
    bool separate;
    bool multiplier = false;
};

void defineSets(TQOV_Lotto_DBase& db, const std::vector<SetDef>& sets)
{
    // Names each set "Set <index>" and passes total, highest and the separate flag to the
    // fixture's SetNumbers before setting Multiplier.
    db.Main_Number_Sets.SetLength(static_cast<int32_t>(sets.size()));
    for (std::size_t s = 0; s < sets.size(); ++s) {
        Lotto_Numbers_Framework& set = db.Main_Number_Sets[static_cast<int32_t>(s)];
        qov_test::SetNumbers(set, ("Set " + std::to_string(s)).c_str(), sets[s].total, sets[s].highest,
                             sets[s].separate);
        set.Multiplier = sets[s].multiplier;
    }
}

void addDraw(TQOV_Lotto_DBase& db, const std::vector<std::vector<int>>& numbers)
{
    // Appends a draw with one byte array per inner vector, in set order; each number is stored as
    // a byte.
    TQOV_Database_Structure& d = db.Draws.Append(TQOV_Database_Structure());
    d.Numbers.SetLength(static_cast<int32_t>(numbers.size()));
    for (std::size_t s = 0; s < numbers.size(); ++s) {
        d.Numbers[static_cast<int32_t>(s)].SetLength(static_cast<int32_t>(numbers[s].size()));
        for (std::size_t p = 0; p < numbers[s].size(); ++p)
            d.Numbers[static_cast<int32_t>(s)][static_cast<int32_t>(p)] = static_cast<uint8_t>(numbers[s][p]);
    }
}

std::vector<int> toVector(const DynArray<uint8_t>& a)
{
    return std::vector<int>(a.begin(), a.end());
}

std::vector<int> ascending(int n)
{
    std::vector<int> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = i + 1;
    return v;
}

// The order as the add-on describes it: for every count from the highest
// possible down to 0, the numbers with that count, smallest first.
std::vector<int> orderByRepeatedScans(const std::vector<int>& counts, int maxCount)
{
    std::vector<int> order;
    // Counts run from maxCount down, so the most-hit numbers come first, and within one count the
    // scan goes by index, smallest number first. For example, counts {1, 0, 2} with maxCount 2
    // give 3, 1, 2. Numbers are index + 1, so this model fits sets numbered from 1.
    for (int c = maxCount; c >= 0; --c) {
        for (std::size_t i = 0; i < counts.size(); ++i) {
            if (counts[i] == c)
                order.push_back(static_cast<int>(i) + 1);
        }
    }
    return order;
}

bool drawHolds(const TQOV_Database_Structure& d, int set, int n)
{
    // True when n appears anywhere among the draw's bytes for that set, however often.
    const DynArray<uint8_t>& numbers = d.Numbers[set];
    return std::find(numbers.begin(), numbers.end(), static_cast<uint8_t>(n)) != numbers.end();
}

// Every word of the record against a recount done number by number.
void expectRecount(const TQOV_Lotto_DBase& db, const Static_Stats_Framework& r)
{
    const int sets = db.Main_Number_Sets.Length();
    const int draws = db.Draws.Length();
    std::vector<std::vector<int>> groupSets;
    // Set 0 always opens group 0. A later set opens a new group only when its Separate_Draw flag
    // is set; otherwise it joins the group before it. For 5/50, 2/12 separate and 1/12 not, the
    // groups are {0} and {1, 2}.
    for (int s = 0; s < sets; ++s) {
        if (s == 0 || db.Main_Number_Sets[s].Separate_Draw)
            groupSets.emplace_back();
        groupSets.back().push_back(s);
    }
    ASSERT_EQ(r.Group_Hits.Length(), static_cast<int>(groupSets.size()));
    ASSERT_EQ(r.Group_Order.Length(), static_cast<int>(groupSets.size()));
    ASSERT_EQ(r.Set_Hits.Length(), sets);
    ASSERT_EQ(r.Set_Order.Length(), sets);
    ASSERT_EQ(r.Position_Hits.Length(), sets);
    ASSERT_EQ(r.Position_Order.Length(), sets);

    // For each number 1 to highest, a draw counts once when any member set holds the number, even
    // if two members hold it. First and Last are the indexes of the first and last such draws, or
    // -1 when there are none. The order is compared with the repeated scan starting at the draw
    // count, the highest a count can reach.
    auto checkHits = [&](const DynArray<Ball_Hit_Record>& hits, const DynArray<uint8_t>& order,
                         const std::vector<int>& members, int highest, const std::string& what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(hits.Length(), highest);
        std::vector<int> counts;
        for (int n = 1; n <= highest; ++n) {
            int count = 0, first = -1, last = -1;
            for (int d = 0; d < draws; ++d) {
                bool held = false;
                for (int s : members)
                    held = held || drawHolds(db.Draws[d], s, n);
                if (held) {
                    ++count;
                    if (first < 0)
                        first = d;
                    last = d;
                }
            }
            counts.push_back(count);
            const Ball_Hit_Record& h = hits[n - 1];
            EXPECT_EQ(h.Count, count) << "number " << n;
            EXPECT_EQ(h.First, first) << "number " << n;
            EXPECT_EQ(h.Last, last) << "number " << n;
            EXPECT_EQ(h.Spare_1 | h.Spare_2 | h.Spare_3, 0);
        }
        EXPECT_EQ(toVector(order), orderByRepeatedScans(counts, draws));
    };

    for (std::size_t g = 0; g < groupSets.size(); ++g) {
        // A group has as many numbers as the largest Highest_Value among its sets.
        int highest = 0;
        for (int s : groupSets[g])
            highest = std::max(highest, db.Main_Number_Sets[s].Highest_Value);
        checkHits(r.Group_Hits[static_cast<int>(g)], r.Group_Order[static_cast<int>(g)], groupSets[g], highest,
                  "group " + std::to_string(g));
    }
    for (int s = 0; s < sets; ++s) {
        const Lotto_Numbers_Framework& set = db.Main_Number_Sets[s];
        checkHits(r.Set_Hits[s], r.Set_Order[s], {s}, set.Highest_Value, "set " + std::to_string(s));
        ASSERT_EQ(r.Position_Hits[s].Length(), set.Total_Selections);
        ASSERT_EQ(r.Position_Order[s].Length(), set.Total_Selections);
        // Position p counts only the draws whose p-th number is n, so this assumes every draw
        // holds Total_Selections numbers in set s.
        for (int p = 0; p < set.Total_Selections; ++p) {
            SCOPED_TRACE("set " + std::to_string(s) + " position " + std::to_string(p + 1));
            ASSERT_EQ(r.Position_Hits[s][p].Length(), set.Highest_Value);
            std::vector<int> counts;
            for (int n = 1; n <= set.Highest_Value; ++n) {
                int count = 0;
                for (int d = 0; d < draws; ++d)
                    count += db.Draws[d].Numbers[s][p] == n ? 1 : 0;
                counts.push_back(count);
                EXPECT_EQ(r.Position_Hits[s][p][n - 1], count) << "number " << n;
            }
            EXPECT_EQ(toVector(r.Position_Order[s][p]), orderByRepeatedScans(counts, draws));
        }
    }

    ASSERT_EQ(r.Draw_Summaries.Length(), draws);
    // Odd and even counts and sums are taken over every byte of the draw. So this recount fits
    // only draws whose numbers all lie in range and appear once; damaged draws are checked on
    // their own further down.
    for (int d = 0; d < draws; ++d) {
        const Draw_Summary_Record& summary = r.Draw_Summaries[d];
        ASSERT_EQ(summary.Odd_Counts.Length(), sets);
        ASSERT_EQ(summary.Even_Counts.Length(), sets);
        ASSERT_EQ(summary.Sums.Length(), sets);
        for (int s = 0; s < sets; ++s) {
            int odd = 0, sum = 0;
            for (uint8_t n : db.Draws[d].Numbers[s]) {
                odd += n & 1;
                sum += n;
            }
            EXPECT_EQ(summary.Odd_Counts[s], odd) << "draw " << d << " set " << s;
            EXPECT_EQ(summary.Even_Counts[s], db.Draws[d].Numbers[s].Length() - odd) << "draw " << d;
            EXPECT_EQ(summary.Sums[s], sum) << "draw " << d << " set " << s;
        }
    }
}

} // namespace

TEST(StatsRecord, NumberGroupsFollowTheSeparateDrawFlags)
{
    struct Case {
        const char* name;
        std::vector<SetDef> sets;
        std::vector<int> groupNumbers; // numbers per group
    };
    const Case cases[] = {
        {"6/49 with a bonus from the same pool", {{6, 49, false}, {1, 49, false}}, {49}},
        {"5/50 + 2/12", {{5, 50, false}, {2, 12, true}}, {50, 12}},
        {"a third set joins the second's pool", {{5, 50, false}, {2, 12, true}, {1, 12, false}}, {50, 12}},
        {"the first set's flag opens nothing", {{6, 45, true}, {1, 45, false}}, {45}},
        {"no main sets", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQOV_Lotto db;
        defineSets(db, c.sets);
        Static_Stats_Framework r;
        qov_stats::Build_Static_Stats(db, r);
        // There is one hit array and one order array per group, each as long as the group's
        // numbers.
        ASSERT_EQ(r.Group_Hits.Length(), static_cast<int>(c.groupNumbers.size()));
        for (std::size_t g = 0; g < c.groupNumbers.size(); ++g) {
            EXPECT_EQ(r.Group_Hits[static_cast<int>(g)].Length(), c.groupNumbers[g]);
            EXPECT_EQ(r.Group_Order[static_cast<int>(g)].Length(), c.groupNumbers[g]);
        }
        EXPECT_EQ(r.Set_Hits.Length(), static_cast<int>(c.sets.size()));
    }
}

TEST(StatsRecord, ABonusFromTheSamePoolCountsInTheMainGroup)
{
    TQOV_Lotto db;
    defineSets(db, {{6, 49, false}, {1, 49, false}});
    addDraw(db, {{1, 2, 3, 4, 5, 6}, {7}});
    addDraw(db, {{7, 8, 9, 10, 11, 12}, {1}});
    addDraw(db, {{13, 14, 15, 16, 17, 18}, {19}});
    Static_Stats_Framework r;
    qov_stats::Build_Static_Stats(db, r);
    ASSERT_EQ(r.Group_Hits.Length(), 1);
    // Hit arrays keep number n at element n - 1, so element 6 is number 7.
    const Ball_Hit_Record& seven = r.Group_Hits[0][6];
    EXPECT_EQ(seven.Count, 2) << "as main number in draw 1, as bonus in draw 0";
    EXPECT_EQ(seven.First, 0);
    EXPECT_EQ(seven.Last, 1);
    // Set hits count each set apart: number 7 is a main number once, in draw 1, and a bonus once,
    // in draw 0.
    EXPECT_EQ(r.Set_Hits[0][6].Count, 1);
    EXPECT_EQ(r.Set_Hits[0][6].First, 1);
    EXPECT_EQ(r.Set_Hits[1][6].Count, 1);
    EXPECT_EQ(r.Set_Hits[1][6].Last, 0);
    // 1 and 7 were drawn twice in the group; then the 17 numbers drawn once.
    const std::vector<int> order = toVector(r.Group_Order[0]);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 4), (std::vector<int>{1, 7, 2, 3}));
    expectRecount(db, r);
}

TEST(StatsRecord, ADatabaseWithoutDrawsHasNoHitsAndOrdersOneToN)
{
    TQOV_Lotto db;
    defineSets(db, {{5, 50, false}, {2, 12, true}});
    Static_Stats_Framework r;
    qov_stats::Build_Static_Stats(db, r);
    ASSERT_EQ(r.Group_Hits.Length(), 2);
    // Both the group and the set hit arrays are walked; with no draws every count is 0 and every
    // First and Last is -1.
    for (const auto* hits : {&r.Group_Hits, &r.Set_Hits}) {
        for (const DynArray<Ball_Hit_Record>& numbers : *hits) {
            for (const Ball_Hit_Record& h : numbers) {
                EXPECT_EQ(h.Count, 0);
                EXPECT_EQ(h.First, -1);
                EXPECT_EQ(h.Last, -1);
            }
        }
    }
    // With every count tied at 0, the order is simply 1 to n.
    EXPECT_EQ(toVector(r.Group_Order[0]), ascending(50));
    EXPECT_EQ(toVector(r.Group_Order[1]), ascending(12));
    EXPECT_EQ(toVector(r.Set_Order[1]), ascending(12));
    ASSERT_EQ(r.Position_Order[0].Length(), 5);
    // Each of set 0's five positions has its own 50-number order.
    for (const DynArray<uint8_t>& order : r.Position_Order[0])
        EXPECT_EQ(toVector(order), ascending(50));
    EXPECT_EQ(r.Draw_Summaries.Length(), 0);
}

TEST(StatsRecord, EqualCountsAreOrderedByNumber)
{
    TQOV_Lotto db;
    defineSets(db, {{2, 6, false}});
    // Counts: 5 three times; 2, 4 and 6 twice; 1 once; 3 never.
    addDraw(db, {{5, 6}});
    addDraw(db, {{4, 5}});
    addDraw(db, {{2, 6}});
    addDraw(db, {{5, 4}});
    addDraw(db, {{1, 2}});
    Static_Stats_Framework r;
    qov_stats::Build_Static_Stats(db, r);
    // The single set forms group 0, so its group order equals its set order.
    EXPECT_EQ(toVector(r.Set_Order[0]), (std::vector<int>{5, 2, 4, 6, 1, 3}));
    EXPECT_EQ(toVector(r.Group_Order[0]), (std::vector<int>{5, 2, 4, 6, 1, 3}));
    // First position: 5 twice; 1, 2 and 4 once.
    EXPECT_EQ(toVector(r.Position_Order[0][0]), (std::vector<int>{5, 1, 2, 4, 3, 6}));
    // Second position: 6 twice; 2, 4 and 5 once.
    EXPECT_EQ(toVector(r.Position_Order[0][1]), (std::vector<int>{6, 2, 4, 5, 1, 3}));
    expectRecount(db, r);
}

TEST(StatsRecord, TheRecordMatchesARecountOfEveryDraw)
{
    // Three sets: a bonus from the main pool and a separate multiplier set.
    TQOV_Lotto rich;
    qov_test::MakeRichDatabase(rich, 250);
    Static_Stats_Framework r;
    qov_stats::Build_Static_Stats(rich, r);
    EXPECT_EQ(r.Group_Hits.Length(), 2);
    expectRecount(rich, r);

#ifdef QOV_DEFAULT_DATABASE
    TQOV_Lotto bundled;
    bundled.File_Name = QOV_DEFAULT_DATABASE;
    std::string location;
    ASSERT_TRUE(bundled.LoadFromFile(false, location));
    ASSERT_GT(bundled.Draws.Length(), 0);
    Static_Stats_Framework b;
    qov_stats::Build_Static_Stats(bundled, b);
    expectRecount(bundled, b);
#endif
}

// A rebuild reuses the record it is given: whatever that record held before,
// the result is the record of the new database alone.
TEST(StatsRecord, RebuildingIntoAUsedRecordGivesTheNewDatabasesRecord)
{
    TQOV_Lotto rich;
    qov_test::MakeRichDatabase(rich, 120);
    TQOV_Lotto fewer;
    qov_test::MakeRichDatabase(fewer, 40);
    TQOV_Lotto oneSet;
    defineSets(oneSet, {{5, 39, false}});
    for (int d = 0; d < 70; ++d)
        addDraw(oneSet, {{1 + d % 39, 1 + (d + 7) % 39, 1 + (d + 14) % 39, 1 + (d + 21) % 39, 1 + (d + 28) % 39}});
    TQOV_Lotto empty;
    defineSets(empty, {{6, 49, false}, {1, 49, false}});

    Static_Stats_Framework r;
    // The databases alternate between more and fewer draws, three sets and one, and no draws at
    // all. Anything a larger earlier build left in r would therefore show against a fresh record
    // built from the same database.
    for (const TQOV_Lotto* db : {&rich, &fewer, &oneSet, &rich, &empty, &oneSet, &fewer}) {
        SCOPED_TRACE(std::to_string(db->Draws.Length()) + " draws, " +
                     std::to_string(db->Main_Number_Sets.Length()) + " sets");
        qov_stats::Build_Static_Stats(*db, r);
        expectRecount(*db, r);
        Static_Stats_Framework fresh;
        qov_stats::Build_Static_Stats(*db, fresh);
        EXPECT_EQ(toVector(r.Group_Order[0]), toVector(fresh.Group_Order[0]));
        // Offset_End_Default and Sum_Defaults are compared too, since the recount does not check
        // them.
        EXPECT_EQ(r.Offset_End_Default, fresh.Offset_End_Default);
        ASSERT_EQ(r.Sum_Defaults.Length(), fresh.Sum_Defaults.Length());
        for (int i = 0; i < r.Sum_Defaults.Length(); ++i)
            EXPECT_EQ(r.Sum_Defaults[i], fresh.Sum_Defaults[i]) << "element " << i;
    }
}

TEST(StatsRecord, ARangeCountsOnlyItsDrawsWithTheirOwnIndexes)
{
    TQOV_Lotto db;
    defineSets(db, {{1, 4, false}});
    // Draws 0 to 5 hold 1, 2, 1, 3, 1, 2, one number each.
    for (int n : {1, 2, 1, 3, 1, 2})
        addDraw(db, {{n}});
    struct Case {
        int first, last;
        std::vector<int> counts, firsts, lasts;
    };
    // Range 1 to 3 covers draws 2, 1 and 3, so numbers 1, 2 and 3 count once each, with First and
    // Last as indexes into the whole database. Range 4 to 99 stops at draw 5, -5 to 0 covers draw
    // 0 alone, and 3 to 2 covers no draw.
    const Case cases[] = {
        {1, 3, {1, 1, 1, 0}, {2, 1, 3, -1}, {2, 1, 3, -1}},
        {0, 5, {3, 2, 1, 0}, {0, 1, 3, -1}, {4, 5, 3, -1}},
        {4, 99, {1, 1, 0, 0}, {4, 5, -1, -1}, {4, 5, -1, -1}}, // cut to the last draw
        {-5, 0, {1, 0, 0, 0}, {0, -1, -1, -1}, {0, -1, -1, -1}},
        {3, 2, {0, 0, 0, 0}, {-1, -1, -1, -1}, {-1, -1, -1, -1}}, // empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        Static_Stats_Framework r;
        qov_stats::Count_Ball_Hits(db, c.first, c.last, r);
        ASSERT_EQ(r.Set_Hits.Length(), 1);
        ASSERT_EQ(r.Set_Hits[0].Length(), 4);
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(r.Set_Hits[0][n].Count, c.counts[n]) << "number " << n + 1;
            EXPECT_EQ(r.Set_Hits[0][n].First, c.firsts[n]) << "number " << n + 1;
            EXPECT_EQ(r.Set_Hits[0][n].Last, c.lasts[n]) << "number " << n + 1;
            // A one-number set has one position, whose counts match the set's.
            EXPECT_EQ(r.Position_Hits[0][0][n], c.counts[n]);
        }
    }

    // The rows a search listed, in any order, count like a range of them.
    qov_stats::Ball_Hit_Counter counter(db);
    // Draws are added out of order, yet First and Last are expected to be the smallest and largest
    // index, 0 and 4.
    for (int d : {4, 0, 2})
        counter.Add_Draw(d);
    Static_Stats_Framework listed;
    counter.Finish(listed);
    EXPECT_EQ(listed.Set_Hits[0][0].Count, 3);
    EXPECT_EQ(listed.Set_Hits[0][0].First, 0);
    EXPECT_EQ(listed.Set_Hits[0][0].Last, 4);
    // Number 1 has count 3 and the rest tie at 0, so the order is 1 to 4.
    EXPECT_EQ(toVector(listed.Set_Order[0]), (std::vector<int>{1, 2, 3, 4}));
}

TEST(StatsRecord, SearchDefaultsCoverTheWholeRangeAndUnreadWordsAreZero)
{
    struct Case {
        const char* name;
        std::vector<SetDef> sets;
        std::vector<int32_t> sums; // elements 0, 1, 8, 9
        int32_t offsetEnd;
    };
    // Elements 0 and 1 hold the end and start of set 0's sum search, such as 6 x 49 = 294.
    // Elements 8 and 9 hold those of set 1. Set 1 is taken together with set 0 when it shares set
    // 0's pool (294 + 49 = 343) and alone when drawn separately (2 x 12 = 24). With one set they
    // stay 0.
    const Case cases[] = {
        {"6/49 + bonus from the same pool", {{6, 49, false}, {1, 49, false}}, {294, 1, 343, 1}, 13983816},
        {"5/50 + 2/12", {{5, 50, false}, {2, 12, true}}, {250, 1, 24, 1}, 2118760 * 66},
        {"a multiplier set adds no combinations", {{6, 45, false}, {1, 5, true, true}}, {270, 1, 5, 1}, 8145060},
        {"one set", {{5, 39, false}}, {195, 1, 0, 0}, 575757},
        {"no main sets", {}, {0, 0, 0, 0}, 0},
        // Past the offsets' exact range the end is 0, never a wrapped count.
        {"20 of 80", {{20, 80, false}}, {1600, 1, 0, 0}, 0},
        {"5/50 + 3/50, each exact, their pairs not", {{5, 50, false}, {3, 50, true}}, {250, 1, 150, 1}, 0},
        {"9 of 48, whose binomials wrap below 2^31", {{9, 48, false}}, {432, 1, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQOV_Lotto db;
        defineSets(db, c.sets);
        Static_Stats_Framework r;
        qov_stats::Build_Static_Stats(db, r);
        ASSERT_EQ(r.Sum_Defaults.Length(), 10);
        EXPECT_EQ((std::vector<int32_t>{r.Sum_Defaults[0], r.Sum_Defaults[1], r.Sum_Defaults[8], r.Sum_Defaults[9]}),
                  c.sums);
        // Elements 2 to 7 are expected to stay 0, as are the pad and unused words below.
        for (int i = 2; i < 8; ++i)
            EXPECT_EQ(r.Sum_Defaults[i], 0) << "element " << i;
        EXPECT_EQ(r.Offset_Start_Default, 1);
        // The end is the combination count: C(49, 6) = 13983816 when the bonus shares the pool,
        // and C(50, 5) x C(12, 2) = 2118760 x 66 for a separate set. A multiplier set adds no
        // factor. For 5/50 + 3/50, 2118760 x C(50, 3) = 2118760 x 19600 passes 2^31 and gives 0.
        EXPECT_EQ(r.Offset_End_Default, c.offsetEnd);
        EXPECT_EQ(r.Offset_End_Pad | r.Offset_Start_Pad, 0);
        EXPECT_EQ(r.Unused_9 | r.Unused_10 | r.Unused_11, 0u);
    }
}

// A set numbered from 0 that draws one number sums to 0, so its sum search
// starts at 0; from 5 the range still holds every sum.
TEST(StatsRecord, SumDefaultsHoldEverySumOfGamesNotNumberedFromOne)
{
    struct Case {
        const char* name;
        std::vector<SetDef> sets;
        int lowest;
        std::vector<int32_t> sums; // elements 0, 1, 8, 9
    };
    // Three single digits of 0 to 9, each drawn on its own, start at 0 and end at 9 in both pairs
    // of elements. A digit and a bonus digit from one pool reach 9 + 9 = 18. 3 of 0 to 9 starts at
    // 1, because its smallest sum is 3. 5 of 5 to 40 ends at 5 x 40 = 200.
    const Case cases[] = {
        {"three digits of 0..9", {{1, 9, false}, {1, 9, true}, {1, 9, true}}, 0, {9, 0, 9, 0}},
        {"a digit and a bonus digit from one pool", {{1, 9, false}, {1, 9, false}}, 0, {9, 0, 18, 0}},
        {"3 of 0..9", {{3, 9, false}}, 0, {27, 1, 0, 0}},
        {"5 of 5..40", {{5, 40, false}}, 5, {200, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQOV_Lotto db;
        defineSets(db, c.sets);
        // The lowest value is applied to every set after defineSets.
        for (Lotto_Numbers_Framework& set : db.Main_Number_Sets)
            set.Lowest_Value = c.lowest;
        Static_Stats_Framework r;
        qov_stats::Build_Static_Stats(db, r);
        ASSERT_EQ(r.Sum_Defaults.Length(), 10);
        EXPECT_EQ((std::vector<int32_t>{r.Sum_Defaults[0], r.Sum_Defaults[1], r.Sum_Defaults[8], r.Sum_Defaults[9]}),
                  c.sums);
    }
}

TEST(StatsRecord, DamagedDrawsAndHeadersAreCountedSafely)
{
    TQOV_Lotto db;
    defineSets(db, {{3, 10, false}});
    addDraw(db, {{0, 11, 255}}); // nothing in range
    addDraw(db, {{4, 4, 4}});    // a repeated number is one draw holding it
    addDraw(db, {{}});           // a draw shorter than its set
    Static_Stats_Framework r;
    qov_stats::Build_Static_Stats(db, r);
    // Number 4 is element 3. The draw of 4, 4, 4 counts it once in the set and once in the group,
    // at the first position but not the second.
    EXPECT_EQ(r.Set_Hits[0][3].Count, 1);
    EXPECT_EQ(r.Group_Hits[0][3].Count, 1);
    EXPECT_EQ(r.Position_Hits[0][0][3], 1);
    EXPECT_EQ(r.Position_Hits[0][1][3], 0) << "the same number again is left out at its place too";
    for (int n = 0; n < 10; ++n) {
        if (n != 3) {
            EXPECT_EQ(r.Set_Hits[0][n].Count, 0) << "number " << n + 1;
        }
    }
    EXPECT_EQ(r.Draw_Summaries[0].Sums[0], 0) << "the summaries count what the hits count";
    EXPECT_EQ(r.Draw_Summaries[0].Even_Counts[0] + r.Draw_Summaries[0].Odd_Counts[0], 0);
    // Draw 1 sums to 4, not 12, so a repeated number is summed once just as it is counted once.
    EXPECT_EQ(r.Draw_Summaries[1].Sums[0], 4);
    EXPECT_EQ(r.Draw_Summaries[2].Sums[0], 0);

    // A header that claims more numbers or positions than bytes can hold.
    TQOV_Lotto huge;
    defineSets(huge, {{1000000000, 2000000000, false}});
    Static_Stats_Framework h;
    qov_stats::Build_Static_Stats(huge, h);
    // Both the number count and the position count are capped at kMaxNumber instead of taking the
    // header's values.
    EXPECT_EQ(h.Set_Hits[0].Length(), qov_stats::kMaxNumber);
    EXPECT_EQ(h.Position_Hits[0].Length(), qov_stats::kMaxNumber);
}

// The orders list the numbers of the set (every number of Lowest..Highest once,
// as a Double Matrix Play reads them), 0 counted like any number; the hit
// arrays keep numbers 1..Highest at element n-1.
TEST(StatsRecord, OrdersListTheNumbersOfTheSetFromItsLowest)
{
    TQOV_Lotto fromFive;
    defineSets(fromFive, {{3, 40, false}});
    fromFive.Main_Number_Sets[0].Lowest_Value = 5;
    addDraw(fromFive, {{6, 26, 40}});
    addDraw(fromFive, {{26, 9, 40}});
    addDraw(fromFive, {{40, 7, 3}}); // 3 is no number of this game
    Static_Stats_Framework r;
    qov_stats::Build_Static_Stats(fromFive, r);
    // Counts are: 40 three times, 26 twice, and 6, 7 and 9 once, with 3 left out. The numbers
    // never drawn (5, 8, and 10 to 39 without 26) follow in ascending order, 36 numbers in all.
    std::vector<int> want = {40, 26, 6, 7, 9, 5, 8};
    for (int n = 10; n <= 39; ++n)
        if (n != 26)
            want.push_back(n);
    EXPECT_EQ(toVector(r.Set_Order[0]), want);
    EXPECT_EQ(toVector(r.Group_Order[0]), want);
    const std::vector<int> first = toVector(r.Position_Order[0][0]);
    ASSERT_EQ(first.size(), 36u);
    // At position 1 the draws hold 6, 26 and 40 once each; the numbers with no hits follow from 5.
    EXPECT_EQ(std::vector<int>(first.begin(), first.begin() + 5), (std::vector<int>{6, 26, 40, 5, 7}));
    // The hit array still runs from number 1 at element 0 up to 40, so number 40 sits at element
    // 39.
    ASSERT_EQ(r.Set_Hits[0].Length(), 40);
    EXPECT_EQ(r.Set_Hits[0][39].Count, 3);
    EXPECT_EQ(r.Set_Hits[0][2].Count, 0) << "3 lies outside 5..40";
    // Element 5 is number 6, drawn first in draw 0.
    EXPECT_EQ(r.Position_Hits[0][0][5], 1);

    // Three sets of 1 of 0..9, each drawn on its own.
    TQOV_Lotto digits;
    defineSets(digits, {{1, 9, false}, {1, 9, true}, {1, 9, true}});
    for (int s = 0; s < 3; ++s)
        digits.Main_Number_Sets[s].Lowest_Value = 0;
    addDraw(digits, {{0}, {2}, {4}});
    addDraw(digits, {{0}, {0}, {9}});
    Static_Stats_Framework d;
    qov_stats::Build_Static_Stats(digits, d);
    // Set 0 drew 0 twice. Set 1 drew 2 and 0 once each, with 0 first as the smaller. Set 2 drew 4
    // and 9 once each.
    EXPECT_EQ(toVector(d.Set_Order[0]), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(toVector(d.Set_Order[1]), (std::vector<int>{0, 2, 1, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(toVector(d.Set_Order[2]), (std::vector<int>{4, 9, 0, 1, 2, 3, 5, 6, 7, 8}));
    // Each separately drawn set is its own group, and a one-number set has one position, so these
    // orders match the set order.
    EXPECT_EQ(toVector(d.Group_Order[1]), toVector(d.Set_Order[1]));
    EXPECT_EQ(toVector(d.Position_Order[2][0]), toVector(d.Set_Order[2]));
    ASSERT_EQ(d.Set_Hits[2].Length(), 10) << "a game from 0 keeps its 0 at element 0";
    // In a game numbered from 0, number n sits at element n: element 4 is number 4 and element 0
    // is number 0.
    EXPECT_EQ(d.Set_Hits[2][4].Count, 1);
    EXPECT_EQ(d.Set_Hits[0][0].Count, 2);
    EXPECT_EQ(d.Group_Hits[1][0].Count, 1);
    EXPECT_EQ(d.Position_Hits[1][0][0], 1);
    EXPECT_EQ(d.Offset_End_Default, 0) << "numbers from 0 have no offsets to search";
}
