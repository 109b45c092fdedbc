#include "host/shared/qov_unpack_placement.h"
#include "host/shared/qov_unpack_staging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace qov_unpack {

namespace {

// Empties the current folder, one entry at a time through relative names, so
// trees deeper than PATH_MAX go too. Returns false when something stays.
bool emptyCurrentFolder()
{
    DIR* folder = ::opendir(".");
    if (!folder)
        return false;
    std::vector<std::string> names;
    while (const dirent* item = ::readdir(folder)) {
        const std::string name = item->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(folder);
    bool all = true;
    for (const std::string& name : names) {
        struct stat info {};
        if (::lstat(name.c_str(), &info) != 0) {
            all = false;
            continue;
        }
        if (!S_ISDIR(info.st_mode)) {
            all = ::unlink(name.c_str()) == 0 && all;
            continue;
        }
        // Never follow a link out of the tree, and go back by the way we came.
        const int sub = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0 || ::fchdir(sub) != 0) {
            if (sub >= 0)
                ::close(sub);
            all = false;
            continue;
        }
        ::close(sub);
        all = emptyCurrentFolder() && all;
        if (::chdir("..") != 0)
            return false;
        all = ::rmdir(name.c_str()) == 0 && all;
    }
    return all;
}

QString pathText(const fs::path& Path)
{
    return QFile::decodeName(Path.c_str());
}

// Why nothing can be written into Folder (which must exist) so that a file of
// Staging can be renamed there; empty when it can.
QString blockedFolder(const fs::path& Folder, dev_t StagingDevice)
{
    struct stat info {};
    if (::stat(Folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return QStringLiteral("Not a folder: ");
    // Root ignores permission bits but not a read-only mount.
    if (::access(Folder.c_str(), W_OK | X_OK) != 0)
        return QStringLiteral("Cannot write in the folder ");
    // A rename cannot cross into another file system.
    if (info.st_dev != StagingDevice)
        return QStringLiteral("The folder is on another file system: ");
    return QString();
}

// A staging folder, made inside the target folder so its files are renamed,
// not copied, into place:
//   files/      the archive as unpacked
//   kept/       hard links to the old copies the placement replaces
//   placement   the record of what the placement does; written, and synced,
//               before its first rename, and removed once the last file is
//               in place. While it exists the old set can be put back.
// A staging folder left by a run that was ended midway is resolved by the
// next: with a record the old files are put back, then the folder goes.
constexpr char Kept_Folder[] = "kept";
constexpr char Record_File[] = "placement";
constexpr char Record_Head[] = "quorrel placement 1\n";
constexpr char Record_End[] = "end";

// What the placement does, in the order it does it.
struct Placement_Record {
    struct File {
        fs::path Name; // relative to the target folder
        bool Had_Old = false;
    };
    std::vector<fs::path> Made; // folders it makes, parents first
    std::vector<File> Files;
};

// Names in the record are NUL-ended, as an archive's names may hold line ends.
std::string recordBytes(const Placement_Record& Record)
{
    std::string bytes = Record_Head;
    for (const fs::path& folder : Record.Made)
        bytes += "D" + folder.native() + '\0';
    for (const Placement_Record::File& file : Record.Files)
        bytes += std::string(file.Had_Old ? "F1" : "F0") + file.Name.native() + '\0';
    bytes += Record_End;
    bytes += '\0';
    return bytes;
}

// A name of the record that stays below the folder it is taken against.
bool safeRelative(const std::string& Name)
{
    if (Name.empty() || Name.front() == '/')
        return false;
    for (const fs::path& part : fs::path(Name))
        if (part == ".." || part == ".")
            return false;
    return true;
}

bool parseRecord(const std::string& Bytes, Placement_Record& Record)
{
    const std::string head = Record_Head;
    if (Bytes.compare(0, head.size(), head) != 0)
        return false;
    std::size_t at = head.size();
    while (at < Bytes.size()) {
        const std::size_t stop = Bytes.find('\0', at);
        if (stop == std::string::npos)
            return false;
        const std::string item = Bytes.substr(at, stop - at);
        at = stop + 1;
        if (item == Record_End)
            return at == Bytes.size();
        if (item.size() > 1 && item[0] == 'D' && safeRelative(item.substr(1))) {
            Record.Made.emplace_back(item.substr(1));
        } else if (item.size() > 2 && item[0] == 'F' && (item[1] == '0' || item[1] == '1') &&
                   safeRelative(item.substr(2))) {
            Record.Files.push_back({fs::path(item.substr(2)), item[1] == '1'});
        } else {
            return false;
        }
    }
    return false; // no end: not a record the placement wrote
}

// Writes what is in the kernel's hands to the disk; false when it cannot.
bool syncPath(const fs::path& Path)
{
    const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Each folder once.
void syncFolders(std::vector<fs::path> Folders)
{
    std::sort(Folders.begin(), Folders.end());
    Folders.erase(std::unique(Folders.begin(), Folders.end()), Folders.end());
    for (const fs::path& folder : Folders)
        syncPath(folder);
}

bool writeRecord(const fs::path& Staging, const Placement_Record& Record)
{
    const fs::path temporary = Staging / (std::string(Record_File) + ".new");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::string bytes = recordBytes(Record);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    return ok && ::rename(temporary.c_str(), (Staging / Record_File).c_str()) == 0 && syncPath(Staging);
}

bool readRecord(const fs::path& Staging, Placement_Record& Record)
{
    QFile file(QFile::decodeName((Staging / Record_File).c_str()));
    // Far more than any archive's names take.
    if (!file.open(QIODevice::ReadOnly) || file.size() > (qint64(64) << 20))
        return false;
    const QByteArray bytes = file.readAll();
    return parseRecord(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), Record);
}

// Puts back the old set after a placement that did not end: each file that
// was moved is replaced by its kept old copy, or removed where there was
// none, and the folders made go again where they are empty. Safe to run again
// after it was itself ended midway. False when something could not be put back.
bool putBack(const fs::path& Staging, const fs::path& Target, const Placement_Record& Record)
{
    bool all = true;
    std::vector<fs::path> touched;
    std::error_code ec;
    for (auto it = Record.Files.rbegin(); it != Record.Files.rend(); ++it) {
        // Still in the staging folder: never moved, the old copy is in place.
        if (fs::exists(fs::symlink_status(Staging / Files_Folder / it->Name, ec)))
            continue;
        const fs::path to = Target / it->Name;
        if (it->Had_Old) {
            // Gone from the kept ones: put back by an earlier run.
            const fs::path kept = Staging / Kept_Folder / it->Name;
            if (!fs::exists(fs::symlink_status(kept, ec)))
                continue;
            fs::rename(kept, to, ec);
        } else {
            const fs::file_status there = fs::symlink_status(to, ec);
            if (!fs::exists(there) || fs::is_directory(there))
                continue;
            fs::remove(to, ec);
        }
        if (ec)
            all = false;
        touched.push_back(to.parent_path());
    }
    for (auto it = Record.Made.rbegin(); it != Record.Made.rend(); ++it) {
        const fs::path folder = Target / *it;
        // A folder something else put a file in stays.
        if (fs::is_directory(fs::symlink_status(folder, ec)) && fs::is_empty(folder, ec) && !ec) {
            fs::remove(folder, ec);
            touched.push_back(folder.parent_path());
        }
    }
    syncFolders(std::move(touched));
    return all;
}

// What an older version left: the files in the staging folder itself and the
// old copies of those replaced so far in a ".kept-XXXXXX" folder, without a
// record. A kept copy whose new file is no longer staged goes back in place.
bool putBackUnrecorded(const fs::path& Staging, const fs::path& Target)
{
    std::error_code ec;
    std::vector<fs::path> keptFolders;
    for (fs::directory_iterator it(Staging, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(".kept-", 0) == 0 && fs::is_directory(it->symlink_status(ec)))
            keptFolders.push_back(it->path());
    if (ec)
        return false;
    // Listed first, moved after: nothing is renamed under a running listing.
    std::vector<std::pair<fs::path, fs::path>> back; // kept copy, its place below Target
    for (const fs::path& keptFolder : keptFolders) {
        for (fs::recursive_directory_iterator it(keptFolder, ec), end; !ec && it != end; it.increment(ec)) {
            if (fs::is_directory(it->symlink_status(ec)))
                continue;
            const fs::path relative = it->path().lexically_relative(keptFolder);
            if (!fs::exists(fs::symlink_status(Staging / relative, ec)))
                back.emplace_back(it->path(), relative);
        }
        if (ec)
            return false;
    }
    bool all = true;
    std::vector<fs::path> touched;
    for (const auto& [kept, relative] : back) {
        fs::rename(kept, Target / relative, ec);
        if (ec)
            all = false;
        touched.push_back((Target / relative).parent_path());
    }
    syncFolders(std::move(touched));
    return all;
}

bool isStagingName(const std::string& Name)
{
    const std::string prefix = Staging_Prefix;
    return Name.size() == prefix.size() + 6 && Name.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

Current_Folder_Guard::Current_Folder_Guard() : saved_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

Current_Folder_Guard::~Current_Folder_Guard()
{
    if (saved_ < 0)
        return;
    // Nothing better is left to do when the way back is gone.
    if (moved_ && ::fchdir(saved_) != 0)
        moved_ = false;
    ::close(saved_);
}

bool Current_Folder_Guard::Enter(const QString& Folder)
{
    if (saved_ < 0 || ::chdir(QFile::encodeName(Folder).constData()) != 0)
        return false;
    moved_ = true;
    return true;
}

Staging_Lock::Staging_Lock(const fs::path& Folder)
    : fd_(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))
{
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

Staging_Lock::~Staging_Lock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void Remove_Tree(const QString& Folder)
{
    if (QDir(Folder).removeRecursively() || !QFileInfo::exists(Folder))
        return;
    // Names longer than PATH_MAX defeat the removal by full paths.
    {
        Current_Folder_Guard folder;
        if (folder.Enter(Folder))
            emptyCurrentFolder();
    }
    ::rmdir(QFile::encodeName(Folder).constData());
}

bool Place_Files(const fs::path& Staging, const fs::path& Target, QStringList& Placed, QString& Error, bool& Broken,
                 const std::function<void()>& Step)
{
    const fs::path unpacked = Staging / Files_Folder;
    std::vector<fs::path> folders;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(unpacked, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_status status = it->symlink_status(ec);
        if (ec)
            break;
        const fs::path relative = it->path().lexically_relative(unpacked);
        if (fs::is_directory(status))
            folders.push_back(relative);
        else if (fs::is_regular_file(status))
            files.push_back(relative);
        else {
            Error = QStringLiteral("Unexpected item after unpacking: ") + pathText(relative);
            return false;
        }
    }
    if (ec) {
        Error = QString::fromStdString(ec.message());
        return false;
    }

    struct stat stagingInfo {};
    if (::stat(Staging.c_str(), &stagingInfo) != 0) {
        Error = QStringLiteral("The unpacked files are gone");
        return false;
    }
    const dev_t device = stagingInfo.st_dev;
    Placement_Record record;
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    for (const fs::path& folder : folders) {
        const fs::file_status there = fs::symlink_status(Target / folder, ec);
        if (!fs::exists(there)) {
            // Parents sort before their children, so one level is made at a time.
            record.Made.push_back(folder);
            continue;
        }
        if (!fs::is_directory(there)) {
            Error = QStringLiteral("A file stands where the archive has a folder: ") + pathText(folder);
            return false;
        }
        if (const QString why = blockedFolder(Target / folder, device); !why.isEmpty()) {
            Error = why + pathText(folder);
            return false;
        }
    }
    if (const QString why = blockedFolder(Target, device); !why.isEmpty()) {
        Error = why + pathText(Target);
        return false;
    }
    for (const fs::path& file : files) {
        const fs::file_status there = fs::symlink_status(Target / file, ec);
        if (fs::is_directory(there)) {
            Error = QStringLiteral("A folder stands where the archive has a file: ") + pathText(file);
            return false;
        }
        struct stat info {};
        // A file mounted over the old one cannot be replaced by a rename.
        const bool hadOld = fs::exists(there);
        if (hadOld && (::lstat((Target / file).c_str(), &info) != 0 || info.st_dev != device)) {
            Error = QStringLiteral("Cannot replace ") + pathText(file);
            return false;
        }
        record.Files.push_back({file, hadOld});
    }

    // The old copies are kept until every file is in place; until the record
    // exists nothing in the target folder has changed.
    const fs::path kept = Staging / Kept_Folder;
    std::vector<fs::path> synced{Staging, kept};
    fs::create_directory(kept, ec);
    if (ec) {
        Error = QStringLiteral("Cannot make a folder for the old files in ") + pathText(Staging);
        return false;
    }
    for (const Placement_Record::File& file : record.Files) {
        synced.push_back((unpacked / file.Name).parent_path());
        if (!syncPath(unpacked / file.Name)) {
            Error = QStringLiteral("Cannot write ") + pathText(file.Name);
            return false;
        }
        if (!file.Had_Old)
            continue;
        Step();
        const fs::path keep = kept / file.Name;
        fs::create_directories(keep.parent_path(), ec);
        if (!ec) {
            fs::create_hard_link(Target / file.Name, keep, ec);
            if (ec)
                fs::copy(Target / file.Name, keep, fs::copy_options::copy_symlinks, ec);
            if (!ec && !fs::is_symlink(fs::symlink_status(keep, ec)) && !syncPath(keep))
                ec = std::make_error_code(std::errc::io_error);
        }
        if (ec) {
            Error = QStringLiteral("Cannot keep the old copy of ") + pathText(file.Name);
            return false;
        }
        synced.push_back(keep.parent_path());
    }
    syncFolders(synced);
    Step();
    if (!writeRecord(Staging, record)) {
        Error = QStringLiteral("Cannot write the record of the unpacking in ") + pathText(Staging);
        return false;
    }

    auto fail = [&](const QString& why) {
        Error = why;
        Placed.clear();
        if (putBack(Staging, Target, record) && ::unlink((Staging / Record_File).c_str()) == 0)
            syncPath(Staging);
        else
            Broken = true;
        return false;
    };
    std::vector<fs::path> touched{Target};
    for (const fs::path& folder : record.Made) {
        Step();
        fs::create_directory(Target / folder, ec);
        if (ec)
            return fail(QString::fromStdString(ec.message()) + QStringLiteral(": ") + pathText(folder));
        touched.push_back((Target / folder).parent_path());
    }
    for (const Placement_Record::File& file : record.Files) {
        Step();
        // rename replaces the old copy in one step: a reader sees the old or the new file.
        fs::rename(unpacked / file.Name, Target / file.Name, ec);
        if (ec)
            return fail(QString::fromStdString(ec.message()) + QStringLiteral(": ") + pathText(file.Name));
        touched.push_back((Target / file.Name).parent_path());
        Placed << pathText(file.Name);
    }
    // The new set is on the disk before the record that could undo it goes.
    syncFolders(touched);
    Step();
    if (::unlink((Staging / Record_File).c_str()) != 0)
        return fail(QStringLiteral("Cannot finish the unpacking in ") + pathText(Staging));
    syncPath(Staging);
    return true;
}

Recovery_Result Resolve_Interrupted(const QString& TargetFolder)
{
    Recovery_Result result;
    const fs::path target(QFile::encodeName(QDir(TargetFolder).absolutePath()).toStdString());
    std::error_code ec;
    std::vector<fs::path> left;
    for (fs::directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec))
        if (isStagingName(it->path().filename().string()) && fs::is_directory(it->symlink_status(ec)))
            left.push_back(it->path());
    std::sort(left.begin(), left.end());
    for (const fs::path& staging : left) {
        const Staging_Lock lock(staging);
        if (!lock.Held())
            continue; // a running unpacking's, or not ours to touch
        bool putRight = true;
        if (fs::exists(fs::symlink_status(staging / Record_File, ec))) {
            Placement_Record record;
            putRight = readRecord(staging, record) && putBack(staging, target, record) &&
                       ::unlink((staging / Record_File).c_str()) == 0;
            if (putRight)
                syncPath(staging);
        } else if (!fs::exists(fs::symlink_status(staging / Files_Folder, ec))) {
            putRight = putBackUnrecorded(staging, target);
        }
        if (!putRight) {
            // Kept with the old copies, for the next run to try again.
            if (result.Error.isEmpty())
                result.Error = QStringLiteral("The old files of an interrupted unpacking cannot be put back from ") +
                               pathText(staging);
            continue;
        }
        Remove_Tree(pathText(staging));
        ++result.Resolved;
    }
    return result;
}

QString Resolve_Folder_Of(const QString& DatabaseFile)
{
    if (DatabaseFile.isEmpty())
        return QString();
    const QString folder = QFileInfo(DatabaseFile).absolutePath();
    if (!QFileInfo(folder).isDir())
        return QString();
    return Resolve_Interrupted(folder).Error;
}

} // namespace qov_unpack
