#include "modules/shared/finder/combination_count.h"

#include "framework/set_numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qov_finder {

namespace {

constexpr Count128 kMax128 = std::numeric_limits<Count128>::max();

// C(x, k) for a real x: the product of (x - i) / (i + 1) from x = k - 1 on,
// 0 below. It is convex and equals C(n, k) at every whole n.
double realBinomial(double x, int32_t k)
{
    if (x <= k - 1)
        return 0;
    double c = 1;
    for (int32_t i = 0; i < k; ++i)
        c *= (x - i) / (i + 1);
    return c;
}

} // namespace

Count128 PairSubsetsFloor(std::span<const uint64_t> holding, int64_t draws, int32_t k)
{
    if (draws < 2 || k < 0)
        return 0;
    // The common numbers of all pairs add up to the sum of C(h, 2) over the
    // numbers; as C(x, k) is convex, the pairs hold at least pairs x C(mean, k).
    double common = 0;
    for (const uint64_t h : holding)
        common += h < 2 ? 0.0 : static_cast<double>(h) * static_cast<double>(h - 1) / 2.0;
    const double pairs = static_cast<double>(draws) * static_cast<double>(draws - 1) / 2.0;
    // A little below, so that rounding never lifts it above the true tally.
    const double floor = std::floor(pairs * realBinomial(common / pairs, k) * (1.0 - 1e-9));
    if (!(floor >= 1))
        return 0;
    if (floor >= 1e38)
        return kMax128;
    return static_cast<Count128>(floor);
}

int32_t CountBitsPortable(uint64_t word) { return detail::portableBits(word); }

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("popcnt"))) int32_t CountBitsInstruction(uint64_t word)
{
    return __builtin_popcountll(word);
}

bool HasPopcountInstruction()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("popcnt") != 0;
    }();
    return has;
}
#else
int32_t CountBitsInstruction(uint64_t word) { return __builtin_popcountll(word); }

bool HasPopcountInstruction() { return true; }
#endif

Count128 SaturatingBinomial(int64_t n, int64_t k)
{
    if (n < 0 || k < 0)
        return 0;
    return qov_numbers::ExactBinomial(n, k).value_or(kMax128);
}

std::string FormatCount(Count128 value, std::string_view separator)
{
    char digits[40];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + static_cast<int>(value % 10));
        value /= 10;
    } while (value != 0);

    std::string text;
    text.reserve(static_cast<std::size_t>(count) + static_cast<std::size_t>(count / 3) * separator.size());
    for (int i = count - 1; i >= 0; --i) {
        text += digits[i];
        if (i > 0 && i % 3 == 0)
            text += separator;
    }
    return text;
}

} // namespace qov_finder
