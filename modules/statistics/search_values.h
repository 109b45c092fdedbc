// What the search pages and the summary lists compute without windows: the
// reading of typed numbers, the even/odd items, the spin edits' limits, the
// per-draw odd/even/sum split (from the statistics record only when it has
// the database's shape) and the values of one summary row.
#pragma once

#include "framework/set_numbers.h"
#include "framework/stats_record.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qov_statistics {

// A whole number as typed: leading blanks, an optional sign, then decimal
// digits or hexadecimal digits after "$", "x", "X", "0x" or "0X". True only
// when the whole text is read and the value fits 32 bits (hexadecimal up to
// eight digits, taken as the 32-bit pattern); an empty text is false.
bool Text_To_Integer(std::string_view Text, int32_t& Value);

// "i / n-i" for i from 0 to n: i even and n - i odd numbers.
std::vector<std::string> Even_Odd_Items(int32_t N);

// The sums a sum field offers (qov_numbers::SumSearchRange), each end cut to
// 0..INT32_MAX; Sum_Limit is the end of one set's, the largest sum it shows.
struct Sum_Limits {
    int32_t Start = 1;
    int32_t End = 0;
};
Sum_Limits Sum_Limits_Of(const qov_numbers::Sum_Range& Range);
int64_t Sum_Limit(const Lotto_Numbers_Framework& Set);
int32_t Clamp_To_Int32(int64_t Value);

// The total of combinations of the game (first set times every later set
// drawn separately that is no multiplier), exact, cut to INT32_MAX since the
// stored offsets are 32-bit; 0 without main sets.
int32_t Offset_Limit(const TQOV_Lotto_DBase& Lotto);

// The record's words the searches read, each checked against the database:
// one Draw_Summaries element per draw with one element per main set in each
// of its arrays; Sum_Defaults long enough for elements 0, 1, 8 and 9.
bool Summaries_Fit(const Static_Stats_Framework& Stats, const TQOV_Lotto_DBase& Lotto);
bool Sum_Defaults_Fit(const Static_Stats_Framework& Stats);

// Odd count, even count and sum per main set of one draw: from the record
// when it fits the database (null or not fitting: counted from the draw).
struct Draw_Split {
    std::vector<int32_t> Odd, Even, Sum;
};
Draw_Split Split_Of(const Static_Stats_Framework* Record, const TQOV_Lotto_DBase& Lotto, int32_t Draw);

// The sets a summary list counts: set s for a Tag s >= 0; for the combined
// list of group g (Tag -(g+1)) the sets of that group that are no multiplier.
std::vector<int32_t> Summary_Sets(const TQOV_Lotto_DBase& Lotto, int32_t Tag);
// Ten-number bands of a list: from the band of the lowest number of its sets
// to that of the highest, so every number of a combined list has its band and
// no band is empty (qov_numbers::Set_Numbers::Band_Count).
int32_t Band_Count(const TQOV_Lotto_DBase& Lotto, int32_t Tag);
// Caption of the list's band d (0 = its first band), by the numbers it holds:
// "01 - 09", "10 - 19", ...; "12 - 19" first on a game from 12.
std::string Band_Caption(const TQOV_Lotto_DBase& Lotto, int32_t Tag, int32_t Band);

struct Summary_Row {
    std::vector<int32_t> Bands;
    int64_t Sum = 0;
    int32_t Even = 0;
    int32_t Odd = 0;
    int32_t Offset = 0;
};
// A set list counts the draw's numbers; a combined list takes its sums, even
// and odd counts from the split. Numbers their set does not hold count in no
// band; a game from 0 counts 0 in its first band, "00 - 09".
Summary_Row Summarize_Row(const Static_Stats_Framework* Record, const TQOV_Lotto_DBase& Lotto, int32_t Tag,
                          int32_t Draw, int32_t Bands);

} // namespace qov_statistics
