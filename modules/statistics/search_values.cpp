/*
 * Window-free helpers shared by the search pages and the summary lists. They parse typed integers,
 * build even/odd labels, cut sum ranges into spin-edit limits, count a game's combinations for the
 * offset limit, and check a statistics record against the database. Split_Of is the common source
 * of odd counts, even counts and sums: it uses the record's summary of a draw when that summary
 * has the database's shape and summarizes the draw itself otherwise. Summarize_Row combines
 * Summary_Sets, the band range from listNumbers and Split_Of into one row.
 */
#include "modules/statistics/search_values.h"

#include "modules/shared/finder/combination_count.h"

#include <algorithm>
#include <limits>

namespace qov_statistics {

namespace {

// INT32_MAX widened to 64 bits, so comparisons and products with it cannot overflow.
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// Returns -1 for a character that is no hexadecimal digit, which makes the parse fail.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool Text_To_Integer(std::string_view Text, int32_t& Value)
{
    std::size_t i = 0;
    // Only leading spaces and tabs are skipped. A trailing blank fails, since the digit loop
    // rejects every non-digit.
    while (i < Text.size() && (Text[i] == ' ' || Text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < Text.size() && (Text[i] == '+' || Text[i] == '-')) {
        negative = Text[i] == '-';
        ++i;
    }
    bool hex = false;
    // A sign comes before a prefix: "-$1F" reads, while "$-1F" fails.
    if (i < Text.size() && (Text[i] == '$' || Text[i] == 'x' || Text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < Text.size() && Text[i] == '0' && (Text[i + 1] == 'x' || Text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // At least one digit must follow: "", "-", "$" and "0x" all fail.
    if (i >= Text.size())
        return false;
    uint64_t magnitude = 0;
    int digits = 0;
    for (; i < Text.size(); ++i) {
        const int d = hex ? hexDigit(Text[i]) : (Text[i] >= '0' && Text[i] <= '9' ? Text[i] - '0' : -1);
        if (d < 0)
            return false;
        magnitude = magnitude * (hex ? 16 : 10) + static_cast<uint64_t>(d);
        // Leading zeros are not counted, so "$00000000FF" has two digits and reads.
        if (magnitude != 0)
            ++digits;
        // The test runs after every digit, so the magnitude can never overflow 64 bits. A decimal
        // magnitude may reach 2^31, which only "-2147483648" can use.
        if ((hex && digits > 8) || (!hex && magnitude > uint64_t{1} << 31))
            return false;
    }
    int64_t v = 0;
    if (hex) {
        // Eight hexadecimal digits are a 32-bit pattern.
        v = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
        v = negative ? -v : v;
        if (v > kInt32Max)
            return false;
    } else {
        // "-2147483648" fits, while "2147483648" fails here.
        v = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
        if (v > kInt32Max || v < std::numeric_limits<int32_t>::min())
            return false;
    }
    Value = static_cast<int32_t>(v);
    return true;
}

std::vector<std::string> Even_Odd_Items(int32_t N)
{
    std::vector<std::string> items;
    // N + 1 items, from all odd to all even, for example N = 3 gives "0 / 3" through "3 / 0"; a
    // negative N gives none.
    for (int32_t i = 0; i <= N; ++i)
        items.push_back(std::to_string(i) + " / " + std::to_string(N - i));
    return items;
}

int32_t Clamp_To_Int32(int64_t Value)
{
    // Negative values become 0, and values above INT32_MAX become INT32_MAX.
    return static_cast<int32_t>(std::clamp<int64_t>(Value, 0, kInt32Max));
}

Sum_Limits Sum_Limits_Of(const qov_numbers::Sum_Range& Range)
{
    return {Clamp_To_Int32(Range.Start), Clamp_To_Int32(Range.End)};
}

int64_t Sum_Limit(const Lotto_Numbers_Framework& Set)
{
    return Sum_Limits_Of(qov_numbers::SumSearchRange(Set)).End;
}

int32_t Offset_Limit(const TQOV_Lotto_DBase& Lotto)
{
    const DynArray<Lotto_Numbers_Framework>& sets = Lotto.Main_Number_Sets;
    if (sets.Empty())
        return 0;
    auto count = [](const Lotto_Numbers_Framework& set) -> qov_finder::Count128 {
        return qov_finder::SaturatingBinomial(set.Highest_Value, set.Total_Selections);
    };
    qov_finder::Count128 total = count(sets[0]);
    for (int32_t s = 1; s < sets.Length(); ++s) {
        // Only later sets drawn separately and not multipliers multiply the total; bonus sets and
        // multipliers are skipped.
        if (!sets[s].Separate_Draw || sets[s].Multiplier)
            continue;
        const qov_finder::Count128 c = count(sets[s]);
        // When the product would pass INT32_MAX, the total becomes INT32_MAX + 1 and stays above
        // the cap at later steps. For example, C(49,6) = 13983816 times C(10,1) = 10 gives
        // 139838160, which fits.
        total = (c != 0 && total > static_cast<qov_finder::Count128>(kInt32Max) / c) ? kInt32Max + 1 : total * c;
    }
    return total > static_cast<qov_finder::Count128>(kInt32Max) ? static_cast<int32_t>(kInt32Max)
                                                                 : static_cast<int32_t>(total);
}

bool Summaries_Fit(const Static_Stats_Framework& Stats, const TQOV_Lotto_DBase& Lotto)
{
    const int32_t sets = Lotto.Main_Number_Sets.Length();
    // The record must hold exactly one summary per draw.
    if (Stats.Draw_Summaries.Length() != Lotto.Draws.Length())
        return false;
    for (const Draw_Summary_Record& r : Stats.Draw_Summaries) {
        if (r.Odd_Counts.Length() != sets || r.Even_Counts.Length() != sets || r.Sums.Length() != sets)
            return false;
    }
    return true;
}

bool Sum_Defaults_Fit(const Static_Stats_Framework& Stats)
{
    // Ten elements cover indexes 0, 1, 8 and 9, the ones the sum fields read.
    return Stats.Sum_Defaults.Length() >= 10;
}

Draw_Split Split_Of(const Static_Stats_Framework* Record, const TQOV_Lotto_DBase& Lotto, int32_t Draw)
{
    Draw_Split split;
    const int32_t sets = Lotto.Main_Number_Sets.Length();
    // The vectors are sized to the set count and zeroed first, so a draw out of range gives zeros
    // rather than empty vectors.
    split.Odd.assign(static_cast<std::size_t>(sets), 0);
    split.Even.assign(static_cast<std::size_t>(sets), 0);
    split.Sum.assign(static_cast<std::size_t>(sets), 0);
    if (!Lotto.Draws.InRange(Draw))
        return split;
    Draw_Summary_Record own;
    const Draw_Summary_Record* r = nullptr;
    // Only this draw's summary is checked, not all of them. If the counts differ or an array is
    // the wrong length, the draw is summarized into the local record.
    if (Record && Record->Draw_Summaries.Length() == Lotto.Draws.Length()) {
        const Draw_Summary_Record& candidate = Record->Draw_Summaries[Draw];
        if (candidate.Odd_Counts.Length() == sets && candidate.Even_Counts.Length() == sets &&
            candidate.Sums.Length() == sets)
            r = &candidate;
    }
    if (!r) {
        qov_stats::Summarize_Draw(Lotto, Lotto.Draws[Draw], own);
        r = &own;
    }
    for (int32_t s = 0; s < sets; ++s) {
        split.Odd[static_cast<std::size_t>(s)] = r->Odd_Counts[s];
        split.Even[static_cast<std::size_t>(s)] = r->Even_Counts[s];
        split.Sum[static_cast<std::size_t>(s)] = r->Sums[s];
    }
    return split;
}

std::vector<int32_t> Summary_Sets(const TQOV_Lotto_DBase& Lotto, int32_t Tag)
{
    std::vector<int32_t> sets;
    if (Tag >= 0) {
        if (Lotto.Main_Number_Sets.InRange(Tag))
            sets.push_back(Tag);
        return sets;
    }
    // The list of group g counts the sets of that group, whichever it is.
    const int32_t group = -Tag - 1;
    const std::vector<int32_t> groupOf = qov_stats::Set_Groups(Lotto);
    for (int32_t s = 0; s < Lotto.Main_Number_Sets.Length(); ++s) {
        if (groupOf[static_cast<std::size_t>(s)] == group && !Lotto.Main_Number_Sets[s].Multiplier)
            sets.push_back(s);
    }
    return sets;
}

namespace {

// Every number of the list's sets: from the lowest of them to the highest.
qov_numbers::Set_Numbers listNumbers(const TQOV_Lotto_DBase& Lotto, const std::vector<int32_t>& Sets)
{
    qov_numbers::Set_Numbers all;
    bool any = false;
    for (int32_t s : Sets) {
        const qov_numbers::Set_Numbers n = qov_numbers::NumbersOf(Lotto.Main_Number_Sets[s]);
        // Sets with no numbers are skipped. The first non-empty set gives both ends, and later
        // ones widen them; with none, the default-constructed value is returned.
        if (n.Count() <= 0)
            continue;
        all.Lowest = any ? std::min(all.Lowest, n.Lowest) : n.Lowest;
        all.Highest = any ? std::max(all.Highest, n.Highest) : n.Highest;
        any = true;
    }
    return all;
}

} // namespace

int32_t Band_Count(const TQOV_Lotto_DBase& Lotto, int32_t Tag)
{
    return listNumbers(Lotto, Summary_Sets(Lotto, Tag)).Band_Count();
}

std::string Band_Caption(const TQOV_Lotto_DBase& Lotto, int32_t Tag, int32_t Band)
{
    const qov_numbers::Set_Numbers numbers = listNumbers(Lotto, Summary_Sets(Lotto, Tag));
    return qov_numbers::Band_Caption(numbers, numbers.First_Band() + Band);
}

Summary_Row Summarize_Row(const Static_Stats_Framework* Record, const TQOV_Lotto_DBase& Lotto, int32_t Tag,
                          int32_t Draw, int32_t Bands)
{
    Summary_Row row;
    // A negative Bands value gives an empty row of bands.
    row.Bands.assign(static_cast<std::size_t>(std::max(0, Bands)), 0);
    if (!Lotto.Draws.InRange(Draw))
        return row;
    const TQOV_Database_Structure& d = Lotto.Draws[Draw];
    row.Offset = d.Matrix_Offset;
    const std::vector<int32_t> sets = Summary_Sets(Lotto, Tag);
    const int32_t first = listNumbers(Lotto, sets).First_Band();
    for (int32_t s : sets) {
        if (!d.Numbers.InRange(s))
            continue;
        const DynArray<uint8_t>& drawn = d.Numbers[s];
        // The numbers Sum, Even and Odd count, and no others.
        for (const uint8_t n : qov_numbers::Counted_Numbers(
                 qov_numbers::NumbersOf(Lotto.Main_Number_Sets[s]),
                 std::span<const uint8_t>(drawn.Data(), static_cast<std::size_t>(drawn.Length())))) {
            // A number's band is its tens digit minus the list's first band. With a first band of
            // 1, for example, 27 falls in band 1.
            const int32_t band = n / 10 - first;
            // Numbers outside the requested columns are left uncounted.
            if (band >= 0 && static_cast<std::size_t>(band) < row.Bands.size())
                ++row.Bands[static_cast<std::size_t>(band)];
        }
    }
    // Only a combined list reads the record; a set list always counts its split from the draw.
    const Draw_Split split = Split_Of(Tag < 0 ? Record : nullptr, Lotto, Draw);
    for (int32_t s : sets) {
        row.Sum += split.Sum[static_cast<std::size_t>(s)];
        row.Even += split.Even[static_cast<std::size_t>(s)];
        row.Odd += split.Odd[static_cast<std::size_t>(s)];
    }
    return row;
}

} // namespace qov_statistics
