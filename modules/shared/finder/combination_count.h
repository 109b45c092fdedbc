// Exact counts of combinations, and their display with the user's thousands
// separator. 64-bit products of H down to H - K + 1 wrap from C(80, 7) on; with
// 128 bits and a division at every step every game the files can hold is exact.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qov_finder {

using Count128 = unsigned __int128;

// C(n, k); 0 when k > n. Nothing when n or k is negative or the value does not
// fit in 128 bits (it always fits for n up to 128).
std::optional<Count128> ExactBinomial(int64_t n, int64_t k);

// min(C(n, k), the largest 128-bit value): for cost estimates.
Count128 SaturatingBinomial(int64_t n, int64_t k);

// Fewest k-subsets that the common numbers of all pairs of `draws` draws can
// hold, repeats included, knowing only how many draws hold each number
// (`holding`), without walking the pairs. The true tally is never below it.
Count128 PairSubsetsFloor(std::span<const uint64_t> holding, int64_t draws, int32_t k);

// Bits set in a word, by the processor's popcount instruction where it has
// one. The build stays generic x86-64, so the choice is made at run time.
int32_t CountBits(uint64_t word);
// The two ways CountBits counts; the instruction only where the processor
// has it (HasPopcountInstruction).
int32_t CountBitsPortable(uint64_t word);
int32_t CountBitsInstruction(uint64_t word);
bool HasPopcountInstruction();

// Decimal digits in groups of three joined by `separator`, at least one digit:
// 3176716400 with "," gives 3,176,716,400. The separator may be several bytes
// (a non-breaking space in UTF-8).
std::string FormatCount(Count128 value, std::string_view separator);

} // namespace qov_finder
