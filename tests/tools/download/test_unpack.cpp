// Unpacking: the 7-Zip methods real archives use, hostile entries that must
// write nothing outside the target folder, and damaged archives that must
// leave the old files as they were.
#include "tests/tools/download/archive_fixtures.h"
#include "tools/download/quorrel_unpack.h"
#include "host/shared/qov_unpack_staging.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

namespace {

using quorrel_test::Entry;
using quorrel_test::Make_7z;
using quorrel_test::Read_File;
using quorrel_test::Write_File;

// Every file and link below Folder, relative, sorted.
QStringList tree(const QString& Folder)
{
    QStringList items;
    QDirIterator it(Folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        items << QDir(Folder).relativeFilePath(it.next());
    items.sort();
    return items;
}

// Bytes that no method compresses, the same on every run.
QByteArray noise(qsizetype Size)
{
    QByteArray bytes(Size, '\0');
    quint32 state = 12345;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

// A tmpfs of its own on an existing folder for one test; needs root, so the
// test is skipped with the reason where mounting is not allowed.
class Small_File_System {
public:
    Small_File_System(const QString& Where, const char* Size, bool ReadOnly = false)
        : where_(QFile::encodeName(Where))
    {
        const QByteArray options = QByteArray("size=") + Size;
        mounted_ = ::mount("tmpfs", where_.constData(), "tmpfs", ReadOnly ? MS_RDONLY : 0, options.constData()) == 0;
        if (!mounted_)
            why_ = QStringLiteral("cannot mount a tmpfs (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~Small_File_System()
    {
        if (mounted_)
            ::umount2(where_.constData(), MNT_DETACH);
    }
    Small_File_System(const Small_File_System&) = delete;
    Small_File_System& operator=(const Small_File_System&) = delete;

    bool Mounted() const { return mounted_; }
    std::string Why() const { return why_.toStdString(); }

private:
    QByteArray where_;
    bool mounted_ = false;
    QString why_;
};

class UnpackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        // The target folder sits two levels down, so "../" entries have room to land.
        target_ = root_.filePath(QStringLiteral("outer/Databases"));
        ASSERT_TRUE(QDir().mkpath(target_));
        ASSERT_TRUE(Write_File(target_ + QStringLiteral("/game.qvx"), "old database"));
        archive_ = root_.filePath(QStringLiteral("extract_qov.7z"));
    }

    quorrel::Unpack_Result unpack(const QByteArray& bytes, const std::function<void(int)>& progress = {})
    {
        EXPECT_TRUE(Write_File(archive_, bytes));
        return quorrel::Unpack(archive_, target_, progress);
    }
    QByteArray target(const QString& relative) const { return Read_File(target_ + QLatin1Char('/') + relative); }
    // Everything under the temporary root but the archive itself.
    QStringList everything() const
    {
        QStringList all = tree(root_.path());
        all.removeAll(QStringLiteral("extract_qov.7z"));
        return all;
    }

    QTemporaryDir root_;
    QString target_;
    QString archive_;
};

TEST_F(UnpackTest, EveryMethodOfTheWriterReadsBackAndReplacesTheOldFile)
{
    const QByteArray database = QByteArray("new database ") + QByteArray(5000, 'd');
    for (const char* method : {"copy", "deflate", "bzip2", "lzma1", "lzma2", "ppmd"}) {
        const QByteArray bytes = Make_7z({{QStringLiteral("game.qvx"), database},
                                          {QStringLiteral("html/game/"), {}, Entry::Folder},
                                          {QStringLiteral("html/game/list.htm"), "<html></html>"}},
                                         method);
        ASSERT_FALSE(bytes.isEmpty()) << method;
        ASSERT_TRUE(Write_File(target_ + QStringLiteral("/game.qvx"), "old database"));
        const quorrel::Unpack_Result result = unpack(bytes);
        EXPECT_TRUE(result.Ok) << method << ": " << result.Error.toStdString();
        EXPECT_TRUE(result.Skipped.isEmpty()) << method;
        EXPECT_EQ(target(QStringLiteral("game.qvx")), database) << method;
        EXPECT_EQ(target(QStringLiteral("html/game/list.htm")), QByteArray("<html></html>")) << method;
        // No staging folder is left behind.
        EXPECT_EQ(tree(target_), (QStringList{QStringLiteral("game.qvx"), QStringLiteral("html"),
                                              QStringLiteral("html/game"), QStringLiteral("html/game/list.htm")}))
            << method;
    }
}

// Made with the 7-Zip tool (p7zip 16.02) from readme.txt and sub/data.txt:
//   7z a -t7z -m0=BCJ -m1=LZMA2:d=1m -mx=9 -mhc=on -ms=on real_bcj_lzma2.7z readme.txt sub
//   7z a -t7z -m0=LZMA:d=1m -mhc=on real_lzma.7z readme.txt sub
// Both have compressed headers, as the tool writes by default.
TEST_F(UnpackTest, ArchivesOfTheSevenZipToolUnpack)
{
    QByteArray lines;
    for (int i = 1; i <= 400; ++i)
        lines += "line " + QByteArray::number(i) + "\n";
    for (const char* name : {"real_bcj_lzma2.7z", "real_lzma.7z"}) {
        const QString fixture = QStringLiteral(QOV_DOWNLOAD_FIXTURES "/") + QLatin1String(name);
        const QByteArray bytes = Read_File(fixture);
        ASSERT_NE(bytes, QByteArray("<missing>")) << name;
        const quorrel::Unpack_Result result = unpack(bytes);
        EXPECT_TRUE(result.Ok) << name << ": " << result.Error.toStdString();
        EXPECT_EQ(target(QStringLiteral("readme.txt")),
                  QByteArray("A small text packed by the 7-Zip tool.\r\nSecond line.\r\n"))
            << name;
        EXPECT_EQ(target(QStringLiteral("sub/data.txt")), lines) << name;
        EXPECT_EQ(target(QStringLiteral("game.qvx")), QByteArray("old database")) << "files not in the archive stay";
    }
}

TEST_F(UnpackTest, HostileEntriesWriteNothingOutsideTheTarget)
{
    const QString outside = root_.filePath(QStringLiteral("outer/escaped.txt"));
    const QString absolute = root_.filePath(QStringLiteral("absolute.txt"));
    const QByteArray bytes = Make_7z({
        {QStringLiteral("../escaped.txt"), "up one"},
        {QStringLiteral("sub/../../escaped.txt"), "up through a folder"},
        {QStringLiteral("..\\escaped.txt"), "up with a backslash"},
        {absolute, "absolute"},
        {QStringLiteral("link"), {}, Entry::Symlink, root_.filePath(QStringLiteral("outer"))},
        {QStringLiteral("link/escaped.txt"), "through the link"},
        {QStringLiteral("game.qvx"), "the good one"},
    });
    ASSERT_FALSE(bytes.isEmpty());
    const quorrel::Unpack_Result result = unpack(bytes);

    EXPECT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_FALSE(QFileInfo::exists(absolute));
    EXPECT_EQ(target(QStringLiteral("game.qvx")), QByteArray("the good one"));
    // The link entry is not made, so the file under its name is a plain file in a plain folder.
    EXPECT_FALSE(QFileInfo(target_ + QStringLiteral("/link")).isSymLink());
    EXPECT_EQ(everything(), (QStringList{QStringLiteral("outer"), QStringLiteral("outer/Databases"),
                                         QStringLiteral("outer/Databases/game.qvx"),
                                         QStringLiteral("outer/Databases/link"),
                                         QStringLiteral("outer/Databases/link/escaped.txt")}));
    EXPECT_EQ(result.Placed,
              (QStringList{QStringLiteral("game.qvx"), QStringLiteral("link/escaped.txt")}));

    // Each refused entry is named with the reason.
    const QString skipped = result.Skipped.join(QLatin1Char('|'));
    EXPECT_EQ(result.Skipped.size(), 5) << skipped.toStdString();
    EXPECT_TRUE(skipped.contains(QStringLiteral("../escaped.txt (outside the folder)")));
    EXPECT_TRUE(skipped.contains(absolute + QStringLiteral(" (outside the folder)")));
    EXPECT_TRUE(skipped.contains(QStringLiteral("link (a link)")));
}

// An archive that places nothing is no success, however whole it is: the
// reason names what was refused, and the old file stays.
TEST_F(UnpackTest, AnArchiveThatPlacesNothingFails)
{
    const QString absolute = target_ + QStringLiteral("/game.qvx");
    struct Case {
        const char* Name;
        std::vector<Entry> Entries;
        const char* Reason; // part of the error
    };
    const std::vector<Case> cases = {
        {"only a name climbing out", {{QStringLiteral("../evil.qvx"), "evil"}}, "../evil.qvx (outside the folder)"},
        {"only an absolute name", {{absolute, "evil"}}, " (outside the folder)"},
        {"only a link named like the database",
         {{QStringLiteral("game.qvx"), {}, Entry::Symlink, root_.filePath(QStringLiteral("evil.qvx"))}},
         "game.qvx (a link)"},
        {"several refused",
         {{QStringLiteral("../a.qvx"), "a"}, {QStringLiteral("b/../../b.qvx"), "b"}},
         "../a.qvx (outside the folder), b/../../b.qvx (outside the folder)"},
        {"only folders", {{QStringLiteral("html/"), {}, Entry::Folder}}, "The archive holds no file to unpack"},
    };
    for (const Case& test : cases) {
        const quorrel::Unpack_Result result = unpack(Make_7z(test.Entries));
        EXPECT_FALSE(result.Ok) << test.Name;
        EXPECT_TRUE(result.Error.contains(QString::fromUtf8(test.Reason))) << test.Name << ": "
                                                                            << result.Error.toStdString();
        EXPECT_TRUE(result.Placed.isEmpty()) << test.Name;
        EXPECT_EQ(target(QStringLiteral("game.qvx")), QByteArray("old database")) << test.Name;
        EXPECT_FALSE(QFileInfo(absolute).isSymLink()) << test.Name;
        EXPECT_EQ(tree(target_), QStringList{QStringLiteral("game.qvx")}) << test.Name;
        EXPECT_FALSE(QFileInfo::exists(root_.filePath(QStringLiteral("evil.qvx")))) << test.Name;
    }
}

// An archive may name thousands of entries it cannot have: the result names
// the first few, on one line each and not too long, and counts the others,
// whether the rest of the archive is placed or nothing is.
TEST_F(UnpackTest, ManyRefusedEntriesAreNamedAFewAndCounted)
{
    std::vector<Entry> refused;
    for (int i = 0; i < 25; ++i)
        refused.push_back({QStringLiteral("../refused_%1.qvx").arg(i, 5, 10, QLatin1Char('0')), {}});
    const QString longName = QStringLiteral("../") + QString(500, QLatin1Char('x'));
    refused.insert(refused.begin() + 1, {longName, {}});
    refused.insert(refused.begin() + 2, {QStringLiteral("../two\nlines.qvx"), {}});
    const QString first = QStringLiteral("../refused_00000.qvx (outside the folder)");
    const QString tenth = QStringLiteral("../refused_00007.qvx (outside the folder)");

    struct Case {
        const char* Name;
        bool WithDatabase;
    };
    for (const Case& test : {Case{"beside a database", true}, Case{"alone", false}}) {
        std::vector<Entry> entries = refused;
        if (test.WithDatabase)
            entries.push_back({QStringLiteral("game.qvx"), "the new one"});
        const QByteArray before = target(QStringLiteral("game.qvx"));
        const quorrel::Unpack_Result result = unpack(Make_7z(entries));
        EXPECT_EQ(result.Ok, test.WithDatabase) << test.Name << ": " << result.Error.toStdString();
        EXPECT_EQ(result.Skipped_Count, 27) << test.Name;
        ASSERT_EQ(result.Skipped.size(), quorrel::Skipped_Named) << test.Name;
        EXPECT_EQ(result.Skipped.front(), first) << test.Name;
        EXPECT_EQ(result.Skipped.back(), tenth) << test.Name;
        // The long name is cut, the line break shown as a mark.
        EXPECT_LE(result.Skipped[1].size(), 130) << test.Name;
        EXPECT_TRUE(result.Skipped[1].startsWith(QStringLiteral("../xxxx"))) << test.Name;
        EXPECT_EQ(result.Skipped[2], QStringLiteral("../two?lines.qvx (outside the folder)")) << test.Name;

        const QString text = quorrel::Skipped_Text(result, QStringLiteral(", "));
        EXPECT_TRUE(text.startsWith(first + QStringLiteral(", "))) << test.Name;
        EXPECT_TRUE(text.endsWith(tenth + QStringLiteral(", ... and 17 more"))) << text.toStdString();
        if (test.WithDatabase) {
            EXPECT_EQ(target(QStringLiteral("game.qvx")), QByteArray("the new one"));
        } else {
            EXPECT_EQ(result.Error, QStringLiteral("No entry of the archive could be unpacked: ") + text);
            EXPECT_EQ(target(QStringLiteral("game.qvx")), before);
        }
    }
}

TEST_F(UnpackTest, DamagedArchivesChangeNothing)
{
    const QByteArray database = QByteArray("new database ") + QByteArray(200000, 'n');
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += QByteArray::number(i * 7919 % 10007) + ",";
    const QByteArray good = Make_7z({{QStringLiteral("game.qvx"), database},
                                     {QStringLiteral("second.qvx"), text}});
    ASSERT_FALSE(good.isEmpty());

    QByteArray flipped = good;
    for (qsizetype i = 40; i < 80; ++i)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    struct Case {
        const char* Name;
        QByteArray Bytes;
    };
    const std::vector<Case> cases = {
        {"cut in half", good.left(good.size() / 2)},
        {"cut before its end", good.left(good.size() - 20)},
        {"damaged data", flipped},
        {"not an archive", QByteArray("<html>404</html>")},
        {"empty", QByteArray()},
    };
    for (const Case& test : cases) {
        const quorrel::Unpack_Result result = unpack(test.Bytes);
        EXPECT_FALSE(result.Ok) << test.Name;
        EXPECT_FALSE(result.Error.isEmpty()) << test.Name;
        EXPECT_TRUE(result.Placed.isEmpty()) << test.Name;
        EXPECT_EQ(target(QStringLiteral("game.qvx")), QByteArray("old database")) << test.Name;
        EXPECT_EQ(tree(target_), QStringList{QStringLiteral("game.qvx")}) << test.Name;
    }

    // A missing archive is a failure too, not a silent success.
    QFile::remove(archive_);
    EXPECT_FALSE(quorrel::Unpack(archive_, target_).Ok);
}

// The 7-Zip format's numbers: the high bits of the first byte say how many
// bytes follow; 0xFF and eight bytes for the largest.
QByteArray number(quint64 Value)
{
    if (Value < 0x80)
        return QByteArray(1, static_cast<char>(Value));
    QByteArray bytes(1, '\xFF');
    for (int i = 0; i < 8; ++i)
        bytes += static_cast<char>((Value >> (8 * i)) & 0xFF);
    return bytes;
}

QByteArray le64(quint64 Value)
{
    QByteArray bytes;
    for (int i = 0; i < 8; ++i)
        bytes += static_cast<char>((Value >> (8 * i)) & 0xFF);
    return bytes;
}

quint32 crc32(const QByteArray& Bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : Bytes) {
        crc ^= static_cast<uchar>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// An archive of Packed bytes followed by Header, its start header whole and
// checked; Length, when given, is the header's stated length.
QByteArray sevenZip(const QByteArray& Packed, const QByteArray& Header, quint64 Length = 0)
{
    QByteArray start = le64(static_cast<quint64>(Packed.size())) + le64(Length ? Length : Header.size());
    const quint32 headerCrc = crc32(Header);
    for (int i = 0; i < 4; ++i)
        start += static_cast<char>((headerCrc >> (8 * i)) & 0xFF);
    const quint32 startCrc = crc32(start);
    QByteArray bytes("7z\xBC\xAF\x27\x1C\x00\x04", 8);
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((startCrc >> (8 * i)) & 0xFF);
    return bytes + start + Packed + Header;
}

// One LZMA folder of Unpacked bytes from the one packed stream of Packed bytes.
QByteArray streams(quint64 Packed, quint64 Unpacked, quint64 Pack_Streams = 1)
{
    return "\x06" + number(0) + number(Pack_Streams) + "\x09" + number(Packed) + QByteArray(1, '\0') +
           "\x07\x0B" + number(1) + QByteArray(1, '\0') + number(1) + "\x23\x03\x01\x01" + number(5) +
           QByteArray("\x5D\x00\x00\x01\x00", 5) + "\x0C" + number(Unpacked) + QByteArray(2, '\0');
}

// Headers that claim more than any archive of databases needs are refused
// before libarchive's reader allocates what they claim; the old file stays.
TEST_F(UnpackTest, HeadersClaimingHugeSizesAreRefusedBeforeTheyAreRead)
{
    const QByteArray packed(64, 'p');
    struct Case {
        const char* Name;
        QByteArray Bytes;
        const char* Reason; // part of the error
    };
    const std::vector<Case> cases = {
        // 191 bytes whose packed header claims 24.6 GB and whose file names then ask for as much.
        {"the fuzzer's packed header", Read_File(QStringLiteral(QOV_DOWNLOAD_FIXTURES "/huge_header.7z")),
         "its header claims to unpack to more than 16 MiB"},
        {"a packed header of 24.6 GB", sevenZip(packed, "\x17" + streams(64, 24600000000ull)),
         "its header claims to unpack to more than 16 MiB"},
        {"a hundred million packed streams", sevenZip(packed, "\x17" + streams(64, 100, 100000000)),
         "its header claims 100000000 packed streams"},
        {"a packed stream larger than the archive", sevenZip(packed, "\x17" + streams(1ull << 40, 100)),
         "a packed stream of 1099511627776 bytes"},
        {"data of a terabyte", sevenZip(packed, "\x01\x04" + streams(64, 1ull << 40)),
         "far more than any database"},
        {"a header past the end", sevenZip(packed, "\x01\x00", 1ull << 40), "its header lies past its end"},
    };
    for (const Case& test : cases) {
        ASSERT_FALSE(test.Bytes.isEmpty()) << test.Name;
        const quorrel::Unpack_Result result = unpack(test.Bytes);
        EXPECT_FALSE(result.Ok) << test.Name;
        EXPECT_TRUE(result.Error.contains(QString::fromUtf8(test.Reason))) << test.Name << ": "
                                                                            << result.Error.toStdString();
        EXPECT_EQ(target(QStringLiteral("game.qvx")), QByteArray("old database")) << test.Name;
        EXPECT_EQ(tree(target_), QStringList{QStringLiteral("game.qvx")}) << test.Name;
    }
}

TEST_F(UnpackTest, AFolderInTheWayStopsBeforeAnyFileMoves)
{
    ASSERT_TRUE(QDir().mkpath(target_ + QStringLiteral("/second.qvx")));
    const quorrel::Unpack_Result result = unpack(
        Make_7z({{QStringLiteral("game.qvx"), "new database"}, {QStringLiteral("second.qvx"), "in the way"}}));
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(target(QStringLiteral("game.qvx")), QByteArray("old database"));
    EXPECT_TRUE(QFileInfo(target_ + QStringLiteral("/second.qvx")).isDir());
}

TEST_F(UnpackTest, ABadChecksumChangesNothing)
{
    // Stored data, so the damage decodes and only its checksum shows it.
    const QByteArray database = QByteArray("new database ") + noise(3000);
    QByteArray bytes = Make_7z({{QStringLiteral("game.qvx"), database}}, "copy");
    ASSERT_FALSE(bytes.isEmpty());
    const qsizetype at = bytes.indexOf(database);
    ASSERT_GE(at, 0);
    bytes[at + 100] = static_cast<char>(bytes[at + 100] ^ 0x01);

    const quorrel::Unpack_Result result = unpack(bytes);
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Error.isEmpty());
    EXPECT_TRUE(result.Placed.isEmpty());
    EXPECT_EQ(target(QStringLiteral("game.qvx")), QByteArray("old database"));
    EXPECT_EQ(tree(target_), QStringList{QStringLiteral("game.qvx")});
}

TEST_F(UnpackTest, ACompressionBombIsRefused)
{
    const QByteArray bytes = Make_7z({{QStringLiteral("game.qvx"), "new database"},
                                      {QStringLiteral("bomb.bin"), QByteArray(quorrel::Max_Unpacked_Bytes + 1, '\0')}});
    ASSERT_FALSE(bytes.isEmpty());
    ASSERT_LT(bytes.size(), 1 << 20);

    const quorrel::Unpack_Result result = unpack(bytes);
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Error.contains(QStringLiteral("far more than any database"))) << result.Error.toStdString();
    EXPECT_EQ(target(QStringLiteral("game.qvx")), QByteArray("old database"));
    EXPECT_EQ(tree(target_), QStringList{QStringLiteral("game.qvx")});
}

TEST_F(UnpackTest, AFullDiskChangesNothing)
{
    Small_File_System disk(target_, "1m");
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    ASSERT_TRUE(Write_File(target_ + QStringLiteral("/game.qvx"), "old database"));

    // Larger than the whole disk: refused before a byte is written.
    quorrel::Unpack_Result result = unpack(Make_7z({{QStringLiteral("game.qvx"), noise(2 << 20)}}, "copy"));
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Error.contains(QStringLiteral("Not enough free space"))) << result.Error.toStdString();
    EXPECT_EQ(target(QStringLiteral("game.qvx")), QByteArray("old database"));
    EXPECT_EQ(tree(target_), QStringList{QStringLiteral("game.qvx")});

    // Fits at the start, but the disk fills up while it is written: the short
    // write must fail the unpacking, not leave a file with a hole.
    const QString filler = target_ + QStringLiteral("/filler");
    bool filled = false;
    result = unpack(Make_7z({{QStringLiteral("game.qvx"), noise(600 << 10)}}, "copy"), [&](int) {
        if (filled)
            return;
        filled = true;
        QFile f(filler);
        if (f.open(QIODevice::WriteOnly))
            while (f.write(QByteArray(4096, 'f')) == 4096 && f.flush()) {
            }
    });
    EXPECT_TRUE(filled);
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Error.isEmpty());
    EXPECT_EQ(target(QStringLiteral("game.qvx")), QByteArray("old database"));
    EXPECT_EQ(tree(target_), (QStringList{QStringLiteral("filler"), QStringLiteral("game.qvx")}));
}

TEST_F(UnpackTest, AFolderThatCannotTakeTheFilesChangesNothing)
{
    struct Case {
        const char* Name;
        bool Mount;
        bool ReadOnly;
    };
    const std::vector<Case> cases = {
        {"a file where the folder goes", false, false},
        {"a read-only mount", true, true},
        {"another file system", true, false},
    };
    // The blocked folder sits between two files, and on a tmpfs the files
    // are listed in the order they were made (or its reverse), so a move
    // that is not all or nothing replaces one of them before it fails.
    Small_File_System own(target_, "8m");
    if (!own.Mounted())
        GTEST_SKIP() << own.Why();
    ASSERT_TRUE(Write_File(target_ + QStringLiteral("/game.qvx"), "old database"));
    const QByteArray bytes = Make_7z({{QStringLiteral("game.qvx"), "new database"},
                                      {QStringLiteral("html/list.htm"), "<html>new</html>"},
                                      {QStringLiteral("zz.qvx"), "new second"}});
    for (const Case& test : cases) {
        const QString html = target_ + QStringLiteral("/html");
        std::unique_ptr<Small_File_System> disk;
        if (test.Mount) {
            ASSERT_TRUE(QDir().mkpath(html));
            disk = std::make_unique<Small_File_System>(html, "1m", test.ReadOnly);
            if (!disk->Mounted())
                GTEST_SKIP() << disk->Why();
        } else {
            ASSERT_TRUE(Write_File(html, "a file"));
        }
        ASSERT_TRUE(Write_File(target_ + QStringLiteral("/zz.qvx"), "old second"));

        const quorrel::Unpack_Result result = unpack(bytes);
        EXPECT_FALSE(result.Ok) << test.Name;
        EXPECT_FALSE(result.Error.isEmpty()) << test.Name;
        EXPECT_TRUE(result.Placed.isEmpty()) << test.Name;
        EXPECT_EQ(target(QStringLiteral("game.qvx")), QByteArray("old database")) << test.Name;
        EXPECT_EQ(target(QStringLiteral("zz.qvx")), QByteArray("old second")) << test.Name;
        EXPECT_EQ(tree(target_), (QStringList{QStringLiteral("game.qvx"), QStringLiteral("html"),
                                              QStringLiteral("zz.qvx")}))
            << test.Name;

        disk.reset();
        QFile::remove(html);
        QDir(html).removeRecursively();
    }
}

// Sets or clears the flag that makes even root unable to replace a file.
bool setImmutable(const QString& Path, bool On)
{
    const int fd = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = On ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

TEST_F(UnpackTest, AMoveThatFailsPutsBackTheFilesAlreadyMoved)
{
    // The file that cannot be replaced sits between two that can, so in
    // either listing order one file is moved before the failure.
    Small_File_System own(target_, "8m");
    if (!own.Mounted())
        GTEST_SKIP() << own.Why();
    const QStringList names{QStringLiteral("a.qvx"), QStringLiteral("m.qvx"), QStringLiteral("z.qvx")};
    for (const QString& name : names)
        ASSERT_TRUE(Write_File(target_ + QLatin1Char('/') + name, "old " + name.toUtf8()));
    if (!setImmutable(target_ + QStringLiteral("/m.qvx"), true))
        GTEST_SKIP() << "cannot make a file immutable here";

    const quorrel::Unpack_Result result = unpack(Make_7z({{QStringLiteral("a.qvx"), "new a"},
                                                          {QStringLiteral("m.qvx"), "new m"},
                                                          {QStringLiteral("z.qvx"), "new z"},
                                                          {QStringLiteral("sub/added.htm"), "new page"}}));
    setImmutable(target_ + QStringLiteral("/m.qvx"), false);
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Error.contains(QStringLiteral("m.qvx"))) << result.Error.toStdString();
    EXPECT_TRUE(result.Placed.isEmpty());
    for (const QString& name : names)
        EXPECT_EQ(target(name), "old " + name.toUtf8()) << name.toStdString();
    // Files and folders the archive added are gone again.
    EXPECT_EQ(tree(target_), names);
}

TEST_F(UnpackTest, AnOverLongNameLeavesNoStagingFolder)
{
    QString deep;
    while (deep.size() <= PATH_MAX)
        deep += QString(200, QLatin1Char('d')) + QLatin1Char('/');
    const QByteArray bytes = Make_7z({{QStringLiteral("game.qvx"), "new database"},
                                      {deep + QStringLiteral("page.htm"), "deep down"}});
    ASSERT_FALSE(bytes.isEmpty());

    const quorrel::Unpack_Result result = unpack(bytes);
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Placed.isEmpty());
    EXPECT_EQ(target(QStringLiteral("game.qvx")), QByteArray("old database"));
    EXPECT_EQ(tree(target_), QStringList{QStringLiteral("game.qvx")});
}

// A placement ended after any of its steps, as a kill would end it: what it
// left is put right, and the folder then holds the whole old set or the
// whole new set, never a mix, and no staging folder.
class InterruptedUnpack : public UnpackTest {
protected:
    void SetUp() override
    {
        UnpackTest::SetUp();
        // Two databases replaced, one added, and pages in folders that exist
        // and in folders the archive makes.
        newSet_ = {{QStringLiteral("game.qvx"), QByteArray("new database ") + noise(100 << 10)},
                   {QStringLiteral("second.qvx"), QByteArray("new second ") + noise(100 << 10)},
                   {QStringLiteral("added.qvx"), "a new database"}};
        for (int i = 0; i < 12; ++i)
            newSet_[QStringLiteral("html/%1/page%2.htm").arg(i < 6 ? "old" : "new").arg(i)] =
                "<html>new " + QByteArray::number(i) + "</html>";
        oldSet_ = {{QStringLiteral("game.qvx"), "old database"},
                   {QStringLiteral("second.qvx"), "old second"},
                   {QStringLiteral("html/old/page3.htm"), "<html>old 3</html>"},
                   {QStringLiteral("html/old/page7.htm"), "<html>old 7</html>"},
                   {QStringLiteral("notes.txt"), "not in the archive"}};
        std::vector<Entry> entries;
        for (const auto& [name, data] : newSet_)
            entries.push_back({name, data});
        archiveBytes_ = Make_7z(entries);
        ASSERT_FALSE(archiveBytes_.isEmpty());
        ASSERT_TRUE(Write_File(archive_, archiveBytes_));
    }

    void writeOldSet()
    {
        QDir(target_).removeRecursively();
        for (const auto& [name, data] : oldSet_)
            ASSERT_TRUE(Write_File(target_ + QLatin1Char('/') + name, data));
    }
    // Every file below the target folder with its bytes, folders and hidden
    // ones included; staging folders are counted apart.
    std::map<QString, QByteArray> contents() const
    {
        std::map<QString, QByteArray> files;
        for (const QString& item : tree(target_))
            if (!item.startsWith(QLatin1String(".quorrel-unpack-")))
                files[item] = QFileInfo(target_ + QLatin1Char('/') + item).isDir() ? QByteArray("<folder>")
                                                                                : target(item);
        return files;
    }
    static std::map<QString, QByteArray> withFolders(std::map<QString, QByteArray> Files)
    {
        std::map<QString, QByteArray> all = Files;
        for (const auto& [name, data] : Files) {
            for (qsizetype cut = name.indexOf(QLatin1Char('/')); cut >= 0;
                 cut = name.indexOf(QLatin1Char('/'), cut + 1))
                all[name.left(cut)] = "<folder>";
        }
        return all;
    }
    std::map<QString, QByteArray> expectedOld() const { return withFolders(oldSet_); }
    std::map<QString, QByteArray> expectedNew() const
    {
        std::map<QString, QByteArray> all = oldSet_;
        for (const auto& [name, data] : newSet_)
            all[name] = data;
        return withFolders(all);
    }
    QStringList stagingFolders() const
    {
        return QDir(target_).entryList({QStringLiteral(".quorrel-unpack-*")},
                                       QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Runs the unpacking, ending it before step Stop; false when it ran to its end.
    bool stoppedAt(int Stop)
    {
        const quorrel::Unpack_Result result =
            quorrel::Unpack(archive_, target_, {}, [Stop](int step) { return step == Stop; });
        if (result.Error == QStringLiteral("Stopped midway"))
            return true;
        EXPECT_TRUE(result.Ok) << result.Error.toStdString();
        return false;
    }

    std::map<QString, QByteArray> newSet_;
    std::map<QString, QByteArray> oldSet_;
    QByteArray archiveBytes_;
};

TEST_F(InterruptedUnpack, EveryStepOfThePlacementIsPutBackWhole)
{
    int steps = 0;
    for (int stop = 0; stop < 1000; ++stop) {
        writeOldSet();
        if (!stoppedAt(stop)) {
            EXPECT_EQ(contents(), expectedNew()) << "run to its end";
            break;
        }
        ++steps;
        const std::map<QString, QByteArray> left = contents();
        EXPECT_EQ(stagingFolders().size(), 1) << stop;
        const qov_unpack::Recovery_Result resolved = qov_unpack::Resolve_Interrupted(target_);
        EXPECT_TRUE(resolved.Error.isEmpty()) << stop << ": " << resolved.Error.toStdString();
        EXPECT_EQ(resolved.Resolved, 1) << stop;
        const std::map<QString, QByteArray> now = contents();
        EXPECT_TRUE(now == expectedOld() || now == expectedNew()) << "stopped before step " << stop;
        if (now != expectedOld() && now != expectedNew())
            break;
        // Before the record is gone the old set comes back; a mix was left in between.
        if (left != expectedOld() && left != expectedNew()) {
            EXPECT_EQ(now, expectedOld()) << stop;
        }
        EXPECT_TRUE(stagingFolders().isEmpty()) << stop;
    }
    // The kept copies, the record, the made folders, every file and the end.
    EXPECT_GT(steps, static_cast<int>(newSet_.size()) + 3);
}

TEST_F(InterruptedUnpack, TheNextUnpackingPutsRightWhatEarlierOnesLeft)
{
    writeOldSet();
    // Three runs ended at different moments, one after the other.
    for (int stop : {0, 5, 12})
        ASSERT_TRUE(stoppedAt(stop)) << stop;
    EXPECT_EQ(stagingFolders().size(), 1) << "each run resolves the one before";
    ASSERT_TRUE(stoppedAt(18));
    const quorrel::Unpack_Result result = quorrel::Unpack(archive_, target_);
    EXPECT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_EQ(contents(), expectedNew());
    EXPECT_TRUE(stagingFolders().isEmpty());
}

TEST_F(InterruptedUnpack, APutBackEndedMidwayIsTakenUpAgain)
{
    // The last step is the staging folder's removal, the one before it the
    // removal of the record: stopped there, every new file is in place.
    int last = -1;
    writeOldSet();
    const quorrel::Unpack_Result whole = quorrel::Unpack(archive_, target_, {}, [&last](int step) {
        last = step;
        return false;
    });
    ASSERT_TRUE(whole.Ok) << whole.Error.toStdString();
    ASSERT_GT(last, 2);
    writeOldSet();
    ASSERT_TRUE(stoppedAt(last - 1));
    ASSERT_EQ(contents(), expectedNew());
    ASSERT_EQ(stagingFolders().size(), 1);

    // A put-back that got as far as two files before it was ended too.
    const QString staging = target_ + QLatin1Char('/') + stagingFolders().front();
    ASSERT_TRUE(QFile::remove(target_ + QStringLiteral("/html/old/page3.htm")));
    ASSERT_TRUE(QFile::rename(staging + QStringLiteral("/kept/html/old/page3.htm"),
                              target_ + QStringLiteral("/html/old/page3.htm")));
    ASSERT_TRUE(QFile::remove(target_ + QStringLiteral("/html/new/page11.htm")));

    const qov_unpack::Recovery_Result resolved = qov_unpack::Resolve_Interrupted(target_);
    EXPECT_TRUE(resolved.Error.isEmpty()) << resolved.Error.toStdString();
    EXPECT_EQ(resolved.Resolved, 1);
    EXPECT_EQ(contents(), expectedOld());
    EXPECT_TRUE(stagingFolders().isEmpty());
}

// The same with a real end of the process: a child unpacks and exits at
// once at step N; what it leaves is put right in the parent.
TEST_F(InterruptedUnpack, AProcessEndedAtAnyStepLeavesTheWholeOldOrNewSet)
{
    int ended = 0;
    for (int stop = 0; stop < 1000; ++stop) {
        writeOldSet();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const quorrel::Unpack_Result result = quorrel::Unpack(archive_, target_, {}, [stop](int step) {
                if (step == stop)
                    ::_exit(3);
                return false;
            });
            ::_exit(result.Ok ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 0) {
            EXPECT_EQ(contents(), expectedNew());
            EXPECT_TRUE(stagingFolders().isEmpty());
            break;
        }
        ASSERT_EQ(WEXITSTATUS(status), 3) << stop;
        ++ended;
        const qov_unpack::Recovery_Result resolved = qov_unpack::Resolve_Interrupted(target_);
        EXPECT_TRUE(resolved.Error.isEmpty()) << stop;
        const std::map<QString, QByteArray> now = contents();
        EXPECT_TRUE(now == expectedOld() || now == expectedNew()) << "ended before step " << stop;
        EXPECT_TRUE(stagingFolders().isEmpty()) << stop;
    }
    EXPECT_GT(ended, static_cast<int>(newSet_.size()));
}

TEST_F(InterruptedUnpack, WhatAnOlderVersionLeftIsPutBack)
{
    // Its layout: the files in the staging folder itself, the old copies of
    // those already moved in ".kept-XXXXXX", no record.
    writeOldSet();
    const QString left = target_ + QStringLiteral("/.quorrel-unpack-Ab12Cd");
    ASSERT_TRUE(Write_File(left + QStringLiteral("/.kept-Zx98Yw/game.qvx"), "old database"));
    ASSERT_TRUE(Write_File(left + QStringLiteral("/.kept-Zx98Yw/html/old/page3.htm"), "<html>old 3</html>"));
    ASSERT_TRUE(Write_File(left + QStringLiteral("/second.qvx"), "never moved"));
    ASSERT_TRUE(Write_File(left + QStringLiteral("/big.bin"), noise(100 << 10)));
    ASSERT_TRUE(Write_File(target_ + QStringLiteral("/game.qvx"), "new database"));
    ASSERT_TRUE(Write_File(target_ + QStringLiteral("/html/old/page3.htm"), "<html>new 3</html>"));

    const qov_unpack::Recovery_Result resolved = qov_unpack::Resolve_Interrupted(target_);
    EXPECT_TRUE(resolved.Error.isEmpty()) << resolved.Error.toStdString();
    EXPECT_EQ(resolved.Resolved, 1);
    EXPECT_EQ(contents(), expectedOld());
}

TEST_F(InterruptedUnpack, FoldersInUseOrNotTheUnpackingsOwnAreLeftAlone)
{
    writeOldSet();
    // A running unpacking holds its folder's lock.
    const QString running = target_ + QStringLiteral("/.quorrel-unpack-Run123");
    ASSERT_TRUE(Write_File(running + QStringLiteral("/files/game.qvx"), "being unpacked"));
    const int fd = ::open(QFile::encodeName(running).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    // Names that only look alike, and a link to a folder elsewhere.
    ASSERT_TRUE(Write_File(target_ + QStringLiteral("/.quorrel-unpack-toolongname/x"), "mine"));
    ASSERT_TRUE(Write_File(target_ + QStringLiteral("/.quorrel-unpack-Fi1e00"), "a file"));
    const QString elsewhere = root_.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(Write_File(elsewhere + QStringLiteral("/keep.txt"), "keep"));
    ASSERT_TRUE(QFile::link(elsewhere, target_ + QStringLiteral("/.quorrel-unpack-Link00")));

    qov_unpack::Recovery_Result resolved = qov_unpack::Resolve_Interrupted(target_);
    EXPECT_EQ(resolved.Resolved, 0);
    EXPECT_TRUE(resolved.Error.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(running + QStringLiteral("/files/game.qvx")));
    EXPECT_EQ(Read_File(target_ + QStringLiteral("/.quorrel-unpack-toolongname/x")), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo(target_ + QStringLiteral("/.quorrel-unpack-Fi1e00")).isFile());
    EXPECT_EQ(Read_File(elsewhere + QStringLiteral("/keep.txt")), QByteArray("keep"));

    // Once its run is over it goes.
    ::close(fd);
    resolved = qov_unpack::Resolve_Interrupted(target_);
    EXPECT_EQ(resolved.Resolved, 1);
    EXPECT_FALSE(QFileInfo::exists(running));
    EXPECT_EQ(target(QStringLiteral("game.qvx")), QByteArray("old database"));
}

TEST_F(InterruptedUnpack, ARecordThatNamesPlacesOutsideIsNotFollowed)
{
    writeOldSet();
    const QString left = target_ + QStringLiteral("/.quorrel-unpack-Bad000");
    const QString outside = root_.filePath(QStringLiteral("outer/precious.txt"));
    ASSERT_TRUE(Write_File(outside, "precious"));
    ASSERT_TRUE(Write_File(left + QStringLiteral("/placement"),
                           QByteArray("quorrel placement 1\n") + QByteArray("F0../precious.txt", 17) + '\0' +
                               QByteArray("end") + '\0'));
    const qov_unpack::Recovery_Result resolved = qov_unpack::Resolve_Interrupted(target_);
    EXPECT_FALSE(resolved.Error.isEmpty());
    EXPECT_EQ(resolved.Resolved, 0);
    EXPECT_EQ(Read_File(outside), QByteArray("precious"));
    // Kept for a later try, and the unpacking refuses to go on over it.
    EXPECT_TRUE(QFileInfo::exists(left));
    const quorrel::Unpack_Result result = quorrel::Unpack(archive_, target_);
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Error, resolved.Error);
    EXPECT_EQ(contents().at(QStringLiteral("game.qvx")), QByteArray("old database"));
}

TEST_F(UnpackTest, EntriesNamedLikeAStagingFolderAreSkipped)
{
    const quorrel::Unpack_Result result = unpack(Make_7z({
        {QStringLiteral(".quorrel-unpack-AAAAAA/placement"), "quorrel placement 1\n"},
        {QStringLiteral("sub/.quorrel-unpack-BBBBBB/files/x"), "x"},
        {QStringLiteral("game.qvx"), "new database"},
    }));
    EXPECT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_EQ(result.Skipped.size(), 2) << result.Skipped.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(result.Skipped.join(QLatin1Char('|')).contains(QStringLiteral("a name the unpacking keeps for itself")));
    EXPECT_EQ(tree(target_), QStringList{QStringLiteral("game.qvx")});
}

TEST(SafeEntryName, KeepsNamesBelowTheFolder)
{
    struct Case {
        const char* Name;
        const char* Safe; // "" when refused
    };
    const std::vector<Case> cases = {
        {"game.qvx", "game.qvx"},
        {"sub/game.qvx", "sub/game.qvx"},
        {"sub\\game.qvx", "sub/game.qvx"},
        {"./sub//game.qvx", "sub/game.qvx"},
        {"sub/./game.qvx", "sub/game.qvx"},
        {"..", ""},
        {"../game.qvx", ""},
        {"sub/../game.qvx", ""},
        {"sub\\..\\..\\game.qvx", ""},
        {"/etc/game.qvx", ""},
        {"\\game.qvx", ""},
        {"", ""},
        {".", ""},
        {"..game.qvx", "..game.qvx"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(quorrel::Safe_Entry_Name(QString::fromUtf8(test.Name)), QString::fromUtf8(test.Safe)) << test.Name;
}

} // namespace
