/*
 * Appends the records of a ".qd4" or ".qd3" list to a user database. The record count comes first,
 * then all records are read, and only after that are entries added, each sized by the database's
 * sets and holding the record's six numbers in its first set. An unrecognised extension returns 0
 * before the database is checked.
 */
#include "framework/user_import.h"

#include "framework/qd4_tools.h"

#include <cstring>
#include <vector>

using namespace QD4_DBase_Builder_Tools;

int32_t ImportOldListFile(TQOV_User_DBase& UserDB, const std::string& FileName, std::string& Location)
{
    const std::string ext = qov_names::FileExtension(FileName);
    int32_t count = 0;
    if (ext == ".qd4")
        FileRecordCount(count, kQD4RecordSize, FileName, Location);
    else if (ext == ".qd3")
        count = QD3RecordCount(FileName);
    else
        return 0;

    // The numbers go into the first set; one of another size would cut them or
    // leave zeros in the entry.
    if (UserDB.Number_Sets.Length() < 1 || UserDB.Number_Sets[0].Total_Selections != 6)
        throw QDFileError("the user database does not take six-number lists");

    // All records are read before Entries changes, so a read failure leaves the database as it
    // was.
    std::vector<TQD4_Import_Record> recs(static_cast<std::size_t>(count));
    ImportQD4File(recs, FileName, count, 7, kQD4RecordSize, Location);

    const int32_t sets = UserDB.Number_Sets.Length();
    std::vector<int32_t> lengths(static_cast<std::size_t>(sets));
    for (int32_t s = 0; s < sets; ++s)
        lengths[static_cast<std::size_t>(s)] = UserDB.Number_Sets[s].Total_Selections;
    const ShortString<25> label(qov_names::FileNameOnly(FileName));

    const int32_t first = UserDB.Entries.Length();
    try {
        // New entries go after the existing ones, starting at index first.
        UserDB.Entries.SetLength(first + count);
        for (int32_t r = 0; r < count; ++r) {
            const int32_t e = first + r;
            UserDB.AllocEntry(e, sets, lengths.data(), Location);
            TQOV_User_Database_Structure& entry = UserDB.Entries[e];
            // Only the first set is filled; the other sets keep the zeros AllocEntry gave them.
            std::memcpy(entry.Numbers[0].Data(), recs[static_cast<std::size_t>(r)].Numbers, 6);
            entry.Label = label;
        }
    } catch (...) {
        // Drops every entry added by this call, including partly built ones, and then passes the
        // error on.
        UserDB.Entries.SetLength(first);
        throw;
    }
    return count;
}
