// Small games and histories for the chart and hit-rank tests.
#pragma once

#include "framework/combinatorics.h"
#include "framework/lotto.h"
#include "tests/support/lotto_fixtures.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

namespace qov_test {

// One main set and one user set, K of N, no draws.
inline void MakeSingleSetGame(TQOV_Lotto_DBase& db, int K, int N)
{
    MakeBuilderDatabase(db);
    SetNumbers(db.Main_Number_Sets[0], "Main Numbers", K, N, false);
    SetNumbers(db.User_Number_Sets[0], "User Numbers", K, N, false);
}

// The same game numbered Lowest .. Highest (0 .. 9, 5 .. 40).
inline void MakeSingleSetGameFrom(TQOV_Lotto_DBase& db, int K, int Lowest, int Highest)
{
    MakeSingleSetGame(db, K, Highest);
    db.Main_Number_Sets[0].Lowest_Value = Lowest;
    db.User_Number_Sets[0].Lowest_Value = Lowest;
}

// Appends a draw of set 0 (in the order given) with its offset; more sets'
// numbers follow in `others`.
inline TQOV_Database_Structure& AddDraw(TQOV_Lotto_DBase& db, std::vector<int> numbers,
                                        std::vector<std::vector<int>> others = {})
{
    TQOV_Database_Structure& d = db.Draws.Append(TQOV_Database_Structure());
    const char day[] = {'0', static_cast<char>('1' + db.Draws.Length() % 9), '\0'};
    d.Date = std::string(day) + "/03/2024";
    d.Numbers.SetLength(1 + static_cast<int32_t>(others.size()));
    auto store = [](DynArray<uint8_t>& to, const std::vector<int>& from) {
        to.SetLength(static_cast<int32_t>(from.size()));
        for (std::size_t i = 0; i < from.size(); ++i)
            to[static_cast<int32_t>(i)] = static_cast<uint8_t>(from[i]);
    };
    store(d.Numbers[0], numbers);
    for (std::size_t s = 0; s < others.size(); ++s)
        store(d.Numbers[static_cast<int32_t>(s) + 1], others[s]);
    std::vector<int32_t> sorted(numbers.begin(), numbers.end());
    std::sort(sorted.begin(), sorted.end());
    std::string loc;
    const Lotto_Numbers_Framework& set = db.Main_Number_Sets[0];
    d.Matrix_Offset = CombinationRank(set.Highest_Value, set.Total_Selections, sorted.data(), loc);
    return d;
}

// `draws` random draws of set 0 in drawn order.
inline void AddRandomDraws(TQOV_Lotto_DBase& db, int draws, std::mt19937& rng)
{
    const int K = db.Main_Number_Sets[0].Total_Selections;
    const int N = db.Main_Number_Sets[0].Highest_Value;
    for (int i = 0; i < draws; ++i) {
        std::vector<int> pool(static_cast<std::size_t>(N));
        for (int v = 0; v < N; ++v)
            pool[static_cast<std::size_t>(v)] = v + 1;
        std::shuffle(pool.begin(), pool.end(), rng);
        pool.resize(static_cast<std::size_t>(K));
        AddDraw(db, pool);
    }
}

} // namespace qov_test
