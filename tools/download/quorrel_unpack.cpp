#include "quorrel_unpack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <fcntl.h>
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

// Moves every file of Staging to the same place below Target, making the
// folders it needs. First checks that nothing stands in the way, so a clash
// changes no file.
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
            Error = QStringLiteral("Unexpected item after unpacking: ") + QFile::decodeName(relative.c_str());
            return false;
        }
    }
    if (ec) {
        Error = QString::fromStdString(ec.message());
        return false;
    }

    for (const fs::path& folder : folders) {
        const fs::file_status there = fs::status(Target / folder, ec);
        if (fs::exists(there) && !fs::is_directory(there)) {
            Error = QStringLiteral("A file stands where the archive has a folder: ") +
                    QFile::decodeName(folder.c_str());
            return false;
        }
    }
    for (const fs::path& file : files) {
        if (fs::is_directory(fs::symlink_status(Target / file, ec))) {
            Error = QStringLiteral("A folder stands where the archive has a file: ") + QFile::decodeName(file.c_str());
            return false;
        }
    }

    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        fs::create_directories(Target / folder, ec);
        if (ec) {
            Error = QString::fromStdString(ec.message());
            return false;
        }
    }
    for (const fs::path& file : files) {
        // rename replaces the old copy in one step: a reader sees the old or the new file.
        fs::rename(Staging / file, Target / file, ec);
        if (ec) {
            Error = QString::fromStdString(ec.message()) + QStringLiteral(": ") + QFile::decodeName(file.c_str());
            return false;
        }
        Placed << QFile::decodeName(file.c_str());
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

    {
        Current_Folder_Guard folder;
        if (!folder.Enter(staging.path())) {
            result.Error = QStringLiteral("Cannot enter ") + staging.path();
            return result;
        }
        for (;;) {
            archive_entry* entry = nullptr;
            const int next = archive_read_next_header(reader.get(), &entry);
            if (next == ARCHIVE_EOF)
                break;
            if (next < ARCHIVE_WARN) {
                result.Error = libraryError(reader.get(), "The archive is damaged");
                return result;
            }
            const QString name = entryName(entry);
            QString safe;
            const QString why = refusal(entry, name, safe);
            if (!why.isEmpty()) {
                result.Skipped << name + QStringLiteral(" (") + why + QStringLiteral(")");
                archive_read_data_skip(reader.get());
                continue;
            }
            archive_entry_copy_pathname(entry, QFile::encodeName(safe).constData());
            if (archive_write_header(disk.get(), entry) < ARCHIVE_WARN) {
                result.Error = libraryError(disk.get(), "Cannot write") + QStringLiteral(": ") + name;
                return result;
            }
            if (archive_entry_filetype(entry) == AE_IFREG) {
                for (;;) {
                    const void* block = nullptr;
                    size_t size = 0;
                    la_int64_t offset = 0;
                    const int read = archive_read_data_block(reader.get(), &block, &size, &offset);
                    if (read == ARCHIVE_EOF)
                        break;
                    if (read < ARCHIVE_WARN) {
                        result.Error = libraryError(reader.get(), "The archive is damaged") + QStringLiteral(": ") +
                                       name;
                        return result;
                    }
                    if (archive_write_data_block(disk.get(), block, size, offset) < ARCHIVE_WARN) {
                        result.Error = libraryError(disk.get(), "Cannot write") + QStringLiteral(": ") + name;
                        return result;
                    }
                    report(static_cast<int>(archive_filter_bytes(reader.get(), -1) * 100 / archiveSize));
                }
            }
            if (archive_write_finish_entry(disk.get()) < ARCHIVE_WARN) {
                result.Error = libraryError(disk.get(), "Cannot write") + QStringLiteral(": ") + name;
                return result;
            }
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
