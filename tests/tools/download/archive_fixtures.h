// 7-Zip archives made by the tests with libarchive's own writer.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace quorrel_test {

struct Entry {
    // 7-Zip archives hold no hard links.
    enum Kind { File, Folder, Symlink };
    QString Name;
    QByteArray Data;     // a file's content
    Kind Type = File;
    QString Target;      // a link's target
};

// The archive's bytes; Compression is one of libarchive's 7-Zip methods
// ("copy", "deflate", "bzip2", "lzma1", "lzma2", "ppmd"). Empty on failure.
QByteArray Make_7z(const std::vector<Entry>& Entries, const char* Compression = "lzma2");

bool Write_File(const QString& Path, const QByteArray& Bytes);
QByteArray Read_File(const QString& Path);

} // namespace quorrel_test
