/*
 * Turns a set's header into clamped Set_Numbers and derives sums, bands, captions and exact
 * combination counts from it. Drawn numbers are checked by one rule: a number counts only when its
 * set holds it and it has not already appeared in that draw. Faulty_Draws uses All_Counted to find
 * the bad draws. Draw_Problem describes one draw through Numbers_Problem, and Faulty_Draws_Text
 * joins the first few of those lines.
 */
#include "framework/set_numbers.h"

#include "framework/combinatorics.h"

#include <algorithm>
#include <bitset>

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
    // Example: From 1, K 6, Step 1 gives 6 + 15 = 21; From 49, Step -1 gives 294 - 15 = 279. K(K -
    // 1) is always even, so the halving is exact.
    return K * From + Step * K * (K - 1) / 2;
}

} // namespace

std::string Band_Caption(const Set_Numbers& Numbers, int32_t Band)
{
    const int32_t first = Band * 10;
    // The end is not cut to Highest, so the last band's caption always runs to 10b + 9.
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
        // __builtin_mul_overflow reports a 128-bit product that wraps, instead of letting it wrap
        // silently.
        if (__builtin_mul_overflow(c / g, factor, &next))
            return std::nullopt;
        c = next;
    }
    return c;
}

int64_t Set_Numbers::Smallest_Sum(int32_t K) const
{
    // The max keeps the clamp's bounds ordered when Count() is 0.
    return runSum(Lowest, std::clamp(K, 0, std::max(Count(), 0)), 1);
}

int64_t Set_Numbers::Largest_Sum(int32_t K) const
{
    return runSum(Highest, std::clamp(K, 0, std::max(Count(), 0)), -1);
}

Set_Numbers NumbersOf(const Lotto_Numbers_Framework& Set)
{
    Set_Numbers n;
    // Lowest is clamped first, and Highest is then held between Lowest - 1 and 255, so an inverted
    // header gives an empty set. For example, 10..3 becomes 10..9, and a Lowest of 300 becomes
    // 256..255.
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
    // Start falls below 1 only when the smallest sum is 0. For 1..49 drawing 6: Start = min(1, 21)
    // = 1 and End = max(294, 279) = 294.
    return {std::min<int64_t>(1, n.Smallest_Sum(k)), std::max<int64_t>(int64_t{n.Highest} * k, n.Largest_Sum(k))};
}

Sum_Range SumSearchRange(const Lotto_Numbers_Framework& First, const Lotto_Numbers_Framework& Second)
{
    const Sum_Range a = SumSearchRange(First), b = SumSearchRange(Second);
    const Set_Numbers n0 = NumbersOf(First), n1 = NumbersOf(Second);
    // Both selections are clamped inside Smallest_Sum; End adds the two sets' single-set ends.
    const int64_t smallest = n0.Smallest_Sum(First.Total_Selections) + n1.Smallest_Sum(Second.Total_Selections);
    return {std::min<int64_t>(1, smallest), a.End + b.End};
}

int32_t Counted_Numbers(const Set_Numbers& Numbers, std::span<const uint8_t> Drawn, uint8_t* Out)
{
    // A uint8_t always indexes inside the 256 bits.
    std::bitset<256> seen;
    int32_t kept = 0;
    for (const uint8_t n : Drawn) {
        if (!Numbers.Holds(n) || seen[n])
            continue;
        seen[n] = true;
        Out[kept++] = n;
    }
    return kept;
}

std::vector<uint8_t> Counted_Numbers(const Set_Numbers& Numbers, std::span<const uint8_t> Drawn)
{
    // Sized to Drawn so Out has room for every kept number, then trimmed to the count.
    std::vector<uint8_t> kept(Drawn.size());
    kept.resize(static_cast<std::size_t>(Counted_Numbers(Numbers, Drawn, kept.data())));
    return kept;
}

bool All_Counted(const Set_Numbers& Numbers, std::span<const uint8_t> Drawn)
{
    std::bitset<256> seen;
    for (const uint8_t n : Drawn) {
        if (!Numbers.Holds(n) || seen[n])
            return false;
        seen[n] = true;
    }
    return true;
}

std::string Numbers_Problem(const Lotto_Numbers_Framework& Set, int32_t SetIndex, std::span<const uint8_t> Numbers)
{
    const Set_Numbers numbers = NumbersOf(Set);
    // Untitled sets are named by their 1-based position.
    const std::string where = Set.Title.Length() > 0 ? Set.Title.Str() : "set " + std::to_string(SetIndex + 1);
    std::bitset<256> seen;
    // Only the first problem, in stored order, is reported.
    for (const uint8_t n : Numbers) {
        if (!numbers.Holds(n))
            return where + ": " + std::to_string(n) + " is not a number from " + std::to_string(numbers.Lowest) +
                   " to " + std::to_string(numbers.Highest) + ".";
        if (seen[n])
            return where + ": " + std::to_string(n) + " is there twice.";
        seen[n] = true;
    }
    return {};
}

namespace {

std::span<const uint8_t> numbersOf(const DynArray<uint8_t>& Numbers)
{
    return {Numbers.Data(), static_cast<std::size_t>(Numbers.Length())};
}

} // namespace

std::vector<int32_t> Faulty_Draws(const TQOV_Lotto_DBase& Lotto)
{
    std::vector<Set_Numbers> sets;
    for (const Lotto_Numbers_Framework& set : Lotto.Main_Number_Sets)
        sets.push_back(NumbersOf(set));
    std::vector<int32_t> faulty;
    for (int32_t d = 0; d < Lotto.Draws.Length(); ++d) {
        const TQOV_Database_Structure& draw = Lotto.Draws[d];
        // Only sets present in both the draw and the header are checked; any other numbers are not
        // looked at.
        const int32_t count = std::min<int32_t>(draw.Numbers.Length(), static_cast<int32_t>(sets.size()));
        for (int32_t s = 0; s < count; ++s) {
            if (!All_Counted(sets[static_cast<std::size_t>(s)], numbersOf(draw.Numbers[s]))) {
                faulty.push_back(d);
                // The break lists each draw once, so indexes stay ascending and unique.
                break;
            }
        }
    }
    return faulty;
}

std::string Draw_Problem(const TQOV_Lotto_DBase& Lotto, int32_t Draw)
{
    // An index outside the draws gives empty text instead of throwing.
    if (!Lotto.Draws.InRange(Draw))
        return {};
    const TQOV_Database_Structure& draw = Lotto.Draws[Draw];
    std::string text = "Draw " + std::to_string(Draw + 1);
    if (draw.Date.Length() > 0)
        text += " (" + draw.Date.Str() + ")";
    const int32_t count = std::min(draw.Numbers.Length(), Lotto.Main_Number_Sets.Length());
    for (int32_t s = 0; s < count; ++s) {
        const std::string problem = Numbers_Problem(Lotto.Main_Number_Sets[s], s, numbersOf(draw.Numbers[s]));
        if (!problem.empty())
            text += ", " + problem;
    }
    return text;
}

std::string Faulty_Draws_Text(const TQOV_Lotto_DBase& Lotto, const std::vector<int32_t>& Draws, int32_t Shown)
{
    std::string text;
    // A negative Shown counts as 0. For example, 25 draws with Shown 10 give ten lines and then
    // "... and 15 more".
    const std::size_t shown = std::min(Draws.size(), static_cast<std::size_t>(std::max(Shown, 0)));
    for (std::size_t i = 0; i < shown; ++i)
        text += Draw_Problem(Lotto, Draws[i]) + "\r";
    if (Draws.size() > shown)
        text += "... and " + std::to_string(Draws.size() - shown) + " more\r";
    return text;
}

} // namespace qov_numbers
