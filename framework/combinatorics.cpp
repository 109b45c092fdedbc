#include "framework/combinatorics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int kTable = kCombinationMaxHighest + 1; // n and k from 0 to 127
constexpr int64_t kOffsetLimit = std::numeric_limits<int32_t>::max();

int64_t binomial64Direct(int32_t N, int32_t K)
{
    if (K == 0)
        return 1;
    if (K < 0 || K > N)
        return 0;
    uint64_t den = 1;
    for (int32_t i = 1; i <= K; ++i) {
        den *= static_cast<uint64_t>(i);
        if (den == 0) // 66! and beyond wrap to zero
            return 0;
    }
    uint64_t num = 1;
    for (int64_t j = static_cast<int64_t>(N) - K + 1; j <= N; ++j)
        num *= static_cast<uint64_t>(j);
    // den is 1 or even, so never -1: the signed division cannot overflow.
    return static_cast<int64_t>(num) / static_cast<int64_t>(den);
}

int32_t binomialDirect(int32_t N, int32_t K)
{
    if (K < 0 || K > N)
        return 0;
    const int32_t m = std::min(K, N - K);
    const int32_t M = std::max(K, N - K);
    if (m == 0)
        return 1;
    int32_t result = static_cast<int32_t>(static_cast<uint32_t>(M) + 1u);
    for (int32_t i = 2; i <= m && result != 0; ++i) {
        const uint32_t factor = static_cast<uint32_t>(i) + static_cast<uint32_t>(M);
        const int32_t product = static_cast<int32_t>(static_cast<uint32_t>(result) * factor);
        result = product / i;
    }
    return result;
}

// The routines' own values for every n, k up to the largest number a set can
// hold, so the rank costs O(K) and the inverse one look-up per step.
struct Tables;
int32_t rankOf(int32_t N, int32_t K, const int32_t* C, const Tables& t);

struct Tables {
    int64_t b64[kTable][kTable];
    int32_t b32[kTable][kTable];
    // prefix[k][n] = sum over j < n of the rank term of C(j, k): the low 32
    // bits of Binomial64, sign-extended, as the rank adds them.
    int64_t prefix[kTable][kTable + 1];
    // total[n][k] = the rank of the last combination of k out of n
    int32_t total[kTable][kTable];
    // exact[n][k]: the offsets of k out of n are whole combination indexes
    bool exact[kTable][kTable];

    Tables()
    {
        for (int n = 0; n < kTable; ++n)
            for (int k = 0; k < kTable; ++k) {
                b64[n][k] = binomial64Direct(n, k);
                b32[n][k] = binomialDirect(n, k);
            }
        for (int k = 0; k < kTable; ++k) {
            prefix[k][0] = 0;
            for (int n = 0; n < kTable; ++n)
                prefix[k][n + 1] = prefix[k][n] + static_cast<int32_t>(static_cast<uint32_t>(b64[n][k]));
        }
        // Needs the prefix sums above.
        int32_t last[kTable];
        for (int n = 0; n < kTable; ++n)
            for (int k = 0; k < kTable; ++k) {
                if (k < 2 || n < k) {
                    total[n][k] = k == 1 ? n : 0;
                    continue;
                }
                for (int i = 0; i < k; ++i)
                    last[i] = n - k + 1 + i;
                total[n][k] = rankOf(n, k, last, *this);
            }
        for (int n = 0; n < kTable; ++n)
            for (int k = 0; k < kTable; ++k)
                exact[n][k] = offsetsExact(n, k);
    }

    // The true C(n, k), or kOffsetLimit + 1 once it passes the offsets' range.
    static int64_t trueBinomial(int n, int k)
    {
        if (k < 0 || k > n)
            return 0;
        if (k > n - k)
            k = n - k;
        unsigned __int128 c = 1;
        for (int i = 1; i <= k; ++i) {
            c = c * static_cast<unsigned>(n - k + i) / static_cast<unsigned>(i);
            if (c > static_cast<unsigned __int128>(kOffsetLimit))
                return kOffsetLimit + 1;
        }
        return static_cast<int64_t>(c);
    }

    // Needs the tables above.
    bool offsetsExact(int n, int k) const
    {
        if (k < 1 || n < k)
            return false;
        const int64_t all = trueBinomial(n, k);
        if (all > kOffsetLimit || (k >= 2 && total[n][k] != all))
            return false;
        // The rank adds and the inverse searches binomials C(m, j) with m < n
        // and j < k, all of them below the total; each must be the true value.
        for (int j = 0; j < k; ++j)
            for (int m = j; m < n; ++m) {
                const int64_t want = trueBinomial(m, j);
                if (want > all)
                    break;
                if (b32[m][j] != want || b64[m][j] != want)
                    return false;
            }
        return true;
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

// Sum of the rank terms C(j, k) for j = lo .. hi; terms with j < 0 are zero.
int64_t termSum(const Tables& t, int64_t lo, int64_t hi, int32_t k)
{
    lo = std::max<int64_t>(lo, 0);
    if (hi < lo)
        return 0;
    return t.prefix[k][hi + 1] - t.prefix[k][lo];
}

// K >= 2, K <= N <= kCombinationMaxHighest.
int32_t rankOf(int32_t N, int32_t K, const int32_t* C, const Tables& t)
{
    // For position i the running search adds the terms C(N - x, K - i) for
    // x = p+1 .. c_i - 1 (p: where the previous search stopped) and stops at
    // max(c_i, p+1); a number that is not above p adds nothing.
    int64_t S = 0;
    int64_t p = 0;
    for (int32_t i = 1; i < K; ++i) {
        const int64_t c = C[i - 1];
        if (c > p + 1)
            S += termSum(t, N - c + 1, N - p - 1, K - i);
        p = std::max(c, p + 1);
    }
    const uint32_t r = static_cast<uint32_t>(C[K - 1]) - static_cast<uint32_t>(C[K - 2]) +
                       static_cast<uint32_t>(static_cast<uint64_t>(S));
    return static_cast<int32_t>(r);
}

int32_t rankOf(int32_t N, int32_t K, const int32_t* C)
{
    if (K < 1 || N < K || !C)
        return 0;
    if (K == 1)
        return C[0];
    if (N > kCombinationMaxHighest)
        return 0;
    return rankOf(N, K, C, tables());
}

int32_t totalOf(int32_t N, int32_t K)
{
    if (K < 1 || N < K)
        return 0;
    if (K == 1)
        return N;
    if (N > kCombinationMaxHighest)
        return 0;
    return tables().total[N][K];
}

} // namespace

int32_t CombinationRank(int32_t N, int32_t K, const int32_t* C, std::string& Location)
{
    Location = "QOV SubMain-Misc 001008";
    return rankOf(N, K, C);
}

bool CombinationFromRank(int32_t N, int32_t K, int32_t Rank, int32_t* Values, std::string& Location)
{
    Location = "QOV SubMain-Misc 001011";
    if (!Values || K < 1)
        return false;
    for (int32_t i = 1; i <= K; ++i)
        Values[i] = 0;
    const int32_t total = totalOf(N, K);
    if (Rank < 1 || Rank > total)
        return false;
    if (K == 1) {
        Values[1] = Rank;
        return true;
    }
    const Tables& t = tables();
    uint32_t A = 0;
    int32_t v = 0;
    for (int32_t i = 1; i < K; ++i) {
        // Position i can hold at most N - K + i; inside the exact range the
        // search never gets there before A reaches Rank, outside it this bound
        // is what makes the search end.
        const int32_t limit = N - K + i;
        uint32_t term = 0;
        do {
            ++v;
            term = static_cast<uint32_t>(t.b32[N - v][K - i]);
            A += term;
        } while (static_cast<int32_t>(A) < Rank && v < limit);
        A -= term;
        Values[i] = v;
    }
    const int32_t lastValue =
        static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(Rank) - A);
    if (lastValue <= v || lastValue > N) { // only where the binomials have wrapped
        for (int32_t i = 1; i <= K; ++i)
            Values[i] = 0;
        return false;
    }
    Values[K] = lastValue;
    return true;
}

int64_t Binomial64(int32_t N, int32_t K, std::string& Location)
{
    Location = "QOV SubMain-Misc 001009";
    if (N >= 0 && N < kTable && K >= 0 && K < kTable)
        return tables().b64[N][K];
    return binomial64Direct(N, K);
}

int32_t Binomial(int32_t N, int32_t K, std::string& Location)
{
    Location = "QOV SubMain-Misc 001012";
    if (N >= 0 && N < kTable && K >= 0 && K < kTable)
        return tables().b32[N][K];
    return binomialDirect(N, K);
}

int32_t Progress_Percent(int64_t A, int64_t B)
{
    const double a = static_cast<double>(A == 0 ? 1 : A);
    const double b = static_cast<double>(B == 0 ? 1 : B);
    const double v = a / b * 100.0;
    // Halves to even, whatever the floating-point rounding mode.
    double r = std::floor(v);
    const double frac = v - r;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0))
        r += 1.0;
    if (r >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

int32_t CombinationTotal(int32_t N, int32_t K, std::string& Location)
{
    Location = "QOV SubMain-Misc 001008";
    return totalOf(N, K);
}

bool CombinationOffsetsExact(int32_t N, int32_t K)
{
    if (N < 0 || N >= kTable || K < 0 || K >= kTable)
        return false;
    return tables().exact[N][K];
}

bool SetOffsetsExact(const Lotto_Numbers_Framework& Set)
{
    return Set.Lowest_Value >= 1 && CombinationOffsetsExact(Set.Highest_Value, Set.Total_Selections);
}

bool GameOffsetsExact(const Lotto_Numbers_Framework& First, const Lotto_Numbers_Framework* Second)
{
    if (!SetOffsetsExact(First))
        return false;
    if (!Second)
        return true;
    if (!SetOffsetsExact(*Second))
        return false;
    std::string location;
    const int64_t pairs = int64_t{CombinationTotal(First.Highest_Value, First.Total_Selections, location)} *
                          CombinationTotal(Second->Highest_Value, Second->Total_Selections, location);
    return pairs <= kOffsetLimit;
}

std::string NoOffsetsReason(const Lotto_Numbers_Framework& First, const Lotto_Numbers_Framework* Second)
{
    if (GameOffsetsExact(First, Second))
        return std::string();
    const int32_t lowest = Second ? std::min(First.Lowest_Value, Second->Lowest_Value) : First.Lowest_Value;
    if (lowest < 1)
        return "Matrix offsets count the numbers from 1 and this game's numbers start at " + std::to_string(lowest);
    return "This game has too many combinations for exact matrix offsets";
}

namespace {

// The main sets whose offsets a kind 1 or 2 game's draws carry; false for
// kind 3 and for a game that lacks them.
bool offsetSets(const TQOV_Lotto_Misc& Lotto, const Lotto_Numbers_Framework*& First,
                const Lotto_Numbers_Framework*& Second)
{
    const int32_t kind = Lotto.GameKind();
    const DynArray<Lotto_Numbers_Framework>& sets = Lotto.Main_Number_Sets;
    First = sets.InRange(0) ? &sets[0] : nullptr;
    Second = kind == 2 && sets.InRange(1) ? &sets[1] : nullptr;
    return kind == 1 || kind == 2;
}

} // namespace

bool GameOffsetsInRange(const TQOV_Lotto_Misc& Lotto)
{
    const Lotto_Numbers_Framework *first = nullptr, *second = nullptr;
    if (!offsetSets(Lotto, first, second))
        return true;
    if (!first || (Lotto.GameKind() == 2 && !second))
        return false;
    return GameOffsetsExact(*first, second);
}

std::string NoOffsetsReason(const TQOV_Lotto_Misc& Lotto)
{
    if (GameOffsetsInRange(Lotto))
        return std::string();
    const Lotto_Numbers_Framework *first = nullptr, *second = nullptr;
    offsetSets(Lotto, first, second);
    if (!first)
        return "This game has no number sets for matrix offsets";
    return NoOffsetsReason(*first, second);
}

namespace qov_numbers {

int32_t GridPositionOf(int32_t First, int32_t PerRow, int32_t Value, bool WantRow)
{
    if (PerRow <= 0)
        return 0;
    const int64_t p = static_cast<int64_t>(Value) - First + 1;
    // ceil(p / PerRow), exactly as the floating-point form gives it
    int64_t row = p / PerRow;
    if (p > 0 && p % PerRow != 0)
        ++row;
    if (WantRow)
        return static_cast<int32_t>(row);
    return static_cast<int32_t>(p - static_cast<int64_t>(PerRow) * (row - 1));
}

namespace {

std::string labelAt(const DynArray<ShortString<5>>& labels, int64_t index)
{
    if (index < 0 || index >= labels.Length())
        return std::string();
    return labels[static_cast<int32_t>(index)].Str();
}

bool rowLabelsByColumn(const Selection_Grid_Framework& g)
{
    return !g.Columns.Has_Labels && g.Rows.Has_Labels && !g.Rows.Direct_Row_Labels;
}

} // namespace

std::string TwoDigitText(int32_t Value)
{
    const bool negative = Value < 0;
    std::string digits = std::to_string(negative ? -static_cast<int64_t>(Value) : static_cast<int64_t>(Value));
    if (digits.size() < 2)
        digits.insert(digits.begin(), '0');
    return negative ? "-" + digits : digits;
}

std::string NumberLabelOf(const Lotto_Numbers_Framework& Set, int32_t Value)
{
    const Selection_Grid_Framework& g = Set.Grid;
    if (g.Columns.Has_Labels) {
        const int32_t column = GridPositionOf(Set.Lowest_Value, g.Columns.Count, Value, false);
        return labelAt(g.Columns.Labels, static_cast<int64_t>(column) - 1);
    }
    if (g.Rows.Has_Labels) {
        if (!g.Rows.Direct_Row_Labels) {
            const int32_t column = GridPositionOf(Set.Lowest_Value, g.Columns.Count, Value, false);
            if (column < 1 || column > g.Columns.Count)
                return std::string();
        }
        const int32_t row = GridPositionOf(Set.Lowest_Value, g.Columns.Count, Value, true);
        return labelAt(g.Rows.Labels, static_cast<int64_t>(row) - 1);
    }
    if (g.Number_Labels.Has_Labels)
        return labelAt(g.Number_Labels.Labels, static_cast<int64_t>(Value) - 1);
    return TwoDigitText(Value);
}

std::string NumbersTextOf(const Lotto_Numbers_Framework& Set, const DynArray<uint8_t>& Numbers)
{
    std::string text;
    bool first = true;
    auto add = [&](int32_t value) {
        if (!first)
            text += " - ";
        text += NumberLabelOf(Set, value);
        first = false;
    };
    const Selection_Grid_Framework& g = Set.Grid;
    if (rowLabelsByColumn(g)) {
        // Column 1 first, then column 2 ..., each in stored order; numbers off
        // the card's columns are not listed.
        std::vector<std::pair<int32_t, int32_t>> byColumn; // column, stored position
        for (int32_t i = 0; i < Numbers.Length(); ++i) {
            const int32_t column = GridPositionOf(Set.Lowest_Value, g.Columns.Count, Numbers[i], false);
            if (column >= 1 && column <= g.Columns.Count)
                byColumn.emplace_back(column, i);
        }
        std::stable_sort(byColumn.begin(), byColumn.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [column, i] : byColumn)
            add(Numbers[i]);
        return text;
    }
    for (int32_t i = 0; i < Numbers.Length(); ++i)
        add(Numbers[i]);
    return text;
}

int32_t GameKindOf(int32_t UserSetCount, const Lotto_Numbers_Framework* SecondSet)
{
    if (UserSetCount < 2)
        return 1;
    if (SecondSet && SecondSet->Separate_Draw && !SecondSet->Multiplier)
        return 2;
    return 3;
}

} // namespace qov_numbers
