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

// min(C(n, k), the largest 128-bit value): for cost estimates.
Count128 SaturatingBinomial(int64_t n, int64_t k);

// Fewest k-subsets that the common numbers of all pairs of `draws` draws can
// hold, repeats included, knowing only how many draws hold each number
// (`holding`), without walking the pairs. The true tally is never below it.
Count128 PairSubsetsFloor(std::span<const uint64_t> holding, int64_t draws, int32_t k);

// The two ways CountBits counts; the instruction only where the processor
// has it (HasPopcountInstruction).
int32_t CountBitsPortable(uint64_t word);
int32_t CountBitsInstruction(uint64_t word);
bool HasPopcountInstruction();

namespace detail {
// Read once when the library is loaded; constant afterwards.
inline const bool kHasPopcount = HasPopcountInstruction();

inline int32_t portableBits(uint64_t word)
{
    word -= (word >> 1) & 0x5555555555555555ULL;
    word = (word & 0x3333333333333333ULL) + ((word >> 2) & 0x3333333333333333ULL);
    word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int32_t>((word * 0x0101010101010101ULL) >> 56);
}
} // namespace detail

// Bits set in a word, by the processor's popcount instruction where it has
// one. The build stays generic x86-64, so the choice is made at run time,
// once; both ways are inline, so a count is the instruction itself behind a
// flag that never changes, not a call.
inline int32_t CountBits(uint64_t word)
{
#if defined(__POPCNT__)
    return __builtin_popcountll(word);
#elif defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_expect(detail::kHasPopcount, 1)) {
        uint64_t bits;
        __asm__("popcnt %1, %0" : "=r"(bits) : "rm"(word) : "cc");
        return static_cast<int32_t>(bits);
    }
    return detail::portableBits(word);
#else
    return detail::portableBits(word);
#endif
}

// Decimal digits in groups of three joined by `separator`, at least one digit:
// 3176716400 with "," gives 3,176,716,400. The separator may be several bytes
// (a non-breaking space in UTF-8).
std::string FormatCount(Count128 value, std::string_view separator);

} // namespace qov_finder
