// The unpacking's half of a staging folder: the folder it unpacks into, its
// lock, and the placement of its files with the record that lets
// Resolve_Interrupted (qov_unpack_staging.h) undo a placement ended midway.
// Only the download manager unpacks; it is defined beside the resolve, which
// reads the same folder, record and lock.
#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>

namespace qov_unpack {

// Every staging folder is named so, with six letters or digits added.
inline constexpr char Staging_Prefix[] = ".quorrel-unpack-";
// The folder of a staging folder the archive is unpacked into.
inline constexpr char Files_Folder[] = "files";

// libarchive's disk writer takes names against the current folder; while it
// runs that is the staging folder, and afterwards whatever it was before.
class Current_Folder_Guard {
public:
    Current_Folder_Guard();
    ~Current_Folder_Guard();
    Current_Folder_Guard(const Current_Folder_Guard&) = delete;
    Current_Folder_Guard& operator=(const Current_Folder_Guard&) = delete;

    bool Enter(const QString& Folder);

private:
    int saved_;
    bool moved_ = false;
};

// A staging folder with its lock held: a run holds it from making the folder
// to its end, so a folder whose lock is free belongs to no running unpacking.
class Staging_Lock {
public:
    explicit Staging_Lock(const std::filesystem::path& Folder);
    ~Staging_Lock();
    Staging_Lock(const Staging_Lock&) = delete;
    Staging_Lock& operator=(const Staging_Lock&) = delete;

    bool Held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

// Removes a staging folder with all it holds.
void Remove_Tree(const QString& Folder);

// Moves every file of Staging's Files_Folder to the same place below Target,
// making the folders it needs: all or nothing. What could stop a move is
// checked before the first one, and a move that fails all the same puts back
// the files already moved, so on any error the old files stay. A run ended
// midway is put back by Resolve_Interrupted from the record it keeps.
// Broken is set when the old files could not all be put back; the staging
// folder then holds what is needed to try again. Step is called before each
// step of the placement; it may throw to end the run there, as a kill would.
bool Place_Files(const std::filesystem::path& Staging, const std::filesystem::path& Target, QStringList& Placed,
                 QString& Error, bool& Broken, const std::function<void()>& Step);

} // namespace qov_unpack
