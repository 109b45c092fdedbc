// The operations on a working user database that need no list or window:
// adding, applying, deleting, quick pick, clearing and finding entries. The
// callers (the editor's protocols, the wheel modules) refresh their views once
// after each call.
#pragma once

#include "framework/entry_numbers.h"
#include "modules/userdb/card_marks.h"
#include "framework/lotto.h"
#include "framework/user_dbase.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace qov_userdb {

// Appends one empty entry, one zeroed array per set of the set's
// Total_Selections, and returns its index. Each set first takes the
// Separate_Draw and Multiplier flags of the draw database's main set of the
// same index, where there is one.
int32_t Append_User_Entry(TQOV_User_DBase& DB, const TQOV_Lotto_DBase* Lotto, std::string& Location);
// The same for Count entries at once; the index of the first.
int32_t Append_User_Entries(TQOV_User_DBase& DB, const TQOV_Lotto_DBase* Lotto, int32_t Count,
                            std::string& Location);

// Stores the entry's combination index (what the list shows beside it).
void Update_Matrix_Offset(TQOV_User_Lotto_DBase& DB, int32_t Entry, std::string& Location);
// The same for every entry from First on: files hold no offsets.
void Update_Matrix_Offsets(TQOV_User_Lotto_DBase& DB, int32_t First, std::string& Location);

// The one rule for unusable entry numbers lives with the user database.
using qov_entries::EntryNumbersProblem;

// "Add Numbers": a new entry holding the cards' marks; its index.
int32_t AddCardEntry(TQOV_User_Lotto_DBase& DB, const TQOV_Lotto_DBase* Lotto, const Card_Marks& Cards,
                     std::string& Location);

// "Apply changes": the entry takes the cards' marks. False (nothing changed)
// for an entry that does not exist.
bool ApplyCardToEntry(TQOV_User_Lotto_DBase& DB, int32_t Entry, const Card_Marks& Cards, std::string& Location);

// Deletes the entries named in Indexes (any order; repeats and indexes outside
// the entries are ignored) in one pass that keeps the others in their order.
// Returns how many were deleted. With Removed, the deleted entries' numbers
// are moved there for the caller to free, instead of being freed entry by entry.
int32_t DeleteEntries(TQOV_User_DBase& DB, const std::vector<int32_t>& Indexes,
                      std::vector<DynArray<DynArray<uint8_t>>>* Removed = nullptr);

// Indexes from 0 to Count - 1 in ascending order, each once; others dropped.
// Marks rather than sorts: a delete names up to a million of them.
std::vector<int32_t> SortedEntryIndexes(const std::vector<int32_t>& Indexes, int32_t Count);

// The first set a quick pick cannot fill (fewer numbers from Lowest_Value to
// Highest_Value than selections), or -1 when every set can be filled.
int32_t QuickPickUnfillableSet(const TQOV_User_DBase& DB);

// "Quick Pick": one entry of distinct random numbers per set, each from its
// set's Lowest_Value .. Highest_Value, ascending, labelled "Quick Pick"; its index. -1, and nothing added, when
// QuickPickUnfillableSet finds a set.
int32_t AddQuickPick(TQOV_User_Lotto_DBase& DB, const TQOV_Lotto_DBase* Lotto, std::mt19937& Random,
                     std::string& Location);

// The text of the refusal of a quick pick for set S.
std::string QuickPickRefusalText(const TQOV_User_DBase& DB, int32_t S);

// The entries holding Number: in any set not drawn on its own (AnySet), in
// set SetIndex (Position 0), or at the 1-based Position of set SetIndex.
std::vector<int32_t> EntriesWithNumber(const TQOV_User_DBase& DB, int32_t Number, bool AnySet, int32_t SetIndex,
                                       int32_t Position);

} // namespace qov_userdb
