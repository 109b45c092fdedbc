// The precomputed statistics record of the open draw database. The host builds
// it and publishes it in the cell "Static_QOV_Mem_Map"; modules read it in place,
// so its layout is shared like the draw-database object's (layout_checks.cpp).
//
// Each of its thirteen words is pointer-sized: an array is a DynArray, and a
// 32-bit value sits in the first four bytes of its word with the other four 0.
#pragma once

#include "framework/lotto.h"

#include <cstdint>
#include <string_view>
#include <vector>

// What the version cell "Static_QOV_Version" must hold for readers to accept
// the record.
inline constexpr std::string_view Static_Data_Version = "0.05";

// The version cell's page: one length byte, then the characters.
using Static_Version_Text = ShortString<255>;

// One number of a set or group over a run of draws.
struct Ball_Hit_Record {
    int32_t Count = 0;  // draws holding the number
    int32_t First = 0;  // index of the earliest of them, -1 for none
    int32_t Last = 0;   // index of the latest, -1 for none
    int32_t Spare_1 = 0;
    int32_t Spare_2 = 0;
    int32_t Spare_3 = 0;
};

// One draw, one element per main set.
struct Draw_Summary_Record {
    DynArray<int32_t> Odd_Counts;
    DynArray<int32_t> Even_Counts;
    DynArray<int32_t> Sums;
};

struct Static_Stats_Framework {
    // Per number group, per number n (element n-1; element n where the group's
    // numbers start at 0, see qov_stats::Hit_Base).
    DynArray<DynArray<Ball_Hit_Record>> Group_Hits;
    // Per main set, per number.
    DynArray<DynArray<Ball_Hit_Record>> Set_Hits;
    // Per group and per set: every number, by count descending, equal counts
    // smaller number first.
    DynArray<DynArray<uint8_t>> Group_Order;
    DynArray<DynArray<uint8_t>> Set_Order;
    // Per set, per drawn position p (element p-1), per number: draws with it there.
    DynArray<DynArray<DynArray<int32_t>>> Position_Hits;
    // Per set and position, every number by its count there, ordered the same way.
    DynArray<DynArray<DynArray<uint8_t>>> Position_Order;
    DynArray<Draw_Summary_Record> Draw_Summaries;
    // Elements 1 and 0: Start and End of the first set's sum search; 9 and 8
    // those of the second set (combined with the first when it shares its pool).
    DynArray<int32_t> Sum_Defaults;
    int32_t Offset_End_Default = 0;
    int32_t Offset_End_Pad = 0;
    std::uintptr_t Unused_9 = 0;
    std::uintptr_t Unused_10 = 0;
    std::uintptr_t Unused_11 = 0;
    int32_t Offset_Start_Default = 0;
    int32_t Offset_Start_Pad = 0;
};

namespace qov_stats {

// Numbers are stored in bytes, so no array needs room for more numbers, and no
// set can draw more distinct numbers, than a byte holds. A damaged header with
// larger counts is cut to this instead of asking for gigabytes.
inline constexpr int32_t kMaxNumber = 255;

// The number element 0 of a hit array stands for, from the lowest number of
// its set or group: 0 where numbers start at 0, else 1 (element n - 1).
inline int32_t Hit_Base(int32_t Lowest) { return Lowest <= 0 ? 0 : 1; }

// Group of every main set: set 0 opens group 0, every later set with
// Separate_Draw opens the next one, every other set joins the group before it.
std::vector<int32_t> Set_Groups(const TQOV_Lotto_DBase& Lotto);

// Counts draws into the shape of words 0 to 5. Draws may be added in any
// order and any selection (a range, or the rows a search listed); Finish
// computes the orders and hands the arrays over.
class Ball_Hit_Counter {
public:
    explicit Ball_Hit_Counter(const TQOV_Lotto_DBase& Lotto);

    // Draw Index of Lotto; an index outside the draws is ignored. Numbers
    // their set does not hold (qov_numbers::NumbersOf) are not counted.
    void Add_Draw(int32_t Index);
    // Fills words 0 to 5 of Stats (replacing what they held); the counter is
    // empty afterwards. The hit arrays hold numbers Hit_Base..highest
    // (element n - Hit_Base); the orders list the numbers of the set or group,
    // lowest .. highest, so a game of 5..40 orders 36 numbers and one of 0..9 ten.
    void Finish(Static_Stats_Framework& Stats);

private:
    // Counts indexed by the number itself, 0..highest, so a number 0 is
    // counted for the orders although the hit arrays have no place for it.
    struct Pool {
        int32_t Lowest = 0, Highest = 0;
        std::vector<Ball_Hit_Record> Hits;
        // The last draw that counted each number, so a number is counted once
        // per draw even where a damaged draw repeats it.
        std::vector<int32_t> Seen;
    };
    const TQOV_Lotto_DBase& lotto_;
    std::vector<int32_t> groupOf_;
    std::vector<Pool> sets_, groups_;
    // Per set, per position, per number 0..highest.
    std::vector<std::vector<std::vector<int32_t>>> positions_;
    int32_t added_ = 0;
};

// Words 0 to 5 over draws First..Last (0-based, both included, cut to the
// draws; an empty range gives zero counts, First and Last -1).
void Count_Ball_Hits(const TQOV_Lotto_DBase& Lotto, int32_t First, int32_t Last, Static_Stats_Framework& Stats);

// Odd count, even count and sum of every main set of one draw.
void Summarize_Draw(const TQOV_Lotto_DBase& Lotto, const TQOV_Database_Structure& Draw,
                    Draw_Summary_Record& Summary);

// The total of combinations of the whole game: the first set's combination
// count times that of every later set drawn separately that is no multiplier;
// 0 without main sets, and 0 when a set has no exact offsets (SetOffsetsExact)
// or the product passes their range, so no reader sees a wrapped count.
int32_t Game_Combination_Total(const TQOV_Lotto_DBase& Lotto);

// The whole record for Lotto: hits and orders over every draw, the draw
// summaries, the sum defaults (qov_numbers::SumSearchRange, the second set
// added to the first when it shares its pool), the offset defaults
// (1 .. Game_Combination_Total) and the unread words 0. Stats is replaced;
// the arrays of its draw summaries are reused, so it must not be a record that
// readers may still be reading. After an exception Stats has no summaries.
void Build_Static_Stats(const TQOV_Lotto_DBase& Lotto, Static_Stats_Framework& Stats);

} // namespace qov_stats
