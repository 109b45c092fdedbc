// Where combination indexes can be trusted, and where an index lies on the
// chart's plane. Shared by the draw chart and the hit-rank tracking.
#pragma once

#include "framework/lotto.h"

#include <cstdint>

namespace qov_offsets {

// True when every combination of K out of 1..H has its own index that the
// number routines compute and decode without a wrapped product: the count is
// below 2^31 and every binomial the rank and its inverse use is the true one.
bool SetOffsetsExact(int32_t H, int32_t K);

// The kind (1 or 2) under which a draw database's stored offsets are whole
// combination indexes, or 3 when they are not: kind 3 itself, and kinds 1 and
// 2 whose sets (or whose pair count) leave the exact range.
int32_t ExactGameKind(const TQOV_Lotto_Misc& Lotto);

// The combinations of the whole game for a kind 1 or 2 database, each factor
// and the product taken to 32 bits as the stored offsets are; 0 otherwise.
int64_t GameCombinations(const TQOV_Lotto_Misc& Lotto);

// Each plane row holds one million consecutive indexes.
inline constexpr int32_t kPlaneRowWidth = 1000000;

// Truncating division, as the stored signed offsets were always split.
inline int32_t PlaneX(int32_t Offset) { return Offset % kPlaneRowWidth; }
inline int32_t PlaneY(int32_t Offset) { return Offset / kPlaneRowWidth; }

} // namespace qov_offsets
