/*
 * Picks distinct numbers at random from a number set and returns them sorted. It does this by
 * partly shuffling a pool that holds all of the set's numbers.
 */
#include "framework/random_pick.h"

#include "framework/set_numbers.h"

#include <algorithm>
#include <numeric>

namespace qov_numbers {

std::vector<int32_t> RandomPicksOf(const Lotto_Numbers_Framework& Set, int32_t Count, std::mt19937& Random)
{
    const Set_Numbers numbers = NumbersOf(Set);
    // Also refuses a damaged set whose Count() is 0.
    if (Count <= 0 || Count > numbers.Count())
        return {};
    std::vector<int32_t> pool(static_cast<std::size_t>(numbers.Count()));
    std::iota(pool.begin(), pool.end(), numbers.Lowest);
    // The first Count places of a partial shuffle.
    for (std::size_t t = 0; t < static_cast<std::size_t>(Count); ++t) {
        // Step t swaps in a number chosen evenly from places t to the end (a partial Fisher–Yates
        // shuffle). For 1..49 and Count 6, six swaps leave a uniform 6-subset in front, which is
        // then kept and sorted.
        std::uniform_int_distribution<std::size_t> pick(t, pool.size() - 1);
        std::swap(pool[t], pool[pick(Random)]);
    }
    pool.resize(static_cast<std::size_t>(Count));
    std::sort(pool.begin(), pool.end());
    return pool;
}

} // namespace qov_numbers
