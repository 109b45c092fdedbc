#include "tools/download/quorrel_unpack.h"

#include "framework/ui/number_text.h"
#include "host/shared/qov_unpack_placement.h"
#include "host/shared/qov_unpack_staging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <sys/statvfs.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace quorrel {

namespace {

using qov_unpack::Files_Folder;
using qov_unpack::Staging_Prefix;

struct Read_Closer {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct Write_Closer {
    void operator()(archive* a) const { archive_write_free(a); }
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
    // A later run would take such a folder for one an interrupted run left.
    for (const QString& part : Safe.split(QLatin1Char('/')))
        if (part.startsWith(QLatin1String(Staging_Prefix)))
            return QStringLiteral("a name the unpacking keeps for itself");
    return QString();
}

// An entry's name as a message shows it: on one line, and not so long that
// it crowds out the others.
QString shownName(const QString& Name)
{
    constexpr qsizetype Longest = 100;
    QString shown = Name.size() > Longest ? Name.left(Longest - 3) + QStringLiteral("...") : Name;
    for (QChar& c : shown)
        if (!c.isPrint())
            c = QLatin1Char('?');
    return shown;
}

QString tooMuchText()
{
    return QStringLiteral("The archive unpacks to more than %1 MiB, far more than any database; nothing was unpacked")
        .arg(Max_Unpacked_Bytes >> 20);
}

// libarchive's 7-Zip reader allocates what an archive's headers declare
// before it reads what they describe: a few hundred bytes may ask for
// gigabytes (a header said to unpack to 24 GB, a count of a hundred million
// streams). Such claims are refused here, before the reader sees them.
constexpr qint64 Max_Header_Bytes = qint64(16) << 20;

// The numbers and bytes of a header, read without running past its end.
class Header_Reader {
public:
    explicit Header_Reader(QByteArray Bytes)
        : bytes_(std::move(Bytes)), at_(reinterpret_cast<const uchar*>(bytes_.constData())),
          end_(at_ + bytes_.size())
    {
    }
    quint64 Left() const { return static_cast<quint64>(end_ - at_); }
    bool Byte(uchar& Value)
    {
        if (at_ == end_)
            return false;
        Value = *at_++;
        return true;
    }
    bool Skip(quint64 Count)
    {
        if (Count > Left())
            return false;
        at_ += Count;
        return true;
    }
    // The format's numbers: the high bits of the first byte say how many follow.
    bool Number(quint64& Value)
    {
        uchar first = 0;
        if (!Byte(first))
            return false;
        Value = 0;
        uchar mask = 0x80;
        for (int i = 0; i < 8; ++i, mask >>= 1) {
            if (!(first & mask)) {
                Value |= quint64(first & (mask - 1)) << (8 * i);
                return true;
            }
            uchar next = 0;
            if (!Byte(next))
                return false;
            Value |= quint64(next) << (8 * i);
        }
        return true;
    }

private:
    QByteArray bytes_;
    const uchar* at_;
    const uchar* end_;
};

enum : uchar {
    Id_End = 0x00,
    Id_Header = 0x01,
    Id_Additional_Streams = 0x03,
    Id_Main_Streams = 0x04,
    Id_Pack_Info = 0x06,
    Id_Unpack_Info = 0x07,
    Id_Size = 0x09,
    Id_Folder = 0x0B,
    Id_Unpack_Size = 0x0C,
    Id_Encoded_Header = 0x17,
};

// Why a streams record of a header claims too much; empty when it does not,
// and when the record is one the checks do not follow (libarchive judges it).
// Every count must fit into the bytes left, as each of its items takes some.
QString streamsClaim(Header_Reader& Header, qint64 Archive_Size, qint64 Unpack_Limit, const QString& Too_Large)
{
    const QString damaged = QStringLiteral("The archive is damaged: its header claims ");
    uchar id = 0;
    quint64 count = 0;
    quint64 value = 0;
    if (!Header.Byte(id))
        return {};
    if (id == Id_Pack_Info) {
        if (!Header.Number(value) || !Header.Number(count))
            return {};
        if (count > Header.Left())
            return damaged + QStringLiteral("%1 packed streams").arg(count);
        if (!Header.Byte(id))
            return {};
        if (id == Id_Size) {
            for (quint64 i = 0; i < count; ++i) {
                if (!Header.Number(value))
                    return {};
                if (value > quint64(Archive_Size))
                    return damaged + QStringLiteral("a packed stream of %1 bytes in %2").arg(value).arg(Archive_Size);
            }
        }
        // Checksums may follow: what comes after is libarchive's to judge.
        if (id != Id_Size || !Header.Byte(id) || id != Id_End || !Header.Byte(id))
            return {};
    }
    if (id != Id_Unpack_Info || !Header.Byte(id) || id != Id_Folder || !Header.Number(count))
        return {};
    if (count > Header.Left())
        return damaged + QStringLiteral("%1 folders").arg(count);
    uchar external = 0;
    if (!Header.Byte(external) || external != 0)
        return {};
    std::vector<quint64> outputs; // of each folder
    for (quint64 folder = 0; folder < count; ++folder) {
        quint64 coders = 0, in = 0, out = 0;
        if (!Header.Number(coders) || coders == 0 || coders > 4)
            return {};
        for (quint64 i = 0; i < coders; ++i) {
            uchar flags = 0;
            if (!Header.Byte(flags) || (flags & 0x80) || !Header.Skip(flags & 0x0F))
                return {};
            quint64 ins = 1, outs = 1;
            if ((flags & 0x10) && (!Header.Number(ins) || !Header.Number(outs) || ins > 32 || outs > 32))
                return {};
            if ((flags & 0x20) && (!Header.Number(value) || !Header.Skip(value)))
                return {};
            in += ins;
            out += outs;
        }
        if (out == 0 || in + 1 < out)
            return {};
        for (quint64 pair = 0; pair + 1 < out; ++pair)
            if (!Header.Number(value) || !Header.Number(value))
                return {};
        const quint64 packed = in - (out - 1);
        for (quint64 i = 0; packed > 1 && i < packed; ++i)
            if (!Header.Number(value))
                return {};
        outputs.push_back(out);
    }
    if (!Header.Byte(id) || id != Id_Unpack_Size)
        return {};
    for (const quint64 out : outputs)
        for (quint64 i = 0; i < out; ++i) {
            if (!Header.Number(value))
                return {};
            if (value > quint64(Unpack_Limit))
                return Too_Large;
        }
    return {};
}

// Why the headers of the 7-Zip archive in File claim more than any archive
// of databases needs; empty when they do not, or it is no 7-Zip archive.
QString headerClaim(QFile& File)
{
    const qint64 size = File.size();
    const QByteArray start = File.read(32);
    if (start.size() < 32 || !start.startsWith(QByteArray("7z\xBC\xAF\x27\x1C", 6)))
        return {};
    auto le64 = [&start](int at) {
        quint64 value = 0;
        for (int i = 7; i >= 0; --i)
            value = (value << 8) | static_cast<uchar>(start[at + i]);
        return value;
    };
    const quint64 offset = le64(12);
    const quint64 length = le64(20);
    if (length == 0)
        return {};
    const quint64 room = quint64(size - 32);
    if (offset > room || length > room - offset)
        return QStringLiteral("The archive is damaged: its header lies past its end");
    if (length > quint64(Max_Header_Bytes))
        return QStringLiteral("The archive's header is larger than %1 MiB").arg(Max_Header_Bytes >> 20);
    if (!File.seek(32 + qint64(offset)))
        return {};
    Header_Reader header(File.read(qint64(length)));
    uchar id = 0;
    if (!header.Byte(id))
        return {};
    const QString hugeHeader =
        QStringLiteral("The archive is damaged: its header claims to unpack to more than %1 MiB")
            .arg(Max_Header_Bytes >> 20);
    // A packed header unpacks to the header itself.
    if (id == Id_Encoded_Header)
        return streamsClaim(header, size, Max_Header_Bytes, hugeHeader);
    if (id != Id_Header || !header.Byte(id))
        return {};
    if (id == Id_Additional_Streams) {
        // Where the main streams begin is past what the checks follow.
        return streamsClaim(header, size, Max_Header_Bytes, hugeHeader);
    }
    if (id == Id_Main_Streams)
        return streamsClaim(header, size, Max_Unpacked_Bytes, tooMuchText());
    return {};
}

// Thrown by a step a test stops at: the run ends there, leaving everything as
// a kill would.
struct Stopped_Midway {};

class Steps {
public:
    explicit Steps(const std::function<bool(int)>& Stop) : stop_(Stop) {}
    void operator()()
    {
        const int step = next_++;
        if (stop_ && stop_(step))
            throw Stopped_Midway{};
    }

private:
    const std::function<bool(int)>& stop_;
    int next_ = 0;
};

} // namespace

QString Skipped_Text(const Unpack_Result& Result, const QString& Separator)
{
    QString text = Result.Skipped.join(Separator);
    if (const qsizetype more = Result.Skipped_Count - Result.Skipped.size(); more > 0)
        text += Separator + QStringLiteral("... and ") + qov_text::Grouped_Number(more) + QStringLiteral(" more");
    return text;
}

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
    return Unpack(Archive, TargetFolder, Progress, {});
}

Unpack_Result Unpack(const QString& Archive, const QString& TargetFolder, const std::function<void(int)>& Progress,
                     const std::function<bool(int Step)>& Stop_Before)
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
    {
        QFile file(Archive);
        if (!file.open(QIODevice::ReadOnly)) {
            result.Error = QStringLiteral("The archive cannot be opened: ") + Archive;
            return result;
        }
        if (const QString claim = headerClaim(file); !claim.isEmpty()) {
            result.Error = claim;
            return result;
        }
    }

    if (!QDir().mkpath(TargetFolder)) {
        result.Error = QStringLiteral("Cannot make the folder ") + TargetFolder;
        return result;
    }
    // The old copies of a run ended midway come back before anything is
    // kept anew, so a new placement never keeps a mixed set as the old one.
    if (const QString earlier = qov_unpack::Resolve_Interrupted(TargetFolder).Error; !earlier.isEmpty()) {
        result.Error = earlier;
        return result;
    }
    // Inside the target folder, so the files are moved, not copied, into place.
    QTemporaryDir staging(QDir(TargetFolder).filePath(QLatin1String(Staging_Prefix) + QStringLiteral("XXXXXX")));
    if (!staging.isValid()) {
        result.Error = QStringLiteral("Cannot make a folder to unpack into in ") + TargetFolder;
        return result;
    }
    staging.setAutoRemove(false);
    const QString unpackInto = staging.path() + QLatin1Char('/') + QLatin1String(Files_Folder);
    // Held until the folder is gone, so no other run takes it for a left one.
    const qov_unpack::Staging_Lock lock(fs::path(QFile::encodeName(staging.path()).toStdString()));
    struct Staging_Remover {
        QString Path;
        bool Armed = true;
        ~Staging_Remover()
        {
            if (Armed)
                qov_unpack::Remove_Tree(Path);
        }
    } remover{staging.path()};
    if (!lock.Held() || !QDir().mkdir(unpackInto)) {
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

    // The new files sit beside the old ones until they are placed, so all of
    // them must fit into what is free now.
    const qint64 free = freeBytes(staging.path());
    qint64 unpacked = 0; // bytes of the entries done so far
    int files = 0;       // plain files unpacked
    auto tooMuch = [&](qint64 total, const QString& name) {
        if (total > Max_Unpacked_Bytes) {
            result.Error = tooMuchText() + QStringLiteral(": ") + name;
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
        qov_unpack::Current_Folder_Guard folder;
        if (!folder.Enter(unpackInto)) {
            result.Error = QStringLiteral("Cannot enter ") + unpackInto;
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
                // Named up to a few; an archive may refuse thousands.
                if (result.Skipped.size() < Skipped_Named)
                    result.Skipped << shownName(name) + QStringLiteral(" (") + why + QStringLiteral(")");
                ++result.Skipped_Count;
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
            if (archive_entry_filetype(entry) == AE_IFREG)
                ++files;
        }
        if (archive_write_close(disk.get()) != ARCHIVE_OK) {
            result.Error = libraryError(disk.get(), "Cannot finish writing");
            return result;
        }
    }

    // An archive that brings no file changed nothing: never a success.
    if (files == 0) {
        result.Error = result.Skipped_Count == 0 ? QStringLiteral("The archive holds no file to unpack")
                                                 : QStringLiteral("No entry of the archive could be unpacked: ") +
                                                       Skipped_Text(result, QStringLiteral(", "));
        return result;
    }

    Steps step(Stop_Before);
    try {
        bool broken = false;
        const fs::path target(QFile::encodeName(QDir(TargetFolder).absolutePath()).toStdString());
        result.Ok = qov_unpack::Place_Files(fs::path(QFile::encodeName(staging.path()).toStdString()), target,
                                            result.Placed, result.Error, broken, [&step] { step(); });
        if (broken) {
            remover.Armed = false;
            result.Error += QStringLiteral("; the old files are kept in ") + staging.path();
        }
        step();
    } catch (const Stopped_Midway&) {
        remover.Armed = false;
        result = Unpack_Result();
        result.Error = QStringLiteral("Stopped midway");
    }
    report(0);
    return result;
}

} // namespace quorrel
