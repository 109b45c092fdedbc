// Unpacking a downloaded 7-Zip archive into the folder of a database file.
//
// Nothing of the archive is trusted: every entry is unpacked into a fresh
// folder inside the target folder first, only plain files and folders with
// relative names that stay below it are taken (absolute names, "..", links,
// devices and the like are skipped and named in the result), and only when
// the whole archive unpacked without an error (a warning of libarchive, such
// as a short write or a bad checksum, counts as one) and fits into the free
// space are the files moved into place, each replacing its old copy at once,
// all of them or none. On any error the old files stay and the staging folder
// is removed.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace quorrel {

// More than an archive may unpack to: far above any database and its pages,
// low enough to stop a compression bomb.
inline constexpr qint64 Max_Unpacked_Bytes = qint64(256) << 20;

struct Unpack_Result {
    bool Ok = false;
    QString Error;       // why it failed; empty when Ok
    QStringList Placed;  // the files moved into place, relative to the target folder
    QStringList Skipped; // the entries left out, each "<name> (<why>)"
};

// Percent: 0 to 100 as the archive is read.
Unpack_Result Unpack(const QString& Archive, const QString& TargetFolder,
                     const std::function<void(int Percent)>& Progress = {});

// The name an entry is unpacked under: "\" taken as "/", "." and empty parts
// dropped. Empty when the name is absolute or climbs out with "..".
QString Safe_Entry_Name(const QString& Name);

} // namespace quorrel
