/*
 * Exercises the user number list database: building it from a saved draw database, sizing entries,
 * ranking and printing their numbers, and reading and writing its binary list file. Helpers
 * assemble files byte by byte in little-endian order, so what SaveToFile writes can be compared
 * exactly and damaged files can be fed to LoadFromFile and ReadHeader. The tests expect each
 * refused load to leave the object as it was. Later tests cover which list files suit a game, by
 * extension and by header, and how grid labels turn numbers into text for both user entries and
 * draws. Most calls write their routine code into the shared string loc.
 */
#include "framework/combinatorics.h"
#include "framework/file_io.h"
#include "framework/lotto.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/lotto_fixtures.h"
#include "framework/user_dbase.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

using qov_test::SetNumbers;
using qov_test::TempPath;

namespace {

using Bytes = std::vector<unsigned char>;

// Receives the routine code string that most calls write; tests that check that code pass a local
// string instead.
std::string loc;

void writeBytes(const std::string& path, const Bytes& b)
{
    // Truncating means a shorter byte list fully replaces a longer file left by an earlier case.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

Bytes readBytes(const std::string& path)
{
    Bytes b;
    // A failed read counts as a test failure naming the path, and the test goes on with whatever
    // bytes were returned.
    EXPECT_TRUE(qov_file::ReadAll(path, b)) << path;
    return b;
}

// Appends the low byte first, so 1 becomes 01 00 00 00. Going through uint32_t makes -1 become FF
// FF FF FF rather than relying on a signed shift.
void le32(Bytes& b, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
}

// One stored set is 18 bytes: four 32-bit fields in the order total, user, highest, lowest, then
// one byte each for the separate-draw and multiplier flags. The suitability tests vary exactly
// these six values.
void storedSet(Bytes& b, int32_t total, int32_t user, int32_t high, int32_t low, bool sep, bool mult)
{
    le32(b, total);
    le32(b, user);
    le32(b, high);
    le32(b, low);
    b.push_back(sep ? 1 : 0);
    b.push_back(mult ? 1 : 0);
}

// A game of 6 of 49 with a separately drawn 1 of 10, picked the same way.
void makeTwoSetGame(TQOV_Lotto& db)
{
    qov_test::MakeBuilderDatabase(db);
    // The second main set is the separately drawn bonus, and the user picks none of its numbers as
    // part of the main selection.
    db.Main_Number_Sets.SetLength(2);
    SetNumbers(db.Main_Number_Sets[1], "Bonus", 1, 10, true);
    db.Main_Number_Sets[1].User_Selections = 0;
    // Every division gets one match count per main set, so each must grow to two along with the
    // sets.
    for (Game_Plays_Framework& g : db.Games)
        for (Devision_Framework& d : g.Divisions)
            d.Matches.SetLength(2);
    db.User_Grid_Horizontal = true;
    // The user side needs its own second set, which the copied user database is expected to carry
    // over with its single labelled row.
    db.User_Number_Sets.SetLength(2);
    SetNumbers(db.User_Number_Sets[1], "Lucky Number", 1, 10, true);
    Selection_Grid_Selection_Framework& rows = db.User_Number_Sets[1].Grid.Rows;
    rows.Count = 1;
    rows.One_Per_Line = 1;
    rows.Has_Labels = true;
    rows.Direct_Row_Labels = true;
    rows.Labels.SetLength(1);
    rows.Labels[0] = "Lucky";
    // Number labels N1 to N49 on the first user set, so the copy can be checked at index 48 for
    // "N49".
    Selection_Grid_Selection_Framework& numbers = db.User_Number_Sets[0].Grid.Number_Labels;
    numbers.Has_Labels = true;
    numbers.Count = 49;
    numbers.Labels.SetLength(49);
    for (int i = 0; i < 49; ++i)
        numbers.Labels[i] = std::string("N").append(std::to_string(i + 1));
}

std::string saveGame(TQOV_Lotto& db, const std::string& name)
{
    // The file is saved under a temp path, and the path actually used is returned for the reader.
    db.File_Name = TempPath(name);
    EXPECT_TRUE(db.SaveToFile(loc));
    return db.File_Name.Str();
}

// Appends one entry and sizes it through AllocEntry with one length per inner vector, then copies
// the numbers in. An empty inner vector gives that set a zero-length array.
void addEntry(TQOV_User_DBase& u, std::vector<std::vector<uint8_t>> sets)
{
    const int32_t e = u.Entries.Length();
    u.Entries.SetLength(e + 1);
    std::vector<int32_t> lengths;
    for (const auto& s : sets)
        lengths.push_back(static_cast<int32_t>(s.size()));
    u.AllocEntry(e, static_cast<int32_t>(sets.size()), lengths.data(), loc);
    for (std::size_t s = 0; s < sets.size(); ++s)
        for (std::size_t i = 0; i < sets[s].size(); ++i)
            u.Entries[e].Numbers[static_cast<int32_t>(s)][static_cast<int32_t>(i)] = sets[s][i];
}

// Copies into a std::vector so gtest can compare and print the numbers.
std::vector<uint8_t> numbersOf(const TQOV_User_DBase& u, int32_t e, int32_t s)
{
    const DynArray<uint8_t>& n = u.Entries[e].Numbers[s];
    return std::vector<uint8_t>(n.begin(), n.end());
}

// One set 6 of 49 with the two entries of the file example.
TQOV_User_Lotto_DBase sixOf49WithTwoEntries()
{
    TQOV_User_Lotto_DBase u;
    u.Number_Sets.SetLength(1);
    SetNumbers(u.Number_Sets[0], "Main", 6, 49, false);
    addEntry(u, {{1, 2, 3, 4, 5, 6}});
    addEntry(u, {{5, 10, 15, 20, 25, 30}});
    return u;
}

// 4 bytes of set count, 18 for the set, 4 of entry count and 12 numbers make 38 bytes. The numbers
// carry no separators or per-entry headers, because their lengths come from the set's total.
Bytes exampleBytes()
{
    Bytes b;
    le32(b, 1);
    storedSet(b, 6, 6, 49, 1, false, false);
    le32(b, 2);
    for (unsigned char v : {1, 2, 3, 4, 5, 6, 5, 10, 15, 20, 25, 30})
        b.push_back(v);
    return b;
}

TEST(UserDatabase, CreatedFromAMissingFileHasNoSets)
{
    // A path that does not exist yields an empty database rather than an error, and GameKind still
    // reports 1 for it.
    TQOV_User_Lotto_DBase u(TempPath("no_such_game.qvx"), loc);
    EXPECT_EQ(u.Number_Sets.Length(), 0);
    EXPECT_EQ(u.Entries.Length(), 0);
    EXPECT_EQ(u.GameKind(), 1);
    // A default-constructed database starts with its spare fields zero and empty.
    TQOV_User_Lotto_DBase fresh;
    EXPECT_EQ(fresh.Spare_Value, 0);
    EXPECT_EQ(fresh.Spare_Flag, 0);
    EXPECT_TRUE(fresh.Spare_Name.Empty());
}

TEST(UserDatabase, CreatedFromATwoSetGameCopiesTheUserSets)
{
    TQOV_Lotto game;
    makeTwoSetGame(game);
    const std::string path = saveGame(game, "two_sets.qvx");
    std::string l;
    // The constructor takes the user number sets of the game, not its main sets, along with their
    // titles, grid columns, labels and horizontal flag.
    TQOV_User_Lotto_DBase u(path, l);
    ASSERT_EQ(u.Number_Sets.Length(), 2);
    EXPECT_TRUE(u.Grid_Horizontal);
    EXPECT_EQ(u.Entries.Length(), 0);
    const Lotto_Numbers_Framework& a = u.Number_Sets[0];
    const Lotto_Numbers_Framework& b = u.Number_Sets[1];
    EXPECT_EQ(a.Title.View(), "User Numbers");
    EXPECT_EQ(a.Total_Selections, 6);
    EXPECT_EQ(a.Highest_Value, 49);
    EXPECT_EQ(a.Grid.Columns.Count, 10);
    ASSERT_EQ(a.Grid.Number_Labels.Labels.Length(), 49);
    EXPECT_EQ(a.Grid.Number_Labels.Labels[48].View(), "N49");
    EXPECT_EQ(b.Title.View(), "Lucky Number");
    EXPECT_EQ(b.Total_Selections, 1);
    EXPECT_EQ(b.User_Selections, 1);
    EXPECT_EQ(b.Highest_Value, 10);
    EXPECT_TRUE(b.Separate_Draw);
    EXPECT_FALSE(b.Multiplier);
    EXPECT_EQ(b.Grid.Rows.One_Per_Line, 1);
    EXPECT_TRUE(b.Grid.Rows.Direct_Row_Labels);
    ASSERT_EQ(b.Grid.Rows.Labels.Length(), 1);
    EXPECT_EQ(b.Grid.Rows.Labels[0].View(), "Lucky");
    // Two sets with the second drawn separately report kind 2.
    EXPECT_EQ(u.GameKind(), 2);

    u.Entries.SetLength(1);
    const int32_t lengths[2] = {6, 1};
    // AllocEntry gives each set an array of the requested length filled with zeros, and writes its
    // own code into l.
    u.AllocEntry(0, 2, lengths, l);
    EXPECT_EQ(l, "QOV Builder SubMain-FrameWork 001001");
    ASSERT_EQ(u.Entries[0].Numbers.Length(), 2);
    EXPECT_EQ(numbersOf(u, 0, 0), std::vector<uint8_t>(6, 0));
    EXPECT_EQ(numbersOf(u, 0, 1), std::vector<uint8_t>(1, 0));
}

TEST(UserDatabase, CreatedFromATruncatedFileHasNoSets)
{
    TQOV_Lotto game;
    makeTwoSetGame(game);
    const std::string path = saveGame(game, "cut_game.qvx");
    Bytes b = readBytes(path);
    // Cutting 30 bytes makes the reader drop every set, the first intact one included, rather than
    // keep a partial list.
    b.resize(b.size() - 30); // inside the second user set
    writeBytes(path, b);
    TQOV_User_Lotto_DBase u(path, loc);
    EXPECT_EQ(u.Number_Sets.Length(), 0);
}

TEST(UserDatabase, AllocEntryRefusesWhatItCannotSize)
{
    TQOV_User_Lotto_DBase u;
    u.Entries.SetLength(1);
    const int32_t bad[2] = {6, -1};
    // With one entry, index 1 is out of range. The other calls fail on the lengths: a second
    // length of -1, a negative set count, and a null length array.
    EXPECT_THROW(u.AllocEntry(1, 1, bad, loc), std::out_of_range);
    EXPECT_THROW(u.AllocEntry(0, 2, bad, loc), std::invalid_argument);
    EXPECT_THROW(u.AllocEntry(0, -1, bad, loc), std::invalid_argument);
    EXPECT_THROW(u.AllocEntry(0, 1, nullptr, loc), std::invalid_argument);
    // None of the refused calls allocated anything for entry 0.
    EXPECT_EQ(u.Entries[0].Numbers.Length(), 0) << "a refused sizing changes nothing";
}

TEST(UserDatabase, EntryRanksAndTexts)
{
    TQOV_User_Lotto_DBase u = sixOf49WithTwoEntries();
    std::string l;
    // Ranks are 1-based, so the first combination 1..6 has offset 1. The routine code left in l is
    // the one written last.
    EXPECT_EQ(u.EntryMatrixOffset(0, l), 1);
    EXPECT_EQ(l, "QOV SubMain-Misc 001008"); // the innermost routine's code stays
    EXPECT_EQ(u.SetRank(0, 0, l), 1);
    // C(49,6) = 13983816 combinations.
    EXPECT_EQ(u.CombinationCount(0, l), 13983816);
    std::string text;
    u.EntryNumbersText(1, 0, l, text);
    // Each number is padded to two digits and the numbers are joined with " - ".
    EXPECT_EQ(text, "05 - 10 - 15 - 20 - 25 - 30");
    u.EntryNumberText(1, 0, 5, l, text);
    EXPECT_EQ(text, "30");
    // Entry 2 does not exist and position 6 is past the sixth number; both throw instead of
    // printing.
    EXPECT_THROW(u.EntryNumberText(2, 0, 0, l, text), std::out_of_range);
    EXPECT_THROW(u.EntryNumberText(1, 0, 6, l, text), std::out_of_range);

    // Numbers are read as signed bytes: 200 is -56 to the rank.
    u.Entries[1].Numbers[0][5] = 200;
    const int32_t asSigned[6] = {5, 10, 15, 20, 25, -56};
    const int32_t asUnsigned[6] = {5, 10, 15, 20, 25, 200};
    ASSERT_NE(CombinationRank(49, 6, asSigned, l), CombinationRank(49, 6, asUnsigned, l));
    // The stored offset uses the signed reading of each byte.
    EXPECT_EQ(u.EntryMatrixOffset(1, l), CombinationRank(49, 6, asSigned, l));
    // An entry shorter than its set has no rank.
    u.Entries[1].Numbers[0].SetLength(3);
    // An entry of 3 numbers in a set of 6 gets rank 0 instead of a partial rank.
    EXPECT_EQ(u.SetRank(1, 0, l), 0);

    u.Entries[0].Matrix_Offset = 45;
    std::vector<std::vector<int32_t>> decoded;
    u.EntryFromMatrixOffset(0, decoded, l);
    ASSERT_EQ(decoded.size(), 1u);
    // Rank 1 is 1..6 and ranks 2 to 44 are 1,2,3,4,5 with a last number from 7 to 49 (43
    // combinations), so rank 45 is the next one, 1,2,3,4,6,7.
    EXPECT_EQ(decoded[0], std::vector<int32_t>({1, 2, 3, 4, 6, 7}));
    u.Entries[0].Matrix_Offset = 13983817; // beyond the last combination
    u.EntryFromMatrixOffset(0, decoded, l);
    // One past C(49,6) does not wrap around to the first combination; every number decodes as 0.
    EXPECT_EQ(decoded[0], std::vector<int32_t>(6, 0));
}

// Each case stores the game's last combination, so its offset is the largest the game can have.
// For 6 of 49 with 1 of 10 that is 13983816 × 10 = 139838160. Where OffsetsInRange is false, the
// offset is expected to be 0.
TEST(UserDatabase, OffsetsPastTheExactRangeAreZeroNeverWrapped)
{
    struct Case {
        const char* name;
        std::vector<std::vector<int>> shape; // K, H, separate per set
        std::vector<std::vector<uint8_t>> last; // the game's last combination
        bool inRange;
        int32_t offset; // of that combination
    };
    const Case cases[] = {
        {"6 of 49", {{6, 49, 0}}, {{44, 45, 46, 47, 48, 49}}, true, 13983816},
        {"6 of 49 + 1 of 10", {{6, 49, 0}, {1, 10, 1}}, {{44, 45, 46, 47, 48, 49}, {10}}, true, 139838160},
        {"10 of 80", {{10, 80, 0}}, {{71, 72, 73, 74, 75, 76, 77, 78, 79, 80}}, false, 0},
        {"9 of 48", {{9, 48, 0}}, {{40, 41, 42, 43, 44, 45, 46, 47, 48}}, false, 0},
        {"5/50 + 3/50", {{5, 50, 0}, {3, 50, 1}}, {{46, 47, 48, 49, 50}, {48, 49, 50}}, false, 0},
        {"a second set drawn with the first", {{5, 50, 0}, {2, 12, 0}}, {{46, 47, 48, 49, 50}, {11, 12}}, true, 0},
    };
    for (const Case& c : cases) {
        // Names the case in any failure message from the loop body.
        SCOPED_TRACE(c.name);
        TQOV_User_Lotto_DBase u;
        u.Number_Sets.SetLength(static_cast<int32_t>(c.shape.size()));
        for (std::size_t s = 0; s < c.shape.size(); ++s)
            SetNumbers(u.Number_Sets[static_cast<int32_t>(s)], "Set", c.shape[s][0], c.shape[s][1], c.shape[s][2] != 0);
        addEntry(u, c.last);
        EXPECT_EQ(u.OffsetsInRange(), c.inRange);
        EXPECT_EQ(u.EntryMatrixOffset(0, loc), c.offset);
    }
}

TEST(UserDatabase, KindThreeHasNoOffsetAndDecodesToOneTwoThree)
{
    TQOV_User_Lotto_DBase u;
    u.Number_Sets.SetLength(2);
    SetNumbers(u.Number_Sets[0], "Main", 5, 50, false);
    SetNumbers(u.Number_Sets[1], "Stars", 2, 12, false); // drawn with the first set
    addEntry(u, {{1, 2, 3, 4, 5}, {1, 2}});
    // Two sets both drawn from one pool are kind 3, which has no combined offset.
    EXPECT_EQ(u.GameKind(), 3);
    EXPECT_EQ(u.EntryMatrixOffset(0, loc), 0);
    u.Entries[0].Matrix_Offset = 99;
    std::vector<std::vector<int32_t>> decoded;
    // For kind 3 the stored offset 99 is ignored and each set decodes to 1, 2, ... up to its size.
    u.EntryFromMatrixOffset(0, decoded, loc);
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[0], std::vector<int32_t>({1, 2, 3, 4, 5}));
    EXPECT_EQ(decoded[1], std::vector<int32_t>({1, 2}));

    // A second set without numbers cannot be divided by.
    u.Number_Sets[1].Separate_Draw = true;
    u.Number_Sets[1].Total_Selections = 0;
    u.Entries[0].Matrix_Offset = 67;
    // With the second set made separate but of size 0, decoding gives zeros for the first set
    // rather than a result.
    u.EntryFromMatrixOffset(0, decoded, loc);
    EXPECT_EQ(decoded[0], std::vector<int32_t>(5, 0));
}

TEST(UserDatabaseFile, ExampleIsWrittenByteForByteAndReadBack)
{
    const TQOV_User_Lotto_DBase u = sixOf49WithTwoEntries();
    const std::string path = TempPath("example.qd5");
    std::string l;
    // SaveToFile is const and writes exactly the 38 bytes built by exampleBytes.
    ASSERT_TRUE(u.SaveToFile(path, l));
    EXPECT_EQ(l, "QOV Builder SubMain-Files 001001");
    const Bytes b = readBytes(path);
    EXPECT_EQ(b.size(), 38u);
    EXPECT_EQ(b, exampleBytes());

    TQOV_User_Lotto_DBase back;
    // The file stores no titles, so a title already on the object has to survive the load.
    back.Number_Sets.SetLength(1);
    back.Number_Sets[0].Title = "From the game";
    ASSERT_TRUE(back.LoadFromFile(false, path, l));
    ASSERT_EQ(back.Number_Sets.Length(), 1);
    EXPECT_EQ(back.Number_Sets[0].Title.View(), "From the game") << "titles come from the draw database";
    EXPECT_EQ(back.Number_Sets[0].Total_Selections, 6);
    EXPECT_EQ(back.Number_Sets[0].User_Selections, 6);
    EXPECT_EQ(back.Number_Sets[0].Highest_Value, 49);
    EXPECT_EQ(back.Number_Sets[0].Lowest_Value, 1);
    ASSERT_EQ(back.Entries.Length(), 2);
    EXPECT_EQ(numbersOf(back, 0, 0), std::vector<uint8_t>({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(numbersOf(back, 1, 0), std::vector<uint8_t>({5, 10, 15, 20, 25, 30}));
    // Each entry is labelled with the file name, extension included, and without its folder.
    EXPECT_EQ(back.Entries[0].Label.View(), "example.qd5");
    EXPECT_EQ(back.Entries[1].Label.View(), "example.qd5");
    // Loading leaves the stored offset at 0 rather than ranking the numbers it reads.
    EXPECT_EQ(back.Entries[1].Matrix_Offset, 0);
}

TEST(UserDatabaseFile, LabelIsTheFileNameCutTo25)
{
    const TQOV_User_Lotto_DBase u = sixOf49WithTwoEntries();
    const std::string path = TempPath("a_rather_long_list_name_of_numbers.qd5");
    ASSERT_TRUE(u.SaveToFile(path, loc));
    TQOV_User_Lotto_DBase back;
    ASSERT_TRUE(back.LoadFromFile(false, path, loc));
    // The label keeps the first 25 characters of the file name.
    EXPECT_EQ(back.Entries[0].Label.View(), "a_rather_long_list_name_o");
}

TEST(UserDatabaseFile, HeaderReadsLeaveEntriesAlone)
{
    const std::string path = TempPath("header.qd5");
    writeBytes(path, exampleBytes());
    TQOV_User_Lotto_DBase u;
    addEntry(u, {{9, 8, 7}});
    std::string l;
    // A header-only load replaces the sets but keeps the entry that was already there, {9, 8, 7}.
    ASSERT_TRUE(u.LoadFromFile(true, path, l));
    EXPECT_EQ(l, "QOV Builder SubMain-Files 001002");
    ASSERT_EQ(u.Number_Sets.Length(), 1);
    EXPECT_EQ(u.Number_Sets[0].Highest_Value, 49);
    ASSERT_EQ(u.Entries.Length(), 1);
    EXPECT_EQ(numbersOf(u, 0, 0), std::vector<uint8_t>({9, 8, 7}));

    TQOV_User_Lotto_DBase h;
    int32_t count = -1;
    // ReadHeader returns the set list and the stored entry count but reads no entries; each
    // reading call has its own code.
    ASSERT_TRUE(h.ReadHeader(path, count, l));
    EXPECT_EQ(l, "QOV Builder SubMain-Files 001003");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(h.Number_Sets.Length(), 1);
    EXPECT_EQ(h.Entries.Length(), 0);

    count = 5;
    // On failure the count is reset to 0, not left at its earlier value.
    EXPECT_FALSE(h.ReadHeader(TempPath("missing.qd5"), count, l));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(h.LoadFromFile(true, TempPath("missing.qd5"), l));
}

TEST(UserDatabaseFile, FailedSaveKeepsTheExistingFile)
{
    const std::string path = TempPath("kept.qd5");
    writeBytes(path, exampleBytes());
    TQOV_User_Lotto_DBase u = sixOf49WithTwoEntries();
    // An entry shorter than its set would misalign every later entry in a file without separators,
    // so the save is refused and the old bytes stay.
    u.Entries[1].Numbers[0].SetLength(5); // would shift every later number in the file
    EXPECT_FALSE(u.SaveToFile(path, loc));
    EXPECT_EQ(readBytes(path), exampleBytes());
    // An entry with more set arrays than the database has sets is refused in the same way.
    u.Entries[1].Numbers.SetLength(2);
    EXPECT_FALSE(u.SaveToFile(path, loc));
    EXPECT_EQ(readBytes(path), exampleBytes());
    // A folder that does not exist makes the save fail.
    EXPECT_FALSE(sixOf49WithTwoEntries().SaveToFile(TempPath("no_folder/list.qd5"), loc));
}

// The reason goes to the user's message: a full disk and a missing folder
// are put right differently.
TEST(UserDatabaseFile, AFailedSaveSaysWhyTheSystemRefusedIt)
{
    const std::string path = TempPath("full.qd5");
    writeBytes(path, exampleBytes());
    TQOV_User_Lotto_DBase u = sixOf49WithTwoEntries();
    // Twenty more entries bring the file to 4 + 18 + 4 + 22 × 6 = 158 bytes, past the 38-byte
    // limit set below.
    for (int i = 0; i < 20; ++i)
        addEntry(u, {{7, 8, 9, 10, 11, 12}});
    std::string reason;
    bool saved;
    {
        // The limit is lifted at the end of this block, so the reads and saves after it are not
        // capped.
        const qov_test::File_Size_Limit limit(exampleBytes().size());
        saved = u.SaveToFile(path, loc, reason);
    }
    EXPECT_FALSE(saved);
    // The reason is the system's text for the error.
    EXPECT_EQ(reason, "File too large");
    EXPECT_EQ(readBytes(path), exampleBytes());

    EXPECT_FALSE(u.SaveToFile(TempPath("no_folder/list.qd5"), loc, reason));
    EXPECT_EQ(reason, "No such file or directory");

    // Refused before anything is written: the system said nothing.
    u.Entries[1].Numbers[0].SetLength(5);
    EXPECT_FALSE(u.SaveToFile(path, loc, reason));
    // A save refused by the checks before writing clears the reason, even though the previous call
    // left "No such file or directory" in it.
    EXPECT_EQ(reason, "");
    u.Entries[1].Numbers[0].SetLength(6);
    ASSERT_TRUE(u.SaveToFile(path, loc, reason));
    EXPECT_EQ(reason, "");
}

TEST(UserDatabaseFile, TwoSetsRoundTrip)
{
    TQOV_User_Lotto_DBase u;
    u.Number_Sets.SetLength(2);
    SetNumbers(u.Number_Sets[0], "Main", 5, 50, false);
    SetNumbers(u.Number_Sets[1], "Stars", 2, 12, true);
    u.Number_Sets[1].Multiplier = true;
    u.Number_Sets[1].Lowest_Value = 0;
    addEntry(u, {{3, 9, 27, 41, 50}, {2, 11}});
    addEntry(u, {{1, 2, 3, 4, 5}, {12, 1}});
    const std::string path = TempPath("two.qvw");
    ASSERT_TRUE(u.SaveToFile(path, loc));
    // 4 bytes of set count, 18 per set, 4 of entry count, and 5 + 2 = 7 numbers per entry: 58
    // bytes.
    EXPECT_EQ(readBytes(path).size(), 4u + 2 * 18 + 4 + 2 * 7);
    TQOV_User_Lotto_DBase back;
    ASSERT_TRUE(back.LoadFromFile(false, path, loc));
    ASSERT_EQ(back.Number_Sets.Length(), 2);
    EXPECT_TRUE(back.Number_Sets[1].Separate_Draw);
    EXPECT_TRUE(back.Number_Sets[1].Multiplier);
    EXPECT_EQ(back.Number_Sets[1].Lowest_Value, 0);
    ASSERT_EQ(back.Entries.Length(), 2);
    EXPECT_EQ(numbersOf(back, 1, 0), std::vector<uint8_t>({1, 2, 3, 4, 5}));
    // Numbers within an entry come back in file order, unsorted.
    EXPECT_EQ(numbersOf(back, 1, 1), std::vector<uint8_t>({12, 1})) << "file order is kept";
}

// The full load is expected to fail for every case. The two flags give the expected results of a
// header-only load and of ReadHeader.
struct Corrupt {
    const char* what;
    Bytes bytes;
    bool headerOnly; // LoadFromFile(true)
    bool header;     // ReadHeader
};

std::vector<Corrupt> corruptFiles()
{
    auto head = [](int32_t sets) {
        Bytes b;
        le32(b, sets);
        return b;
    };
    std::vector<Corrupt> c;
    c.push_back({"empty file", {}, false, false});
    // Too short even for the set count.
    c.push_back({"three bytes", {1, 0, 0}, false, false});
    c.push_back({"negative set count", head(-1), false, false});
    // 2147483647 sets cannot fit in the 4 bytes that follow.
    c.push_back({"huge set count", head(0x7fffffff), false, false});
    {
        Bytes b = head(1);
        storedSet(b, 6, 6, 49, 1, false, false);
        b.resize(b.size() - 1);
        c.push_back({"set cut short", b, false, false});
    }
    {
        Bytes b = head(1);
        storedSet(b, -6, 6, 49, 1, false, false);
        le32(b, 0);
        c.push_back({"negative set size", b, false, false});
    }
    {
        Bytes b = head(1);
        storedSet(b, 6, 6, 49, 1, false, false);
        // The sets are whole but the entry count is missing. A header-only load still succeeds,
        // while ReadHeader, which also needs the count, fails.
        c.push_back({"no entry count", b, true, false});
    }
    {
        Bytes b = head(1);
        storedSet(b, 6, 6, 49, 1, false, false);
        le32(b, -2);
        c.push_back({"negative entry count", b, true, false});
    }
    {
        Bytes b = head(1);
        storedSet(b, 6, 6, 49, 1, false, false);
        // The count claims 2147483647 entries but only 12 number bytes follow.
        le32(b, 0x7fffffff);
        b.insert(b.end(), 12, 7);
        c.push_back({"huge entry count", b, true, false});
    }
    {
        Bytes b = exampleBytes();
        b.pop_back();
        c.push_back({"last entry cut short", b, true, false});
    }
    {
        Bytes b = head(1);
        // A set claiming 2147483647 numbers, followed by one entry of only 6 bytes.
        storedSet(b, 0x7fffffff, 6, 49, 1, false, false);
        le32(b, 1);
        b.insert(b.end(), 6, 1);
        c.push_back({"set size beyond the data", b, true, false});
    }
    {
        Bytes b = head(2);
        // Each set is valid alone, but the two sizes add up to 4294967294, which does not fit in a
        // signed 32-bit total.
        storedSet(b, 0x7fffffff, 6, 49, 1, false, false);
        storedSet(b, 0x7fffffff, 6, 49, 1, false, false);
        le32(b, 3);
        c.push_back({"set sizes that overflow 32 bits", b, true, false});
    }
    {
        // With no sets each entry takes zero bytes, so the file size cannot bound the count of one
        // billion.
        Bytes b = head(0);
        le32(b, 1000000000);
        c.push_back({"entries without numbers", b, true, false});
    }
    {
        // Every entry gets 20,000 arrays but stores one byte: 600,000 entries in
        // under a megabyte would need about 96 GB.
        Bytes b = head(20000);
        storedSet(b, 1, 1, 49, 1, false, false);
        for (int i = 1; i < 20000; ++i)
            storedSet(b, 0, 0, 0, 0, false, false);
        le32(b, 600000);
        b.insert(b.end(), 600000, 7);
        c.push_back({"entries needing far more memory than the file", b, true, false});
    }
    return c;
}

TEST(UserDatabaseFile, CorruptedFilesAreRefusedAndChangeNothing)
{
    const std::string path = TempPath("corrupt.qd5");
    // Each case gets a fresh database with a changed title, so any partial overwrite by the
    // refused load would show.
    for (const Corrupt& c : corruptFiles()) {
        SCOPED_TRACE(c.what);
        writeBytes(path, c.bytes);
        TQOV_User_Lotto_DBase u = sixOf49WithTwoEntries();
        u.Number_Sets[0].Title = "Kept";
        EXPECT_FALSE(u.LoadFromFile(false, path, loc));
        ASSERT_EQ(u.Number_Sets.Length(), 1);
        EXPECT_EQ(u.Number_Sets[0].Title.View(), "Kept");
        EXPECT_EQ(u.Number_Sets[0].Total_Selections, 6);
        ASSERT_EQ(u.Entries.Length(), 2);
        EXPECT_EQ(numbersOf(u, 1, 0), std::vector<uint8_t>({5, 10, 15, 20, 25, 30}));

        TQOV_User_Lotto_DBase h;
        EXPECT_EQ(h.LoadFromFile(true, path, loc), c.headerOnly);
        int32_t count = 9;
        EXPECT_EQ(h.ReadHeader(path, count, loc), c.header);
        // Whenever ReadHeader fails, its count is expected back at 0 from the 9 set here.
        if (!c.header) {
            EXPECT_EQ(count, 0);
        }
    }
}

// Unusual but valid files; the sanitizer run reads these too.
struct ValidFile {
    const char* what;
    std::vector<int32_t> sizes;                     // Total_Selections of each set
    std::vector<std::vector<std::vector<uint8_t>>> entries; // numbers per entry, per set
};

// Each file has sets of no numbers or no sets at all; reading these must not fail or touch memory
// past what it allocated.
std::vector<ValidFile> validFiles()
{
    std::vector<ValidFile> v = {
        {"a set of no numbers after one of six", {6, 0}, {{{1, 2, 3, 4, 5, 6}, {}}, {{7, 8, 9, 10, 11, 12}, {}}}},
        {"a first set of no numbers", {0, 2}, {{{}, {3, 9}}}},
        {"only sets of no numbers and no entries", {0, 0}, {}},
        {"no sets and no entries", {}, {}},
        // What the writer makes of entries that hold no numbers.
        {"no sets and one entry", {}, {{}}},
        {"two sets of no numbers and three entries", {0, 0}, {{{}, {}}, {{}, {}}, {{}, {}}}},
    };
    // Within what a reader may allocate for a file of this size.
    ValidFile many{"a set of one number among 500 of none, three entries", std::vector<int32_t>(500, 0), {}};
    // Only the set at index 250 holds a number, so each entry takes one byte while still needing
    // 500 arrays.
    many.sizes[250] = 1;
    for (uint8_t n : {4, 17, 33}) {
        std::vector<std::vector<uint8_t>> entry(500);
        entry[250] = {n};
        many.entries.push_back(entry);
    }
    v.push_back(many);
    return v;
}

TEST(UserDatabaseFile, UnusualValidFilesReadBackAndSaveTheSameBytes)
{
    const std::string path = TempPath("valid.qd5");
    for (const ValidFile& f : validFiles()) {
        SCOPED_TRACE(f.what);
        Bytes b;
        le32(b, static_cast<int32_t>(f.sizes.size()));
        for (int32_t n : f.sizes)
            storedSet(b, n, n, n == 0 ? 0 : 49, n == 0 ? 0 : 1, false, false);
        le32(b, static_cast<int32_t>(f.entries.size()));
        for (const auto& entry : f.entries)
            for (const auto& set : entry)
                b.insert(b.end(), set.begin(), set.end());
        writeBytes(path, b);

        TQOV_User_Lotto_DBase u;
        ASSERT_TRUE(u.LoadFromFile(false, path, loc));
        ASSERT_EQ(u.Number_Sets.Length(), static_cast<int32_t>(f.sizes.size()));
        ASSERT_EQ(u.Entries.Length(), static_cast<int32_t>(f.entries.size()));
        for (int32_t e = 0; e < u.Entries.Length(); ++e) {
            // Every loaded entry has an array for every set, including the empty ones.
            ASSERT_EQ(u.Entries[e].Numbers.Length(), static_cast<int32_t>(f.sizes.size()));
            for (int32_t s = 0; s < u.Number_Sets.Length(); ++s)
                EXPECT_EQ(numbersOf(u, e, s), f.entries[static_cast<std::size_t>(e)][static_cast<std::size_t>(s)]);
        }
        int32_t count = -1;
        EXPECT_TRUE(u.ReadHeader(path, count, loc));
        EXPECT_EQ(count, static_cast<int32_t>(f.entries.size()));

        const std::string again = TempPath("valid_again.qd5");
        ASSERT_TRUE(u.SaveToFile(again, loc));
        // Saving what was read reproduces the input bytes exactly.
        EXPECT_EQ(readBytes(again), b);
    }
}

// The draw database the suitability rows compare with: user sets 6 of 49 and
// a separately drawn 1 of 10.
struct SuitRow {
    const char* what;
    std::string name;
    Bytes content; // empty: no file is written
    bool suits;
};

TEST(UserDatabaseFile, SuitabilityOfListFiles)
{
    TQOV_Lotto game;
    makeTwoSetGame(game);
    // The game is saved first because the suitability check is given the game itself together with
    // the path of the list.
    game.File_Name = TempPath("suit_game.qvx");
    ASSERT_TRUE(game.SaveToFile(loc));

    // Builds a header with zero entries; each set takes its four numbers and its two flags from
    // the same index.
    auto file = [](std::vector<std::array<int32_t, 4>> sets, std::vector<std::array<bool, 2>> flags) {
        Bytes b;
        le32(b, static_cast<int32_t>(sets.size()));
        for (std::size_t i = 0; i < sets.size(); ++i)
            storedSet(b, sets[i][0], sets[i][1], sets[i][2], sets[i][3], flags[i][0], flags[i][1]);
        le32(b, 0);
        return b;
    };
    const Bytes same = file({{6, 6, 49, 1}, {1, 1, 10, 1}}, {{false, false}, {true, false}});
    // Only a lower-case .qd5 file whose stored sets match the game's user sets in all six fields
    // suits. A .qd4 list on this game does not.
    const std::vector<SuitRow> rows = {
        {"the same sets", "same.qd5", same, true},
        {"upper-case extension", "same.QD5", same, false},
        {"other extension", "same.txt", same, false},
        {"no extension", "same", same, false},
        {"missing file", "absent.qd5", {}, false},
        {"second set Highest_Value", "high.qd5", file({{6, 6, 49, 1}, {1, 1, 12, 1}}, {{false, false}, {true, false}}),
         false},
        {"first set Total_Selections", "total.qd5",
         file({{5, 6, 49, 1}, {1, 1, 10, 1}}, {{false, false}, {true, false}}), false},
        {"first set User_Selections", "user.qd5",
         file({{6, 5, 49, 1}, {1, 1, 10, 1}}, {{false, false}, {true, false}}), false},
        {"second set Lowest_Value", "low.qd5", file({{6, 6, 49, 1}, {1, 1, 10, 0}}, {{false, false}, {true, false}}),
         false},
        {"second set Separate_Draw", "sep.qd5",
         file({{6, 6, 49, 1}, {1, 1, 10, 1}}, {{false, false}, {false, false}}), false},
        {"second set Multiplier", "mult.qd5", file({{6, 6, 49, 1}, {1, 1, 10, 1}}, {{false, false}, {true, true}}),
         false},
        {"one set fewer", "fewer.qd5", file({{6, 6, 49, 1}}, {{false, false}}), false},
        {"no sets", "none.qd5", file({}, {}), false},
        {"damaged header", "bad.qd5", Bytes{2, 0, 0, 0, 6}, false},
        {"old list on this game", "old.qd4", Bytes(29, 0), false},
    };
    for (const SuitRow& r : rows) {
        const std::string path = TempPath(r.name);
        // Removing any leftover from an earlier run keeps the missing-file row truly missing.
        std::remove(path.c_str());
        if (!r.content.empty())
            writeBytes(path, r.content);
        EXPECT_EQ(UserFileSuits(game, path, loc), r.suits) << r.what;
    }
}

// The one header test the editor, the wheel modules and the ticket checker
// share: it reads any extension and tells another game from a file it cannot
// read, which the callers report differently.
TEST(UserDatabaseFile, TheHeaderTestTellsAnotherGameFromAnUnreadableFile)
{
    TQOV_Lotto game;
    makeTwoSetGame(game);
    // The separate flag goes on sets after the first only, matching the game's lucky-number set.
    auto file = [](std::vector<std::array<int32_t, 4>> sets, bool separate) {
        Bytes b;
        le32(b, static_cast<int32_t>(sets.size()));
        for (std::size_t i = 0; i < sets.size(); ++i)
            storedSet(b, sets[i][0], sets[i][1], sets[i][2], sets[i][3], i > 0 && separate, false);
        le32(b, 0);
        return b;
    };
    struct Row {
        const char* what;
        std::string name;
        Bytes content;
        User_File_Fit fit;
    };
    // Here the extension does not matter. A header that reads but differs gives Other_Game, while
    // a damaged or missing file gives Unreadable.
    const std::vector<Row> rows = {
        {"the same sets as a wheel", "fit.qvw", file({{6, 6, 49, 1}, {1, 1, 10, 1}}, true), User_File_Fit::Suits},
        {"no extension at all", "fit", file({{6, 6, 49, 1}, {1, 1, 10, 1}}, true), User_File_Fit::Suits},
        {"numbered from 0", "zero.qd5", file({{6, 6, 49, 0}, {1, 1, 10, 1}}, true), User_File_Fit::Other_Game},
        {"bonus from the same pool", "pool.qvw", file({{6, 6, 49, 1}, {1, 1, 10, 1}}, false),
         User_File_Fit::Other_Game},
        {"one set fewer", "fewer.qvw", file({{6, 6, 49, 1}}, true), User_File_Fit::Other_Game},
        {"damaged header", "bad.qvw", Bytes{2, 0, 0, 0, 6}, User_File_Fit::Unreadable},
        {"missing file", "absent.qvw", {}, User_File_Fit::Unreadable},
    };
    for (const Row& r : rows) {
        const std::string path = TempPath("fit_" + r.name);
        std::remove(path.c_str());
        if (!r.content.empty())
            writeBytes(path, r.content);
        EXPECT_EQ(UserFileHeaderFit(game, path, loc), r.fit) << r.what;
    }
}

TEST(UserDatabaseFile, SuitabilityOfOldListsNeedsTheClassicGame)
{
    // Builder database plus a one-ball bonus from the same 1 to 49 pool, not drawn separately.
    auto classic = [] {
        TQOV_Lotto db;
        qov_test::MakeBuilderDatabase(db);
        db.Main_Number_Sets.SetLength(2);
        SetNumbers(db.Main_Number_Sets[1], "Bonus", 1, 49, false);
        return db;
    };
    struct Row {
        const char* what;
        std::function<void(TQOV_Lotto&)> change;
        std::string ext;
        bool suits;
    };
    // Only lower-case .qd4 and .qd3 suit, and only when the game has exactly this shape. Any
    // change to the bonus, the main set or the single user set rules them out.
    const std::vector<Row> rows = {
        {"6 of 49 with a bonus, .qd4", [](TQOV_Lotto&) {}, ".qd4", true},
        {"6 of 49 with a bonus, .qd3", [](TQOV_Lotto&) {}, ".qd3", true},
        {"upper case .QD4", [](TQOV_Lotto&) {}, ".QD4", false},
        {"upper case .Qd3", [](TQOV_Lotto&) {}, ".Qd3", false},
        {"no bonus set", [](TQOV_Lotto& d) { d.Main_Number_Sets.SetLength(1); }, ".qd4", false},
        {"three main sets", [](TQOV_Lotto& d) { d.Main_Number_Sets.SetLength(3); }, ".qd4", false},
        {"bonus drawn apart", [](TQOV_Lotto& d) { d.Main_Number_Sets[1].Separate_Draw = true; }, ".qd4", false},
        {"bonus of 45", [](TQOV_Lotto& d) { d.Main_Number_Sets[1].Highest_Value = 45; }, ".qd4", false},
        {"two bonus balls", [](TQOV_Lotto& d) { d.Main_Number_Sets[1].Total_Selections = 2; }, ".qd4", false},
        {"main 6 of 45", [](TQOV_Lotto& d) { d.Main_Number_Sets[0].Highest_Value = 45; }, ".qd4", false},
        {"main from 0", [](TQOV_Lotto& d) { d.Main_Number_Sets[0].Lowest_Value = 0; }, ".qd4", false},
        {"main multiplier", [](TQOV_Lotto& d) { d.Main_Number_Sets[0].Multiplier = true; }, ".qd4", false},
        {"two user sets", [](TQOV_Lotto& d) { d.User_Number_Sets.SetLength(2); }, ".qd4", false},
        {"no user set", [](TQOV_Lotto& d) { d.User_Number_Sets.SetLength(0); }, ".qd4", false},
        {"user picks 5", [](TQOV_Lotto& d) { d.User_Number_Sets[0].User_Selections = 5; }, ".qd4", false},
        {"user set of 45", [](TQOV_Lotto& d) { d.User_Number_Sets[0].Highest_Value = 45; }, ".qd4", false},
        {"user set apart", [](TQOV_Lotto& d) { d.User_Number_Sets[0].Separate_Draw = true; }, ".qd4", false},
    };
    for (const Row& r : rows) {
        TQOV_Lotto db = classic();
        r.change(db);
        // The path does not exist, yet two rows expect true, so these extensions are judged from
        // the game alone without reading the file.
        EXPECT_EQ(UserFileSuits(db, "/nowhere/list" + r.ext, loc), r.suits) << r.what;
    }
}

TEST(UserDatabase, LabelRulesOnTheCard)
{
    // 49 numbers on 7 columns and 7 rows.
    auto base = [] {
        TQOV_User_Lotto_DBase u;
        u.Number_Sets.SetLength(1);
        SetNumbers(u.Number_Sets[0], "Main", 3, 49, false);
        u.Number_Sets[0].Grid.Columns.Count = 7;
        u.Number_Sets[0].Grid.Rows.Count = 7;
        // The single entry of three numbers starts at zero and is filled in for each row.
        addEntry(u, {{0, 0, 0}});
        return u;
    };
    auto labels = [](Selection_Grid_Selection_Framework& axis, std::vector<std::string> names) {
        axis.Has_Labels = true;
        axis.Labels.SetLength(static_cast<int32_t>(names.size()));
        for (std::size_t i = 0; i < names.size(); ++i)
            axis.Labels[static_cast<int32_t>(i)] = names[i];
    };
    struct Row {
        const char* what;
        std::function<void(TQOV_User_Lotto_DBase&)> setup;
        std::vector<uint8_t> numbers;
        std::string text;
    };
    const std::vector<Row> rows = {
        {"no labels", [](TQOV_User_Lotto_DBase&) {}, {30, 2, 9}, "30 - 02 - 09"},
        {"column labels",
         [&](TQOV_User_Lotto_DBase& u) { labels(u.Number_Sets[0].Grid.Columns, {"A", "B", "C", "D", "E", "F", "G"}); },
         {30, 2, 9},
         "B - B - B"},
        {"row labels taken directly",
         [&](TQOV_User_Lotto_DBase& u) {
             labels(u.Number_Sets[0].Grid.Rows, {"r1", "r2", "r3", "r4", "r5", "r6", "r7"});
             u.Number_Sets[0].Grid.Rows.Direct_Row_Labels = true;
         },
         {30, 3, 9},
         "r5 - r1 - r2"},
        {"row labels listed column by column",
         [&](TQOV_User_Lotto_DBase& u) {
             labels(u.Number_Sets[0].Grid.Rows, {"r1", "r2", "r3", "r4", "r5", "r6", "r7"});
         },
         {30, 3, 8}, // columns 2, 3, 1
         "r2 - r5 - r1"},
        {"number labels",
         [&](TQOV_User_Lotto_DBase& u) {
             std::vector<std::string> n;
             for (int i = 1; i <= 49; ++i)
                 n.push_back(std::string("n").append(std::to_string(i)));
             labels(u.Number_Sets[0].Grid.Number_Labels, n);
         },
         {30, 2, 9},
         "n30 - n2 - n9"},
        {"column labels shorter than the card",
         [&](TQOV_User_Lotto_DBase& u) { labels(u.Number_Sets[0].Grid.Columns, {"A"}); },
         {1, 2, 8},
         "A -  - A"},
        {"row labels shorter than the card",
         [&](TQOV_User_Lotto_DBase& u) {
             labels(u.Number_Sets[0].Grid.Rows, {"r1"});
             u.Number_Sets[0].Grid.Rows.Direct_Row_Labels = true;
         },
         {1, 49, 8},
         "r1 -  - "},
        {"number labels shorter than the numbers",
         [&](TQOV_User_Lotto_DBase& u) { labels(u.Number_Sets[0].Grid.Number_Labels, {"one", "two"}); },
         {2, 49, 1},
         "two -  - one"},
        {"a card without columns",
         [&](TQOV_User_Lotto_DBase& u) {
             labels(u.Number_Sets[0].Grid.Rows, {"r1", "r2"});
             u.Number_Sets[0].Grid.Columns.Count = 0;
         },
         {1, 2, 3},
         ""},
    };
    for (const Row& r : rows) {
        TQOV_User_Lotto_DBase u = base();
        r.setup(u);
        for (std::size_t i = 0; i < r.numbers.size(); ++i)
            u.Entries[0].Numbers[0][static_cast<int32_t>(i)] = r.numbers[i];
        // Starting from "stale" shows that the call replaces the text, even when the result is
        // empty.
        std::string text = "stale";
        u.EntryNumbersText(0, 0, loc, text);
        EXPECT_EQ(text, r.text) << r.what;

        // The draw database applies the same rules to its main sets.
        TQOV_Lotto db;
        db.Main_Number_Sets.SetLength(1);
        db.Main_Number_Sets[0] = u.Number_Sets[0];
        db.Draws.SetLength(1);
        db.Draws[0].Numbers = u.Entries[0].Numbers;
        db.DrawNumbersText(0, 0, loc, text);
        EXPECT_EQ(text, r.text) << r.what << " (draw)";
        std::string one, viaLabel;
        db.DrawNumberText(0, 0, 1, loc, one);
        u.EntryNumberText(0, 0, 1, loc, viaLabel);
        EXPECT_EQ(one, viaLabel) << r.what;
        // The single-number text for position 1 must also match the label of that number on its
        // own.
        db.NumberLabel(r.numbers[1], 0, loc, viaLabel);
        EXPECT_EQ(one, viaLabel) << r.what;
    }
}

} // namespace
