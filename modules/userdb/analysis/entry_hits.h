// How many entries of a user database hold each number: per number group, per
// set and per position, with the numbers ordered by those counts. The same
// shape as the statistics record's first six words, over entries.
#pragma once

#include "framework/stats_record.h"
#include "framework/user_dbase.h"

#include <cstdint>
#include <vector>

namespace qov_analysis {

struct UDBase_Ball_Hit_FrameWork {
    // Per group / set, per number n (element n - 1; element n where the
    // numbers start at 0: n - qov_stats::Hit_Base of the lowest).
    std::vector<std::vector<Ball_Hit_Record>> Group_Hits, Set_Hits;
    // Per group / set: its lowest number, 0 in a game numbered from 0.
    std::vector<int32_t> Group_Lowest, Set_Lowest;
    // Per group / set: every number by count descending, equal counts smaller number first.
    std::vector<std::vector<uint8_t>> Group_Order, Set_Order;
    // Per set, per position p (element p - 1, the entry's p-th smallest), per number.
    std::vector<std::vector<std::vector<int32_t>>> Position_Hits;
    std::vector<std::vector<std::vector<uint8_t>>> Position_Order;
};

// Group of every set: set 0 opens group 0, every later set drawn on its own
// opens the next group, any other set joins the group before it.
std::vector<int32_t> Entry_Set_Groups(const TQOV_User_DBase& DB);

// The numbers Lowest..the last counted by count descending, equal counts
// smaller first; Counts[n - Hit_Base(Lowest)] is number n's.
std::vector<uint8_t> Count_Order(const std::vector<int32_t>& Counts, int32_t Lowest = 1);

// Everything counted again over every entry. A group has as many numbers as
// the highest value of its own sets. Numbers outside the set's lowest ..
// highest value are not counted, and a number is counted once per entry.
void ComputeEntryStatistics(const TQOV_User_DBase& DB, UDBase_Ball_Hit_FrameWork& Stats);

} // namespace qov_analysis
