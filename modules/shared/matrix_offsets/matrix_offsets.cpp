/*
 * Wraps the combination count and game-kind checks that decide whether stored draw offsets can be
 * used as whole combination indexes.
 */
#include "modules/shared/matrix_offsets/matrix_offsets.h"

#include "framework/combinatorics.h"

namespace qov_offsets {

bool SetOffsetsExact(int32_t H, int32_t K)
{
    return CombinationOffsetsExact(H, K);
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
    // Both factors and the product are taken modulo 2^32 and the result is read back as signed 32
    // bits. For example, 100,000 × 50,000 = 5,000,000,000, which is kept as 705,032,704.
    const uint32_t product = static_cast<uint32_t>(c0) * static_cast<uint32_t>(c1);
    return static_cast<int32_t>(product);
}

int32_t ExactGameKind(const TQOV_Lotto_Misc& Lotto)
{
    const int32_t kind = Lotto.GameKind();
    return (kind == 1 || kind == 2) && GameOffsetsInRange(Lotto) ? kind : 3;
}

} // namespace qov_offsets
