// The numbers and texts of the winnings display: the hits per division and
// the labels for file, entries, cost, winnings and the balance. Separators
// come from the caller (the user's locale).
#pragma once

#include "winnings_files.h"

#include "lotto.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qov_winnings {

inline constexpr char kNoValue[] = "---";
inline constexpr char kMultipleFiles[] = "Multiple Q.O.V Files Loaded.";

// A whole number with thousands separators and at least one digit.
std::string Format_Whole(int64_t Value, std::string_view Thousands);
// A number with thousands separators and exactly two decimals, rounded to
// the nearest cent (halves away from zero).
std::string Format_Money(double Value, std::string_view Thousands, std::string_view Decimal);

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

struct Winnings_Display_Texts {
    std::vector<Division_Line> Divisions; // every game's divisions, game by game
    std::vector<std::string> Hits;        // per line, formatted
    std::string File = kNoValue;
    std::string Entries = kNoValue;
    std::string Cost = kNoValue;
    std::string Winnings = kNoValue;
    std::string Balance = kNoValue; // "Lost x", "Won x" or "Equal Win."
};

// The division lines of db with no hits (the display at start-up).
std::vector<Division_Line> Division_Lines(const TQOV_Lotto_DBase& db);

// The display after a load or a check.
Winnings_Display_Texts Display_Texts(const TQOV_Lotto_DBase& db, const QOV_Winnings_Display_FrameWork& Totals,
                                     std::string_view Thousands, std::string_view Decimal);

} // namespace qov_winnings
