// Random picks of different numbers from a set's Lowest_Value .. Highest_Value.
#include "framework/random_pick.h"

#include "framework/set_numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using qov_numbers::NumbersOf;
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
    // A damaged header keeps the byte values inside its range.
    std::mt19937 random(5);
    // Each size counts lowest to highest clipped to 0 to 255. So -1 to 10 keeps 0 to 10, which is
    // 11 numbers, and 1 to 256 keeps 1 to 255, which is 255 numbers. The ranges 8 to 7 and 300 to
    // 400 hold none.
    for (const Case c : {Case{1, 49, 49}, Case{5, 40, 36}, Case{0, 9, 10}, Case{7, 7, 1}, Case{8, 7, 0},
                         Case{-1, 10, 11}, Case{1, 256, 255}, Case{0, 255, 256}, Case{300, 400, 0}}) {
        SCOPED_TRACE(std::to_string(c.lowest) + ".." + std::to_string(c.highest));
        EXPECT_EQ(NumbersOf(setOf(c.lowest, c.highest)).Count(), c.size);
        // Picking the whole pool gives exactly those numbers.
        const std::vector<int32_t> all = RandomPicksOf(setOf(c.lowest, c.highest), c.size, random);
        ASSERT_EQ(static_cast<int>(all.size()), c.size);
        if (c.size > 0) {
            // Picks ascend, so a full pick starts at the clipped lowest and ends at the clipped
            // highest.
            EXPECT_EQ(all.front(), std::max(c.lowest, 0));
            EXPECT_EQ(all.back(), std::min(c.highest, 255));
        }
        // Asking for one number more than the pool holds gives an empty result.
        EXPECT_TRUE(RandomPicksOf(setOf(c.lowest, c.highest), c.size + 1, random).empty());
    }
}

TEST(RandomPick, PicksAreDifferentAscendingAndCoverThePool)
{
    // A fixed seed makes each run draw the same picks.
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
    // After 400 rounds of 5 from 5 to 40, all 36 numbers are expected to have turned up at least
    // once.
    EXPECT_EQ(seen.size(), 36u);
    const std::vector<int32_t> all = RandomPicksOf(set, 36, random);
    ASSERT_EQ(all.size(), 36u);
    EXPECT_EQ(all.front(), 5);
    EXPECT_EQ(all.back(), 40);
    EXPECT_TRUE(RandomPicksOf(set, 37, random).empty()) << "more than the pool holds";
    EXPECT_TRUE(RandomPicksOf(set, 0, random).empty());
    // A reversed range holds no numbers, so even one pick fails.
    EXPECT_TRUE(RandomPicksOf(setOf(10, 1), 1, random).empty());
}

} // namespace
