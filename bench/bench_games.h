// Draw histories the benchmarks share, made from a fixed seed.
#pragma once

#include "framework/lotto.h"
#include "framework/user_dbase.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>

namespace qov_bench {

// Advances the caller's state by one linear congruential step and returns a value below 2^31, so a
// caller that starts from the same seed gets the same sequence.
inline uint64_t Next_Random(uint64_t& state)
{
    // The arithmetic is unsigned 64-bit, so the multiply and add wrap modulo 2^64.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // Only the upper 31 bits are returned, which drops the low bits of the state.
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
    // A fixed seed gives the same draw history on every call.
    uint64_t state = 8020;
    db.Draws.SetLength(draws);
    for (TQOV_Database_Structure& d : db.Draws) {
        d.Numbers.SetLength(1);
        d.Numbers[0].SetLength(20);
        // Indexed by the number itself, from 1 to 80, with slot 0 unused; it is cleared for each
        // draw.
        bool taken[81] = {};
        // i advances only when a number is new, so a repeat is retried; this ends because 80
        // values are available for 20 places.
        for (int i = 0; i < 20;) {
            // The remainder maps into 1..80; for example, 159 % 80 = 79 gives n = 80.
            const int n = 1 + static_cast<int>(Next_Random(state) % 80);
            if (!taken[n]) {
                taken[n] = true;
                d.Numbers[0][i++] = static_cast<uint8_t>(n);
            }
        }
    }
}

// A 6-of-49 game with one main set, its user set the same.
inline void Make_6_Of_49(TQOV_Lotto& lotto)
{
    lotto.Title = "Bench 6/49";
    lotto.Main_Number_Sets.SetLength(1);
    Lotto_Numbers_Framework& set = lotto.Main_Number_Sets[0];
    set.Title = "Main";
    set.Total_Selections = 6;
    set.User_Selections = 6;
    set.Lowest_Value = 1;
    set.Highest_Value = 49;
    set.Grid.Columns.Count = 7;
    set.Grid.Rows.Count = 7;
    // Copied after the main set is filled, so the user sets get every field set above.
    lotto.User_Number_Sets = lotto.Main_Number_Sets;
}

// Entries random 6-of-49 lines, each sorted, from Seed.
inline void Fill_6_Of_49_Entries(TQOV_User_Lotto_DBase& db, int32_t Entries, unsigned Seed)
{
    db.Entries.SetLength(Entries);
    std::mt19937 random(Seed);
    for (int32_t e = 0; e < Entries; ++e) {
        uint8_t pool[49];
        for (int i = 0; i < 49; ++i)
            pool[i] = static_cast<uint8_t>(i + 1);
        // This is a partial Fisher–Yates shuffle: each step swaps in a value from the untouched
        // tail, so pool[0..5] hold six distinct numbers.
        for (int i = 0; i < 6; ++i)
            std::swap(pool[i], pool[i + random() % (49 - i)]);
        // Only the six chosen numbers are sorted ascending.
        std::sort(pool, pool + 6);
        db.Entries[e].Numbers.SetLength(1);
        db.Entries[e].Numbers[0].SetLength(6);
        for (int i = 0; i < 6; ++i)
            db.Entries[e].Numbers[0][i] = pool[i];
    }
}

} // namespace qov_bench
