// Draws of Picks different numbers from 1..Highest, the same for a seed, in a
// finder result ready for a job to count.
#pragma once

#include "modules/shared/finder/finder_job.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <span>
#include <vector>

namespace qov_finder_test {

inline std::unique_ptr<qov_finder::FinderResult> Random_Draws(int32_t Highest, int32_t Picks, int32_t Count,
                                                              unsigned Seed)
{
    auto r = std::make_unique<qov_finder::FinderResult>();
    r->finder.Reset(Highest);
    std::mt19937 rng(Seed);
    std::vector<int32_t> pool(static_cast<std::size_t>(Highest));
    std::iota(pool.begin(), pool.end(), 1);
    for (int32_t d = 0; d < Count; ++d) {
        std::shuffle(pool.begin(), pool.end(), rng);
        r->finder.AddDraw(std::span<const int32_t>(pool.data(), static_cast<std::size_t>(Picks)));
    }
    return r;
}

} // namespace qov_finder_test
