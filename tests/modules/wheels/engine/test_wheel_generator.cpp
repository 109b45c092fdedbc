/*
 * Tests the wheel engine, which works out how many lines a wheel has, whether it may be listed or
 * stored, the text listing it writes to a file, and the entries it appends to a user database.
 * Listings are checked line by line against the slow enumeration in the support header, and the
 * size the summary predicts is checked against the bytes actually written. Cancelled and failed
 * writes must keep the old file and leave no temporary file behind. The sample games are built and
 * saved once, on first use, and every test shares them.
 */
#include "modules/wheels/engine/wheel_generator.h"

#include "framework/file_io.h"
#include "tests/modules/wheels/engine/wheel_test_support.h"
#include "tests/support/file_size_limit.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace qov_wheel;
using wheel_test::MakeSets;

namespace {

// Reads raw bytes so the CRLF breaks survive. A failed read is recorded as a test failure naming
// the path, but the function still returns whatever text it has.
std::string readText(const std::string& path)
{
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(qov_file::ReadAll(path, bytes)) << path;
    return std::string(bytes.begin(), bytes.end());
}

// Splits on CRLF and keeps each break on its own line, so a missing or wrong break shows up in the
// comparison. For example, "a\r\nb\r\n" gives "a\r\n" and "b\r\n". Empty text gives no lines, and
// a lone "\n" stays inside its line.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at)); // a line without its break: caught by the caller
            break;
        }
        // The length end + 2 - at takes in the two break characters.
        lines.push_back(text.substr(at, end + 2 - at));
        at = end + 2;
    }
    return lines;
}

// Names in the folder of path that start with "." and its file name: the
// temporary files of an unfinished write.
std::vector<std::string> leftovers(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = path.substr(0, slash);
    // For ".../cancelled.txt" the prefix is ".cancelled.txt.".
    std::string prefix(1, '.');
    prefix += path.substr(slash + 1);
    prefix += '.';
    std::vector<std::string> found;
    // A folder that cannot be opened yields an empty list.
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name).rfind(prefix, 0) == 0)
                found.push_back(e->d_name);
        ::closedir(d);
    }
    return found;
}

// The listing against the slow enumeration, line by line, and its size
// against the computed one.
void expectListingMatches(const DynArray<Lotto_Numbers_Framework>& sets, const std::vector<int32_t>& picks,
                          const std::string& name)
{
    const std::string path = qov_test::TempPath(name);
    // No progress callback is passed, so the write runs to the end.
    const WheelResult r = GenerateWheelToFile(sets, picks, path);
    ASSERT_EQ(r.Outcome, WheelOutcome::Done) << r.Message;
    const auto expected = wheel_test::BruteForceWheel(sets, picks);
    const std::string text = readText(path);
    const std::vector<std::string> lines = splitLines(text);
    // The counts are compared first so that the indexed loop below stays inside both vectors.
    ASSERT_EQ(lines.size(), expected.size());
    EXPECT_EQ(r.Lines, static_cast<int64_t>(expected.size()));
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i], wheel_test::ListingLine(sets, expected[i])) << "line " << i + 1;
    // The summary is computed apart from the write, so this checks that its predicted FileBytes
    // equals the bytes on disk.
    const WheelSummary s = SummariseWheel(sets, picks);
    ASSERT_TRUE(s.FileBytes.has_value());
    EXPECT_EQ(*s.FileBytes, static_cast<int64_t>(text.size()));
}

} // namespace

// C(66,33) still fits a signed 64-bit value, while C(67,33) at about 1.4e19 is past 9.22e18 and so
// gives no value. Choosing 0 gives 1, and choosing more than there are gives 0.
TEST(WheelCount, ExactBinomialsUpToTheSigned64BitLimit)
{
    EXPECT_EQ(ExactBinomial(49, 6), 13983816);
    EXPECT_EQ(ExactBinomial(80, 20), 3535316142212174320LL);
    EXPECT_EQ(ExactBinomial(66, 33), 7219428434016265740LL);
    EXPECT_FALSE(ExactBinomial(67, 33).has_value()); // 1.4e19
    EXPECT_FALSE(ExactBinomial(255, 127).has_value());
    EXPECT_EQ(ExactBinomial(5, 0), 1);
    EXPECT_EQ(ExactBinomial(5, 6), 0);
}

TEST(WheelSummary, SampleGameCountsSizesAndLimits)
{
    const TQOV_Lotto& db = wheel_test::SampleGame();
    struct Case {
        int32_t main, bonus;
        int64_t lines;
        bool intoList, countWarning, sizeWarning;
    };
    // Lines are C(main,6) x C(bonus,1): 8 and 3 give 28 x 3 = 84. The list limit lies between 5005
    // and 8008 lines, and the size warning between 54264 x 39 and 74613 x 39 bytes.
    const Case cases[] = {
        {8, 3, 84, true, false, false},       {6, 1, 1, true, false, false},
        {15, 1, 5005, true, false, false},    {16, 1, 8008, false, true, false},
        {21, 1, 54264, false, true, false},   {22, 1, 74613, false, true, true},
        {49, 10, 139838160, false, true, true},
    };
    for (const Case& c : cases) {
        const WheelSummary s = SummariseWheel(db.User_Number_Sets, {c.main, c.bonus});
        SCOPED_TRACE(std::to_string(c.main) + " + " + std::to_string(c.bonus));
        EXPECT_EQ(s.Status, WheelStatus::Ready);
        EXPECT_EQ(s.Possible_Combinations, c.lines);
        // Positions below 100 are two characters: 6 x 2 + 5 x 3 + 8 + 2 + 2 bytes a line.
        EXPECT_EQ(s.FileBytes, c.lines * 39);
        EXPECT_EQ(s.IntoListAllowed, c.intoList);
        EXPECT_EQ(s.CountWarning, c.countWarning);
        EXPECT_EQ(s.SizeWarning, c.sizeWarning);
    }
    const WheelSummary s = SummariseWheel(db.User_Number_Sets, {8, 3});
    // 84 lines x 39 bytes = 3,276 bytes, shown as 3 KB.
    EXPECT_EQ(FileSizeText(*s.FileBytes, ','), "3,276 Bytes (3 KB)");
}

TEST(WheelSummary, IncompletePicksGiveNothing)
{
    const TQOV_Lotto& db = wheel_test::SampleGame();
    // The picks are fewer than the 6 drawn, no bonus number, a missing second pick, no picks at
    // all, and a pick larger than the set's 49 numbers.
    for (const std::vector<int32_t>& picks : std::vector<std::vector<int32_t>>{{5, 1}, {8, 0}, {8}, {}, {256, 1}}) {
        const WheelSummary s = SummariseWheel(db.User_Number_Sets, picks);
        EXPECT_EQ(s.Status, WheelStatus::Incomplete);
        EXPECT_FALSE(s.Possible_Combinations.has_value());
        EXPECT_FALSE(s.FileBytes.has_value());
        EXPECT_FALSE(s.IntoListAllowed);
    }
}

// A set of 5..9 holds five numbers: a wheel of six would name a position
// that maps onto no pick, whatever the set's highest number is.
TEST(WheelSummary, NoWheelPlaysMoreThanTheNumbersOfItsSet)
{
    struct Case {
        int lowest, highest;
        int32_t played;
        std::optional<int64_t> lines;
    };
    // The played numbers cannot exceed the count from lowest to highest: 5..9 holds five, so
    // C(5,3) = 10; 0..9 holds ten, so C(10,3) = 120; 12..60 holds 49, so C(49,3) = 18424.
    const Case cases[] = {
        {5, 9, 5, 10},
        {5, 9, 6, std::nullopt},
        {5, 9, 9, std::nullopt},
        {0, 9, 10, 120},
        {0, 9, 11, std::nullopt},
        {12, 60, 49, 18424},
        {12, 60, 50, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.played) + " of " + std::to_string(c.lowest) + ".." + std::to_string(c.highest));
        // MakeSets builds a set of 1..H; the next line then moves its lowest value to shape the
        // range.
        DynArray<Lotto_Numbers_Framework> sets = MakeSets({{3, c.highest}});
        sets[0].Lowest_Value = c.lowest;
        const WheelSummary s = SummariseWheel(sets, {c.played});
        EXPECT_EQ(s.Status, c.lines ? WheelStatus::Ready : WheelStatus::Incomplete);
        EXPECT_EQ(s.Possible_Combinations, c.lines);
        if (c.lines)
            continue;
        // Only the refused cases also try the database path, and it must add no entries.
        TQOV_User_Lotto_DBase db;
        db.Number_Sets = sets;
        EXPECT_EQ(GenerateWheelIntoDatabase(db, {c.played}).Outcome, WheelOutcome::Refused);
        EXPECT_EQ(db.Entries.Length(), 0);
    }
}

TEST(WheelSummary, ListAndSizeLimitsAtTheirBoundaries)
{
    struct Case {
        std::vector<wheel_test::SetShape> shapes;
        std::vector<int32_t> picks;
        int64_t lines;
        bool intoList, sizeWarning;
    };
    // 100 x 60 = 6000 lines may go into the list, but 87 x 69 = 6003 may not. 73 x 137 x 6 = 60006
    // brings a size warning, while 250 x 240 = 60000 does not, because the lines of the two games
    // differ in length.
    const Case cases[] = {
        {{{1, 100}, {1, 60}}, {100, 60}, 6000, true, false},
        {{{1, 100}, {1, 100}}, {87, 69}, 6003, false, false},
        {{{1, 250}, {1, 240}}, {250, 240}, 60000, false, false},
        {{{1, 100}, {1, 140}, {1, 10}}, {73, 137, 6}, 60006, false, true},
    };
    for (const Case& c : cases) {
        const WheelSummary s = SummariseWheel(MakeSets(c.shapes), c.picks);
        EXPECT_EQ(s.Possible_Combinations, c.lines);
        EXPECT_EQ(s.IntoListAllowed, c.intoList) << c.lines;
        EXPECT_EQ(s.CountWarning, !c.intoList) << c.lines;
        EXPECT_EQ(s.SizeWarning, c.sizeWarning) << c.lines;
    }
}

// C(10,6) = 210 lines of 29 bytes each: six two-character positions, five " - " separators and
// CRLF, which is 12 + 15 + 2.
TEST(WheelSummary, TheOneSetExampleOfTenPlayed)
{
    const TQOV_Lotto& db = wheel_test::OneSetGame();
    const WheelSummary s = SummariseWheel(db.User_Number_Sets, {10});
    EXPECT_EQ(s.Possible_Combinations, 210);
    EXPECT_EQ(s.FileBytes, 210 * 29);
    EXPECT_EQ(FileSizeText(*s.FileBytes, ','), "6,090 Bytes (6 KB)");
}

TEST(WheelSummary, CountsBeyondThe32BitRangeAreRefused)
{
    struct Case {
        std::vector<wheel_test::SetShape> shapes;
        std::vector<int32_t> picks;
        std::optional<int64_t> lines;
    };
    // C(80,44) is past the 32-bit range. Two sets each of C(80,20) multiply past 64 bits, so no
    // count is given at all. Every case is TooLarge either way.
    const Case cases[] = {
        {{{10, 80}}, {44}, 2481256778LL},                 // just past 2,147,483,647
        {{{20, 80}}, {35}, 3247943160LL},
        {{{20, 80}}, {80}, 3535316142212174320LL},        // still fits 64 bits
        {{{20, 80}, {20, 80}}, {80, 80}, std::nullopt},   // does not
    };
    for (const Case& c : cases) {
        const DynArray<Lotto_Numbers_Framework> sets = MakeSets(c.shapes);
        const WheelSummary s = SummariseWheel(sets, c.picks);
        EXPECT_EQ(s.Status, WheelStatus::TooLarge);
        EXPECT_EQ(s.Possible_Combinations, c.lines);
        EXPECT_FALSE(s.IntoListAllowed);
        EXPECT_TRUE(s.CountWarning);

        const std::string path = qov_test::TempPath("too_large.txt");
        bool called = false;
        // The callback records whether any progress was reported; a refused wheel must report none
        // and create no file.
        const WheelResult r = GenerateWheelToFile(sets, c.picks, path, [&](int64_t, int64_t) {
            called = true;
            return true;
        });
        EXPECT_EQ(r.Outcome, WheelOutcome::Refused);
        EXPECT_EQ(r.Message, kWheelTooLargeMessage);
        EXPECT_FALSE(called);
        EXPECT_FALSE(qov_file::Exists(path));

        TQOV_User_Lotto_DBase db;
        db.Number_Sets = sets;
        const WheelResult d = GenerateWheelIntoDatabase(db, c.picks);
        EXPECT_EQ(d.Outcome, WheelOutcome::Refused);
        EXPECT_EQ(d.Message, kWheelTooLargeMessage);
        EXPECT_EQ(db.Entries.Length(), 0);
    }
}

// Below 1000 only bytes are shown. KB rounds half up (1499 gives 1, 1500 gives 2), MB are whole,
// and GB carry one decimal. 999,999 stays in KB as "1,000 KB", so the unit depends on the byte
// count, not on the rounded value.
TEST(FileSizeText, SuffixesAndRounding)
{
    struct Case {
        int64_t bytes;
        char thousands, decimal;
        const char* text;
    };
    const Case cases[] = {
        {0, ',', '.', "0 Bytes"},
        {999, ',', '.', "999 Bytes"},
        {1000, ',', '.', "1,000 Bytes (1 KB)"},
        {1499, ',', '.', "1,499 Bytes (1 KB)"},
        {1500, ',', '.', "1,500 Bytes (2 KB)"},
        {999999, ',', '.', "999,999 Bytes (1,000 KB)"},
        {1000000, ',', '.', "1,000,000 Bytes (1 MB)"},
        {545368824, ',', '.', "545,368,824 Bytes (545 MB)"},
        {1000000000, ',', '.', "1,000,000,000 Bytes (1.0 GB)"},
        {1550000000, '.', ',', "1.550.000.000 Bytes (1,6 GB)"},
        {9223372036854775807LL, ' ', '.', "9 223 372 036 854 775 807 Bytes (9 223 372 036.9 GB)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileSizeText(c.bytes, c.thousands, c.decimal), c.text);
}

TEST(WheelListing, SampleGameFirstAndLastLines)
{
    const TQOV_Lotto& db = wheel_test::SampleGame();
    const std::string path = qov_test::TempPath("sample_8_3.txt");
    const WheelResult r = GenerateWheelToFile(db.User_Number_Sets, {8, 3}, path);
    ASSERT_EQ(r.Outcome, WheelOutcome::Done);
    const std::vector<std::string> lines = splitLines(readText(path));
    // C(8,6) x C(3,1) = 28 x 3 = 84 lines.
    ASSERT_EQ(lines.size(), 84u);
    EXPECT_EQ(lines[0], "01 - 02 - 03 - 04 - 05 - 06   ::   01\r\n");
    EXPECT_EQ(lines[1], "01 - 02 - 03 - 04 - 05 - 06   ::   02\r\n"); // the last set changes fastest
    // The bonus set has three picks, so each main combination takes three lines; the fourth line
    // starts the second main combination.
    EXPECT_EQ(lines[3], "01 - 02 - 03 - 04 - 05 - 07   ::   01\r\n");
    // The last line pairs the last main combination with the last bonus position.
    EXPECT_EQ(lines[83], "03 - 04 - 05 - 06 - 07 - 08   ::   03\r\n");
    for (const std::string& line : lines)
        EXPECT_EQ(line.size(), 39u);
}

TEST(WheelListing, MatchesABruteForceEnumeration)
{
    // C(9,6) x C(4,1) = 84 x 4 = 336 lines.
    expectListingMatches(wheel_test::SampleGame().User_Number_Sets, {9, 4}, "bf_sample.txt");
    expectListingMatches(wheel_test::OneSetGame().User_Number_Sets, {6}, "bf_one_line.txt");
    // Three sets, one of them drawing nothing, one drawing everything played.
    expectListingMatches(MakeSets({{3, 20}, {0, 5}, {2, 10}}), {7, 3, 2}, "bf_three.txt");
    // Positions of three digits.
    expectListingMatches(MakeSets({{2, 120}, {1, 10}}), {103, 2}, "bf_three_digits.txt");
}

TEST(WheelListing, CardLabelsOfEveryKindAreWrittenAndSizedExactly)
{
    DynArray<Lotto_Numbers_Framework> sets = MakeSets({{3, 30}, {2, 15}, {2, 12}});
    // Number labels of different lengths.
    Selection_Grid_Selection_Framework& numbers = sets[0].Grid.Number_Labels;
    numbers.Has_Labels = true;
    numbers.Count = 30;
    numbers.Labels.SetLength(30);
    for (int i = 0; i < 30; ++i)
        numbers.Labels[i] = std::string(static_cast<std::size_t>(1 + i % 5), static_cast<char>('a' + i % 26));
    // Row labels listed column by column.
    sets[1].Grid.Columns.Count = 5;
    sets[1].Grid.Rows.Count = 3;
    sets[1].Grid.Rows.Has_Labels = true;
    sets[1].Grid.Rows.Labels.SetLength(3);
    sets[1].Grid.Rows.Labels[0] = "R1";
    sets[1].Grid.Rows.Labels[1] = "Row2";
    sets[1].Grid.Rows.Labels[2] = "R3";
    // Column labels.
    sets[2].Grid.Columns.Count = 4;
    sets[2].Grid.Columns.Has_Labels = true;
    sets[2].Grid.Columns.Labels.SetLength(4);
    for (int i = 0; i < 4; ++i)
        sets[2].Grid.Columns.Labels[i] = std::string("C") + std::to_string(i + 1);
    // ListingLine uses the framework's own entry text, so the labels written must match it
    // exactly, and FileBytes must count each label's length.
    expectListingMatches(sets, {7, 8, 5}, "bf_labels.txt");

    // Row labels by column on a card without columns show nothing of the set.
    sets[1].Grid.Columns.Count = 0;
    // The other picks shorten the listing while the set without columns is checked.
    expectListingMatches(sets, {6, 5, 4}, "bf_no_columns.txt");
}

TEST(WheelListing, CancelKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    const std::string path = qov_test::TempPath("cancelled.txt");
    {
        std::ofstream old(path, std::ios::binary);
        old << "old listing";
    }
    int calls = 0;
    // C(25,6) x C(1,1) = 177100 lines.
    const WheelResult r = GenerateWheelToFile(wheel_test::SampleGame().User_Number_Sets, {25, 1}, path,
                                              [&](int64_t done, int64_t total) {
                                                  EXPECT_EQ(total, 177100);
                                                  ++calls;
                                                  // A first report with done 0 continues and the next
                                                  // one stops, so calls is 2.
                                                  return done == 0; // stop at the first report after the start
                                              });
    EXPECT_EQ(r.Outcome, WheelOutcome::Cancelled);
    EXPECT_EQ(calls, 2);
    EXPECT_GT(r.Lines, 0);
    EXPECT_LT(r.Lines, 177100);
    // The old file is still in place after the cancel, and no temporary file is left next to it.
    EXPECT_EQ(readText(path), "old listing");
    EXPECT_TRUE(leftovers(path).empty());

    // Without a callback the same wheel runs to the end and replaces the old file, at 39 bytes a
    // line.
    const WheelResult done = GenerateWheelToFile(wheel_test::SampleGame().User_Number_Sets, {25, 1}, path);
    EXPECT_EQ(done.Outcome, WheelOutcome::Done);
    EXPECT_EQ(readText(path).size(), 177100u * 39u);
    EXPECT_TRUE(leftovers(path).empty());
}

TEST(WheelListing, AFolderThatDoesNotExistFails)
{
    const std::string path = qov_test::TempPath("no_such_folder/wheel.txt");
    const WheelResult r = GenerateWheelToFile(wheel_test::SampleGame().User_Number_Sets, {8, 3}, path);
    EXPECT_EQ(r.Outcome, WheelOutcome::Failed);
    // Reason carries the system's error text for the missing folder.
    EXPECT_EQ(r.Reason, "No such file or directory");
    EXPECT_FALSE(qov_file::Exists(path));
}

TEST(WheelListing, AFullDiskFailsWithTheSystemsReasonAndKeepsTheOldListing)
{
    const std::string path = qov_test::TempPath("full_disk.txt");
    {
        std::ofstream old(path, std::ios::binary);
        old << "old listing";
    }
    const DynArray<Lotto_Numbers_Framework>& sets = wheel_test::SampleGame().User_Number_Sets; // made on first use
    WheelResult r;
    {
        // The limit holds only inside this block, and the 3,276-byte listing is over its 1000
        // bytes.
        const qov_test::File_Size_Limit limit(1000);
        r = GenerateWheelToFile(sets, {8, 3}, path);
    }
    EXPECT_EQ(r.Outcome, WheelOutcome::Failed);
    EXPECT_EQ(r.Reason, "File too large");
    EXPECT_EQ(readText(path), "old listing");
    EXPECT_TRUE(leftovers(path).empty());

    // Once the limit has gone, the same write succeeds with an empty Reason.
    const WheelResult done = GenerateWheelToFile(sets, {8, 3}, path);
    EXPECT_EQ(done.Outcome, WheelOutcome::Done);
    EXPECT_EQ(done.Reason, "");
}

TEST(WheelIntoDatabase, AppendsThePositionsAfterExistingEntries)
{
    const TQOV_Lotto& game = wheel_test::SampleGame();
    std::string loc;
    // The user database is opened from the sample game's saved file, which gives it the game's two
    // number sets.
    TQOV_User_Lotto_DBase db(game.File_Name.Str(), loc);
    ASSERT_EQ(db.Number_Sets.Length(), 2);
    const int32_t lengths[] = {6, 1};
    db.Entries.SetLength(2);
    for (int32_t e = 0; e < 2; ++e) {
        // Each existing entry gets the game's shape of 6 numbers and 1 number before being
        // labelled.
        db.AllocEntry(e, 2, lengths, loc);
        db.Entries[e].Label = "kept";
    }

    const WheelResult r = GenerateWheelIntoDatabase(db, {8, 3});
    ASSERT_EQ(r.Outcome, WheelOutcome::Done);
    EXPECT_EQ(r.Lines, 84);
    // 2 existing entries plus 84 generated ones.
    ASSERT_EQ(db.Entries.Length(), 86);
    EXPECT_EQ(db.Entries[1].Label.Str(), "kept");
    const auto expected = wheel_test::BruteForceWheel(db.Number_Sets, {8, 3});
    for (int32_t e = 0; e < 84; ++e) {
        const TQOV_User_Database_Structure& entry = db.Entries[e + 2];
        ASSERT_EQ(entry.Numbers.Length(), 2);
        EXPECT_EQ(entry.Label.Length(), 0);
        for (int32_t s = 0; s < 2; ++s) {
            std::vector<int> got(entry.Numbers[s].begin(), entry.Numbers[s].end());
            EXPECT_EQ(got, expected[static_cast<std::size_t>(e)][static_cast<std::size_t>(s)]) << "entry " << e;
        }
        // Each generated offset must equal the database's own computation for that entry.
        EXPECT_EQ(entry.Matrix_Offset, db.EntryMatrixOffset(e + 2, loc)) << "entry " << e;
    }
    // The first line, 1 2 3 4 5 6 with 1, is the first combination of the game.
    EXPECT_EQ(db.Entries[2].Matrix_Offset, 1);
    EXPECT_EQ(db.Entries[0].Matrix_Offset, 0) << "entries already there are left alone";
    // Saving succeeds only if every appended entry is well formed.
    EXPECT_TRUE(db.SaveToFile(qov_test::TempPath("generated.qvw"), loc));
}

// 10 of 80: past the offsets' exact range every line gets offset 0, as an
// added entry does, never a wrapped index.
TEST(WheelIntoDatabase, LinesOfAGamePastTheExactRangeCarryNoOffset)
{
    // C(80,10) lies past the range for exact offsets.
    TQOV_User_Lotto_DBase db;
    db.Number_Sets = wheel_test::MakeSets({{10, 80}});
    ASSERT_FALSE(db.OffsetsInRange());
    const WheelResult r = GenerateWheelIntoDatabase(db, {12});
    ASSERT_EQ(r.Outcome, WheelOutcome::Done);
    // Playing 12 gives C(12,10) = 66 entries.
    ASSERT_EQ(db.Entries.Length(), 66);
    for (int32_t e = 0; e < db.Entries.Length(); ++e)
        EXPECT_EQ(db.Entries[e].Matrix_Offset, 0) << "entry " << e;
}

TEST(WheelIntoDatabase, CancelKeepsWholeEntriesOnly)
{
    std::string loc;
    TQOV_User_Lotto_DBase db(wheel_test::SampleGame().File_Name.Str(), loc);
    // The callback stops at the second report, as in the file test above.
    const WheelResult r = GenerateWheelIntoDatabase(db, {25, 1}, [](int64_t done, int64_t) { return done == 0; });
    EXPECT_EQ(r.Outcome, WheelOutcome::Cancelled);
    EXPECT_GT(r.Lines, 0);
    EXPECT_LT(r.Lines, 177100);
    // Only whole entries are kept, so the entry count equals the reported line count.
    EXPECT_EQ(db.Entries.Length(), r.Lines);
    // Every kept entry has its full shape, so the list can still be saved.
    EXPECT_TRUE(db.SaveToFile(qov_test::TempPath("cancelled.qvw"), loc));
}
