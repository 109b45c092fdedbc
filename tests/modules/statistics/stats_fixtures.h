// Small draw databases whose every number the tests choose.
#pragma once

#include "framework/lotto.h"
#include "tests/support/lotto_fixtures.h"

#include <string>
#include <vector>

namespace stats_test {

// Title, Total, Highest and Separate go unchanged to qov_test::SetNumbers for one main set.
struct Set_Def {
    const char* Title;
    int Total, Highest;
    bool Separate;
};

// One draw: per set its numbers.
using Draw_Def = std::vector<std::vector<int>>;

// Fills db with the given sets as both its main and its user sets, one game, and one dated draw
// per entry of draws. Each draw holds per set the numbers given, in the order given, with no check
// against the set, so a test can build draws its sets could not hold.
inline void Make(TQOV_Lotto& db, const std::string& title, const std::vector<Set_Def>& sets,
                 const std::vector<Draw_Def>& draws)
{
    db.Title = title;
    db.Kind = "Lotto";
    db.Main_Number_Sets.SetLength(static_cast<int32_t>(sets.size()));
    for (std::size_t s = 0; s < sets.size(); ++s)
        qov_test::SetNumbers(db.Main_Number_Sets[static_cast<int32_t>(s)], sets[s].Title, sets[s].Total,
                             sets[s].Highest, sets[s].Separate);
    db.User_Number_Sets = db.Main_Number_Sets;
    db.Games.SetLength(1);
    db.Games[0].Title = "Game";
    db.Draws.SetLength(static_cast<int32_t>(draws.size()));
    for (std::size_t d = 0; d < draws.size(); ++d) {
        TQOV_Database_Structure& draw = db.Draws[static_cast<int32_t>(d)];
        // Dates step one day per draw through 28-day months and 12-month years from 2010: draw 30
        // is 03/02/2010, and draw 336 is 01/01/2011.
        const int day = static_cast<int>(d) % 28 + 1, month = static_cast<int>(d) / 28 % 12 + 1;
        char date[32];
        std::snprintf(date, sizeof date, "%02d/%02d/20%02d", day, month, 10 + static_cast<int>(d) / 336);
        draw.Date = date;
        draw.Numbers.SetLength(static_cast<int32_t>(draws[d].size()));
        for (std::size_t s = 0; s < draws[d].size(); ++s) {
            DynArray<uint8_t>& numbers = draw.Numbers[static_cast<int32_t>(s)];
            numbers.SetLength(static_cast<int32_t>(draws[d][s].size()));
            for (std::size_t p = 0; p < draws[d][s].size(); ++p)
                numbers[static_cast<int32_t>(p)] = static_cast<uint8_t>(draws[d][s][p]);
        }
    }
}

} // namespace stats_test
