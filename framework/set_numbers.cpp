#include "framework/set_numbers.h"

#include "framework/combinatorics.h"

#include <algorithm>

namespace qov_numbers {

namespace {

// Numbers are stored in bytes.
constexpr int32_t kByteMax = 255;

Count128 gcd128(Count128 a, Count128 b)
{
    while (b != 0) {
        const Count128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// The sum of K numbers From, From + Step, ... (Step 1 or -1).
int64_t runSum(int64_t From, int64_t K, int64_t Step)
{
    return K * From + Step * K * (K - 1) / 2;
}

} // namespace

std::string Band_Caption(const Set_Numbers& Numbers, int32_t Band)
{
    const int32_t first = Band * 10;
    return TwoDigitText(std::max(first, Numbers.Lowest)) + " - " + TwoDigitText(first + 9);
}

std::optional<Count128> ExactBinomial(int64_t N, int64_t K)
{
    if (N < 0 || K < 0)
        return std::nullopt;
    if (K > N)
        return Count128{0};
    // C(N, i + 1) = C(N, i) * (N - i) / (i + 1). Dividing out the common
    // factor first keeps every intermediate at or below the result, so the
    // only overflow is a result that does not fit.
    K = std::min(K, N - K);
    Count128 c = 1;
    for (int64_t i = 0; i < K; ++i) {
        const Count128 num = static_cast<Count128>(N - i);
        const Count128 den = static_cast<Count128>(i + 1);
        const Count128 g = gcd128(c, den);
        // den / g divides num because C(N, i + 1) is a whole number and
        // c / g shares no factor with den / g.
        const Count128 factor = num / (den / g);
        Count128 next;
        if (__builtin_mul_overflow(c / g, factor, &next))
            return std::nullopt;
        c = next;
    }
    return c;
}

int64_t Set_Numbers::Smallest_Sum(int32_t K) const
{
    return runSum(Lowest, std::clamp(K, 0, std::max(Count(), 0)), 1);
}

int64_t Set_Numbers::Largest_Sum(int32_t K) const
{
    return runSum(Highest, std::clamp(K, 0, std::max(Count(), 0)), -1);
}

Set_Numbers NumbersOf(const Lotto_Numbers_Framework& Set)
{
    Set_Numbers n;
    n.Lowest = std::clamp(Set.Lowest_Value, 0, kByteMax + 1);
    n.Highest = std::clamp(Set.Highest_Value, n.Lowest - 1, kByteMax);
    return n;
}

int32_t SelectionsOf(const Lotto_Numbers_Framework& Set)
{
    return std::clamp(Set.Total_Selections, 0, kByteMax);
}

Sum_Range SumSearchRange(const Lotto_Numbers_Framework& Set)
{
    const Set_Numbers n = NumbersOf(Set);
    const int32_t k = std::max(Set.Total_Selections, 0);
    return {std::min<int64_t>(1, n.Smallest_Sum(k)), std::max<int64_t>(int64_t{n.Highest} * k, n.Largest_Sum(k))};
}

Sum_Range SumSearchRange(const Lotto_Numbers_Framework& First, const Lotto_Numbers_Framework& Second)
{
    const Sum_Range a = SumSearchRange(First), b = SumSearchRange(Second);
    const Set_Numbers n0 = NumbersOf(First), n1 = NumbersOf(Second);
    const int64_t smallest = n0.Smallest_Sum(First.Total_Selections) + n1.Smallest_Sum(Second.Total_Selections);
    return {std::min<int64_t>(1, smallest), a.End + b.End};
}

} // namespace qov_numbers
