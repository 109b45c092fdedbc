// The user database: creation from a draw database, entries and their numbers.
#include "framework/user_dbase.h"

#include "framework/combinatorics.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// Copies one grid axis. Old labels are dropped first. The label count is min(Count, source labels)
// and never below 0: Count 10 with 7 labels copies 7, and Count -1 copies none.
void copyAxis(const Selection_Grid_Selection_Framework& from, Selection_Grid_Selection_Framework& to)
{
    to.Count = from.Count;
    to.One_Per_Line = from.One_Per_Line;
    to.Has_Labels = from.Has_Labels;
    to.Labels.SetLength(0);
    if (from.Has_Labels) {
        // Count labels, but never more than the source really holds.
        const int32_t n = std::max(0, std::min(from.Count, from.Labels.Length()));
        to.Labels.SetLength(n);
        for (int32_t i = 0; i < n; ++i)
            to.Labels[i] = from.Labels[i].View();
    }
}

// Copies a set's six stored values and its grid description. For number labels, Count is taken
// only when the source has labels, and then every source label is copied whatever Count says,
// unlike the axes.
void copyUserSet(const Lotto_Numbers_Framework& from, Lotto_Numbers_Framework& to)
{
    to.Title = from.Title.View();
    to.Total_Selections = from.Total_Selections;
    to.User_Selections = from.User_Selections;
    to.Highest_Value = from.Highest_Value;
    to.Lowest_Value = from.Lowest_Value;
    to.Separate_Draw = from.Separate_Draw;
    to.Multiplier = from.Multiplier;
    copyAxis(from.Grid.Columns, to.Grid.Columns);
    copyAxis(from.Grid.Rows, to.Grid.Rows);
    // copyAxis does not copy Direct_Row_Labels, so the rows' value is copied here; the columns'
    // stays as it was.
    to.Grid.Rows.Direct_Row_Labels = from.Grid.Rows.Direct_Row_Labels;

    const Selection_Grid_Selection_Framework& fl = from.Grid.Number_Labels;
    Selection_Grid_Selection_Framework& tl = to.Grid.Number_Labels;
    tl.Has_Labels = fl.Has_Labels;
    tl.Labels.SetLength(0);
    if (fl.Has_Labels) {
        tl.Count = fl.Count;
        tl.Labels.SetLength(fl.Labels.Length());
        for (int32_t i = 0; i < fl.Labels.Length(); ++i)
            tl.Labels[i] = fl.Labels[i].View();
    }
}

// Decodes Rank into Out (K numbers); leaves Out as it is when the rank is refused.
void decodeInto(const Lotto_Numbers_Framework& set, int32_t Rank, std::vector<int32_t>& Out, std::string& Location)
{
    const int32_t K = set.Total_Selections;
    // Out must already hold K slots, which EntryFromMatrixOffset arranges; any other size leaves
    // Out untouched.
    if (K < 1 || static_cast<int64_t>(Out.size()) != K)
        return;
    // The numbers are taken from slots 1..K, so slot 0 is the extra one and is never copied.
    std::vector<int32_t> values(static_cast<std::size_t>(K) + 1, 0);
    if (CombinationFromRank(set.Highest_Value, K, Rank, values.data(), Location))
        std::copy(values.begin() + 1, values.end(), Out.begin());
}

} // namespace

void TQOV_User_DBase::AllocEntry(int32_t EntryIndex, int32_t SetCount, const int32_t* Lengths,
                                 std::string& Location)
{
    Location = "QOV Builder SubMain-FrameWork 001001";
    // The entry is looked up before the arguments are checked, so a missing entry throws
    // out_of_range first.
    TQOV_User_Database_Structure& entry = Entries.At(EntryIndex);
    if (SetCount < 0 || (SetCount > 0 && !Lengths))
        throw std::invalid_argument("entry set count");
    // Every length is checked before anything is resized, so a bad length leaves the entry's
    // arrays as they were.
    for (int32_t i = 0; i < SetCount; ++i)
        if (Lengths[i] < 0)
            throw std::invalid_argument("entry set length");
    entry.Numbers.SetLength(SetCount);
    for (int32_t i = 0; i < SetCount; ++i)
        entry.Numbers[i].SetLength(Lengths[i]);
}

TQOV_User_DBase_Misc::TQOV_User_DBase_Misc(const std::string& DrawDBFileName, std::string& Location)
{
    Location = "QOV DB_Builder SubMain-Misc 001001";
    TQOV_Lotto_Temp source;
    source.File_Name = DrawDBFileName;
    // A header that could not be read completely gives no sets rather than
    // half-copied ones.
    if (!source.LoadFromFile(true, Location))
        return;
    Grid_Horizontal = source.User_Grid_Horizontal;
    Number_Sets.SetLength(source.User_Number_Sets.Length());
    for (int32_t i = 0; i < Number_Sets.Length(); ++i)
        copyUserSet(source.User_Number_Sets[i], Number_Sets[i]);
}

void TQOV_User_DBase_Misc::EntryNumbersText(int32_t EntryIndex, int32_t SetIndex, std::string& Location,
                                            std::string& Text) const
{
    Location = "QOV DB_Builder SubMain-Misc 001002";
    // Cleared first, so Text stays empty when a lookup below throws.
    Text.clear();
    Text = qov_numbers::NumbersTextOf(Number_Sets.At(SetIndex), Entries.At(EntryIndex).Numbers.At(SetIndex));
}

int32_t TQOV_User_DBase_Misc::GridPosition(int32_t First, int32_t PerRow, int32_t Value, bool WantRow,
                                           std::string& Location) const
{
    Location = "QOV DB_Builder SubMain-Misc 001003";
    return qov_numbers::GridPositionOf(First, PerRow, Value, WantRow);
}

void TQOV_User_DBase_Misc::EntryNumberText(int32_t EntryIndex, int32_t SetIndex, int32_t Pos,
                                           std::string& Location, std::string& Text) const
{
    Location = "QOV SubMain-Misc 001003";
    Text.clear();
    const int32_t value = Entries.At(EntryIndex).Numbers.At(SetIndex).At(Pos);
    Text = qov_numbers::NumberLabelOf(Number_Sets.At(SetIndex), value);
}

int32_t TQOV_User_DBase_Misc::GameKind() const
{
    // GameKindOf sees the second set only when it exists, and nullptr otherwise.
    const Lotto_Numbers_Framework* second = Number_Sets.InRange(1) ? &Number_Sets[1] : nullptr;
    return qov_numbers::GameKindOf(Number_Sets.Length(), second);
}

int32_t TQOV_User_DBase_Misc::CombinationCount(int32_t SetIndex, std::string& Location) const
{
    Location = "QOV SubMain-Misc 001006";
    const Lotto_Numbers_Framework& set = Number_Sets.At(SetIndex);
    // The number of K-of-Highest_Value combinations for the set.
    return CombinationTotal(set.Highest_Value, set.Total_Selections, Location);
}

int32_t TQOV_User_DBase_Misc::SetRank(int32_t EntryIndex, int32_t SetIndex, std::string& Location) const
{
    Location = "QOV SubMain-Misc 001007";
    const Lotto_Numbers_Framework& set = Number_Sets.At(SetIndex);
    const DynArray<uint8_t>& numbers = Entries.At(EntryIndex).Numbers.At(SetIndex);
    const int32_t K = set.Total_Selections;
    // An entry shorter than its set (built by hand) has no rank.
    if (K < 1 || numbers.Length() < K)
        return 0;
    std::vector<int32_t> values(static_cast<std::size_t>(K));
    for (int32_t i = 0; i < K; ++i)
        values[static_cast<std::size_t>(i)] = static_cast<int8_t>(numbers[i]);
    return CombinationRank(set.Highest_Value, K, values.data(), Location);
}

bool TQOV_User_DBase_Misc::OffsetsInRange() const
{
    const int32_t kind = GameKind();
    // Other kinds have no offsets, so there is nothing that could wrap.
    if (kind != 1 && kind != 2)
        return true;
    // Kind 2 needs both sets; a missing one counts as out of range.
    if (!Number_Sets.InRange(0) || (kind == 2 && !Number_Sets.InRange(1)))
        return false;
    return GameOffsetsExact(Number_Sets[0], kind == 2 ? &Number_Sets[1] : nullptr);
}

int32_t TQOV_User_DBase_Misc::EntryMatrixOffset(int32_t EntryIndex, std::string& Location) const
{
    // The At call below only checks the index, so a missing entry throws out_of_range even when
    // the offset would be 0.
    Location = "QOV SubMain-Misc 001005";
    (void)Entries.At(EntryIndex);
    // A wrapped value would pass for another combination's index.
    if (!OffsetsInRange())
        return 0;
    switch (GameKind()) {
    case 1:
        return Number_Sets.Length() > 0 ? SetRank(EntryIndex, 0, Location) : 0;
    case 2: {
        // Ranks are 1-based, and the two ranks make a mixed-radix offset: with count2 10, rank1 3
        // and rank2 4 the offset is 2*10+4 = 24. The sum is done unsigned, and OffsetsInRange has
        // already refused games outside the exact range.
        const uint32_t rank1 = static_cast<uint32_t>(SetRank(EntryIndex, 0, Location));
        const uint32_t rank2 = static_cast<uint32_t>(SetRank(EntryIndex, 1, Location));
        const uint32_t count2 = static_cast<uint32_t>(CombinationCount(1, Location));
        return static_cast<int32_t>((rank1 - 1u) * count2 + rank2);
    }
    default:
        return 0;
    }
}

void TQOV_User_DBase_Misc::EntryFromMatrixOffset(int32_t EntryIndex, std::vector<std::vector<int32_t>>& Numbers,
                                                 std::string& Location) const
{
    Location = "QOV SubMain-Misc 001010";
    // Decodes the offset stored in the entry, not one recomputed by EntryMatrixOffset.
    const int32_t offset = Entries.At(EntryIndex).Matrix_Offset;
    Numbers.resize(static_cast<std::size_t>(Number_Sets.Length()));
    for (int32_t s = 0; s < Number_Sets.Length(); ++s) {
        const int32_t K = Number_Sets[s].Total_Selections;
        // Sets too large to hold in an entry are left as the caller passed them.
        if (K >= 0 && K <= kCombinationMaxHighest)
            Numbers[static_cast<std::size_t>(s)].assign(static_cast<std::size_t>(K), 0);
    }
    switch (GameKind()) {
    case 1:
        if (Number_Sets.Length() > 0)
            decodeInto(Number_Sets[0], offset, Numbers[0], Location);
        break;
    case 2: {
        const int32_t count2 = CombinationCount(1, Location);
        if (count2 <= 0) // an empty second set: nothing to divide by
            break;
        // This reverses EntryMatrixOffset. With count2 10, offset 24 gives q 2 and r 4, so the
        // ranks are 3 and 4. Offset 30 gives r 0, so the ranks are 3 and 10: a zero remainder
        // means the last rank of the previous block.
        const int32_t q = offset / count2;
        const int32_t r = offset % count2;
        decodeInto(Number_Sets[0], r != 0 ? q + 1 : q, Numbers[0], Location);
        decodeInto(Number_Sets[1], r != 0 ? r : count2, Numbers[1], Location);
        break;
    }
    default:
        // Without offsets each set holds 1..K, e.g. K 3 gives 1, 2, 3.
        for (auto& set : Numbers)
            for (std::size_t i = 0; i < set.size(); ++i)
                set[i] = static_cast<int32_t>(i + 1);
        break;
    }
}
