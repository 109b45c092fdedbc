// The winnings check: every loaded entry against every selected draw.
//
// For each draw the files listed under "ALL", under that draw's date and the
// Drag & Drop set take part (a file listed under several matching groups takes
// part once per listing). An entry's hits are counted once per draw and game,
// set by set, and compared with the required matches of each assigned division
// of that game; a win is paid from that game's own payout cell of the draw (0
// where the draw has none, and always 0 when the database keeps no payouts).
#pragma once

#include "modules/winnings/engine/winnings_files.h"

#include "framework/lotto.h"
#include "framework/user_dbase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qov_winnings {

// 1 + the main sets drawn separately that are no multiplier sets. With more
// than one group main set i is compared with the entry's set i, else every
// main set with the entry's set 0.
int32_t Draw_Groups(const TQOV_Lotto_DBase& db);

// True when a date of the loaded file is "Drag & Drop", "ALL" or exactly
// DrawDate; Count := the sum of their counts.
bool File_Applies_To_Draw(const QD5_DBase_File_Array_FrameWork& File, std::string_view DrawDate, int32_t& Count);

// Marks of an entry's numbers.
inline constexpr uint8_t kMarkNone = 0;
inline constexpr uint8_t kMarkMain = 1;  // hit by a main set or a separately drawn one
inline constexpr uint8_t kMarkBonus = 2; // hit by a set drawn from the same pool as the one before

// One winning entry of one draw in one division. Its copy in the result user
// database has the row's index.
struct Winning_Row {
    int32_t Draw_Index = 0;
    int32_t File_Index = 0;  // in Loaded_Files; 0 is the Drag & Drop set
    int32_t Entry_Index = 0; // in that file; the row's caption is this + 1
    int32_t Game = 0;
    int32_t Division = 0;
};

struct Check_Result {
    std::vector<Winning_Row> Rows; // in the order of the check
    QOV_Winnings_Display_FrameWork Totals;
    int32_t Skipped_Indexes = 0; // selected indexes that name no draw
};

// Checks Files against the draws of db named in Indexes (in that order; the
// indexes beyond db's draws are skipped) into Result, whose memory is reused
// from check to check. When ResultDB is given, Fill_Result_Database follows.
void Check_Winnings(const TQOV_Lotto_DBase& db, const Loaded_Files& Files, const int32_t* Indexes, int32_t Count,
                    Check_Result& Result, TQOV_User_DBase* ResultDB = nullptr, const Progress& OnProgress = {});

// The result user database: one copy of the winning entry per row, in row order.
void Fill_Result_Database(const Loaded_Files& Files, const Check_Result& Result, TQOV_User_DBase& ResultDB);

// Per user set, the marks of the row's numbers: the hits of the sets that
// counted for its game (worked out when the row is drawn).
std::vector<std::vector<uint8_t>> Row_Marks(const TQOV_Lotto_DBase& db, const Loaded_Files& Files, const Winning_Row& Row);

// What the draw pays a win of division m of game g: its own payout cell for
// that game's first cost, 0 when it has none.
double Draw_Payout(const TQOV_Lotto_DBase& db, int32_t DrawIndex, int32_t Game, int32_t Division);

// The texts of one result row.
struct Row_Texts {
    std::string Caption;              // the entry's 1-based position in its file
    std::string Date;                 // the draw's date
    std::vector<std::string> Numbers; // per user set, joined by " - "
    std::string Winning_Type;         // the division's title
    std::string File;                 // the file's name, or "DragDrop: " + the entry's label
};

Row_Texts Result_Row_Texts(const TQOV_Lotto_DBase& db, const Loaded_Files& Files, const Winning_Row& Row);

} // namespace qov_winnings
