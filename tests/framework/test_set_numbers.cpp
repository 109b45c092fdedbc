// A set's numbers worked out in one place: which it holds, their sums and
// their combinations, for games numbered from 1, from 0 and from 5.
#include "framework/set_numbers.h"

#include <gtest/gtest.h>

#include <string>

using qov_numbers::NumbersOf;
using qov_numbers::Set_Numbers;
using qov_numbers::SumSearchRange;

namespace {

Lotto_Numbers_Framework setOf(int total, int lowest, int highest)
{
    Lotto_Numbers_Framework s;
    s.Total_Selections = total;
    s.Lowest_Value = lowest;
    s.Highest_Value = highest;
    return s;
}

// Builds decimal text by putting each last digit in front; the do-while makes 0 come out as "0".
std::string digits(qov_numbers::Count128 v)
{
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v != 0);
    return text;
}

TEST(SetNumbers, ASetHoldsTheByteValuesOfItsRange)
{
    struct Case {
        int lowest, highest;
        Set_Numbers numbers;
        int count;
    };
    // Set_Numbers clips the range to byte values 0 to 255 and keeps the clipped bounds even when
    // they cross. So 1 to -5 becomes {1, 0} and 300 to 400 becomes {256, 255}, both holding
    // nothing.
    const Case cases[] = {
        {1, 49, {1, 49}, 49},     {0, 9, {0, 9}, 10},         {5, 40, {5, 40}, 36},
        {7, 7, {7, 7}, 1},        {8, 7, {8, 7}, 0},          {1, -5, {1, 0}, 0},
        {-1, 10, {0, 10}, 11},    {1, 256, {1, 255}, 255},    {0, 255, {0, 255}, 256},
        {300, 400, {256, 255}, 0}, {-3, -1, {0, -1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lowest) + ".." + std::to_string(c.highest));
        const Set_Numbers n = NumbersOf(setOf(1, c.lowest, c.highest));
        EXPECT_EQ(n, c.numbers);
        EXPECT_EQ(n.Count(), c.count);
        // Holds is true at the lowest bound only for a non-empty set, and never just outside
        // either bound.
        EXPECT_EQ(n.Holds(c.numbers.Lowest), c.count > 0);
        EXPECT_FALSE(n.Holds(c.numbers.Lowest - 1));
        EXPECT_FALSE(n.Holds(c.numbers.Highest + 1));
    }
}

TEST(SetNumbers, CombinationsCountTheSetsOwnNumbers)
{
    struct Case {
        int lowest, highest, k;
        const char* combinations;
    };
    // Combinations(k) is expected to be C(count, k) over the set's own numbers. For example, 5 to
    // 40 holds 36, and C(36, 5) = 36*35*34*33*32 / 120 = 376992. Fewer numbers than k gives 0.
    const Case cases[] = {
        {1, 49, 2, "1176"},     {1, 49, 6, "13983816"},  {0, 9, 2, "45"},       {0, 9, 3, "120"},
        {5, 40, 2, "630"},      {5, 40, 3, "7140"},      {5, 40, 4, "58905"},   {5, 40, 5, "376992"},
        {1, 80, 7, "3176716400"}, {1, 3, 5, "0"},        {8, 7, 1, "0"},
        {1, 128, 64, "23951146041928082866135587776380551750"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.k) + " of " + std::to_string(c.lowest) + ".." + std::to_string(c.highest));
        const auto n = NumbersOf(setOf(c.k, c.lowest, c.highest)).Combinations(c.k);
        ASSERT_TRUE(n.has_value());
        EXPECT_EQ(digits(*n), c.combinations);
    }
    // C(256, 128) does not fit in 128 bits, so no value comes back; a negative k gives none
    // either.
    EXPECT_FALSE(NumbersOf(setOf(1, 0, 255)).Combinations(128).has_value()) << "past 128 bits";
    EXPECT_FALSE(NumbersOf(setOf(1, 1, 49)).Combinations(-1).has_value());
}

TEST(SetNumbers, SumsRunFromTheLowestToTheHighestNumbers)
{
    struct Case {
        int lowest, highest, k;
        int64_t smallest, largest;
    };
    // The extremes are the sums of the k lowest and the k highest numbers. So 5 picks of 5 to 40
    // give 5+6+7+8+9 = 35 and 36+37+38+39+40 = 190. With k beyond the count, as in 5 of 1 to 3,
    // both are 1+2+3 = 6, and an empty set gives 0.
    const Case cases[] = {
        {1, 49, 6, 21, 279}, {0, 9, 1, 0, 9},  {0, 9, 3, 3, 24}, {5, 40, 5, 35, 190},
        {1, 3, 5, 6, 6},     {8, 7, 2, 0, 0},  {1, 49, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.k) + " of " + std::to_string(c.lowest) + ".." + std::to_string(c.highest));
        const Set_Numbers n = NumbersOf(setOf(c.k, c.lowest, c.highest));
        EXPECT_EQ(n.Smallest_Sum(c.k), c.smallest);
        EXPECT_EQ(n.Largest_Sum(c.k), c.largest);
    }
}

TEST(SetNumbers, ASumSearchOffersEverySumTheSetCanMake)
{
    struct Case {
        int k, lowest, highest;
        int64_t start, end;
    };
    // 1 .. highest x picks, reaching down to 0 where a set can sum to 0.
    const Case cases[] = {
        {6, 1, 49, 1, 294}, {1, 0, 9, 0, 9}, {3, 0, 9, 1, 27}, {5, 5, 40, 1, 200}, {1, 1, 10, 1, 10},
    };
    // 3 of 0 to 9 starts at 1, because its smallest sum is 0 + 1 + 2 = 3 and 0 cannot be made.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.k) + " of " + std::to_string(c.lowest) + ".." + std::to_string(c.highest));
        const qov_numbers::Sum_Range r = SumSearchRange(setOf(c.k, c.lowest, c.highest));
        EXPECT_EQ(r.Start, c.start);
        EXPECT_EQ(r.End, c.end);
    }
    // Two sets add their ends: 6 x 49 + 1 x 49 = 343. Two single digits of 0 to 9 reach 9 + 9 = 18
    // and still start at 0.
    const qov_numbers::Sum_Range bonus = SumSearchRange(setOf(6, 1, 49), setOf(1, 1, 49));
    EXPECT_EQ(bonus.Start, 1);
    EXPECT_EQ(bonus.End, 343);
    const qov_numbers::Sum_Range digits = SumSearchRange(setOf(1, 0, 9), setOf(1, 0, 9));
    EXPECT_EQ(digits.Start, 0);
    EXPECT_EQ(digits.End, 18);
}

} // namespace
