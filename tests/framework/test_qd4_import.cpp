/*
 * Checks the import of old .qd4 and .qd3 number lists into a user lotto database. The helpers
 * write raw record bytes to temporary files. A .qd4 record is 29 bytes: a length-prefixed name,
 * 0xEE at bytes 21 and 28, and six numbers at bytes 22 to 27. A .qd3 record is six 16-bit values,
 * low byte first. Each test starts from a one-set 6-of-49 user database, imports through
 * ImportOldListFile or the lower-level counting and reading calls, and checks numbers, labels and
 * the location text. Failing calls are expected to raise QDFileError and append nothing.
 */
#include "tests/support/lotto_fixtures.h"
#include "framework/qd4_tools.h"
#include "framework/user_dbase.h"
#include "framework/user_import.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace QD4_DBase_Builder_Tools;
using qov_test::TempPath;

namespace {

using Bytes = std::vector<unsigned char>;

// Location text for the calls whose location no test checks; the tests that do check it use a
// local string instead.
std::string loc;

// Truncates any file left from an earlier run; the stream closes when the function returns, so the
// bytes are written before the caller opens the path.
std::string writeBytes(const std::string& name, const Bytes& b)
{
    const std::string path = TempPath(name);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return path;
}

// The stored name is written, but the tests expect labels to come from the file name and not from
// these bytes; numbers must hold at least six values.
Bytes qd4Record(const std::string& name, std::vector<uint8_t> numbers)
{
    Bytes r(29, 0);
    r[0] = static_cast<unsigned char>(name.size());
    std::memcpy(r.data() + 1, name.data(), name.size());
    r[21] = 0xEE;
    for (std::size_t i = 0; i < 6; ++i)
        r[22 + i] = numbers[i];
    r[28] = 0xEE;
    return r;
}

// Each value becomes two bytes, low first, so 0x0106 is written as 06 01 and six values make a
// 12-byte record.
Bytes qd3Record(std::vector<uint16_t> values)
{
    Bytes r;
    for (uint16_t v : values) {
        r.push_back(static_cast<unsigned char>(v & 0xff));
        r.push_back(static_cast<unsigned char>(v >> 8));
    }
    return r;
}

Bytes join(std::vector<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A user database as the classic 6-of-49 game gives it.
TQOV_User_Lotto_DBase sixOf49()
{
    TQOV_User_Lotto_DBase u;
    // Only set 0 is filled in; ImportOldListFile is expected to refuse a database whose first set
    // does not take six numbers.
    u.Number_Sets.SetLength(1);
    u.Number_Sets[0].Total_Selections = 6;
    u.Number_Sets[0].User_Selections = 6;
    u.Number_Sets[0].Highest_Value = 49;
    u.Number_Sets[0].Lowest_Value = 1;
    return u;
}

std::vector<uint8_t> numbersOf(const TQOV_User_DBase& u, int32_t e)
{
    const DynArray<uint8_t>& n = u.Entries[e].Numbers[0];
    return std::vector<uint8_t>(n.begin(), n.end());
}

TEST(OldListImport, Qd4RecordsBecomeEntriesLabelledWithTheFileName)
{
    const Bytes two = join({qd4Record("Other name", {3, 1, 2, 49, 17, 8}), qd4Record("", {1, 2, 3, 4, 5, 6})});
    // With 2 trailing bytes the file is 60 bytes, and 60 / 29 still gives two whole records, so
    // the tail is expected to be ignored.
    for (std::size_t extra : {std::size_t(0), std::size_t(2)}) { // 58 and 60 bytes
        Bytes b = two;
        b.insert(b.end(), extra, 0x55);
        const std::string path = writeBytes("list" + std::to_string(b.size()) + ".qd4", b);
        TQOV_User_Lotto_DBase u = sixOf49();
        ASSERT_EQ(ImportOldListFile(u, path, loc), 2) << b.size();
        ASSERT_EQ(u.Entries.Length(), 2);
        EXPECT_EQ(numbersOf(u, 0), std::vector<uint8_t>({3, 1, 2, 49, 17, 8})) << "record order, not sorted";
        EXPECT_EQ(numbersOf(u, 1), std::vector<uint8_t>({1, 2, 3, 4, 5, 6}));
        const std::string label = "list" + std::to_string(b.size()) + ".qd4";
        EXPECT_EQ(u.Entries[0].Label.View(), label);
        EXPECT_EQ(u.Entries[1].Label.View(), label);
    }
}

TEST(OldListImport, Qd3RecordsAreReversed)
{
    // Reversal turns 49, 40, 30, 20, 10, 1 into 1 up to 49. In the second record only the low
    // bytes 6, 5, 4, 3, 2, 1 are kept, reversed to 1 up to 6.
    const Bytes b = join({qd3Record({49, 40, 30, 20, 10, 1}), qd3Record({0x0106, 0x0205, 4, 3, 2, 1})});
    const std::string path = writeBytes("old.qd3", join({b, Bytes{9, 9, 9}}));
    // The file is 24 + 3 bytes; the 3-byte tail is no whole 12-byte record, so 27 / 12 gives 2.
    EXPECT_EQ(QD3RecordCount(path), 2);
    TQOV_User_Lotto_DBase u = sixOf49();
    ASSERT_EQ(ImportOldListFile(u, path, loc), 2);
    EXPECT_EQ(numbersOf(u, 0), std::vector<uint8_t>({1, 10, 20, 30, 40, 49}));
    EXPECT_EQ(numbersOf(u, 1), std::vector<uint8_t>({1, 2, 3, 4, 5, 6})) << "only the low byte counts";
    EXPECT_EQ(u.Entries[1].Label.View(), "old.qd3");
}

TEST(OldListImport, RecordsCarryTheFileNameCutTo20)
{
    // The 29-character name is longer than both limits: the import record keeps its first 20
    // characters and the entry label its first 25.
    const std::string name = "a_very_long_old_list_name.qd4";
    const std::string path = writeBytes(name, qd4Record("Whatever was here", {1, 2, 3, 4, 5, 6}));
    int32_t count = -1;
    std::string l;
    // With record size 29, a 29-byte file holds one record; l holds the location text each call
    // leaves behind.
    FileRecordCount(count, 29, path, l);
    EXPECT_EQ(l, "QD4 SubMain 004003");
    ASSERT_EQ(count, 1);
    std::vector<TQD4_Import_Record> recs(1);
    ImportQD4File(recs, path, count, 7, 29, l);
    EXPECT_EQ(l, "QD4 SubMain 004004");
    EXPECT_EQ(recs[0].Name.View(), name.substr(0, 20));
    // Unused_1 is marker byte 21 as stored, and Numbers[5] is the last of the six numbers.
    EXPECT_EQ(recs[0].Unused_1, 0xEE);
    EXPECT_EQ(recs[0].Numbers[5], 6);

    TQOV_User_Lotto_DBase u = sixOf49();
    ImportOldListFile(u, path, loc);
    EXPECT_EQ(u.Entries[0].Label.View(), name.substr(0, 25));
}

TEST(OldListImport, OtherExtensionsImportNothing)
{
    const Bytes rec = qd4Record("x", {1, 2, 3, 4, 5, 6});
    // Only lower-case .qd4 and .qd3 are expected to import. Upper-case forms, other extensions and
    // a name without one import nothing and raise nothing.
    for (const char* name : {"upper.QD4", "upper.Qd3", "list.qd5", "list.txt", "noext"}) {
        const std::string path = writeBytes(name, rec);
        TQOV_User_Lotto_DBase u = sixOf49();
        EXPECT_EQ(ImportOldListFile(u, path, loc), 0) << name;
        EXPECT_EQ(u.Entries.Length(), 0) << name;
    }
}

TEST(OldListImport, ImportAppendsAfterExistingEntries)
{
    const std::string path = writeBytes("append.qd4", qd4Record("", {7, 8, 9, 10, 11, 12}));
    TQOV_User_Lotto_DBase u = sixOf49();
    u.Entries.SetLength(1);
    const int32_t six = 6;
    // Gives entry 0 its storage so its first number can be set; the import must then add its
    // record at index 1 and leave entry 0 untouched.
    u.AllocEntry(0, 1, &six, loc);
    u.Entries[0].Numbers[0][0] = 42;
    u.Entries[0].Label = "Quick Pick";
    ASSERT_EQ(ImportOldListFile(u, path, loc), 1);
    ASSERT_EQ(u.Entries.Length(), 2);
    EXPECT_EQ(u.Entries[0].Numbers[0][0], 42);
    EXPECT_EQ(u.Entries[0].Label.View(), "Quick Pick");
    EXPECT_EQ(numbersOf(u, 1), std::vector<uint8_t>({7, 8, 9, 10, 11, 12}));
}

TEST(OldListImport, FailuresRaiseAndAppendNothing)
{
    const std::string missing = TempPath("missing.qd4");
    std::remove(missing.c_str());
    // Starts at 5 so the check below shows that a failing count resets count to 0.
    int32_t count = 5;
    EXPECT_THROW(FileRecordCount(count, 29, missing, loc), QDFileError);
    EXPECT_EQ(count, 0);
    EXPECT_THROW(QD3RecordCount(TempPath("missing.qd3")), QDFileError);

    const std::string one4 = writeBytes("one.qd4", qd4Record("", {1, 2, 3, 4, 5, 6}));
    const std::string one3 = writeBytes("one.qd3", qd3Record({6, 5, 4, 3, 2, 1}));
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const std::vector<Case> cases = {
        {"import of a missing file",
         [&] {
             TQOV_User_Lotto_DBase u = sixOf49();
             ImportOldListFile(u, missing, loc);
         }},
        {"more .qd4 records than the file holds",
         [&] {
             std::vector<TQD4_Import_Record> recs(2);
             ImportQD4File(recs, one4, 2, 7, 29, loc);
         }},
        {"more .qd3 records than the file holds",
         [&] {
             std::vector<TQD4_Import_Record> recs(2);
             ReadQD3File(recs, one3, 2, loc);
         }},
        {"a .qd4 record size other than 29",
         [&] {
             std::vector<TQD4_Import_Record> recs(1);
             // ImportQD4File is expected to accept only the 29-byte .qd4 record size.
             ImportQD4File(recs, one4, 1, 7, 30, loc);
         }},
        {"a negative count",
         [&] {
             std::vector<TQD4_Import_Record> recs;
             ImportQD4File(recs, one4, -1, 7, 29, loc);
         }},
        {"a zero record size", [&] { FileRecordCount(count, 0, one4, loc); }},
        {"a folder instead of a file", [&] { FileRecordCount(count, 29, TempPath(""), loc); }},
    };
    for (const Case& c : cases)
        EXPECT_THROW(c.call(), QDFileError) << c.what;

    // A user database whose first set does not take six numbers.
    TQOV_User_Lotto_DBase five = sixOf49();
    five.Number_Sets[0].Total_Selections = 5;
    EXPECT_THROW(ImportOldListFile(five, one4, loc), QDFileError);
    TQOV_User_Lotto_DBase none;
    EXPECT_THROW(ImportOldListFile(none, one3, loc), QDFileError);
    EXPECT_EQ(five.Entries.Length(), 0);
    EXPECT_EQ(none.Entries.Length(), 0);
}

// ImportQD4File gets a .qd3 path and an empty vector. It is expected to read the file as .qd3,
// grow the vector to two records, and reverse the values so 12 down to 7 becomes 7 up to 12. Each
// record is named after the file.
TEST(OldListImport, RecordsGrowWhenTheCallerSizedThemShort)
{
    const std::string path =
        writeBytes("grow.qd3", join({qd3Record({6, 5, 4, 3, 2, 1}), qd3Record({12, 11, 10, 9, 8, 7})}));
    std::vector<TQD4_Import_Record> recs;
    std::string l;
    ImportQD4File(recs, path, 2, 7, 29, l);
    EXPECT_EQ(l, "QD4 SubMain 004006");
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[1].Numbers[0], 7);
    EXPECT_EQ(recs[1].Numbers[5], 12);
    EXPECT_EQ(recs[1].Name.View(), "grow.qd3");
}

} // namespace
