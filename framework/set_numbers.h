// The numbers of one number set, worked out in one place: which numbers it
// holds, how many, their smallest and largest sums and how many combinations
// of k of them there are. Every window, list and count asks this, so a game
// numbered from 0 or from 5 gets the same figures everywhere.
#pragma once

#include "framework/lotto.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qov_numbers {

using Count128 = unsigned __int128;

// C(N, K), exact; 0 when K > N. Nothing when N or K is negative or the value
// passes 128 bits (it always fits for N up to 128).
std::optional<Count128> ExactBinomial(int64_t N, int64_t K);

// The numbers Lowest .. Highest of a set; none when Highest is below Lowest.
// Always 0 <= Lowest <= 256 and Lowest - 1 <= Highest <= 255.
struct Set_Numbers {
    int32_t Lowest = 1;
    int32_t Highest = 0;

    int32_t Count() const { return Highest - Lowest + 1; }
    bool Holds(int32_t Number) const { return Number >= Lowest && Number <= Highest; }
    // Where Number stands in the set, from 1 for Lowest; 0 when it holds no such number.
    int32_t Place(int32_t Number) const { return Holds(Number) ? Number - Lowest + 1 : 0; }
    // The sum of its K lowest (highest) numbers; K is cut to 0 .. Count().
    int64_t Smallest_Sum(int32_t K) const;
    int64_t Largest_Sum(int32_t K) const;
    // Ten-number bands: band b holds the numbers 10b .. 10b + 9. A set's bands
    // run from the band of Lowest to that of Highest (one when it holds none),
    // so no band of it is empty.
    int32_t First_Band() const { return Lowest / 10; }
    int32_t Band_Count() const { return Highest < Lowest ? 1 : Highest / 10 - Lowest / 10 + 1; }
    // C(Count(), K): the different combinations of K of its numbers.
    std::optional<Count128> Combinations(int32_t K) const { return ExactBinomial(Count(), K); }
    bool operator==(const Set_Numbers&) const = default;
};

// The caption of band Band (10 x Band .. 10 x Band + 9), "0#": from the set's
// lowest number when the band starts below it ("01 - 09", "05 - 09",
// "12 - 19"), else from the band's first ("20 - 29").
std::string Band_Caption(const Set_Numbers& Numbers, int32_t Band);

// Numbers are stored in bytes, so a set holds the byte values 0 .. 255 that
// lie in Lowest_Value .. Highest_Value; a damaged header (Highest below
// Lowest, values past 255 or below 0) holds only those, or none.
Set_Numbers NumbersOf(const Lotto_Numbers_Framework& Set);

// How many numbers a set's draws or picks hold, cut to what a byte counts.
int32_t SelectionsOf(const Lotto_Numbers_Framework& Set);

// The sums a sum search offers: 1 .. Highest x Total_Selections, widened to
// every sum the set can make (a set numbered from 0 that draws one number
// sums to 0).
struct Sum_Range {
    int64_t Start = 1;
    int64_t End = 0;
};
Sum_Range SumSearchRange(const Lotto_Numbers_Framework& Set);
// Two sets drawn from one pool, searched by the sum of both.
Sum_Range SumSearchRange(const Lotto_Numbers_Framework& First, const Lotto_Numbers_Framework& Second);

// Drawn numbers come from files, so a draw may hold a number its set does not
// (130 in 1..49) or one number twice. One rule serves every count, list and
// entry: a number counts only where its set holds it and it is not among the
// set's earlier numbers of the same draw; it is left out, the rest of the
// draw still counts (so a ball graph, a summary row and a combination count
// agree). Writes the numbers that count, in stored order, to Out (room for
// 256, or for Drawn.size() when that is less) and gives how many.
int32_t Counted_Numbers(const Set_Numbers& Numbers, std::span<const uint8_t> Drawn, uint8_t* Out);
std::vector<uint8_t> Counted_Numbers(const Set_Numbers& Numbers, std::span<const uint8_t> Drawn);
// True when every number of Drawn counts.
bool All_Counted(const Set_Numbers& Numbers, std::span<const uint8_t> Drawn);

// What the rule leaves out of one set's numbers, in the user's words: the
// set's title (or "set N"), then "130 is not a number from 1 to 49." or
// "7 is there twice."; empty when every number counts.
std::string Numbers_Problem(const Lotto_Numbers_Framework& Set, int32_t SetIndex, std::span<const uint8_t> Numbers);

// The draws of a database (0-based, ascending) that hold a number the rule
// leaves out, in any main set.
std::vector<int32_t> Faulty_Draws(const TQOV_Lotto_DBase& Lotto);
// One line for such a draw: "Draw 12 (01/02/2020), Main: 130 is not ...".
std::string Draw_Problem(const TQOV_Lotto_DBase& Lotto, int32_t Draw);
// The lines of the first Shown draws of Draws, each ended by "\r", then
// "... and N more" for the rest; empty when Draws is.
constexpr int32_t kFaultyDrawsShown = 10;
std::string Faulty_Draws_Text(const TQOV_Lotto_DBase& Lotto, const std::vector<int32_t>& Draws,
                              int32_t Shown = kFaultyDrawsShown);

} // namespace qov_numbers
