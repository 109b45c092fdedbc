// Random picks of different numbers from a set's Lowest_Value .. Highest_Value.
#include "framework/random_pick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using qov_numbers::PoolSizeOf;
using qov_numbers::RandomPicksOf;

namespace {

Lotto_Numbers_Framework setOf(int lowest, int highest)
{
    Lotto_Numbers_Framework s;
    s.Lowest_Value = lowest;
    s.Highest_Value = highest;
    return s;
}

TEST(RandomPick, ThePoolIsTheNumbersFromLowestToHighest)
{
    struct Case {
        int lowest, highest, size;
    };
    for (const Case c : {Case{1, 49, 49}, Case{5, 40, 36}, Case{0, 9, 10}, Case{7, 7, 1}, Case{8, 7, 0},
                         Case{-1, 10, 0}, Case{1, 256, 0}, Case{0, 255, 256}}) {
        SCOPED_TRACE(std::to_string(c.lowest) + ".." + std::to_string(c.highest));
        EXPECT_EQ(PoolSizeOf(setOf(c.lowest, c.highest)), c.size);
    }
}

TEST(RandomPick, PicksAreDifferentAscendingAndCoverThePool)
{
    std::mt19937 random(3);
    const Lotto_Numbers_Framework set = setOf(5, 40);
    std::set<int32_t> seen;
    for (int round = 0; round < 400; ++round) {
        const std::vector<int32_t> picks = RandomPicksOf(set, 5, random);
        ASSERT_EQ(picks.size(), 5u);
        EXPECT_TRUE(std::is_sorted(picks.begin(), picks.end()));
        EXPECT_EQ(std::adjacent_find(picks.begin(), picks.end()), picks.end());
        EXPECT_GE(picks.front(), 5);
        EXPECT_LE(picks.back(), 40);
        seen.insert(picks.begin(), picks.end());
    }
    EXPECT_EQ(seen.size(), 36u);
    const std::vector<int32_t> all = RandomPicksOf(set, 36, random);
    ASSERT_EQ(all.size(), 36u);
    EXPECT_EQ(all.front(), 5);
    EXPECT_EQ(all.back(), 40);
    EXPECT_TRUE(RandomPicksOf(set, 37, random).empty()) << "more than the pool holds";
    EXPECT_TRUE(RandomPicksOf(set, 0, random).empty());
    EXPECT_TRUE(RandomPicksOf(setOf(10, 1), 1, random).empty());
}

} // namespace
