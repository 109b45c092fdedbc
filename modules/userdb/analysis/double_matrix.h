// Double Matrix Play: new entries made by reading an entry's numbers as
// positions in an ordering of its set's numbers. Order 1 is the statistics
// record's order of the set, order 2 puts the most recently drawn numbers
// first, order 3 puts them last.
#pragma once

#include "framework/lotto.h"
#include "framework/set_numbers.h"
#include "framework/stats_record.h"
#include "framework/user_dbase.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qov_analysis {

// The ordering of Numbers after walking every draw's numbers of set Set,
// first to last: each draw's numbers (stored order) go in front (Front) or
// behind the others, which keep their order. Numbers outside them and
// repeats within a draw are passed over.
std::vector<uint8_t> Recency_Order(const TQOV_Lotto_DBase& Lotto, int32_t Set, const qov_numbers::Set_Numbers& Numbers,
                                   bool Front);

// Whether Order lists every one of Numbers exactly once.
bool Usable_Order(const std::vector<uint8_t>& Order, const qov_numbers::Set_Numbers& Numbers);

// "1: Double Matrix Play", "2: Double Matrix Play inv." ... cut to 25 characters.
std::string Play_Label(int32_t Mode, bool Inverse);

class Double_Matrix_Orders {
public:
    // Orders 2 and 3 of every set of DB from the draws of Lotto: at start and
    // after each database-change notice.
    void Build(const TQOV_Lotto_DBase& Lotto, const TQOV_User_DBase& DB);
    // Order Mode (1..3) of set Set; order 1 is read from Stats now. Empty when
    // there is none.
    std::vector<uint8_t> Order(int32_t Mode, int32_t Set, const Static_Stats_Framework* Stats) const;

private:
    std::vector<std::vector<uint8_t>> front_, back_;
};

// Fills Values (K numbers, ascending) for one set from the source numbers:
// number Lowest + p is read as place p of Order (forward) or becomes the
// number of its own place (inverse). False when a source number is not one
// of Numbers. A Mode outside 1..3 or an ordering that does not list every
// number once keeps the numbers as they are.
bool Map_Set(const uint8_t* Source, int32_t K, const qov_numbers::Set_Numbers& Numbers,
             const std::vector<uint8_t>& Order, int32_t Mode, bool Inverse, std::vector<int32_t>& Values);

struct Play_Result {
    std::vector<int32_t> Added; // the new entries, in the order of the sources
    int32_t Skipped = 0;        // sources left out: missing, or numbers outside their set
    // Why no entry was made at all: a set has no usable order (a record that
    // does not list every number of the set once), or the mode is unknown.
    // A copy of the entries labelled as a play would claim a play that was not made.
    std::string Refused;
};

// One new entry per source entry, in the order given (the rows as displayed).
// The sources are taken by value: the appends may move the entries. Refused,
// with nothing added, unless every set has a usable order of Mode.
Play_Result DoubleMatrixPlay(TQOV_User_Lotto_DBase& DB, const TQOV_Lotto_DBase* Lotto,
                             const Double_Matrix_Orders& Orders, const Static_Stats_Framework* Stats,
                             std::vector<int32_t> Sources, bool Inverse, int32_t Mode, std::string& Location,
                             const std::function<void(int Percent)>& Progress = {});

} // namespace qov_analysis
