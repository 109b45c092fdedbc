#include "framework/random_pick.h"

#include <algorithm>
#include <numeric>

namespace qov_numbers {

int32_t PoolSizeOf(const Lotto_Numbers_Framework& Set)
{
    if (Set.Lowest_Value < 0 || Set.Highest_Value > 255 || Set.Highest_Value < Set.Lowest_Value)
        return 0;
    return Set.Highest_Value - Set.Lowest_Value + 1;
}

std::vector<int32_t> RandomPicksOf(const Lotto_Numbers_Framework& Set, int32_t Count, std::mt19937& Random)
{
    const int32_t size = PoolSizeOf(Set);
    if (Count <= 0 || Count > size)
        return {};
    std::vector<int32_t> pool(static_cast<std::size_t>(size));
    std::iota(pool.begin(), pool.end(), Set.Lowest_Value);
    // The first Count places of a partial shuffle.
    for (std::size_t t = 0; t < static_cast<std::size_t>(Count); ++t) {
        std::uniform_int_distribution<std::size_t> pick(t, pool.size() - 1);
        std::swap(pool[t], pool[pick(Random)]);
    }
    pool.resize(static_cast<std::size_t>(Count));
    std::sort(pool.begin(), pool.end());
    return pool;
}

} // namespace qov_numbers
