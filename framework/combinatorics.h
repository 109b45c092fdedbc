// Combination index ("matrix offset") of sorted numbers and its inverse,
// binomial coefficients, percentages, and the card label rules shared by the
// draw database and the user database.
//
// The arithmetic widths are part of the stored data: draw files carry offsets
// computed with exactly these 32- and 64-bit wraps, so the routines reproduce
// them bit for bit (in unsigned arithmetic, never relying on signed overflow).
#pragma once

#include "framework/lotto.h"

#include <cstdint>
#include <string>

// Numbers are stored in bytes and read back as signed values, so no set can
// hold a number above this; the rank, its inverse and the counts work up to it.
inline constexpr int32_t kCombinationMaxHighest = 127;

// 1-based lexicographic rank of the K numbers C[0..K-1] (ascending, from 1..N).
// K = 1 gives C[0]; K < 1, N < K, or K >= 2 with N above kCombinationMaxHighest
// give 0.
int32_t CombinationRank(int32_t N, int32_t K, const int32_t* C, std::string& Location);

// The inverse: Values needs K + 1 elements and receives the numbers in
// Values[1..K]; Values[0] is not written. A rank outside 1..CombinationTotal(N, K)
// is refused: Values[1..K] are set to 0 and the result is false.
bool CombinationFromRank(int32_t N, int32_t K, int32_t Rank, int32_t* Values, std::string& Location);

// C(N, K) from the products 1..K and (N-K+1)..N in wrapping 64-bit arithmetic.
// K = 0 gives 1; K < 0 or K > N give 0, and so does a product 1..K that wraps to
// zero (K >= 66), instead of dividing by it.
int64_t Binomial64(int32_t N, int32_t K, std::string& Location);

// C(N, K) by the multiplicative formula with each product cut to 32 bits.
// K = 0 or K = N gives 1; K < 0 or K > N give 0.
int32_t Binomial(int32_t N, int32_t K, std::string& Location);

// round(A / B * 100), halves to even, a zero A or B taken as 1.
int32_t Progress_Percent(int64_t A, int64_t B);

// The rank of the last combination (N-K+1 .. N): C(N, K) inside the range where
// the offsets are exact, 0 for an empty set (K < 1 or N < K).
int32_t CombinationTotal(int32_t N, int32_t K, std::string& Location);

// True when every combination of K out of 1..N has an offset of its own that the
// rank and its inverse compute without a wrapped product: C(N, K) is below 2^31
// and every binomial they use is the true one. Outside this range an offset is
// no index, and nothing shows or searches one.
bool CombinationOffsetsExact(int32_t N, int32_t K);

// The same for one set: the rank counts the numbers from 1, so a set whose
// numbers start below 1 has no offsets either (0 2 4 would rank as -7).
bool SetOffsetsExact(const Lotto_Numbers_Framework& Set);

// The same for the offset of a whole combination: First alone (kind 1, Second
// null) or the pair index of First and Second (kind 2), whose count must also
// stay below 2^31.
bool GameOffsetsExact(const Lotto_Numbers_Framework& First, const Lotto_Numbers_Framework* Second);

// Why GameOffsetsExact fails, as a window says it before ", so ...": the
// numbers start below 1, or there are too many combinations. Empty when it holds.
std::string NoOffsetsReason(const Lotto_Numbers_Framework& First, const Lotto_Numbers_Framework* Second);

// Whether the offsets the draws of Lotto carry mean what they say: true for a
// game without offsets (kind 3, all zero), false for a kind 1 or 2 game whose
// main sets have no exact offsets (past the range the stored values have
// wrapped; numbered from 0 they rank nothing).
bool GameOffsetsInRange(const TQOV_Lotto_Misc& Lotto);
// Why GameOffsetsInRange fails, as NoOffsetsReason says it; empty when it holds.
std::string NoOffsetsReason(const TQOV_Lotto_Misc& Lotto);

namespace qov_numbers {

// Row (WantRow) or column of Value on a card of PerRow columns whose numbers
// start at First and fill it row by row; 0 when the card has no columns.
int32_t GridPositionOf(int32_t First, int32_t PerRow, int32_t Value, bool WantRow);

// "0#": the number with at least two digits ("07", "-07").
std::string TwoDigitText(int32_t Value);

// Label of number Value of a set: its column label, else its row label, else
// its number label, else the number with at least two digits. Empty when the
// card names a label that its arrays do not hold.
std::string NumberLabelOf(const Lotto_Numbers_Framework& Set, int32_t Value);

// Labels of the numbers of one set joined by " - ". Row labels that are not
// taken directly are listed column by column.
std::string NumbersTextOf(const Lotto_Numbers_Framework& Set, const DynArray<uint8_t>& Numbers);

// 1, 2 or 3 from the set that follows the first one (null when there is none).
int32_t GameKindOf(int32_t UserSetCount, const Lotto_Numbers_Framework* SecondSet);

} // namespace qov_numbers
