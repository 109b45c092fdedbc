// The numbers of the winnings display: the hits per division and the values
// for file, entries, cost, winnings and the balance. The windows turn them
// into texts in the user's locale.
#pragma once

#include "modules/winnings/engine/winnings_files.h"

#include "framework/lotto.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qov_winnings {

inline constexpr char kNoValue[] = "---";
inline constexpr char kMultipleFiles[] = "Multiple Q.O.V Files Loaded.";

// Price of one play: the first play cost of the first game, 0 when there is none.
double Play_Price(const TQOV_Lotto_DBase& db);

struct Winnings_Balance {
    double Cost = 0.0;       // every entry checked at the play price
    double Winnings = 0.0;
    int64_t Balance_Cents = 0; // winnings - cost, both taken to the cent first
};

Winnings_Balance Balance_Of(const TQOV_Lotto_DBase& db, const QOV_Winnings_Display_FrameWork& Totals);

struct Division_Line {
    int32_t Game = 0;
    int32_t Division = 0;
    std::string Caption; // the division's title
    int64_t Hits = 0;
};

struct Winnings_Display_Values {
    std::vector<Division_Line> Divisions; // every game's divisions, game by game, with their hits
    // False while nothing was loaded or checked: every value label shows kNoValue.
    bool Shown = false;
    std::string File; // the file's name without folder, or kMultipleFiles
    int64_t Entries = 0;
    Winnings_Balance Money;
};

// The division lines of db with no hits (the display at start-up).
std::vector<Division_Line> Division_Lines(const TQOV_Lotto_DBase& db);

// The display after a load or a check.
Winnings_Display_Values Display_Values(const TQOV_Lotto_DBase& db, const QOV_Winnings_Display_FrameWork& Totals);

} // namespace qov_winnings
