// The hit-rank tracking: for one main number set, the ranking of its numbers
// by how often they were drawn before each draw, the ranks each draw hit and
// the combination index of those ranks (the draw's "Matrix ID").
//
// Plain C++ over the draw-database object; the list windows show what it holds.
#pragma once

#include "framework/lotto.h"
#include "framework/set_numbers.h"
#include "framework/user_dbase.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace qov_hit_rank {

// What a rank cell of a draw row shows.
inline constexpr int8_t kNoMark = -1;
inline constexpr int8_t kMainHit = 0;  // a number of the draw
inline constexpr int8_t kBonusHit = 1; // a second number from the same pool: shown, not counted

// The result of tracking one main set over the draws that were there when it
// ran. Rows 0 .. Draw_Count() - 1 are the draws; row Draw_Count() is the extra
// final row: the ranking after all draws, with no marks and no Matrix ID.
// Every read is bounded: rows, ranks and sets outside give nothing.
class Set_Hit_Ranks {
public:
    int32_t Set_Index = 0;
    // The set's numbers Lowest .. Highest hold the ranks 1 .. Rank_Count().
    int32_t Lowest = 1;
    int32_t Highest = 0;
    int32_t Selections = 0; // K: ranks hit by a complete draw
    int32_t Rank_Count() const { return Highest - Lowest + 1; }
    // The Matrix IDs are whole combination indexes; false when K of N leaves
    // the range the number routines compute exactly (the IDs then wrap).
    bool Exact_IDs = false;

    int32_t Draw_Count() const { return draws_; }
    int32_t Row_Count() const { return draws_ + 1; }
    bool Is_Draw_Row(int32_t Row) const { return Row >= 0 && Row < draws_; }

    // The number that held rank Rank before the row's draw; -1 outside (0 is
    // a number of a game that starts at 0).
    int32_t Number_At(int32_t Row, int32_t Rank) const;
    int8_t Mark_At(int32_t Row, int32_t Rank) const;
    // The ranks the draw hit, ascending (K of them for a complete draw).
    std::span<const int32_t> Hit_Ranks(int32_t Row) const;
    // A draw row whose numbers were all valid and distinct has a Matrix ID;
    // the extra row and damaged draws have none.
    bool Has_Matrix_ID(int32_t Row) const;
    // Such a row whose ID is a whole combination index (Exact_IDs): the only
    // IDs shown; the others would be wrapped values.
    bool Shows_Matrix_ID(int32_t Row) const { return Exact_IDs && Has_Matrix_ID(Row); }
    int32_t Matrix_ID(int32_t Row) const; // 0 without one, or past the exact range
    // The hit ranks as two-digit texts joined by " - "; empty without an ID.
    std::string Hit_Ranks_Text(int32_t Row) const;

private:
    friend Set_Hit_Ranks Track_Set_Hits(const TQOV_Lotto_DBase&, int32_t, const std::function<void(int32_t)>&);

    int32_t draws_ = 0;
    std::vector<uint8_t> rankOrder_; // (draws + 1) x ranks
    std::vector<int8_t> marks_;      // draws x ranks, by rank
    std::vector<int32_t> hitRanks_;  // draws x K
    std::vector<int32_t> hitCounts_; // draws
    std::vector<int32_t> ids_;       // draws
    std::vector<uint8_t> complete_;  // draws
};

// Whether main set 1 is drawn on its own pool (and is no multiplier), so it
// gets a ranking and a list of its own.
bool Tracks_Second_Set(const TQOV_Lotto_DBase& Lotto);

// Ranks the numbers of main set SetIndex (qov_numbers::NumbersOf, one rank
// each) before every draw, in file order. Progress receives 0 .. 100 as the
// walk goes on. Throws std::invalid_argument for a set that does not exist or
// cannot be ranked (no numbers, K outside 1 .. their count).
Set_Hit_Ranks Track_Set_Hits(const TQOV_Lotto_DBase& Lotto, int32_t SetIndex,
                             const std::function<void(int32_t)>& Progress = {});

// Both lists of the plug-in: set 0 always, set 1 when it is drawn on its own.
struct Hit_Rank_Tracking {
    std::vector<Set_Hit_Ranks> Sets;

    // The list tracking main set Tag (0 or 1), or null.
    const Set_Hit_Ranks* List(int32_t Tag) const;
    // Matrix ID of draw Draw in list Tag; 0 for rows or lists that do not exist.
    int32_t Draw_Hit_ID(int32_t Tag, int32_t Draw) const;
};

Hit_Rank_Tracking Track_All_Sets(const TQOV_Lotto_DBase& Lotto, const std::function<void(int32_t)>& Progress = {});

// Appends the outgoing entry of draw Draw to Out, a user database made from
// Lotto's file: one number array per user set, the Matrix IDs of the tracked
// sets combined into its offset, labelled "Ambrit: Quarvel". Sets that were
// tracked receive their hit ranks (rank r as the set's r-th number, the
// entry then carrying its own offset); others what the offset decodes to. A row
// of list Tag without a Matrix ID (the extra row, a draw beyond those walked)
// adds nothing (false). The entry is the same whichever list the row is in.
bool Add_Send_Entry(const Hit_Rank_Tracking& Tracking, const TQOV_Lotto_DBase& Lotto, int32_t Tag, int32_t Draw,
                    TQOV_User_DBase_Misc& Out, std::string& Location);

// Empties Out and appends the entries of the rows of list Tag whose draws are
// in Draws (in that order), skipping rows without a Matrix ID. Returns the
// drag index array 0 .. n - 1.
std::vector<int32_t> Fill_Send_Entries(const Hit_Rank_Tracking& Tracking, const TQOV_Lotto_DBase& Lotto,
                                       int32_t Tag, const std::vector<int32_t>& Draws, TQOV_User_DBase_Misc& Out,
                                       std::string& Location);

} // namespace qov_hit_rank
