// The putting right of what an unpacking ended midway (a kill, a power cut)
// left in a database folder. The host and the download manager both resolve
// a folder before they read it, so neither ever reads a mixed set: after a
// resolve a folder holds the whole old set or the whole new one. The
// unpacking's own half, which makes what is resolved here, is in
// qov_unpack_placement.h, for the download manager alone.
#pragma once

#include <QString>

namespace qov_unpack {

struct Recovery_Result {
    int Resolved = 0; // staging folders put right and removed
    QString Error;    // the first one that could not be put right; empty when none
};

// Puts right what unpackings into TargetFolder left when they were ended
// midway: a placement that had begun is undone, so the folder holds its old
// files again, and then each staging folder goes. One that cannot be put
// right is kept, with the old copies it holds. Folders of a running unpacking
// are left alone.
Recovery_Result Resolve_Interrupted(const QString& TargetFolder);

// Resolve_Interrupted for the folder of a database file about to be read;
// the words of a failure, empty when there was none (or no such folder).
QString Resolve_Folder_Of(const QString& DatabaseFile);

} // namespace qov_unpack
