#include "tools/download/quorrel_unpack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace quorrel {

namespace {

struct Read_Closer {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct Write_Closer {
    void operator()(archive* a) const { archive_write_free(a); }
};

// libarchive's disk writer takes names against the current folder; while it
// runs that is the staging folder, and afterwards whatever it was before.
class Current_Folder_Guard {
public:
    Current_Folder_Guard() : saved_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~Current_Folder_Guard()
    {
        if (saved_ < 0)
            return;
        // Nothing better is left to do when the way back is gone.
        if (moved_ && ::fchdir(saved_) != 0)
            moved_ = false;
        ::close(saved_);
    }
    Current_Folder_Guard(const Current_Folder_Guard&) = delete;
    Current_Folder_Guard& operator=(const Current_Folder_Guard&) = delete;

    bool Enter(const QString& Folder)
    {
        if (saved_ < 0 || ::chdir(QFile::encodeName(Folder).constData()) != 0)
            return false;
        moved_ = true;
        return true;
    }

private:
    int saved_;
    bool moved_ = false;
};

QString entryName(archive_entry* Entry)
{
    if (const char* utf8 = archive_entry_pathname_utf8(Entry))
        return QString::fromUtf8(utf8);
    if (const char* local = archive_entry_pathname(Entry))
        return QFile::decodeName(local);
    return QString();
}

QString libraryError(archive* A, const char* Fallback)
{
    const char* text = archive_error_string(A);
    return QString::fromLocal8Bit(text ? text : Fallback);
}

// Bytes the file system of Folder still has for us; -1 when unknown.
qint64 freeBytes(const QString& Folder)
{
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(Folder).constData(), &info) != 0)
        return -1;
    return static_cast<qint64>(info.f_bavail) * static_cast<qint64>(info.f_frsize);
}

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

// Removes a staging folder with all it holds.
void removeTree(const QString& Folder)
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

// Why an entry is not unpacked; empty when it is.
QString refusal(archive_entry* Entry, const QString& Name, QString& Safe)
{
    if (archive_entry_hardlink(Entry) || archive_entry_symlink(Entry) || archive_entry_filetype(Entry) == AE_IFLNK)
        return QStringLiteral("a link");
    const auto type = archive_entry_filetype(Entry);
    if (type != AE_IFREG && type != AE_IFDIR)
        return QStringLiteral("not a plain file");
    Safe = Safe_Entry_Name(Name);
    if (Safe.isEmpty())
        return QStringLiteral("outside the folder");
    return QString();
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

// Moves every file of Staging to the same place below Target, making the
// folders it needs: all or nothing. What could stop a move is checked before
// the first one, and a move that fails all the same puts back the files
// already moved, so on any error the old files stay.
bool placeFiles(const fs::path& Staging, const fs::path& Target, QStringList& Placed, QString& Error)
{
    std::vector<fs::path> folders;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(Staging, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_status status = it->symlink_status(ec);
        if (ec)
            break;
        const fs::path relative = it->path().lexically_relative(Staging);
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
    for (const fs::path& folder : folders) {
        const fs::file_status there = fs::symlink_status(Target / folder, ec);
        if (!fs::exists(there))
            continue;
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
        if (fs::exists(there) && (::lstat((Target / file).c_str(), &info) != 0 || info.st_dev != device)) {
            Error = QStringLiteral("Cannot replace ") + pathText(file);
            return false;
        }
    }

    // The old copies are kept here until every file is in place.
    std::string keepName = (Staging / ".kept-XXXXXX").string();
    if (!::mkdtemp(keepName.data())) {
        Error = QStringLiteral("Cannot make a folder for the old files in ") + pathText(Staging);
        return false;
    }
    const fs::path kept(keepName);

    struct Moved {
        fs::path File;
        bool Had_Old;
    };
    std::vector<Moved> moved;
    std::vector<fs::path> made;
    auto undo = [&] {
        std::error_code ignored;
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            if (it->Had_Old)
                fs::rename(kept / it->File, Target / it->File, ignored);
            else
                fs::remove(Target / it->File, ignored);
        }
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            fs::remove(*it, ignored);
        Placed.clear();
    };

    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        // Parents sort before their children, so one level is made at a time.
        if (fs::create_directory(Target / folder, ec))
            made.push_back(Target / folder);
        if (ec) {
            Error = QString::fromStdString(ec.message()) + QStringLiteral(": ") + pathText(folder);
            undo();
            return false;
        }
    }
    for (const fs::path& file : files) {
        const fs::path to = Target / file;
        const bool hadOld = fs::exists(fs::symlink_status(to, ec));
        if (hadOld) {
            const fs::path keep = kept / file;
            fs::create_directories(keep.parent_path(), ec);
            if (!ec) {
                fs::create_hard_link(to, keep, ec);
                if (ec)
                    fs::copy_file(to, keep, ec);
            }
            if (ec) {
                Error = QStringLiteral("Cannot keep the old copy of ") + pathText(file);
                undo();
                return false;
            }
        }
        // rename replaces the old copy in one step: a reader sees the old or the new file.
        fs::rename(Staging / file, to, ec);
        if (ec) {
            Error = QString::fromStdString(ec.message()) + QStringLiteral(": ") + pathText(file);
            undo();
            return false;
        }
        moved.push_back({file, hadOld});
        Placed << pathText(file);
    }
    return true;
}

} // namespace

QString Safe_Entry_Name(const QString& Name)
{
    QString name = Name;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/')))
        return QString();
    QStringList parts;
    for (const QString& part : name.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
            return QString();
        parts << part;
    }
    return parts.join(QLatin1Char('/'));
}

Unpack_Result Unpack(const QString& Archive, const QString& TargetFolder, const std::function<void(int)>& Progress)
{
    Unpack_Result result;
    auto report = [&](int percent) {
        if (Progress)
            Progress(std::clamp(percent, 0, 100));
    };
    report(0);

    const QFileInfo archiveInfo(Archive);
    if (!archiveInfo.isFile()) {
        result.Error = QStringLiteral("No archive: ") + Archive;
        return result;
    }
    const qint64 archiveSize = std::max<qint64>(1, archiveInfo.size());

    if (!QDir().mkpath(TargetFolder)) {
        result.Error = QStringLiteral("Cannot make the folder ") + TargetFolder;
        return result;
    }
    // Inside the target folder, so the files are moved, not copied, into place.
    QTemporaryDir staging(QDir(TargetFolder).filePath(QStringLiteral(".quorrel-unpack-XXXXXX")));
    if (!staging.isValid()) {
        result.Error = QStringLiteral("Cannot make a folder to unpack into in ") + TargetFolder;
        return result;
    }
    staging.setAutoRemove(false);
    struct Staging_Remover {
        QString Path;
        ~Staging_Remover() { removeTree(Path); }
    } remover{staging.path()};

    std::unique_ptr<archive, Read_Closer> reader(archive_read_new());
    std::unique_ptr<archive, Write_Closer> disk(archive_write_disk_new());
    if (!reader || !disk) {
        result.Error = QStringLiteral("Out of memory");
        return result;
    }
    archive_read_support_format_7zip(reader.get());
    archive_write_disk_set_options(disk.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                   ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS |
                                                   ARCHIVE_EXTRACT_SECURE_SYMLINKS);

    if (archive_read_open_filename(reader.get(), QFile::encodeName(Archive).constData(), 64 * 1024) != ARCHIVE_OK) {
        result.Error = libraryError(reader.get(), "The archive cannot be opened");
        return result;
    }

    // The new files sit beside the old ones until they are placed, so all of
    // them must fit into what is free now.
    const qint64 free = freeBytes(staging.path());
    qint64 unpacked = 0; // bytes of the entries done so far
    auto tooMuch = [&](qint64 total, const QString& name) {
        if (total > Max_Unpacked_Bytes) {
            result.Error = QStringLiteral("The archive unpacks to more than %1 MiB, far more than any database; "
                                          "nothing was unpacked: ")
                               .arg(Max_Unpacked_Bytes >> 20) +
                           name;
            return true;
        }
        if (free >= 0 && total > free) {
            result.Error = QStringLiteral("Not enough free space in %1 to unpack the archive (%2 bytes free): ")
                               .arg(TargetFolder)
                               .arg(free) +
                           name;
            return true;
        }
        return false;
    };

    {
        Current_Folder_Guard folder;
        if (!folder.Enter(staging.path())) {
            result.Error = QStringLiteral("Cannot enter ") + staging.path();
            return result;
        }
        // A warning is a failure too: libarchive reports a short write (a full
        // disk) and a bad checksum as ARCHIVE_WARN.
        for (;;) {
            archive_entry* entry = nullptr;
            const int next = archive_read_next_header(reader.get(), &entry);
            if (next == ARCHIVE_EOF)
                break;
            if (next != ARCHIVE_OK) {
                result.Error = libraryError(reader.get(), "The archive is damaged");
                return result;
            }
            const QString name = entryName(entry);
            QString safe;
            const QString why = refusal(entry, name, safe);
            if (!why.isEmpty()) {
                result.Skipped << name + QStringLiteral(" (") + why + QStringLiteral(")");
                if (archive_read_data_skip(reader.get()) != ARCHIVE_OK) {
                    result.Error = libraryError(reader.get(), "The archive is damaged") + QStringLiteral(": ") + name;
                    return result;
                }
                continue;
            }
            if (archive_entry_size_is_set(entry) && tooMuch(unpacked + archive_entry_size(entry), name))
                return result;
            archive_entry_copy_pathname(entry, QFile::encodeName(safe).constData());
            if (archive_write_header(disk.get(), entry) != ARCHIVE_OK) {
                result.Error = libraryError(disk.get(), "Cannot write") + QStringLiteral(": ") + name;
                return result;
            }
            qint64 end = 0; // of the entry's data written so far
            if (archive_entry_filetype(entry) == AE_IFREG) {
                for (;;) {
                    const void* block = nullptr;
                    size_t size = 0;
                    la_int64_t offset = 0;
                    const int read = archive_read_data_block(reader.get(), &block, &size, &offset);
                    if (read == ARCHIVE_EOF)
                        break;
                    if (read != ARCHIVE_OK) {
                        result.Error = libraryError(reader.get(), "The archive is damaged") + QStringLiteral(": ") +
                                       name;
                        return result;
                    }
                    // The header's size may lie; what is written counts.
                    end = std::max<qint64>(end, offset + static_cast<qint64>(size));
                    if (tooMuch(unpacked + end, name))
                        return result;
                    const la_ssize_t written = archive_write_data_block(disk.get(), block, size, offset);
                    if (written != ARCHIVE_OK && written != static_cast<la_ssize_t>(size)) {
                        result.Error = libraryError(disk.get(), "Cannot write") + QStringLiteral(": ") + name;
                        return result;
                    }
                    report(static_cast<int>(archive_filter_bytes(reader.get(), -1) * 100 / archiveSize));
                }
            }
            if (archive_write_finish_entry(disk.get()) != ARCHIVE_OK) {
                result.Error = libraryError(disk.get(), "Cannot write") + QStringLiteral(": ") + name;
                return result;
            }
            unpacked += std::max<qint64>(end, archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0);
        }
        if (archive_write_close(disk.get()) != ARCHIVE_OK) {
            result.Error = libraryError(disk.get(), "Cannot finish writing");
            return result;
        }
    }

    result.Ok = placeFiles(fs::path(QFile::encodeName(staging.path()).toStdString()),
                           fs::path(QFile::encodeName(QDir(TargetFolder).absolutePath()).toStdString()),
                           result.Placed, result.Error);
    report(0);
    return result;
}

} // namespace quorrel
