/*
 * Edits a user database with no list or window involved: appending zeroed entries, storing matrix
 * offsets, applying card marks, deleting by index lists, making quick picks and finding entries by
 * number. Each edit that changes an entry's numbers recomputes that entry's matrix offset
 * afterwards. Location is passed through to the database calls that take it.
 */
#include "modules/userdb/udbase_operations.h"

#include "framework/random_pick.h"
#include "framework/set_numbers.h"

#include <algorithm>

namespace qov_userdb {

int32_t Append_User_Entry(TQOV_User_DBase& DB, const TQOV_Lotto_DBase* Lotto, std::string& Location)
{
    return Append_User_Entries(DB, Lotto, 1, Location);
}

int32_t Append_User_Entries(TQOV_User_DBase& DB, const TQOV_Lotto_DBase* Lotto, int32_t Count,
                            std::string& Location)
{
    const int32_t sets = DB.Number_Sets.Length();
    if (Lotto) {
        // Only sets that exist in the database and in both of the draw database's set lists get
        // the flags. Example: 3 user sets, 2 draw user sets and 3 main sets copy flags into sets 0
        // and 1 only.
        const int32_t flagged = std::min(sets, std::min(Lotto->User_Number_Sets.Length(),
                                                        Lotto->Main_Number_Sets.Length()));
        for (int32_t s = 0; s < flagged; ++s) {
            DB.Number_Sets[s].Separate_Draw = Lotto->Main_Number_Sets[s].Separate_Draw;
            DB.Number_Sets[s].Multiplier = Lotto->Main_Number_Sets[s].Multiplier;
        }
    }
    std::vector<int32_t> lengths(static_cast<std::size_t>(sets));
    for (int32_t s = 0; s < sets; ++s)
        lengths[static_cast<std::size_t>(s)] = std::max(0, DB.Number_Sets[s].Total_Selections);
    const int32_t index = DB.Entries.Length();
    // With Count 0 or less, nothing is appended, but the flags above have still been copied.
    if (Count <= 0)
        return index;
    DB.Entries.SetLength(index + Count);
    try {
        for (int32_t e = index; e < index + Count; ++e)
            DB.AllocEntry(e, sets, lengths.data(), Location);
    } catch (...) {
        // If any allocation throws, the entries are cut back to the old length, so no half-built
        // entries remain, and the exception is rethrown.
        DB.Entries.SetLength(index);
        throw;
    }
    return index;
}

void Update_Matrix_Offset(TQOV_User_Lotto_DBase& DB, int32_t Entry, std::string& Location)
{
    DB.Entries.At(Entry).Matrix_Offset = DB.EntryMatrixOffset(Entry, Location);
}

void Update_Matrix_Offsets(TQOV_User_Lotto_DBase& DB, int32_t First, std::string& Location)
{
    // A negative First is clamped to 0, so the whole database is updated.
    for (int32_t e = std::max(First, 0); e < DB.Entries.Length(); ++e)
        Update_Matrix_Offset(DB, e, Location);
}

std::string EntryNumbersProblem(const TQOV_User_DBase& DB, int32_t Entry)
{
    // The draws' rule, so an entry the editor keeps is one a draw could be.
    const DynArray<DynArray<uint8_t>>& sets = DB.Entries.At(Entry).Numbers;
    // Only sets present both in the entry and in the database are checked. The first problem found
    // is returned; an empty string means every set passed.
    for (int32_t s = 0; s < sets.Length() && s < DB.Number_Sets.Length(); ++s) {
        std::string problem = qov_numbers::Numbers_Problem(
            DB.Number_Sets[s], s, std::span<const uint8_t>(sets[s].Data(), static_cast<std::size_t>(sets[s].Length())));
        if (!problem.empty())
            return problem;
    }
    return {};
}

int32_t AddCardEntry(TQOV_User_Lotto_DBase& DB, const TQOV_Lotto_DBase* Lotto, const Card_Marks& Cards,
                     std::string& Location)
{
    const int32_t e = Append_User_Entry(DB, Lotto, Location);
    // The marks are copied before the offset is computed, because the offset is derived from the
    // entry's numbers.
    Cards.Copy_To_Entry(DB, e);
    Update_Matrix_Offset(DB, e, Location);
    return e;
}

bool ApplyCardToEntry(TQOV_User_Lotto_DBase& DB, int32_t Entry, const Card_Marks& Cards, std::string& Location)
{
    // An entry outside the database returns false and changes nothing.
    if (!DB.Entries.InRange(Entry))
        return false;
    Cards.Copy_To_Entry(DB, Entry);
    Update_Matrix_Offset(DB, Entry, Location);
    return true;
}

std::vector<int32_t> SortedEntryIndexes(const std::vector<int32_t>& Indexes, int32_t Count)
{
    // A list this made already (a delete passes it on) needs no marking.
    bool ascending = true;
    for (std::size_t k = 0; k < Indexes.size() && ascending; ++k)
        ascending = Indexes[k] >= 0 && Indexes[k] < Count && (k == 0 || Indexes[k - 1] < Indexes[k]);
    if (ascending)
        return Indexes;
    std::vector<uint8_t> marked(static_cast<std::size_t>(std::max(Count, 0)), 0);
    std::size_t distinct = 0;
    for (int32_t i : Indexes) {
        if (i >= 0 && i < Count && !marked[static_cast<std::size_t>(i)]) {
            marked[static_cast<std::size_t>(i)] = 1;
            ++distinct;
        }
    }
    std::vector<int32_t> sorted;
    sorted.reserve(distinct);
    // The scan stops once every distinct index has been collected, so the cost is the input size
    // plus at most Count.
    for (int32_t i = 0; i < Count && sorted.size() < distinct; ++i)
        if (marked[static_cast<std::size_t>(i)])
            sorted.push_back(i);
    return sorted;
}

int32_t DeleteEntries(TQOV_User_DBase& DB, const std::vector<int32_t>& Indexes,
                      std::vector<DynArray<DynArray<uint8_t>>>* Removed)
{
    const int32_t n = DB.Entries.Length();
    const std::vector<int32_t> doomed = SortedEntryIndexes(Indexes, n);
    if (doomed.empty())
        return 0;
    if (Removed)
        Removed->reserve(Removed->size() + doomed.size());
    std::size_t next = 0;
    int32_t kept = 0;
    // A single pass over the entries. next walks the ascending doomed list, and kept is the next
    // free slot for a survivor. Example, 5 entries with doomed [1, 3]: 0 stays, 2 moves to slot 1,
    // 4 moves to slot 2, the length becomes 3 and 2 is returned.
    for (int32_t i = 0; i < n; ++i) {
        if (next < doomed.size() && doomed[next] == i) {
            ++next;
            // Moved out, the slot is overwritten below without freeing anything.
            if (Removed)
                Removed->push_back(std::move(DB.Entries[i].Numbers));
            continue;
        }
        if (kept != i)
            DB.Entries[kept] = std::move(DB.Entries[i]);
        ++kept;
    }
    DB.Entries.SetLength(kept);
    return static_cast<int32_t>(doomed.size());
}

int32_t QuickPickUnfillableSet(const TQOV_User_DBase& DB)
{
    for (int32_t s = 0; s < DB.Number_Sets.Length(); ++s) {
        const Lotto_Numbers_Framework& set = DB.Number_Sets[s];
        // Sets with no selections are skipped. A set is unfillable when its pool holds fewer
        // numbers than it asks for.
        if (set.Total_Selections > 0 && qov_numbers::NumbersOf(set).Count() < set.Total_Selections)
            return s;
    }
    return -1;
}

std::string QuickPickRefusalText(const TQOV_User_DBase& DB, int32_t S)
{
    const Lotto_Numbers_Framework& set = DB.Number_Sets.At(S);
    return "Unable to make a Quick Pick:\r" + set.Title.Str() + " asks for " + std::to_string(set.Total_Selections) +
           " numbers out of " + std::to_string(qov_numbers::NumbersOf(set).Count()) + ".";
}

int32_t AddQuickPick(TQOV_User_Lotto_DBase& DB, const TQOV_Lotto_DBase* Lotto, std::mt19937& Random,
                     std::string& Location)
{
    // The check runs before the append, so a refused pick adds no entry.
    if (QuickPickUnfillableSet(DB) >= 0)
        return -1;
    const int32_t e = Append_User_Entry(DB, Lotto, Location);
    TQOV_User_Database_Structure& entry = DB.Entries[e];
    entry.Label = std::string_view("Quick Pick");
    // Each set on its own: sets that share a pool may repeat a number.
    for (int32_t s = 0; s < DB.Number_Sets.Length() && s < entry.Numbers.Length(); ++s) {
        const std::vector<int32_t> picks =
            qov_numbers::RandomPicksOf(DB.Number_Sets[s], DB.Number_Sets[s].Total_Selections, Random);
        DynArray<uint8_t>& numbers = entry.Numbers[s];
        // Only as many places are written as both the entry's array and the picks have; any
        // remaining places stay 0.
        for (int32_t j = 0; j < numbers.Length() && j < static_cast<int32_t>(picks.size()); ++j)
            numbers[j] = static_cast<uint8_t>(picks[static_cast<std::size_t>(j)]);
    }
    Update_Matrix_Offset(DB, e, Location);
    return e;
}

std::vector<int32_t> EntriesWithNumber(const TQOV_User_DBase& DB, int32_t Number, bool AnySet, int32_t SetIndex,
                                       int32_t Position)
{
    std::vector<int32_t> found;
    for (int32_t e = 0; e < DB.Entries.Length(); ++e) {
        const DynArray<DynArray<uint8_t>>& sets = DB.Entries[e].Numbers;
        bool hit = false;
        if (AnySet) {
            for (int32_t s = 0; s < sets.Length() && !hit; ++s) {
                // In the any-set search, sets drawn on their own are skipped; a set beyond the
                // database's sets is still searched.
                if (DB.Number_Sets.InRange(s) && DB.Number_Sets[s].Separate_Draw)
                    continue;
                hit = std::find(sets[s].begin(), sets[s].end(), Number) != sets[s].end();
            }
        } else if (sets.InRange(SetIndex)) {
            const DynArray<uint8_t>& numbers = sets[SetIndex];
            // Position 0 matches anywhere in the set. Otherwise the 1-based place must exist and
            // hold the number. A SetIndex outside the entry matches nothing.
            if (Position == 0)
                hit = std::find(numbers.begin(), numbers.end(), Number) != numbers.end();
            else
                hit = numbers.InRange(Position - 1) && numbers[Position - 1] == Number;
        }
        if (hit)
            found.push_back(e);
    }
    return found;
}

} // namespace qov_userdb
