#include "framework/entry_numbers.h"

#include "framework/set_numbers.h"

#include <bitset>
#include <utility>

namespace qov_entries {

std::string EntryNumbersProblem(const TQOV_User_DBase& DB, int32_t Entry)
{
    const DynArray<DynArray<uint8_t>>& sets = DB.Entries.At(Entry).Numbers;
    for (int32_t s = 0; s < sets.Length() && s < DB.Number_Sets.Length(); ++s) {
        const Lotto_Numbers_Framework& set = DB.Number_Sets[s];
        const std::string where = set.Title.Length() > 0 ? set.Title.Str() : "set " + std::to_string(s + 1);
        const qov_numbers::Set_Numbers numbers = qov_numbers::NumbersOf(set);
        std::bitset<256> seen;
        for (uint8_t n : sets[s]) {
            if (!numbers.Holds(n))
                return where + ": " + std::to_string(n) + " is not a number from " + std::to_string(numbers.Lowest) +
                       " to " + std::to_string(numbers.Highest) + ".";
            if (seen.test(n))
                return where + ": " + std::to_string(n) + " is there twice.";
            seen.set(n);
        }
    }
    return {};
}

std::string Left_Out::Lines() const
{
    std::string text;
    for (const std::string& line : Shown)
        text += line + "\r";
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
            if (static_cast<int32_t>(out.Shown.size()) < Left_Out::kShown)
                out.Shown.push_back("Entry " + std::to_string(e + 1) + ", " + problem);
            ++out.Count;
            continue;
        }
        if (kept != e)
            DB.Entries[kept] = std::move(DB.Entries[e]);
        ++kept;
    }
    if (kept != n)
        DB.Entries.SetLength(kept);
    return out;
}

} // namespace qov_entries
