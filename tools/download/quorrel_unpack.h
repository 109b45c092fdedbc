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
// is removed. A run ended midway (a kill, a power cut) is put right by the
// next one in the same folder, or by qov_unpack::Resolve_Interrupted
// (host/shared/qov_unpack_staging.h): the set of files is then the whole old
// one or the whole new one.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace quorrel {

// More than an archive may unpack to: far above any database and its pages,
// low enough to stop a compression bomb.
inline constexpr qint64 Max_Unpacked_Bytes = qint64(256) << 20;
// The largest archive fetched: what unpacks within the limit above, with room
// for the archive's own headers.
inline constexpr qint64 Max_Archive_Bytes = Max_Unpacked_Bytes + (qint64(1) << 20);

// How many of the entries left out a result names; the others are counted.
inline constexpr int Skipped_Named = 10;

struct Unpack_Result {
    bool Ok = false;
    QString Error;       // why it failed; empty when Ok
    QStringList Placed;  // the files moved into place, relative to the target folder
    QStringList Skipped; // the first entries left out (Skipped_Named at most), each "<name> (<why>)"
    qsizetype Skipped_Count = 0; // all the entries left out
};

// The entries left out for a message: those named, each after Separator but
// the first, then "... and <n> more" for the others.
QString Skipped_Text(const Unpack_Result& Result, const QString& Separator);

// Percent: 0 to 100 as the archive is read. What earlier runs left in
// TargetFolder is resolved first; when that fails nothing is unpacked.
Unpack_Result Unpack(const QString& Archive, const QString& TargetFolder,
                     const std::function<void(int Percent)>& Progress = {});

// For the tests: the placement calls Stop_Before with the number of each of
// its steps, from 0, before taking it; true ends the run there as a kill
// would, leaving everything as it is (Error "Stopped midway").
Unpack_Result Unpack(const QString& Archive, const QString& TargetFolder,
                     const std::function<void(int Percent)>& Progress,
                     const std::function<bool(int Step)>& Stop_Before);

// The name an entry is unpacked under: "\" taken as "/", "." and empty parts
// dropped. Empty when the name is absolute or climbs out with "..".
QString Safe_Entry_Name(const QString& Name);

} // namespace quorrel
