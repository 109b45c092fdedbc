// Editor entries the benchmarks share: random picks of the bundled 6-of-49
// game from a fixed seed, numbers ascending.
#pragma once

#include "framework/lotto.h"
#include "framework/user_dbase.h"
#include "modules/userdb/udbase_operations.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace qov_bench {

inline void Append_Sample_Entries(TQOV_User_Lotto_DBase& Db, TQOV_Lotto& Lotto, int Count)
{
    // A fixed seed gives the same picks on every call.
    std::mt19937 random(20261215);
    std::string location;
    // Returns the index of the first appended entry; the loop fills first to first + Count - 1.
    const int32_t first = qov_userdb::Append_User_Entries(Db, &Lotto, Count, location);
    std::vector<int> pool(49);
    std::iota(pool.begin(), pool.end(), 1);
    for (int32_t e = first; e < first + Count; ++e) {
        std::shuffle(pool.begin(), pool.end(), random);
        // Only the first six shuffled values are used, so each entry has six distinct numbers from
        // 1 to 49, ascending.
        std::sort(pool.begin(), pool.begin() + 6);
        for (int p = 0; p < 6; ++p)
            Db.Entries[e].Numbers[0][p] = static_cast<uint8_t>(pool[static_cast<std::size_t>(p)]);
        // The second number set gets one value from 1 to 10.
        Db.Entries[e].Numbers[1][0] = static_cast<uint8_t>(1 + random() % 10);
        qov_userdb::Update_Matrix_Offset(Db, e, location);
    }
}

} // namespace qov_bench
