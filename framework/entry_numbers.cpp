/*
 * Checks each entry of a user database against its game's number sets and removes the entries that
 * fail. EntryNumbersProblem returns the first complaint Numbers_Problem makes about one entry's
 * sets; LeaveOutUnusableEntries runs it over every entry, compacts the kept entries in place and
 * gathers capped messages for Left_Out::Lines.
 */
#include "framework/entry_numbers.h"

#include "framework/set_numbers.h"

#include <utility>

namespace qov_entries {

std::string EntryNumbersProblem(const TQOV_User_DBase& DB, int32_t Entry)
{
    // The draws' rule, so an entry the editor keeps is one a draw could be.
    const DynArray<DynArray<uint8_t>>& sets = DB.Entries.At(Entry).Numbers;
    // Stops at the shorter of the entry's sets and the database's sets, so a set present on one
    // side only is not checked.
    for (int32_t s = 0; s < sets.Length() && s < DB.Number_Sets.Length(); ++s) {
        std::string problem = qov_numbers::Numbers_Problem(
            DB.Number_Sets[s], s, std::span<const uint8_t>(sets[s].Data(), static_cast<std::size_t>(sets[s].Length())));
        if (!problem.empty())
            return problem;
    }
    return {};
}

std::string Left_Out::Lines() const
{
    std::string text;
    for (const std::string& line : Shown)
        text += line + "\r";
    // With Count 13 and 10 shown, this adds "and 3 more."
    if (Count > static_cast<int32_t>(Shown.size()))
        text += "and " + std::to_string(Count - static_cast<int32_t>(Shown.size())) + " more.\r";
    return text;
}

Left_Out LeaveOutUnusableEntries(TQOV_User_DBase& DB)
{
    Left_Out out;
    const int32_t n = DB.Entries.Length();
    int32_t kept = 0;
    for (int32_t e = 0; e < n; ++e) {
        const std::string problem = EntryNumbersProblem(DB, e);
        if (!problem.empty()) {
            // The message uses the entry's original index e, so numbering follows the file rather
            // than the compacted order.
            if (static_cast<int32_t>(out.Shown.size()) < Left_Out::kShown)
                out.Shown.push_back("Entry " + std::to_string(e + 1) + ", " + problem);
            ++out.Count;
            continue;
        }
        // kept never passes e, so moving entry e down to slot kept keeps the survivors in order
        // and never overwrites an entry not yet checked.
        if (kept != e)
            DB.Entries[kept] = std::move(DB.Entries[e]);
        ++kept;
    }
    if (kept != n)
        DB.Entries.SetLength(kept);
    return out;
}

} // namespace qov_entries
