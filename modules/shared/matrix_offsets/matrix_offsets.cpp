#include "modules/shared/matrix_offsets/matrix_offsets.h"

#include "framework/combinatorics.h"

#include <limits>

namespace qov_offsets {

namespace {

constexpr int64_t kOffsetLimit = std::numeric_limits<int32_t>::max();

// C(n, k) exactly, or kOffsetLimit + 1 once it passes the offsets' range.
int64_t trueBinomial(int32_t n, int32_t k)
{
    if (k < 0 || k > n)
        return 0;
    if (k > n - k)
        k = n - k;
    unsigned __int128 c = 1;
    for (int32_t i = 1; i <= k; ++i) {
        c = c * static_cast<unsigned>(n - k + i) / static_cast<unsigned>(i);
        if (c > static_cast<unsigned __int128>(kOffsetLimit))
            return kOffsetLimit + 1;
    }
    return static_cast<int64_t>(c);
}

} // namespace

bool SetOffsetsExact(int32_t H, int32_t K)
{
    if (K < 1 || H < K || H > kCombinationMaxHighest)
        return false;
    const int64_t total = trueBinomial(H, K);
    if (total > kOffsetLimit)
        return false;
    std::string loc;
    if (CombinationTotal(H, K, loc) != total)
        return false;
    // The rank adds and the inverse searches binomials C(n, k) with n < H and
    // k < K, all of them below the total; each must be the true value.
    for (int32_t k = 0; k < K; ++k)
        for (int32_t n = k; n < H; ++n) {
            const int64_t exact = trueBinomial(n, k);
            if (exact > total)
                break;
            if (Binomial(n, k, loc) != exact || Binomial64(n, k, loc) != exact)
                return false;
        }
    return true;
}

int64_t GameCombinations(const TQOV_Lotto_Misc& Lotto)
{
    std::string loc;
    const int32_t kind = Lotto.GameKind();
    if (kind != 1 && kind != 2)
        return 0;
    if (!Lotto.Main_Number_Sets.InRange(0))
        return 0;
    const Lotto_Numbers_Framework& s0 = Lotto.Main_Number_Sets[0];
    const int64_t c0 = Binomial64(s0.Highest_Value, s0.Total_Selections, loc);
    if (kind == 1)
        return c0;
    const Lotto_Numbers_Framework& s1 = Lotto.Main_Number_Sets[1];
    const int64_t c1 = Binomial64(s1.Highest_Value, s1.Total_Selections, loc);
    const uint32_t product = static_cast<uint32_t>(c0) * static_cast<uint32_t>(c1);
    return static_cast<int32_t>(product);
}

int32_t ExactGameKind(const TQOV_Lotto_Misc& Lotto)
{
    const int32_t kind = Lotto.GameKind();
    if (kind != 1 && kind != 2)
        return 3;
    if (!Lotto.Main_Number_Sets.InRange(0))
        return 3;
    const Lotto_Numbers_Framework& s0 = Lotto.Main_Number_Sets[0];
    if (!SetOffsetsExact(s0.Highest_Value, s0.Total_Selections))
        return 3;
    if (kind == 1)
        return 1;
    const Lotto_Numbers_Framework& s1 = Lotto.Main_Number_Sets[1];
    if (!SetOffsetsExact(s1.Highest_Value, s1.Total_Selections))
        return 3;
    const int64_t pairs = trueBinomial(s0.Highest_Value, s0.Total_Selections) *
                          trueBinomial(s1.Highest_Value, s1.Total_Selections);
    return pairs <= kOffsetLimit ? 2 : 3;
}

} // namespace qov_offsets
