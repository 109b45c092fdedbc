// Random picks of different numbers from a number set: the one routine behind
// every quick pick and random wheel choice, so they all draw the numbers the
// cards show.
#pragma once

#include "framework/lotto.h"

#include <cstdint>
#include <random>
#include <vector>

namespace qov_numbers {

// How many numbers a set holds: Lowest_Value .. Highest_Value, 0 when the
// range is empty or leaves the byte range numbers are stored in.
int32_t PoolSizeOf(const Lotto_Numbers_Framework& Set);

// Count different numbers of Set, each subset equally likely, in ascending
// order. Empty when Count is not positive or the set holds fewer numbers.
std::vector<int32_t> RandomPicksOf(const Lotto_Numbers_Framework& Set, int32_t Count, std::mt19937& Random);

} // namespace qov_numbers
