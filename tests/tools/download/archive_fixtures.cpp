/*
 * Builds 7-Zip archives in memory with libarchive's writer, and writes and reads whole files for
 * the download tests. Make_7z turns each Entry into a header chosen by its kind, writes a file's
 * data after its header, and returns the bytes actually used, or empty bytes once any step fails.
 * Write_File makes the parent folders first.
 */
#include "tests/tools/download/archive_fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

namespace quorrel_test {

QByteArray Make_7z(const std::vector<Entry>& Entries, const char* Compression)
{
    archive* a = archive_write_new();
    archive_write_set_format_7zip(a);
    // An unknown method name fails here, before anything is opened, and gives empty bytes.
    if (archive_write_set_format_option(a, "7zip", "compression", Compression) != ARCHIVE_OK) {
        archive_write_free(a);
        return {};
    }
    // The writer needs the whole archive before it knows the header; a
    // generous buffer holds every fixture.
    QByteArray buffer(4 << 20, '\0');
    size_t used = 0;
    bool ok = archive_write_open_memory(a, buffer.data(), static_cast<size_t>(buffer.size()), &used) == ARCHIVE_OK;
    for (const Entry& e : Entries) {
        if (!ok)
            break;
        archive_entry* entry = archive_entry_new();
        archive_entry_copy_pathname(entry, QFile::encodeName(e.Name).constData());
        // A fixed time keeps each entry's timestamp off the clock.
        archive_entry_set_mtime(entry, 1700000000, 0);
        switch (e.Type) {
        case Entry::File:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            archive_entry_set_size(entry, e.Data.size());
            break;
        case Entry::Folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
            break;
        case Entry::Symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_perm(entry, 0777);
            archive_entry_copy_symlink(entry, QFile::encodeName(e.Target).constData());
            break;
        }
        ok = archive_write_header(a, entry) == ARCHIVE_OK;
        // Folders, links and empty files write no data; a write counts as good only when it
        // returns the full size.
        if (ok && e.Type == Entry::File && !e.Data.isEmpty())
            ok = archive_write_data(a, e.Data.constData(), static_cast<size_t>(e.Data.size())) == e.Data.size();
        archive_entry_free(entry);
    }
    // Close is called first, even after a failure, so the writer is always finished; `ok` still
    // keeps any earlier failure.
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    if (!ok)
        return {};
    buffer.truncate(static_cast<qsizetype>(used));
    return buffer;
}

bool Write_File(const QString& Path, const QByteArray& Bytes)
{
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile f(Path);
    return f.open(QIODevice::WriteOnly) && f.write(Bytes) == Bytes.size();
}

QByteArray Read_File(const QString& Path)
{
    QFile f(Path);
    // A marker instead of empty bytes, so an absent file never equals an empty one in a
    // comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace quorrel_test
