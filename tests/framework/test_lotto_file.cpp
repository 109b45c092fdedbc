/*
 * Tests the draw database file format by saving fixture databases with SaveToFile and reading them
 * back with LoadFromFile, through small helpers that set File_Name and drop the location string.
 * Expected bytes are built independently with the Expect encoder. Damaged files are made by
 * truncating or overwriting words at offsets traced through that same encoding. The loader must
 * refuse short, negative or oversized counts without large allocations, leave the object untouched
 * when the file is missing, and leave consistent shapes whenever it succeeds. A last group checks
 * BuildMachineStats, which lists machines, ball sets and their pairs from the draws.
 */
#include "framework/file_io.h"
#include "framework/lotto.h"
#include "tests/support/lotto_fixtures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <fstream>
#include <sys/resource.h>
#include <vector>

using qov_test::ExpectSameDatabase;
using qov_test::TempPath;

namespace {

using Bytes = std::vector<unsigned char>;

// Records a failed read as a test failure naming the path, but still returns whatever was read.
Bytes readFile(const std::string& path)
{
    Bytes b;
    EXPECT_TRUE(qov_file::ReadAll(path, b)) << path;
    return b;
}

// Truncates first, so a shorter file fully replaces a longer one left by an earlier case.
void writeFile(const std::string& path, const Bytes& b)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// headerOnly is passed straight to LoadFromFile, and the location string it fills is dropped.
bool load(TQOV_Lotto& db, const std::string& path, bool headerOnly = false)
{
    std::string loc;
    db.File_Name = path;
    return db.LoadFromFile(headerOnly, loc);
}

bool save(TQOV_Lotto& db, const std::string& path)
{
    std::string loc;
    db.File_Name = path;
    return db.SaveToFile(loc);
}

// Overwrites four bytes in the machine's byte order. The caller must keep at + 4 within the
// buffer.
void putI32(Bytes& b, std::size_t at, int32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}

// An independent encoding of the expected file, field by field as documented.
struct Expect {
    // Bytes are appended in file order. Integers and doubles are copied in the machine's byte
    // order.
    Bytes b;
    void u8(int v) { b.push_back(static_cast<unsigned char>(v)); }
    void i32(int32_t v)
    {
        unsigned char x[4];
        std::memcpy(x, &v, 4);
        b.insert(b.end(), x, x + 4);
    }
    void f64(double v)
    {
        unsigned char x[8];
        std::memcpy(x, &v, 8);
        b.insert(b.end(), x, x + 8);
    }
    // Writes a length byte and then exactly capacity bytes, padded with zeros, so each string
    // takes capacity + 1 bytes: a capacity of 40 gives 41.
    void str(const std::string& s, int capacity)
    {
        u8(static_cast<int>(s.size()));
        for (int i = 0; i < capacity; ++i)
            u8(i < static_cast<int>(s.size()) ? s[i] : 0);
    }
};

} // namespace

TEST(DrawDatabaseFile, BuilderDatabaseIsWrittenByteForByte)
{
    TQOV_Lotto db;
    qov_test::MakeBuilderDatabase(db);
    const std::string path = TempPath("builder.qvx");
    ASSERT_TRUE(save(db, path));

    Expect e;
    e.str("Builder Lotto", 40);
    e.str("Lotto", 40);
    e.u8(0);      // no sub-kind: the main-set count follows at once
    e.i32(1);     // main sets
    e.u8(0);      // main grid horizontal
    e.str("Main Numbers", 30);
    // The set's 31-byte title is followed by three words, the first being the selection count
    // (offset 31 below), and two bytes. With the columns, rows and label byte, the set takes 67
    // bytes.
    e.i32(6), e.i32(49), e.i32(1), e.u8(0), e.u8(0);
    e.i32(10), e.i32(0), e.u8(0), e.u8(0);       // columns, no labels, no extra value
    e.i32(5), e.i32(0), e.u8(0), e.u8(0), e.u8(0); // rows: labels flag, direct flag, extra flag
    e.u8(0);                                     // no number labels
    e.u8(0);                                     // no text grids
    // One byte per weekday, set to 1 only for days 4 and 7.
    for (int d = 1; d <= 7; ++d)
        e.u8(d == 4 || d == 7);
    e.i32(1); // games
    e.str("Lotto", 20);
    e.i32(2);
    // Each division is a 31-byte title and two words, so 39 bytes each and 78 for both.
    e.str("Division 1", 30), e.i32(6), e.i32(1);
    e.str("Division 2", 30), e.i32(5), e.i32(0);
    e.i32(1);
    // The one cost: a double, the payout-cell count 2, then two doubles.
    e.f64(1.5), e.i32(2), e.f64(1000000.0), e.f64(500000.0);
    e.u8(1); // no payout data
    e.u8(0); // no machines
    e.i32(1); // user sets
    e.u8(0);
    e.str("User Numbers", 30);
    e.i32(6), e.i32(6), e.i32(49), e.i32(1), e.u8(0), e.u8(0);
    e.i32(10), e.i32(0), e.u8(0);
    e.i32(5), e.i32(0), e.u8(0), e.u8(0);
    e.u8(0);
    // 378 is also the offset of the draw count in the damage tests below.
    ASSERT_EQ(e.b.size(), 378u) << "the header of such a database";
    e.i32(0); // draws

    const Bytes written = readFile(path);
    ASSERT_EQ(written.size(), 382u);
    // Compared whole, so any field out of place fails.
    EXPECT_EQ(written, e.b);

    TQOV_Lotto back;
    ASSERT_TRUE(load(back, path));
    ExpectSameDatabase(db, back);
}

TEST(DrawDatabaseFile, HeaderOnlyReadLeavesDrawsUntouched)
{
    TQOV_Lotto db;
    qov_test::MakeRichDatabase(db, 400); // well past the first read of a header-only load
    const std::string path = TempPath("header.qvx");
    ASSERT_TRUE(save(db, path));

    TQOV_Lotto target;
    qov_test::MakeBuilderDatabase(target);
    // The target already holds one draw with a marked date. The header-only load must replace the
    // header and leave that draw as it was.
    qov_test::AppendDraw(target, 99);
    target.Draws[0].Date = "untouched";
    ASSERT_TRUE(load(target, path, true));
    ExpectSameDatabase(db, target, false);
    ASSERT_EQ(target.Draws.Length(), 1);
    EXPECT_EQ(target.Draws[0].Date.View(), "untouched");
}

TEST(DrawDatabaseFile, HeaderLargerThanItsFirstReadIsReadWhole)
{
    TQOV_Lotto db;
    qov_test::MakeRichDatabase(db, 3);
    auto& labels = db.User_Number_Sets[0].Grid.Number_Labels;
    labels.Labels.SetLength(20000); // 120 kB of labels in the header
    labels.Labels[19999] = "last";
    const std::string path = TempPath("bigheader.qvx");
    ASSERT_TRUE(save(db, path));
    TQOV_Lotto back;
    // back is fresh, so it has no draws after a header-only load. The full load that follows
    // reuses the same object.
    ASSERT_TRUE(load(back, path, true));
    ExpectSameDatabase(db, back, false);
    EXPECT_EQ(back.Draws.Length(), 0);
    ASSERT_TRUE(load(back, path));
    ExpectSameDatabase(db, back);
}

TEST(DrawDatabaseFile, EveryOptionalBlockRoundTrips)
{
    TQOV_Lotto db;
    qov_test::MakeRichDatabase(db, 40);
    const std::string path = TempPath("rich.qvx");
    ASSERT_TRUE(save(db, path));
    TQOV_Lotto back;
    ASSERT_TRUE(load(back, path));
    ExpectSameDatabase(db, back);
    EXPECT_EQ(back.Sub_Kind.View(), "Euro");
    // Three main sets: every division carries three match values.
    ASSERT_EQ(back.Games[0].Divisions[0].Matches.Length(), 3);
    // Three divisions and one cost: three payout cells in the game and in every draw.
    EXPECT_EQ(back.Games[0].Costs[0].Payouts.Length(), 3);
    EXPECT_EQ(back.Draws[39].Payouts[0].Costs[0].Payouts.Length(), 3);
    EXPECT_EQ(back.Draws[39].Payouts[0].Divisions.Length(), 3);
    // Saving what was read gives the same bytes.
    const std::string again = TempPath("rich2.qvx");
    // Saving what was read must give the same bytes, so nothing is lost or reordered on the way
    // through.
    ASSERT_TRUE(save(back, again));
    EXPECT_EQ(readFile(path), readFile(again));
}

TEST(DrawDatabaseFile, OptionalBlocksSitWhereTheFormatPutsThem)
{
    // Text grids: option bytes, count and 29-byte grid blocks between the main
    // sets and the weekdays, then 51-byte cells per draw after the machines.
    TQOV_Lotto db;
    qov_test::MakeBuilderDatabase(db);
    const std::string plain = TempPath("plain.qvx");
    ASSERT_TRUE(save(db, plain));
    const Bytes base = readFile(plain);

    db.Has_Text_Grids = true;
    db.Text_Grid_Option_1 = 7;
    db.Text_Grid_Option_2 = 9;
    db.Text_Grids.SetLength(1);
    db.Text_Grids[0].Title = "Grid";
    db.Text_Grids[0].Columns.Count = 2;
    db.Text_Grids[0].Rows.Count = 3;
    db.Has_Machine_BallSet = true;
    qov_test::AppendDraw(db, 1);
    const std::string grids = TempPath("grids.qvx");
    ASSERT_TRUE(save(db, grids));
    const Bytes b = readFile(grids);
    // The main-set count sits at 83 and the set block at 88. So 88 + 67 is the text-grid flag
    // byte, followed by the two option bytes and the grid count.
    const std::size_t afterMainSets = 88 + 67;
    EXPECT_EQ(b[afterMainSets], 1);
    EXPECT_EQ(b[afterMainSets + 1], 7);
    EXPECT_EQ(b[afterMainSets + 2], 9);
    int32_t count;
    std::memcpy(&count, b.data() + afterMainSets + 3, 4);
    EXPECT_EQ(count, 1);
    // No payout data: machines follow the numbers directly.
    const std::size_t header = 378 + 2 + 4 + 29;
    // One draw takes the 4-byte count, 11 + 4 + 6 bytes before the machines, a 32-byte machine
    // block, then 2 × 3 = 6 text cells of 51 bytes each.
    const std::size_t draws = 4 + 11 + 4 + 6 + 32 + 6 * 51;
    EXPECT_EQ(b.size(), header + draws);
    EXPECT_EQ(b[header + 4 + 11 + 4 + 6], 1) << "machine name length";
    EXPECT_EQ(b[header + 4 + 11 + 4 + 6 + 1], 'B');

    TQOV_Lotto back;
    ASSERT_TRUE(load(back, grids));
    ExpectSameDatabase(db, back);
    // The builder has no sub-kind, and the empty value survives the round trip.
    EXPECT_TRUE(back.Sub_Kind.View().empty());
}

TEST(DrawDatabaseFile, NumbersKeepDrawingOrderPerSet)
{
    TQOV_Lotto db;
    qov_test::MakeBuilderDatabase(db);
    db.Main_Number_Sets.SetLength(2);
    db.Main_Number_Sets[1].Title = "Bonus";
    db.Main_Number_Sets[1].Total_Selections = 1;
    db.Main_Number_Sets[1].Highest_Value = 49;
    db.Main_Number_Sets[1].Lowest_Value = 1;
    db.Draws.SetLength(1);
    db.Draws[0].Numbers.SetLength(2);
    // Not in ascending order, so any sorting on the way through would fail the loop below.
    const uint8_t main[] = {23, 5, 41, 17, 2, 38};
    db.Draws[0].Numbers[0].SetLength(6);
    std::memcpy(db.Draws[0].Numbers[0].Data(), main, 6);
    db.Draws[0].Numbers[1].SetLength(1);
    db.Draws[0].Numbers[1][0] = 9;
    const std::string path = TempPath("order.qvx");
    ASSERT_TRUE(save(db, path));
    TQOV_Lotto back;
    ASSERT_TRUE(load(back, path));
    ASSERT_EQ(back.Draws[0].Numbers.Length(), 2);
    ASSERT_EQ(back.Draws[0].Numbers[0].Length(), 6);
    ASSERT_EQ(back.Draws[0].Numbers[1].Length(), 1);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(back.Draws[0].Numbers[0][i], main[i]);
    }
    EXPECT_EQ(back.Draws[0].Numbers[1][0], 9);
    // Two divisions whose match arrays were made for one set get -1 for the new set.
    EXPECT_EQ(back.Games[0].Divisions[0].Matches.Length(), 2);
    EXPECT_EQ(back.Games[0].Divisions[0].Matches[1], -1);
}

TEST(DrawDatabaseFile, ReloadResizesToTheNewFile)
{
    TQOV_Lotto small;
    qov_test::MakeBuilderDatabase(small);
    const std::string path = TempPath("small.qvx");
    ASSERT_TRUE(save(small, path));

    TQOV_Lotto db;
    qov_test::MakeRichDatabase(db, 12);
    // db starts with 12 draws and a richer shape, and every list must shrink to match the smaller
    // file.
    ASSERT_TRUE(load(db, path));
    EXPECT_EQ(db.Main_Number_Sets.Length(), 1);
    EXPECT_EQ(db.User_Number_Sets.Length(), 1);
    EXPECT_EQ(db.Games.Length(), 1);
    EXPECT_EQ(db.Draws.Length(), 0);
    EXPECT_EQ(db.Title.View(), "Builder Lotto");
}

TEST(DrawDatabaseFile, MissingFileLeavesObjectAndListsAlone)
{
    TQOV_Lotto db;
    qov_test::MakeRichDatabase(db, 3);
    std::string loc;
    // Builds the lists once so there is a count to protect.
    db.BuildMachineStats(loc);
    db.Machines[0].Count = 1234; // a rebuild would reset it
    db.File_Name = TempPath("does-not-exist.qvx");
    loc.clear();
    // The location string shows the failure comes at the file step, before any field is touched.
    EXPECT_FALSE(db.LoadFromFile(false, loc));
    EXPECT_EQ(loc, "QOV SubMain-Files 001002");
    EXPECT_EQ(db.Title.View(), "Rich Lotto");
    EXPECT_EQ(db.Draws.Length(), 3);
    EXPECT_EQ(db.Machines[0].Count, 1234);
}

TEST(DrawDatabaseFile, FileEndingInsideTheDrawsFailsButRebuildsLists)
{
    TQOV_Lotto db;
    qov_test::MakeRichDatabase(db, 6);
    const std::string path = TempPath("cut.qvx");
    ASSERT_TRUE(save(db, path));
    Bytes b = readFile(path);
    b.resize(b.size() - 51 * 7); // inside the text cells, after the machines
    const std::string cut = TempPath("cut2.qvx");
    writeFile(cut, b);

    TQOV_Lotto back;
    std::string loc;
    back.File_Name = cut;
    EXPECT_FALSE(back.LoadFromFile(false, loc));
    // The location names the stats step, so the lists are built from the draws read even though
    // the load fails. All six draws are kept and counted.
    EXPECT_EQ(loc.rfind("QOV SubMain-Stats", 0), 0u) << loc;
    ASSERT_EQ(back.Draws.Length(), 6);
    EXPECT_EQ(back.Draws[5].Machine.View(), db.Draws[5].Machine.View());
    int listed = 0;
    for (const auto& m : back.Machines)
        listed += m.Count;
    EXPECT_EQ(listed, 6);
    EXPECT_GT(back.Machine_BallSets.Length(), 0);
}

TEST(DrawDatabaseFile, EveryTruncationFailsCleanly)
{
    TQOV_Lotto db;
    qov_test::MakeRichDatabase(db, 3);
    const std::string path = TempPath("trunc.qvx");
    ASSERT_TRUE(save(db, path));
    const Bytes full = readFile(path);
    const std::string cut = TempPath("trunc_cut.qvx");
    // Every proper prefix, from 0 bytes up to one byte short of the whole, must fail. The full
    // file is not tried here.
    for (std::size_t n = 0; n < full.size(); ++n) {
        writeFile(cut, Bytes(full.begin(), full.begin() + static_cast<long>(n)));
        TQOV_Lotto back;
        EXPECT_FALSE(load(back, cut)) << "cut at " << n;
    }
}

namespace {

// Every stored shape is consistent with the definition after a successful read.
void expectConsistent(const TQOV_Lotto& db)
{
    // Each draw needs one number array per main set, each as long as that set's selections, and
    // one payout entry per game unless payouts are absent.
    for (const TQOV_Database_Structure& d : db.Draws) {
        ASSERT_EQ(d.Numbers.Length(), db.Main_Number_Sets.Length());
        for (int s = 0; s < d.Numbers.Length(); ++s) {
            ASSERT_EQ(d.Numbers[s].Length(), db.Main_Number_Sets[s].Total_Selections);
        }
        if (!db.No_Payout_Data) {
            ASSERT_EQ(d.Payouts.Length(), db.Games.Length());
        }
    }
    // Each division needs one match value per main set.
    for (const Game_Plays_Framework& g : db.Games)
        for (const Devision_Framework& d : g.Divisions) {
            ASSERT_EQ(d.Matches.Length(), db.Main_Number_Sets.Length());
        }
}

} // namespace

TEST(DrawDatabaseFile, DamagedCountsAreRefusedWithoutHugeAllocations)
{
    TQOV_Lotto db;
    qov_test::MakeBuilderDatabase(db);
    const std::string path = TempPath("counts.qvx");
    ASSERT_TRUE(save(db, path));
    const Bytes good = readFile(path);
    ASSERT_EQ(good.size(), 382u);

    struct Case {
        const char* field;
        std::size_t offset;
        int32_t value;
        int8_t labelsFlagAt; // -1: none
    };
    // Offsets from the Expect encoding. The title and kind take 41 bytes each, plus the sub-kind
    // byte, which puts the main-set count at 83 and the set at 88. Then 88 + 67 + 1 + 7 puts the
    // game count at 163 and the game at 167.
    const std::size_t mainSet = 88, game = 167;
    // Inside the game, its 21-byte title puts the division count at 188. Two 39-byte divisions put
    // the cost count at 270, and the payout-cell count 12 bytes later. Past the two remaining
    // doubles and two bytes, the user-set count sits at 304; the draw count is at 378.
    const Case cases[] = {
        {"main sets negative", 83, -1, -1},
        {"main sets huge", 83, 0x7fffffff, -1},
        {"games negative", 163, -5, -1},
        {"games huge", 163, 0x40000000, -1},
        {"divisions huge", game + 21, 0x7fffffff, -1},
        {"divisions negative", game + 21, -1, -1},
        {"costs huge", game + 21 + 4 + 78, 0x10000000, -1},
        {"payout cells huge", game + 21 + 4 + 78 + 4 + 8, 0x7fffffff, -1},
        {"payout cells negative", game + 21 + 4 + 78 + 4 + 8, -2, -1},
        {"user sets huge", 304, 0x7fffffff, -1},
        {"draws negative", 378, -1, -1},
        {"draws huge", 378, 0x7fffffff, -1},
        {"column labels huge", mainSet + 45, 0x7fffffff, static_cast<int8_t>(45 + 8)},
        {"column labels negative", mainSet + 45, -3, static_cast<int8_t>(45 + 8)},
    };
    const std::string bad = TempPath("counts_bad.qvx");
    for (const Case& c : cases) {
        Bytes b = good;
        putI32(b, c.offset, c.value);
        // For the column-label cases, the column count at 45 in the set is overwritten. The labels
        // flag byte at 53, after the two column words, is set to 1.
        if (c.labelsFlagAt >= 0)
            b[mainSet + static_cast<std::size_t>(c.labelsFlagAt)] = 1;
        writeFile(bad, b);
        TQOV_Lotto back;
        EXPECT_FALSE(load(back, bad)) << c.field;
    }

    // Numbers of one draw larger than the file.
    Bytes b = good;
    putI32(b, mainSet + 31, 0x7fffffff); // Total_Selections
    // One draw is claimed, but only 20 zero bytes follow the count, far fewer than the selections
    // ask for.
    putI32(b, 378, 1);
    b.insert(b.end(), 20, 0);
    writeFile(bad, b);
    TQOV_Lotto back;
    EXPECT_FALSE(load(back, bad)) << "selections beyond the file";
}

namespace {

// ru_maxrss is the process's peak resident size, given in kilobytes on Linux. Being a peak it
// never falls, so a difference shows only new growth.
long peakKilobytes()
{
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    return use.ru_maxrss;
}

// Headers whose shapes the reader repeats in every draw without reading a byte
// for them; with enough short draws each file of about a megabyte would ask
// for gigabytes.
struct Oversized {
    const char* what;
    int32_t draws;
    // Edits a database after the builder fixture has filled it.
    void (*shape)(TQOV_Lotto_DBase&);
};

// Each case's draw count is set with its shape so that the padded file lands between 900 and 1200
// kilobytes, as the test checks.
const Oversized kOversized[] = {
    {"costs and divisions without payout cells", 12000,
     [](TQOV_Lotto_DBase& db) {
         // 25,000 costs and 7,000 divisions: about 0.7 MB in every draw.
         db.No_Payout_Data = false;
         Game_Plays_Framework& game = db.Games[0];
         game.Costs.SetLength(25000);
         game.Costs[0].Payouts.SetLength(0);
         game.Divisions.SetLength(7000);
         for (Devision_Framework& d : game.Divisions)
             d.Matches.SetLength(1);
     }},
    {"main sets that hold no numbers", 30000,
     [](TQOV_Lotto_DBase& db) {
         db.Games.SetLength(0);
         db.Main_Number_Sets.SetLength(7000); // the new sets draw nothing
     }},
    {"text grids without cells", 30000,
     [](TQOV_Lotto_DBase& db) {
         db.Games.SetLength(0);
         db.Has_Text_Grids = true;
         db.Text_Grids.SetLength(17000); // every grid 0 x 0
     }},
};

} // namespace

TEST(DrawDatabaseFile, FileAskingForFarMoreMemoryThanItsSizeIsRefused)
{
    const std::string path = TempPath("oversized.qvx");
    for (const Oversized& c : kOversized) {
        SCOPED_TRACE(c.what);
        TQOV_Lotto db;
        qov_test::MakeBuilderDatabase(db);
        c.shape(db);

        // The same header with a few draws is an ordinary file.
        db.Draws.SetLength(3);
        qov_test::AppendDraw(db, 7);
        ASSERT_TRUE(save(db, path));
        TQOV_Lotto few;
        ASSERT_TRUE(load(few, path));
        ASSERT_EQ(few.Draws.Length(), 4);

        // All-zero draws are valid, whatever their columns: the file without
        // draws, then the count and that many zero draws.
        db.Draws.SetLength(1);
        ASSERT_TRUE(save(db, path));
        const std::size_t oneDraw = readFile(path).size();
        db.Draws.SetLength(0);
        ASSERT_TRUE(save(db, path));
        Bytes b = readFile(path);
        // The size difference between one draw and none is what one all-zero draw takes.
        const std::size_t perDraw = oneDraw - b.size();
        // The last four bytes of a file without draws are the draw count. It is overwritten with
        // the case's count before that many zero draws are appended.
        putI32(b, b.size() - 4, c.draws);
        b.resize(b.size() + perDraw * static_cast<std::size_t>(c.draws), 0);
        writeFile(path, b);
        EXPECT_GT(b.size(), 900u * 1024);
        EXPECT_LT(b.size(), 1200u * 1024);

        const long before = peakKilobytes();
        TQOV_Lotto back;
        // back holds two draws beforehand, so an unchanged length shows the refusal came before
        // the draws were resized.
        back.Draws.SetLength(2);
        EXPECT_FALSE(load(back, path));
        EXPECT_EQ(back.Draws.Length(), 2) << "the draws are refused before they are sized";
        // 64 × 1024 kilobytes allows at most 64 MB of peak growth.
        EXPECT_LT(peakKilobytes() - before, 64 * 1024) << "kilobytes more at the peak";

        // A header-only read needs no draws and still succeeds.
        TQOV_Lotto header;
        // Header-only reads skip the draws, so the same file succeeds.
        EXPECT_TRUE(load(header, path, true));
    }
}

TEST(DrawDatabaseFile, OverwrittenWordsNeverCrashTheReader)
{
    TQOV_Lotto db;
    qov_test::MakeRichDatabase(db, 2);
    const std::string path = TempPath("words.qvx");
    ASSERT_TRUE(save(db, path));
    const Bytes good = readFile(path);
    const std::string bad = TempPath("words_bad.qvx");
    // A negative value, the largest int32 and 2^24, each tried at every byte offset, aligned or
    // not.
    const int32_t values[] = {-1, 0x7fffffff, 0x01000000};
    for (std::size_t at = 0; at + 4 <= good.size(); ++at) {
        for (int32_t v : values) {
            Bytes b = good;
            putI32(b, at, v);
            writeFile(bad, b);
            TQOV_Lotto back;
            // A load may fail or succeed. A crash, or an inconsistent shape after success, fails
            // the test.
            if (load(back, bad))
                expectConsistent(back);
        }
    }
}

TEST(DrawDatabaseFile, LengthByteBeyondCapacityIsClamped)
{
    TQOV_Lotto db;
    qov_test::MakeBuilderDatabase(db);
    db.Title = std::string(40, 'T');
    const std::string path = TempPath("clamp.qvx");
    ASSERT_TRUE(save(db, path));
    Bytes b = readFile(path);
    // Byte 0 is the title's length byte. 200 exceeds the 40-byte capacity, so the reader must stop
    // at 40.
    b[0] = 200;
    writeFile(path, b);
    TQOV_Lotto back;
    ASSERT_TRUE(load(back, path));
    EXPECT_EQ(back.Title.Length(), 40);
    EXPECT_EQ(back.Title.View(), std::string(40, 'T'));
}

namespace {

std::vector<std::string> folderEntries(const std::string& dir)
{
    std::vector<std::string> names;
    // Skips . and .., and sorts so the comparison does not depend on readdir order. A folder that
    // cannot be opened gives an empty list.
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.emplace_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(DrawDatabaseFile, FailedSaveKeepsTheExistingDatabase)
{
    const std::string dir = TempPath("safe");
    ::mkdir(dir.c_str(), 0700);
    const std::string path = dir + "/user.qvx";
    TQOV_Lotto original;
    qov_test::MakeBuilderDatabase(original);
    ASSERT_TRUE(save(original, path));
    const Bytes before = readFile(path);
    const auto entriesBefore = folderEntries(dir);

    // A file-size limit makes the large save fail half-way.
    TQOV_Lotto big;
    qov_test::MakeRichDatabase(big, 200);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Ignoring SIGXFSZ makes a write beyond RLIMIT_FSIZE fail with an error instead of ending the
    // process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit low = old;
    // 4096 bytes is far below what 200 rich draws need, so the large save fails part of the way.
    low.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &low), 0);
    const bool saved = save(big, path);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(folderEntries(dir), entriesBefore) << "no temporary file is left behind";
    TQOV_Lotto back;
    ASSERT_TRUE(load(back, path));
    ExpectSameDatabase(original, back);

    // A folder that does not exist.
    EXPECT_FALSE(save(original, dir + "/missing/x.qvx"));
}

TEST(DrawDatabaseFile, ReadTitle)
{
    TQOV_Lotto db;
    qov_test::MakeRichDatabase(db, 1);
    const std::string path = TempPath("title.qvx");
    ASSERT_TRUE(save(db, path));
    std::string loc, title = "old";
    // Called on the class without an object. loc names its step.
    TQOV_Lotto_Files::ReadTitle(path, loc, title);
    EXPECT_EQ(title, "Rich Lotto");
    EXPECT_EQ(loc, "QOV SubMain-Files 001003");

    const std::string shortFile = TempPath("short.qvx");
    const Bytes whole = readFile(path);
    // 40 bytes cannot hold the 41-byte title field, so the title comes back empty, just as for a
    // missing file.
    writeFile(shortFile, Bytes(whole.begin(), whole.begin() + 40));
    title = "old";
    TQOV_Lotto_Files::ReadTitle(shortFile, loc, title);
    EXPECT_EQ(title, "");
    title = "old";
    TQOV_Lotto_Files::ReadTitle(TempPath("none.qvx"), loc, title);
    EXPECT_EQ(title, "");
}

namespace {

// Turns on machines and ball sets and makes one draw per pair, replacing any earlier draws.
void setMachines(TQOV_Lotto& db, const std::vector<std::pair<const char*, const char*>>& draws)
{
    db.Has_Machine_BallSet = true;
    db.Draws.SetLength(static_cast<int32_t>(draws.size()));
    for (std::size_t i = 0; i < draws.size(); ++i) {
        db.Draws[static_cast<int32_t>(i)].Machine = draws[i].first;
        db.Draws[static_cast<int32_t>(i)].BallSet = draws[i].second;
    }
}

// first and last are draw indexes counted from 0, and count is the number of draws using the name.
struct Entry {
    std::string name;
    int first, last, count;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> entries(const DynArray<Draw_Machines_BallSet_Framework>& list)
{
    std::vector<Entry> out;
    for (const auto& e : list)
        out.push_back({e.Name.Str(), e.First_Draw, e.Last_Draw, e.Count});
    return out;
}

// Lets gtest print entries in failure messages. Argument-dependent lookup finds it in this
// namespace.
std::ostream& operator<<(std::ostream& os, const Entry& e)
{
    return os << e.name << "(" << e.first << "," << e.last << "," << e.count << ")";
}

} // namespace

TEST(MachineStats, ListsInOrderOfFirstDrawWithReservedDash)
{
    TQOV_Lotto db;
    // "-" is left out of the machine and ball-set lists but kept in the pairs list as "-:2". Ball
    // set 1 appears in draws 0, 1 and 4, giving first 0, last 4, count 3.
    setMachines(db, {{"A", "1"}, {"B", "1"}, {"A", "2"}, {"-", "2"}, {"B", "1"}});
    std::string loc;
    db.BuildMachineStats(loc);
    EXPECT_EQ(loc, "QOV SubMain-Stats 001005");
    // Entries come in the order of their first draw.
    EXPECT_EQ(entries(db.Machines), (std::vector<Entry>{{"A", 0, 2, 2}, {"B", 1, 4, 2}}));
    EXPECT_EQ(entries(db.BallSets), (std::vector<Entry>{{"1", 0, 4, 3}, {"2", 2, 3, 2}}));
    EXPECT_EQ(entries(db.Machine_BallSets),
              (std::vector<Entry>{{"A:1", 0, 0, 1}, {"B:1", 1, 4, 2}, {"A:2", 2, 2, 1}, {"-:2", 3, 3, 1}}));
}

TEST(MachineStats, KeysAreExactTextsAndEmptyIsAKey)
{
    TQOV_Lotto db;
    // Keys are compared as exact text: "a" and "A" differ, "x " keeps its space, and the empty
    // machine name is listed like any other. "-" as a ball set is never listed.
    setMachines(db, {{"a", "-"}, {"A", "-"}, {"", "x "}, {"A", "x"}, {"", "-"}});
    std::string loc;
    db.BuildMachineStats(loc);
    EXPECT_EQ(entries(db.Machines), (std::vector<Entry>{{"a", 0, 0, 1}, {"A", 1, 3, 2}, {"", 2, 4, 2}}));
    EXPECT_EQ(entries(db.BallSets), (std::vector<Entry>{{"x ", 2, 2, 1}, {"x", 3, 3, 1}}));
    EXPECT_EQ(entries(db.Machine_BallSets),
              (std::vector<Entry>{{"a:-", 0, 0, 1}, {"A:-", 1, 1, 1}, {":x ", 2, 2, 1}, {"A:x", 3, 3, 1}, {":-", 4, 4, 1}}));
}

TEST(MachineStats, WithoutTheFlagListsAreUntouchedAndNoDrawsGiveEmptyLists)
{
    TQOV_Lotto db;
    setMachines(db, {{"A", "1"}});
    std::string loc;
    db.BuildMachineStats(loc);
    ASSERT_EQ(db.Machines.Length(), 1);
    // Without the flag, the call leaves the lists as built, even with no draws, and reports a
    // different location.
    db.Has_Machine_BallSet = false;
    db.Draws.SetLength(0);
    db.BuildMachineStats(loc);
    EXPECT_EQ(loc, "QOV SubMain-Stats 001001");
    EXPECT_EQ(db.Machines.Length(), 1);

    db.Has_Machine_BallSet = true;
    // With the flag set and no draws, every list is emptied.
    db.BuildMachineStats(loc);
    EXPECT_EQ(db.Machines.Length(), 0);
    EXPECT_EQ(db.BallSets.Length(), 0);
    EXPECT_EQ(db.Machine_BallSets.Length(), 0);
}
