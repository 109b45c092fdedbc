// Random picks of different numbers from a number set: the one routine behind
// every quick pick and random wheel choice, so they all draw the numbers the
// cards show.
#pragma once

#include "framework/lotto.h"

#include <cstdint>
#include <random>
#include <vector>

namespace qov_numbers {

// Count different numbers of Set (NumbersOf), each subset equally likely, in ascending
// order. Empty when Count is not positive or the set holds fewer numbers.
std::vector<int32_t> RandomPicksOf(const Lotto_Numbers_Framework& Set, int32_t Count, std::mt19937& Random);

} // namespace qov_numbers
