// The bundled sample game: 6 of 49 with a separately drawn bonus ball of 1..10,
// draw machines, ball sets and payouts, with draws made from a fixed seed.
#pragma once

#include "framework/lotto.h"

#include <cstdint>

namespace qov_sample {

inline constexpr int kDefaultDraws = 3000;
inline constexpr uint64_t kDefaultSeed = 20261215;

// Fills an empty object with the game definition and `draws` draws.
void MakeSampleDatabase(TQOV_Lotto_DBase& db, int draws, uint64_t seed = kDefaultSeed);

} // namespace qov_sample
