// Draw histories the benchmarks share, made from a fixed seed.
#pragma once

#include "framework/lotto.h"

#include <cstdint>

namespace qov_bench {

inline uint64_t Next_Random(uint64_t& state)
{
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 33;
}

// One set of 20 numbers out of 80, every draw distinct numbers.
inline void Fill_20_Of_80(TQOV_Lotto& db, int draws)
{
    db.Main_Number_Sets.SetLength(1);
    Lotto_Numbers_Framework& set = db.Main_Number_Sets[0];
    set.Title = "Numbers";
    set.Total_Selections = 20;
    set.Highest_Value = 80;
    set.Lowest_Value = 1;
    uint64_t state = 8020;
    db.Draws.SetLength(draws);
    for (TQOV_Database_Structure& d : db.Draws) {
        d.Numbers.SetLength(1);
        d.Numbers[0].SetLength(20);
        bool taken[81] = {};
        for (int i = 0; i < 20;) {
            const int n = 1 + static_cast<int>(Next_Random(state) % 80);
            if (!taken[n]) {
                taken[n] = true;
                d.Numbers[0][i++] = static_cast<uint8_t>(n);
            }
        }
    }
}

} // namespace qov_bench
