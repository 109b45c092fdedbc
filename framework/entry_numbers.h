// Which entries of a user database hold numbers a game cannot play, by one
// rule for every reader: the editor, the wheel modules and the ticket checker
// leave out the same entries and name them in the same words.
#pragma once

#include "framework/user_dbase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qov_entries {

// What makes the entry's numbers unusable, or empty when nothing does: a
// number outside its set's Lowest_Value .. Highest_Value, or one that repeats
// in its set.
std::string EntryNumbersProblem(const TQOV_User_DBase& DB, int32_t Entry);

// Entries that were left out of a read, the first few named.
struct Left_Out {
    static constexpr int kShown = 10;
    int32_t Count = 0;
    // "Entry 3, Main: 65 is not a number from 1 to 49." for the first kShown,
    // numbered as in the file.
    std::vector<std::string> Shown;

    // A line per shown entry and "and N more." for the rest, each ended by
    // "\r"; empty when nothing was left out.
    std::string Lines() const;
};

// Removes every entry that EntryNumbersProblem refuses, keeping the order of
// the others.
Left_Out LeaveOutUnusableEntries(TQOV_User_DBase& DB);

// The heading of the message that names them.
inline constexpr char kLeftOutHeading[] = "Entries with unusable numbers were left out:";

} // namespace qov_entries
