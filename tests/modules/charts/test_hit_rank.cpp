/*
 * Checks the hit-rank charts. For one number set of a game, they replay the draws in order and,
 * before each draw, rank every number by how often it has been drawn so far: higher counts come
 * first, and equal counts go by the smaller number. Each draw then gets the sorted ranks its
 * numbers held, a text of them, marks on the ranked row and a Matrix ID taken from the combination
 * index of those ranks. One extra row holds the ranking after the last draw. The tests build games
 * with the qov_test helpers or the sample generator and compare the rows with hand counts and with
 * independent count walks and sorts. They also check that Add_Send_Entry and Fill_Send_Entries
 * copy the ranks and IDs into an outgoing user database.
 */
#include "tests/modules/charts/chart_games.h"
#include "modules/charts/hit_rank.h"
#include "generators/sample_db/sample_db.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace qov_hit_rank;

namespace {

// The ranking as first described: for every count from the number of draws
// down to 0, the numbers with that count in ascending order.
std::vector<int> referenceRanking(const std::vector<int>& counts, int draws)
{
    // No count exceeds the number of draws, so walking c from draws down to 0 reaches every
    // number. Index v holds the count of number v+1, so this fits only games numbered from 1;
    // counts {1,0,1} with one draw give {1,3,2}.
    std::vector<int> order;
    for (int c = draws; c >= 0; --c)
        for (std::size_t v = 0; v < counts.size(); ++v)
            if (counts[v] == c)
                order.push_back(static_cast<int>(v) + 1);
    return order;
}

// Row r is the ranking before draw r, or after all draws for the final row; entry r-1 of the
// result holds the number at rank r.
std::vector<int> rowRanking(const Set_Hit_Ranks& list, int row)
{
    std::vector<int> order;
    for (int r = 1; r <= list.Rank_Count(); ++r)
        order.push_back(list.Number_At(row, r));
    return order;
}

// Sorting makes the drawn numbers comparable with Hit_Ranks, which the tests expect in ascending
// order.
std::vector<int> sortedNumbers(const TQOV_Lotto_DBase& db, int draw, int set = 0)
{
    std::vector<int> v;
    for (uint8_t n : db.Draws[draw].Numbers[set])
        v.push_back(n);
    std::sort(v.begin(), v.end());
    return v;
}

// The outgoing database takes the game's user number sets so that sent entries have sets to fill;
// nothing else is copied.
TQOV_User_Lotto_DBase outgoingFor(const TQOV_Lotto_DBase& db)
{
    TQOV_User_Lotto_DBase out;
    out.Number_Sets = db.User_Number_Sets;
    return out;
}

} // namespace

TEST(HitRank, FirstRowRanksInNumberOrderAndItsIdIsTheDrawsOwnIndex)
{
    TQOV_Lotto db;
    qov_test::MakeSingleSetGame(db, 6, 49);
    qov_test::AddDraw(db, {44, 3, 17, 49, 25, 8});
    qov_test::AddDraw(db, {1, 2, 3, 4, 5, 6});

    // Two draws give three rows: one per draw plus the final ranking.
    const Set_Hit_Ranks list = Track_Set_Hits(db, 0);
    ASSERT_EQ(list.Draw_Count(), 2);
    ASSERT_EQ(list.Row_Count(), 3);
    for (int r = 1; r <= 49; ++r)
        EXPECT_EQ(list.Number_At(0, r), r);
    // With all counts zero each number holds its own rank.
    const auto hits = list.Hit_Ranks(0);
    EXPECT_EQ(std::vector<int>(hits.begin(), hits.end()), sortedNumbers(db, 0));
    // With the identity ranking, ranks equal numbers, so the ID is the draw's own combination
    // index as stored in Matrix_Offset.
    EXPECT_EQ(list.Matrix_ID(0), db.Draws[0].Matrix_Offset);
    // Ranks print as two digits joined by " - ".
    EXPECT_EQ(list.Hit_Ranks_Text(0), "03 - 08 - 17 - 25 - 44 - 49");
    for (int v : {3, 8, 17, 25, 44, 49})
        EXPECT_EQ(list.Mark_At(0, v), kMainHit) << v;
    EXPECT_EQ(list.Mark_At(0, 1), kNoMark);
    // 6 of 49 has 13,983,816 combinations, so the IDs are expected to be exact.
    EXPECT_TRUE(list.Exact_IDs);
}

TEST(HitRank, EqualCountsRankTheSmallerNumberFirstAndNewNumbersFollowInOrder)
{
    TQOV_Lotto db;
    qov_test::MakeSingleSetGame(db, 2, 5);
    qov_test::AddDraw(db, {5, 3});
    qov_test::AddDraw(db, {2, 1});
    qov_test::AddDraw(db, {5, 4});

    const Set_Hit_Ranks list = Track_Set_Hits(db, 0);
    // After {5,3}, 3 and 5 count once and lead in number order, followed by 1, 2 and 4 with no
    // hits.
    EXPECT_EQ(rowRanking(list, 1), (std::vector<int>{3, 5, 1, 2, 4}));
    // 1 and 2 stood at ranks 3 and 4 before the second draw.
    EXPECT_EQ(std::vector<int>(list.Hit_Ranks(1).begin(), list.Hit_Ranks(1).end()), (std::vector<int>{3, 4}));
    std::string loc;
    const int32_t ranks[] = {3, 4};
    // The ID is the combination index of the ranks 3 and 4, not of the drawn numbers 1 and 2.
    EXPECT_EQ(list.Matrix_ID(1), CombinationRank(5, 2, ranks, loc));
    // After {2,1}, four numbers count once and 4 trails with none; after {5,4}, 5 leads with two
    // hits.
    EXPECT_EQ(rowRanking(list, 2), (std::vector<int>{1, 2, 3, 5, 4}));
    // The extra row: the final ranking, no marks, no Matrix ID.
    EXPECT_EQ(rowRanking(list, 3), (std::vector<int>{5, 1, 2, 3, 4}));
    EXPECT_FALSE(list.Has_Matrix_ID(3));
    EXPECT_EQ(list.Hit_Ranks_Text(3), "");
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(list.Mark_At(3, r), kNoMark);
}

// A game not numbered from 1 ranks exactly its own numbers: a drawn 0 counts,
// numbers below the first hold no rank. Counted by hand.
TEST(HitRank, GamesFromZeroAndFromFiveRankTheirOwnNumbers)
{
    // rankings lists only the leading numbers of each row that the hand count fixes; the sorted
    // copy below checks the rest.
    struct Case {
        const char* name;
        int K, Lowest, Highest;
        std::vector<std::vector<int>> draws;
        std::vector<std::vector<int>> rankings; // heads, before each draw, then the final one
        std::vector<std::vector<int32_t>> hits;
        std::vector<int32_t> ids;
        std::vector<std::string> texts;
    };
    // In 0..9, 0 and 7 first sit at ranks 1 and 8. After that draw they lead, so 7 is rank 2 and 3
    // is rank 5. After {7,3}, 7 has two hits, so 0 is rank 2 and 9 is rank 10. In 5..40, 40 starts
    // at rank 36, and 12 later reaches rank 9 behind 5, 40 and 6..11.
    const Case cases[] = {
        {"2 of 0..9", 2, 0, 9,
         {{0, 7}, {7, 3}, {0, 9}},
         {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
          {0, 7, 1, 2, 3, 4, 5, 6, 8, 9},
          {7, 0, 3, 1, 2, 4, 5, 6, 8, 9},
          {0, 7, 3, 9, 1, 2, 4, 5, 6, 8}},
         {{1, 8}, {2, 5}, {2, 10}},
         {7, 12, 17},
         {"01 - 08", "02 - 05", "02 - 10"}},
        {"2 of 5..40", 2, 5, 40,
         {{40, 5}, {12, 40}, {5, 6}},
         {{5, 6, 7}, {5, 40, 6, 7, 8, 9, 10, 11, 12}, {40, 5, 12, 6}, {5, 40, 6, 12, 7}},
         {{1, 36}, {2, 9}, {2, 4}},
         {35, 42, 37},
         {"01 - 36", "02 - 09", "02 - 04"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQOV_Lotto db;
        qov_test::MakeSingleSetGameFrom(db, c.K, c.Lowest, c.Highest);
        for (const std::vector<int>& d : c.draws)
            qov_test::AddDraw(db, d);
        const Set_Hit_Ranks list = Track_Set_Hits(db, 0);
        // There is one rank per number from Lowest to Highest inclusive: 10 for 0..9 and 36 for
        // 5..40.
        const int ranks = c.Highest - c.Lowest + 1;
        ASSERT_EQ(list.Rank_Count(), ranks);
        for (int row = 0; row < list.Row_Count(); ++row) {
            SCOPED_TRACE("row " + std::to_string(row));
            const std::vector<int> ranking = rowRanking(list, row);
            const std::vector<int>& head = c.rankings[static_cast<std::size_t>(row)];
            EXPECT_EQ(std::vector<int>(ranking.begin(), ranking.begin() + static_cast<std::ptrdiff_t>(head.size())),
                      head);
            // Every number of the game once, nothing else.
            std::vector<int> sorted = ranking;
            std::sort(sorted.begin(), sorted.end());
            for (int r = 0; r < ranks; ++r)
                EXPECT_EQ(sorted[static_cast<std::size_t>(r)], c.Lowest + r);
            // A rank past the last one reads as -1.
            EXPECT_EQ(list.Number_At(row, ranks + 1), -1);
            // The final row has no draw, so there are no hits, ID or text to check.
            if (row == list.Draw_Count())
                break;
            const auto hits = list.Hit_Ranks(row);
            EXPECT_EQ(std::vector<int32_t>(hits.begin(), hits.end()), c.hits[static_cast<std::size_t>(row)]);
            EXPECT_TRUE(list.Shows_Matrix_ID(row));
            EXPECT_EQ(list.Matrix_ID(row), c.ids[static_cast<std::size_t>(row)]);
            EXPECT_EQ(list.Hit_Ranks_Text(row), c.texts[static_cast<std::size_t>(row)]);
            for (int32_t r : c.hits[static_cast<std::size_t>(row)])
                EXPECT_EQ(list.Mark_At(row, r), kMainHit) << r;
        }
    }
}

// Rank r goes out as the game's r-th number, so the entry fits the card, and
// its offset is that of those numbers (none for a game from 0).
TEST(HitRank, EntriesSentFromAGameNotFromOneHoldNumbersOfItsCard)
{
    // draw picks the row sent, numbers are the card numbers expected for its ranks, and offset
    // says whether the entry carries a Matrix_Offset.
    struct Case {
        const char* name;
        int Lowest, Highest;
        std::vector<std::vector<int>> draws;
        int draw;
        std::vector<int> numbers;
        bool offset;
    };
    // Ranks go out by position: in 0..9, rank 2 is 1 and rank 10 is 9; in 5..40, rank 2 is 6 and
    // rank 9 is 13.
    const Case cases[] = {
        {"2 of 0..9", 0, 9, {{0, 7}, {7, 3}, {0, 9}}, 2, {1, 9}, false}, // ranks 2 and 10
        {"2 of 5..40", 5, 40, {{40, 5}, {12, 40}}, 1, {6, 13}, true},   // ranks 2 and 9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQOV_Lotto db;
        qov_test::MakeSingleSetGameFrom(db, 2, c.Lowest, c.Highest);
        for (const std::vector<int>& d : c.draws)
            qov_test::AddDraw(db, d);
        TQOV_User_Lotto_DBase out = outgoingFor(db);
        std::string loc;
        // A fresh tracking of all sets is built for the call, and tag 0 selects the main set.
        ASSERT_TRUE(Add_Send_Entry(Track_All_Sets(db), db, 0, c.draw, out, loc));
        const TQOV_User_Database_Structure& entry = out.Entries[0];
        ASSERT_EQ(entry.Numbers[0].Length(), 2);
        EXPECT_EQ((std::vector<int>{entry.Numbers[0][0], entry.Numbers[0][1]}), c.numbers);
        // For a game from 0 the offset stays 0; otherwise it must equal the offset the outgoing
        // database computes for entry 0.
        EXPECT_EQ(entry.Matrix_Offset, c.offset ? out.EntryMatrixOffset(0, loc) : 0);
        if (c.offset) {
            std::vector<std::vector<int32_t>> decoded;
            // Decoding the offset must give back the same card numbers, so the offset and the
            // numbers agree.
            out.EntryFromMatrixOffset(0, decoded, loc);
            EXPECT_EQ(decoded[0], std::vector<int32_t>(c.numbers.begin(), c.numbers.end()));
        }
    }
}

TEST(HitRank, RankingEqualsTheCountWalkOnRandomHistories)
{
    // A fixed seed keeps the forty histories identical on every run.
    std::mt19937 rng(4711);
    for (int round = 0; round < 40; ++round) {
        // N runs from 3 to 40, K is at most 7 and never above N, and D may be 0, so an empty
        // history is covered too.
        const int N = std::uniform_int_distribution<int>(3, 40)(rng);
        const int K = std::uniform_int_distribution<int>(1, std::min(N, 7))(rng);
        const int D = std::uniform_int_distribution<int>(0, 150)(rng);
        TQOV_Lotto db;
        qov_test::MakeSingleSetGame(db, K, N);
        qov_test::AddRandomDraws(db, D, rng);
        SCOPED_TRACE("K " + std::to_string(K) + " of N " + std::to_string(N) + ", D " + std::to_string(D));

        const Set_Hit_Ranks list = Track_Set_Hits(db, 0);
        ASSERT_EQ(list.Draw_Count(), D);
        std::vector<int> counts(static_cast<std::size_t>(N), 0);
        std::string loc;
        for (int i = 0; i <= D; ++i) {
            // D bounds every count at any row, so passing it instead of i only adds passes that
            // find nothing.
            const std::vector<int> order = referenceRanking(counts, D);
            ASSERT_EQ(rowRanking(list, i), order) << "row " << i;
            if (i == D)
                break;
            std::vector<int32_t> hits;
            for (uint8_t v : db.Draws[i].Numbers[0]) {
                // Each rank is the number's position in the ranking built before this draw. Counts
                // change only after that ranking was built, so numbers of the same draw do not
                // shift each other's ranks.
                const int p = static_cast<int>(std::find(order.begin(), order.end(), v) - order.begin());
                hits.push_back(p + 1);
                ++counts[v - 1];
            }
            std::sort(hits.begin(), hits.end());
            for (int r = 1; r <= N; ++r) {
                const bool hit = std::find(hits.begin(), hits.end(), r) != hits.end();
                // Every rank of the row is checked: hit ranks must carry kMainHit and all others
                // kNoMark.
                ASSERT_EQ(list.Mark_At(i, r), hit ? kMainHit : kNoMark) << "row " << i << " rank " << r;
            }
            ASSERT_EQ(std::vector<int32_t>(list.Hit_Ranks(i).begin(), list.Hit_Ranks(i).end()), hits);
            // The sorted hits give the combination index the row must report as its ID.
            ASSERT_EQ(list.Matrix_ID(i), CombinationRank(N, K, hits.data(), loc));
        }
    }
}

// Histories built for long runs of equal counts: a narrow pool that later
// numbers overtake, blocks that bring every count level again, the widest set.
TEST(HitRank, RankingEqualsAFullSortWhereManyCountsAreEqual)
{
    // draw builds the numbers of draw i; only the first and third cases use rng.
    struct Case {
        const char* name;
        int K, N, D;
        std::vector<int> (*draw)(int i, std::mt19937& rng);
    };
    // In the first case only 40..49 are ever drawn, so 1..39 stay at zero and must keep ascending
    // order behind them.
    const Case cases[] = {
        {"6 of 49 from the top ten", 6, 49, 60,
         [](int, std::mt19937& rng) {
             std::vector<int> pool{40, 41, 42, 43, 44, 45, 46, 47, 48, 49};
             std::shuffle(pool.begin(), pool.end(), rng);
             pool.resize(6);
             return pool;
         }},
        {"20 of 80 in four rotating blocks", 20, 80, 41,
         [](int i, std::mt19937&) {
             std::vector<int> block;
             // For i%4 = 0 this gives 80 down to 61, then 60..41, 40..21 and 20..1. Every count is
             // level again after each fourth draw, and draw 40 starts a fifth block.
             for (int v = 80 - 20 * (i % 4); block.size() < 20; --v)
                 block.push_back(v);
             return block;
         }},
        {"3 of 255, low numbers then high ones", 3, 255, 90,
         [](int i, std::mt19937& rng) {
             std::vector<int> pool;
             // The first 45 draws take from 1..6 and the rest from 250..255, so the high numbers
             // must overtake the low ones once their counts pass them.
             for (int v = 0; v < 6; ++v)
                 pool.push_back(i < 45 ? 1 + v : 250 + v);
             std::shuffle(pool.begin(), pool.end(), rng);
             pool.resize(3);
             return pool;
         }},
        {"1 of 1", 1, 1, 3, [](int, std::mt19937&) { return std::vector<int>{1}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reseeding per case keeps each history independent of the cases before it.
        std::mt19937 rng(2024);
        TQOV_Lotto db;
        qov_test::MakeSingleSetGame(db, c.K, c.N);
        for (int i = 0; i < c.D; ++i)
            qov_test::AddDraw(db, c.draw(i, rng));
        const Set_Hit_Ranks list = Track_Set_Hits(db, 0);
        ASSERT_EQ(list.Draw_Count(), c.D);

        std::vector<int> counts(static_cast<std::size_t>(c.N), 0);
        for (int i = 0; i <= c.D; ++i) {
            std::vector<int> order(static_cast<std::size_t>(c.N));
            for (int v = 1; v <= c.N; ++v)
                order[static_cast<std::size_t>(v - 1)] = v;
            // This independent check sorts fully by count, descending, with ties broken by the
            // smaller number; the row must match it exactly.
            std::sort(order.begin(), order.end(), [&counts](int a, int b) {
                const int ca = counts[static_cast<std::size_t>(a - 1)], cb = counts[static_cast<std::size_t>(b - 1)];
                return ca != cb ? ca > cb : a < b;
            });
            ASSERT_EQ(rowRanking(list, i), order) << "row " << i;
            if (i == c.D)
                break;
            std::vector<int32_t> hits;
            for (uint8_t v : db.Draws[i].Numbers[0]) {
                hits.push_back(static_cast<int32_t>(std::find(order.begin(), order.end(), v) - order.begin()) + 1);
                ++counts[v - 1];
            }
            std::sort(hits.begin(), hits.end());
            ASSERT_EQ(std::vector<int32_t>(list.Hit_Ranks(i).begin(), list.Hit_Ranks(i).end()), hits) << "row " << i;
        }
    }
}

TEST(HitRank, SameDrumBonusIsMarkedButNeverCounted)
{
    TQOV_Lotto db;
    qov_test::MakeSingleSetGame(db, 3, 10);
    // Set 1 is a bonus of 1..12 that, per the false flag, is not drawn separately, so it gets no
    // list of its own.
    db.Main_Number_Sets.SetLength(2);
    qov_test::SetNumbers(db.Main_Number_Sets[1], "Bonus", 1, 12, false); // same pool as set 0
    // Bonus 7 comes with each of the first two draws and 11 with the third.
    qov_test::AddDraw(db, {1, 2, 3}, {{7}});
    qov_test::AddDraw(db, {4, 5, 6}, {{7}});
    qov_test::AddDraw(db, {8, 9, 10}, {{11}}); // outside the main range: no rank

    TQOV_Lotto plain;
    qov_test::MakeSingleSetGame(plain, 3, 10);
    qov_test::AddDraw(plain, {1, 2, 3});
    qov_test::AddDraw(plain, {4, 5, 6});
    qov_test::AddDraw(plain, {8, 9, 10});

    EXPECT_FALSE(Tracks_Second_Set(db));
    const Set_Hit_Ranks list = Track_Set_Hits(db, 0);
    // The same main draws without a bonus form the baseline that the bonus must not change.
    const Set_Hit_Ranks reference = Track_Set_Hits(plain, 0);
    // Before any draw 7 holds rank 7; later wherever the ranking put it.
    EXPECT_EQ(list.Mark_At(0, 7), kBonusHit);
    const std::vector<int> second = rowRanking(list, 1);
    const int rankOf7 = static_cast<int>(std::find(second.begin(), second.end(), 7) - second.begin()) + 1;
    // The mark follows the number, so the rank of 7 is looked up in row 1 rather than assumed.
    EXPECT_EQ(list.Mark_At(1, rankOf7), kBonusHit);
    for (int row = 0; row < list.Row_Count(); ++row) {
        // Matching rankings, IDs and hit counts row by row show that the bonus is never counted.
        EXPECT_EQ(rowRanking(list, row), rowRanking(reference, row)) << row;
        EXPECT_EQ(list.Matrix_ID(row), reference.Matrix_ID(row)) << row;
        EXPECT_EQ(list.Hit_Ranks(row).size(), reference.Hit_Ranks(row).size()) << row;
    }
    // 11 lies above 10, so it has no rank and row 2 must carry no bonus mark.
    int bonusMarks = 0;
    for (int r = 1; r <= 10; ++r)
        bonusMarks += list.Mark_At(2, r) == kBonusHit;
    EXPECT_EQ(bonusMarks, 0);
}

TEST(HitRank, DamagedDrawsAreNeitherCountedNorGivenAnId)
{
    TQOV_Lotto db;
    qov_test::MakeSingleSetGame(db, 3, 10);
    qov_test::AddDraw(db, {1, 2, 3});
    qov_test::AddDraw(db, {0, 4, 11}); // numbers outside 1..10
    qov_test::AddDraw(db, {5, 5, 6});  // a number twice
    qov_test::AddDraw(db, {7, 8, 9});

    // Both damaged draws lack an ID, while the draws around them keep theirs.
    const Set_Hit_Ranks list = Track_Set_Hits(db, 0);
    EXPECT_TRUE(list.Has_Matrix_ID(0));
    EXPECT_FALSE(list.Has_Matrix_ID(1));
    EXPECT_FALSE(list.Has_Matrix_ID(2));
    EXPECT_TRUE(list.Has_Matrix_ID(3));
    // Before the last draw: 1, 2, 3 once, 4, 5, 6 once, nothing else.
    EXPECT_EQ(rowRanking(list, 3), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    TQOV_User_Lotto_DBase out = outgoingFor(db);
    std::string loc;
    // Index 4 is the final row and draws 1 and 2 are damaged, so only draws 0 and 3 are sent. The
    // returned values are the positions of the new entries in out.
    const std::vector<int32_t> indices = Fill_Send_Entries(Track_All_Sets(db), db, 0, {0, 1, 2, 3, 4}, out, loc);
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(out.Entries.Length(), 2);
}

TEST(HitRank, RejectsSetsThatCannotBeRanked)
{
    TQOV_Lotto db;
    qov_test::MakeSingleSetGame(db, 3, 10);
    // A single-set game has no set 1.
    EXPECT_THROW(Track_Set_Hits(db, 1), std::invalid_argument);
    db.Main_Number_Sets[0].Total_Selections = 0;
    // A set with zero picks per draw cannot be ranked.
    EXPECT_THROW(Track_Set_Hits(db, 0), std::invalid_argument);
    db.Main_Number_Sets[0].Total_Selections = 3;
    db.Main_Number_Sets[0].Lowest_Value = 11; // above its highest: no numbers
    EXPECT_THROW(Track_Set_Hits(db, 0), std::invalid_argument);
    db.Main_Number_Sets[0].Total_Selections = 12;
    db.Main_Number_Sets[0].Lowest_Value = 0;
    EXPECT_THROW(Track_Set_Hits(db, 0), std::invalid_argument) << "more picks than 0 .. 10 holds";
    // A damaged header ranks the numbers a byte holds, as every window counts them.
    db.Main_Number_Sets[0].Total_Selections = 3;
    db.Main_Number_Sets[0].Lowest_Value = 1;
    db.Main_Number_Sets[0].Highest_Value = 300;
    EXPECT_EQ(Track_Set_Hits(db, 0).Rank_Count(), 255);
}

TEST(HitRank, ArraysFollowTheDrawsWalkedAndReadsOutsideGiveNothing)
{
    TQOV_Lotto db;
    qov_test::MakeSingleSetGame(db, 6, 49);
    std::mt19937 rng(7);
    qov_test::AddRandomDraws(db, 10, rng);
    // This tracking covers only the first 10 draws and keeps its own arrays.
    const Hit_Rank_Tracking before = Track_All_Sets(db);
    ASSERT_EQ(before.Sets.size(), 1u);

    // A reload brings more draws; the old tracking knows only its own.
    qov_test::AddRandomDraws(db, 15, rng);
    // Draw 20 lies past the ten draws walked, so its ID reads 0 and its row reads -1 instead of
    // reaching beyond the arrays.
    EXPECT_EQ(before.Draw_Hit_ID(0, 20), 0);
    EXPECT_EQ(before.List(0)->Number_At(20, 1), -1);
    TQOV_User_Lotto_DBase out = outgoingFor(db);
    std::string loc;
    // The stale tracking refuses to send that draw and adds no entry.
    EXPECT_FALSE(Add_Send_Entry(before, db, 0, 20, out, loc));
    EXPECT_EQ(out.Entries.Length(), 0);

    // Setting up again walks all of them.
    const Hit_Rank_Tracking after = Track_All_Sets(db);
    EXPECT_EQ(after.List(0)->Draw_Count(), 25);
    EXPECT_TRUE(after.List(0)->Has_Matrix_ID(24));
    // Draw 24 is the last of 25, which only the new tracking holds.
    EXPECT_TRUE(Add_Send_Entry(after, db, 0, 24, out, loc));
    EXPECT_EQ(after.Draw_Hit_ID(1, 0), 0); // no second list
    EXPECT_EQ(after.List(1), nullptr);
}

TEST(HitRank, SentEntriesHoldTheHitRanksOfBothSeparatelyDrawnSets)
{
    TQOV_Lotto db;
    // The sample database of 200 draws has a separately drawn bonus, which gets its own list with
    // Highest 10.
    qov_sample::MakeSampleDatabase(db, 200);
    ASSERT_TRUE(Tracks_Second_Set(db));
    const Hit_Rank_Tracking tracking = Track_All_Sets(db);
    ASSERT_EQ(tracking.Sets.size(), 2u);
    const Set_Hit_Ranks& main = *tracking.List(0);
    const Set_Hit_Ranks& bonus = *tracking.List(1);
    EXPECT_EQ(bonus.Highest, 10);

    TQOV_User_Lotto_DBase out = outgoingFor(db);
    std::string loc;
    // The extra row (200) sends nothing; the others in the order selected.
    const std::vector<int32_t> indices = Fill_Send_Entries(tracking, db, 1, {17, 200, 3}, out, loc);
    ASSERT_EQ(indices, (std::vector<int32_t>{0, 1}));
    const int draws[] = {17, 3};
    for (int e = 0; e < 2; ++e) {
        const TQOV_User_Database_Structure& entry = out.Entries[e];
        const int d = draws[e];
        // The offset joins both IDs with 10 per main ID: main ID 5 and bonus ID 3 give 4*10+3 =
        // 43.
        EXPECT_EQ(entry.Matrix_Offset, (main.Matrix_ID(d) - 1) * 10 + bonus.Matrix_ID(d));
        EXPECT_EQ(entry.Label.Str(), "Ambrit: Quarvel");
        ASSERT_EQ(entry.Numbers.Length(), 2);
        for (int s = 0; s < 2; ++s) {
            const auto ranks = tracking.List(s)->Hit_Ranks(d);
            // Each set of the entry holds that set's hit ranks unchanged, in the same order.
            ASSERT_EQ(entry.Numbers[s].Length(), static_cast<int32_t>(ranks.size()));
            for (int k = 0; k < entry.Numbers[s].Length(); ++k)
                EXPECT_EQ(entry.Numbers[s][k], ranks[static_cast<std::size_t>(k)]);
        }
        // Inside the exact range the offset decodes to the same ranks.
        std::vector<std::vector<int32_t>> decoded;
        out.EntryFromMatrixOffset(e, decoded, loc);
        EXPECT_EQ(decoded[0], std::vector<int32_t>(main.Hit_Ranks(d).begin(), main.Hit_Ranks(d).end()));
        EXPECT_EQ(decoded[1], std::vector<int32_t>(bonus.Hit_Ranks(d).begin(), bonus.Hit_Ranks(d).end()));
    }
}

TEST(HitRank, SeparateSecondSetWithOneUserSetSendsSetZeroOnly)
{
    TQOV_Lotto db;
    qov_sample::MakeSampleDatabase(db, 50);
    // With one user set, the outgoing database can hold only the main set.
    db.User_Number_Sets.SetLength(1);
    ASSERT_TRUE(Tracks_Second_Set(db));
    const Hit_Rank_Tracking tracking = Track_All_Sets(db);
    ASSERT_NE(tracking.List(1), nullptr);
    EXPECT_TRUE(tracking.List(1)->Has_Matrix_ID(10));

    TQOV_User_Lotto_DBase out = outgoingFor(db);
    std::string loc;
    for (int tag : {0, 1}) {
        // Both tags send the same single-set entry, whose offset is the main set's own ID.
        ASSERT_TRUE(Add_Send_Entry(tracking, db, tag, 10, out, loc));
        const TQOV_User_Database_Structure& entry = out.Entries[out.Entries.Length() - 1];
        EXPECT_EQ(entry.Matrix_Offset, tracking.Draw_Hit_ID(0, 10));
        ASSERT_EQ(entry.Numbers.Length(), 1);
        const auto ranks = tracking.List(0)->Hit_Ranks(10);
        // The first six ranks of the main set are compared.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(entry.Numbers[0][k], ranks[static_cast<std::size_t>(k)]);
    }
}

TEST(HitRank, ProgressRunsFromZeroToAHundredAndBack)
{
    TQOV_Lotto db;
    qov_test::MakeSingleSetGame(db, 6, 49);
    std::mt19937 rng(3);
    qov_test::AddRandomDraws(db, 300, rng);
    std::vector<int32_t> seen;
    // The callback records each progress value in order.
    Track_Set_Hits(db, 0, [&seen](int32_t p) { seen.push_back(p); });
    ASSERT_GE(seen.size(), 3u);
    // All values but the last must ascend; the second-last is 100 and the last is 0.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end() - 1));
    EXPECT_EQ(seen[seen.size() - 2], 100);
    EXPECT_EQ(seen.back(), 0);
}

TEST(HitRank, PastTheExactRangeNoMatrixIdIsShownAndSentEntriesCarryNoOffset)
{
    TQOV_Lotto db;
    qov_test::MakeSingleSetGame(db, 10, 80);
    // In the identity first row, 71..80 hold ranks 71..80, which is the last combination.
    qov_test::AddDraw(db, {71, 72, 73, 74, 75, 76, 77, 78, 79, 80});
    std::mt19937 rng(28);
    qov_test::AddRandomDraws(db, 30, rng);
    const Hit_Rank_Tracking tracking = Track_All_Sets(db);
    const Set_Hit_Ranks& list = *tracking.List(0);
    // 10 of 80 has more combinations than a 32-bit offset holds, so the IDs are not exact.
    EXPECT_FALSE(list.Exact_IDs);
    // The first row ranks in number order, so its ID would be the last
    // combination's index, 1,646,492,110,120, which no 32-bit offset holds.
    ASSERT_TRUE(list.Has_Matrix_ID(0));
    // The ID exists but is neither shown nor returned, so Matrix_ID and Draw_Hit_ID read 0.
    EXPECT_FALSE(list.Shows_Matrix_ID(0));
    EXPECT_EQ(list.Matrix_ID(0), 0);
    EXPECT_EQ(tracking.Draw_Hit_ID(0, 0), 0);

    TQOV_User_Lotto_DBase out = outgoingFor(db);
    std::string loc;
    // Both draws are still sent even though neither has a usable offset.
    const std::vector<int32_t> indices = Fill_Send_Entries(tracking, db, 0, {0, 5}, out, loc);
    ASSERT_EQ(indices, (std::vector<int32_t>{0, 1}));
    const int draws[] = {0, 5};
    for (int e = 0; e < 2; ++e) {
        SCOPED_TRACE(e);
        const TQOV_User_Database_Structure& entry = out.Entries[e];
        EXPECT_EQ(entry.Matrix_Offset, 0);
        // The ranks themselves still make the entry.
        const auto ranks = list.Hit_Ranks(draws[e]);
        ASSERT_EQ(entry.Numbers[0].Length(), static_cast<int32_t>(ranks.size()));
        for (int k = 0; k < entry.Numbers[0].Length(); ++k)
            EXPECT_EQ(entry.Numbers[0][k], ranks[static_cast<std::size_t>(k)]);
    }
}
