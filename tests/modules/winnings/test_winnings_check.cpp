/*
 * Checks Check_Winnings on hand-worked games and against a literal reference on random ones.
 * Entries are saved to .qd5 files and loaded in date groups through LoadGroups. Each test then
 * checks a list of draw indexes and compares the rows, marks, totals and display values with
 * figures worked out by hand. In every test here, index 0 of the loaded files is the Drag & Drop
 * set, so loaded files start at index 1 in the expected rows. The random test builds games, draws
 * and entries from a fixed seed, runs two checks into one result and requires the second to equal
 * Reference row for row.
 */
#include "modules/winnings/engine/winnings_check.h"
#include "modules/winnings/engine/winnings_display.h"
#include "tests/modules/winnings/winnings_test_support.h"

#include "generators/sample_db/sample_db.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace qov_winnings;
using namespace winnings_test;

namespace {

// Loads the groups' files for db; fails the test on any problem (but entries
// left out, when LeftOut is given: it receives how many were).
Loaded_Files LoadGroups(const TQOV_Lotto_DBase& db, const File_Groups& groups, int32_t* LeftOut = nullptr)
{
    // Read_Loaded_Files fills its own throwaway totals; only the problems it reports are used
    // here.
    Loaded_Files files = Load_Checked_Files(db, groups);
    QOV_Winnings_Display_FrameWork totals;
    const File_Problems problems = Read_Loaded_Files(db, files, totals);
    // With LeftOut, entries that were left out are reported to the caller instead of failing the
    // test; unsuitable or unreadable files still fail it.
    if (LeftOut) {
        *LeftOut = problems.Left_Out_Count;
        EXPECT_EQ(problems.Unsuitable_Count + problems.Unreadable_Count, 0) << File_Problems_Message(problems);
    } else {
        EXPECT_TRUE(problems.Empty()) << File_Problems_Message(problems);
    }
    return files;
}

// One expected row: the indexes of the draw, the loaded file, the entry, the game and the
// division.
struct Expected_Row {
    int32_t draw, file, entry, game, division;
    // Compared with Draw_Payout for the row's draw, game and division, since the row itself holds
    // only indexes.
    double payout;
};

void ExpectRows(const TQOV_Lotto_DBase& db, const Check_Result& r, const std::vector<Expected_Row>& expected)
{
    // An ASSERT, so a wrong row count ends the test before the loop indexes r.Rows past its end.
    ASSERT_EQ(r.Rows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const Winning_Row& row = r.Rows[i];
        EXPECT_EQ(row.Draw_Index, expected[i].draw);
        EXPECT_EQ(row.File_Index, expected[i].file);
        EXPECT_EQ(row.Entry_Index, expected[i].entry);
        EXPECT_EQ(row.Game, expected[i].game);
        EXPECT_EQ(row.Division, expected[i].division);
        EXPECT_DOUBLE_EQ(Draw_Payout(db, row.Draw_Index, row.Game, row.Division), expected[i].payout);
    }
}

// The check as the module runs it: into a result kept from check to check.
Check_Result Check(const TQOV_Lotto_DBase& db, const Loaded_Files& files, const int32_t* indexes, int32_t count,
                   TQOV_User_DBase* resultDB = nullptr)
{
    // A fresh Check_Result on each call, so no call here sees what an earlier one left; reusing
    // one result is exercised in the random test.
    Check_Result r;
    Check_Winnings(db, files, indexes, count, r, resultDB);
    return r;
}

// The bonus game with three draws; the first two are checked below.
TQOV_Lotto HandGame(bool payouts)
{
    TQOV_Lotto db = MakeBonusGame();
    // With payouts false, No_Payout_Data is set, and the tests then expect every row's payout to
    // read 0.
    db.No_Payout_Data = !payouts;
    // Main numbers are given out of order. The six amounts follow the division order the rows use:
    // 0 six, 1 five and the bonus, 2 five, 3 four, 4 three, 5 two.
    AddDraw(db, "01/02/2020", {{5, 1, 6, 3, 2, 4}, {7}}, {{1000000, 48000.5, 1450.25, 48.75, 9.5, 77}});
    AddDraw(db, "05/02/2020", {{42, 10, 41, 20, 40, 30}, {43}}, {{2000000, 60000, 1600, 55, 11, 88}});
    // Draw 2 is never in a checked index list, so the entry that only it would pay gives no row.
    AddDraw(db, "08/02/2020", {{11, 12, 13, 14, 15, 16}, {17}}, {{3, 3, 3, 3, 3, 3}});
    return db;
}

// Seven one-set entries; their positions are the entry indexes in the expected rows.
const std::vector<std::vector<Numbers>> kSmallEntries = {
    {{1, 2, 3, 4, 5, 7}},      // draw 0: five and the bonus
    {{1, 2, 3, 4, 5, 8}},      // draw 0: five
    {{1, 2, 3, 4, 8, 9}},      // draw 0: four
    {{1, 2, 3, 7, 8, 9}},      // draw 0: three; the bonus counts for no three-division
    {{10, 20, 30, 40, 41, 42}}, // draw 1: six
    {{11, 12, 13, 14, 15, 16}}, // only draw 2, which is not checked
    {{1, 2, 8, 9, 10, 11}},    // draw 0: two, a division never assigned
};

} // namespace

TEST(WinningsCheck, SelectedDrawsAgainstASmallFileGiveTheRowsByDivisionAndTheTotals)
{
    const TQOV_Lotto db = HandGame(true);
    // Loaded as file 1, with dated becoming file 2.
    const std::string small = SaveEntries(db, "small.qd5", kSmallEntries);
    // Listed under the second draw's date only: never checked against the first.
    const std::string dated = SaveEntries(db, "dated.qd5", {{{10, 20, 30, 1, 2, 3}}});
    // Three loaded files: the Drag & Drop set, small and dated.
    const Loaded_Files files = LoadGroups(db, {Group("ALL", {small}), Group("05/02/2020", {dated})});
    ASSERT_EQ(files.size(), 3u);

    TQOV_User_Lotto_DBase resultDB;
    // Given the game's user sets so that it can hold copies of the winning entries.
    resultDB.Number_Sets = db.User_Number_Sets;
    const int32_t indexes[] = {0, 1};
    const Check_Result r = Check(db, files, indexes, 2, &resultDB);

    // Worked by hand from the draws and entries above.
    ExpectRows(db, r, {{0, 1, 0, 0, 1, 48000.5},
                   {0, 1, 1, 0, 2, 1450.25},
                   {0, 1, 2, 0, 3, 48.75},
                   {0, 1, 3, 0, 4, 9.5},
                   {1, 1, 4, 0, 0, 2000000},
                   {1, 2, 0, 0, 4, 11}});
    // Marks are 1 for a matched main number and 2 for one matched as the bonus; entry 0 holds 7,
    // the bonus, in its sixth place.
    EXPECT_EQ(Row_Marks(db, files, r.Rows[0])[0], (std::vector<uint8_t>{1, 1, 1, 1, 1, 2}));
    // Entry 3 also holds the bonus 7, but three main hits meet no division that asks for the
    // bonus, so 7 stays 0.
    EXPECT_EQ(Row_Marks(db, files, r.Rows[3])[0], (std::vector<uint8_t>{1, 1, 1, 0, 0, 0}));
    // The dated entry 10, 20, 30, 1, 2, 3 against draw 1: its first three numbers are drawn, a
    // three for division 4.
    EXPECT_EQ(Row_Marks(db, files, r.Rows[5])[0], (std::vector<uint8_t>{1, 1, 1, 0, 0, 0}));

    // Draw 0: the Drag & Drop set and small; draw 1: those and dated.
    EXPECT_EQ(r.Totals.Files_Counted, 5);
    // Small is counted once per draw with seven entries each time, and dated once; the Drag & Drop
    // set adds to the file count but adds no entries.
    EXPECT_EQ(r.Totals.Entry_Total, 7 + 7 + 1);
    // Dated is the last file counted, in draw 1.
    EXPECT_EQ(r.Totals.Last_File, dated);
    EXPECT_DOUBLE_EQ(r.Totals.Total_Winnings, 48000.5 + 1450.25 + 48.75 + 9.5 + 2000000 + 11);
    // Division 4 has two hits, entry 3 in draw 0 and dated in draw 1. Division 5 counts nothing,
    // although entry 6 matches two numbers of draw 0.
    EXPECT_EQ(r.Totals.Division_Hits, (std::vector<std::vector<int64_t>>{{1, 1, 1, 1, 2, 0}}));

    const Winnings_Display_Values t = Display_Values(db, r.Totals);
    EXPECT_TRUE(t.Shown);
    EXPECT_EQ(t.File, "Multiple Q.O.V Files Loaded.");
    // 15 entries at 2.00 give 30.00; winnings are 48000.5 + 1450.25 + 48.75 + 9.5 + 2000000 + 11 =
    // 2049520.00.
    EXPECT_EQ(t.Entries, 15);
    EXPECT_DOUBLE_EQ(t.Money.Cost, 30.0);
    EXPECT_DOUBLE_EQ(t.Money.Winnings, 2049520.0);
    // (2049520.00 - 30.00) in cents is 204949000.
    EXPECT_EQ(t.Money.Balance_Cents, 204949000);
    std::vector<int64_t> hits;
    for (const Division_Line& line : t.Divisions)
        hits.push_back(line.Hits);
    EXPECT_EQ(hits, (std::vector<int64_t>{1, 1, 1, 1, 2, 0}));
    EXPECT_EQ(t.Divisions[1].Caption, "Match 5 + Bonus");

    const Row_Texts first = Result_Row_Texts(db, files, r.Rows[0]);
    // Caption 1 for the first row; the numbers are the entry's own, two digits each, joined by a
    // spaced dash.
    EXPECT_EQ(first.Caption, "1");
    EXPECT_EQ(first.Date, "01/02/2020");
    EXPECT_EQ(first.Numbers, (std::vector<std::string>{"01 - 02 - 03 - 04 - 05 - 07"}));
    EXPECT_EQ(first.Winning_Type, "Match 5 + Bonus");
    // The file column shows the name without the directory that SaveEntries put it in.
    EXPECT_EQ(first.File, "small.qd5");
    EXPECT_EQ(Result_Row_Texts(db, files, r.Rows[5]).File, "dated.qd5");

    // One copy of the winning entry per row, in row order.
    ASSERT_EQ(resultDB.Entries.Length(), 6);
    // Copy 4 is small's entry 4, the six in draw 1; copy 5 is dated's entry, whose fourth number
    // is 1.
    EXPECT_EQ(resultDB.Entries[4].Numbers[0][0], 10);
    EXPECT_EQ(resultDB.Entries[5].Numbers[0][3], 1);
    // Each copy is labelled with its source file's name.
    EXPECT_EQ(resultDB.Entries[0].Label.View(), "small.qd5");
}

TEST(WinningsCheck, AFileListedTwiceForADrawIsCheckedTwice)
{
    const TQOV_Lotto db = HandGame(true);
    const std::string small = SaveEntries(db, "twice.qd5", kSmallEntries);
    // The same path under ALL and under draw 0's date loads one file, which is counted once for
    // each listing.
    const Loaded_Files files = LoadGroups(db, {Group("ALL", {small}), Group("01/02/2020", {small})});
    ASSERT_EQ(files.size(), 2u);
    const int32_t indexes[] = {0};
    // Only draw 0 is checked, so both listings apply to it and every row of small appears twice,
    // both times as file 1.
    const Check_Result r = Check(db, files, indexes, 1);
    ExpectRows(db, r, {{0, 1, 0, 0, 1, 48000.5},
                   {0, 1, 1, 0, 2, 1450.25},
                   {0, 1, 2, 0, 3, 48.75},
                   {0, 1, 3, 0, 4, 9.5},
                   {0, 1, 0, 0, 1, 48000.5},
                   {0, 1, 1, 0, 2, 1450.25},
                   {0, 1, 2, 0, 3, 48.75},
                   {0, 1, 3, 0, 4, 9.5}});
    EXPECT_EQ(Row_Marks(db, files, r.Rows[4])[0], (std::vector<uint8_t>{1, 1, 1, 1, 1, 2}));
    // The Drag & Drop set once plus small twice; 14 is 7 entries counted twice.
    EXPECT_EQ(r.Totals.Files_Counted, 3);
    EXPECT_EQ(r.Totals.Entry_Total, 14);
}

TEST(WinningsCheck, TenEntriesAtTwoWithNoWinAreLostTwenty)
{
    TQOV_Lotto db;
    // The test uses only the sample game's first draw and its cost of 2.00 per entry.
    qov_sample::MakeSampleDatabase(db, 3);
    ASSERT_DOUBLE_EQ(db.Games[0].Costs[0].Cost, 2.0);
    // Ten entries that share no number with the first draw.
    std::set<int> drawn(db.Draws[0].Numbers[0].begin(), db.Draws[0].Numbers[0].end());
    std::vector<int> free;
    for (int v = 1; v <= 49; ++v)
        if (!drawn.count(v))
            free.push_back(v);
    // Always a value from 1 to 10, whatever draw 0's bonus is.
    const int bonus = db.Draws[0].Numbers[1][0] % 10 + 1;
    std::vector<std::vector<Numbers>> entries;
    for (int e = 0; e < 10; ++e)
        entries.push_back({{free[e], free[e + 10], free[e + 20], free[e + 25], free[e + 30], free[e + 33]}, {bonus}});
    const std::string ten = SaveEntries(db, "ten.qd5", entries);
    const Loaded_Files files = LoadGroups(db, {Group("ALL", {ten})});

    const int32_t indexes[] = {0};
    const Check_Result r = Check(db, files, indexes, 1);
    // No entry shares a main number with draw 0, so there is no row.
    EXPECT_TRUE(r.Rows.empty());
    const Winnings_Display_Values t = Display_Values(db, r.Totals);
    EXPECT_EQ(t.File, "ten.qd5");
    EXPECT_EQ(t.Entries, 10);
    EXPECT_DOUBLE_EQ(t.Money.Cost, 20.0);
    EXPECT_DOUBLE_EQ(t.Money.Winnings, 0.0);
    // 10 × 2.00 = 20.00 lost, which is -2000 cents.
    EXPECT_EQ(t.Money.Balance_Cents, -2000);
}

// A second game with more divisions than the first: its wins are counted and
// paid in its own divisions.
TEST(WinningsCheck, EachGameIsSizedAndPaidByItsOwnDivisionsAndWithoutPayoutsEveryWinIsZero)
{
    for (const bool payouts : {true, false}) {
        SCOPED_TRACE(payouts ? "payouts" : "No_Payout_Data");
        TQOV_Lotto db = MakeBonusGame();
        db.No_Payout_Data = !payouts;
        // The second game costs 1.0 and has eight divisions, two of which ask for the bonus.
        AddGame(db, "Plus", 1.0,
                {{"Plus 6", {6, 0}, 1}, {"Plus 5", {5, 0}, 1}, {"Plus 4", {4, 0}, 1}, {"Plus 3", {3, 0}, 1},
                 {"Plus 2", {2, 0}, 1}, {"Plus 1", {1, 0}, 1}, {"Plus 5 + Bonus", {5, 1}, 1},
                 {"Plus 4 + Bonus", {4, 1}, 1}});
        // One payout list per game: six amounts for the first game and eight for Plus.
        AddDraw(db, "01/02/2020", {{5, 1, 6, 3, 2, 4}, {7}},
                {{100, 200, 300, 400, 500, 600}, {11, 12, 13, 14, 15, 16, 17, 18}});
        // Entry 0 holds main numbers 1, 2, 3, 4 and the bonus 7; entry 1 matches nothing.
        const std::string f = SaveEntries(db, "games.qd5", {{{1, 2, 3, 4, 7, 30}}, {{30, 31, 32, 33, 34, 35}}});
        const Loaded_Files files = LoadGroups(db, {Group("ALL", {f})});

        const int32_t indexes[] = {0};
        const Check_Result r = Check(db, files, indexes, 1);
        // Four and the bonus: the first game has no division asking for the
        // bonus with four, so the bonus is not counted there.
        const double p = payouts ? 1.0 : 0.0;
        // Game 0 pays division 3, the four, 400; Plus pays division 7, Plus 4 + Bonus, 18.
        ExpectRows(db, r, {{0, 1, 0, 0, 3, 400 * p}, {0, 1, 0, 1, 7, 18 * p}});
        EXPECT_EQ(Row_Marks(db, files, r.Rows[0])[0], (std::vector<uint8_t>{1, 1, 1, 1, 0, 0}));
        // In Plus the bonus counts, so 7, fifth in the entry, is marked 2.
        EXPECT_EQ(Row_Marks(db, files, r.Rows[1])[0], (std::vector<uint8_t>{1, 1, 1, 1, 2, 0}));
        // Each game's hit list is as long as that game's own division list, 6 and 8.
        EXPECT_EQ(r.Totals.Division_Hits,
                  (std::vector<std::vector<int64_t>>{{0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 1}}));
        // 400 + 18 = 418, times p.
        EXPECT_DOUBLE_EQ(r.Totals.Total_Winnings, 418 * p);
        const Winnings_Display_Values t = Display_Values(db, r.Totals);
        // The display lists both games' divisions one after the other: 6 + 8 = 14, with Plus's
        // last at index 13.
        ASSERT_EQ(t.Divisions.size(), 14u);
        EXPECT_EQ(t.Divisions[13].Caption, "Plus 4 + Bonus");
        EXPECT_EQ(t.Divisions[13].Hits, 1);
    }
}

TEST(WinningsCheck, WithoutPayoutsEveryWinShowsZeroAndAllWinsAreCounted)
{
    const TQOV_Lotto db = HandGame(false);
    // The draw's payout list is empty, and every payout below is still expected to read 0.
    ASSERT_EQ(db.Draws[0].Payouts.Length(), 0);
    const std::string small = SaveEntries(db, "nopay.qd5", kSmallEntries);
    const Loaded_Files files = LoadGroups(db, {Group("ALL", {small})});
    const int32_t indexes[] = {0, 1};
    const Check_Result r = Check(db, files, indexes, 2);
    // The same five wins as with payouts; without dated there is one three, not two.
    ExpectRows(db, r, {{0, 1, 0, 0, 1, 0}, {0, 1, 1, 0, 2, 0}, {0, 1, 2, 0, 3, 0}, {0, 1, 3, 0, 4, 0}, {1, 1, 4, 0, 0, 0}});
    EXPECT_EQ(r.Totals.Division_Hits, (std::vector<std::vector<int64_t>>{{1, 1, 1, 1, 1, 0}}));
    const Winnings_Display_Values t = Display_Values(db, r.Totals);
    EXPECT_DOUBLE_EQ(t.Money.Winnings, 0.0);
    // 7 entries in each of 2 draws at 2.00 is 28.00 lost, which is -2800 cents.
    EXPECT_EQ(t.Money.Balance_Cents, -2800);
}

TEST(WinningsCheck, IndexesBeyondTheDrawsAreSkipped)
{
    const TQOV_Lotto db = HandGame(true);
    const std::string small = SaveEntries(db, "skip.qd5", kSmallEntries);
    const Loaded_Files files = LoadGroups(db, {Group("ALL", {small})});
    const int32_t plain[] = {0, 1};
    // -1, 3 and 1 << 30 are outside the three draws; 0 and 1 are the same draws as in plain, in
    // the same order.
    const int32_t withBad[] = {-1, 0, 3, 1, 1 << 30};
    const Check_Result a = Check(db, files, plain, 2);
    const Check_Result b = Check(db, files, withBad, 5);
    // The three bad indexes are counted but not checked.
    EXPECT_EQ(b.Skipped_Indexes, 3);
    ASSERT_EQ(a.Rows.size(), b.Rows.size());
    for (std::size_t i = 0; i < a.Rows.size(); ++i) {
        EXPECT_EQ(a.Rows[i].Draw_Index, b.Rows[i].Draw_Index);
        EXPECT_EQ(a.Rows[i].Entry_Index, b.Rows[i].Entry_Index);
    }
    // Skipped indexes add no entries to the totals.
    EXPECT_EQ(a.Totals.Entry_Total, b.Totals.Entry_Total);
}

// Two draw groups (a separately drawn star) but one user set: the star has
// nothing of the entry to be compared with and counts no hit.
TEST(WinningsCheck, AMainSetWithoutAMatchingUserSetCountsNoHits)
{
    TQOV_Lotto db;
    db.Title = "Star Lotto";
    db.Main_Number_Sets.SetLength(2);
    qov_test::SetNumbers(db.Main_Number_Sets[0], "Main", 6, 49, false);
    // The star is drawn separately, 1 of 10.
    qov_test::SetNumbers(db.Main_Number_Sets[1], "Star", 1, 10, true);
    db.User_Number_Sets.SetLength(1);
    // There is only one user set, so the entry has no star to compare.
    qov_test::SetNumbers(db.User_Number_Sets[0], "Pick", 6, 49, false);
    // Three + Star pays 10; Three pays 5.
    AddGame(db, "Lotto", 1.0, {{"Three + Star", {3, 1}, 10}, {"Three", {3, 0}, 5}});
    AddDraw(db, "01/01/2021", {{1, 2, 3, 40, 41, 42}, {1}}, {{10, 5}});
    // Two groups, so main set i is compared with user set i, and set 1 has no user set.
    ASSERT_EQ(Draw_Groups(db), 2);
    const std::string f = SaveEntries(db, "star.qd5", {{{1, 2, 3, 4, 5, 6}}});
    const Loaded_Files files = LoadGroups(db, {Group("ALL", {f})});
    const int32_t indexes[] = {0};
    const Check_Result r = Check(db, files, indexes, 1);
    // Three main hits and no star hit give division 1, Three, paying 5, even though the drawn star
    // 1 is among the entry's main picks.
    ExpectRows(db, r, {{0, 1, 0, 0, 1, 5}});
}

TEST(WinningsCheck, DroppedDrawsAndEntriesTakePartInEveryDraw)
{
    const TQOV_Lotto db = HandGame(true);
    // No file is listed, so only the Drag & Drop set is loaded.
    Loaded_Files files = Load_Checked_Files(db, {Group("ALL", {})});
    ASSERT_EQ(files.size(), 1u);
    // Draw 1 dropped as an entry wins six in draw 1; the out-of-range ones add nothing.
    const int32_t dropped[] = {1, 7, -2};
    // Returns how many draws were appended, one here.
    EXPECT_EQ(Append_Dropped_Draws(*files[0].User_Database, db, dropped, 3), 1);
    const TQOV_User_Lotto_DBase other = [&] {
        TQOV_User_Lotto_DBase u = MakeEntries(db, {{{9, 9, 9, 9, 9, 9}}, {{1, 2, 3, 40, 41, 42}}});
        u.Entries[1].Label = "Editor pick";
        return u;
    }();
    const int32_t picked[] = {1, 5};
    // Index 5 is beyond other's two entries, so only the labelled entry is appended, as entry 1.
    EXPECT_EQ(Append_Dropped_Entries(*files[0].User_Database, other, picked, 2), 1);

    const int32_t indexes[] = {0, 1};
    const Check_Result r = Check(db, files, indexes, 2);
    // Entry 1 (1, 2, 3, 40, 41, 42) is a three in both draws. Entry 0, draw 1's own numbers, is a
    // six in draw 1 and wins nothing in draw 0.
    ExpectRows(db, r, {{0, 0, 1, 0, 4, 9.5}, {1, 0, 0, 0, 0, 2000000}, {1, 0, 1, 0, 4, 11}});
    // A dropped entry's file text puts its label after DragDrop:.
    EXPECT_EQ(Result_Row_Texts(db, files, r.Rows[0]).File, "DragDrop: Editor pick");
    EXPECT_EQ(Result_Row_Texts(db, files, r.Rows[1]).File, "DragDrop: Bonus Lotto");
    // The Drag & Drop set counts once per checked draw, with two entries each time.
    EXPECT_EQ(r.Totals.Files_Counted, 2);
    EXPECT_EQ(r.Totals.Entry_Total, 4);
}

// ---------------------------------------------------------------------------
// The check against a plain per-division reference on random games.

namespace {

// One reference row: the same indexes as Winning_Row, the payout, and the marks of all user sets
// laid end to end.
struct Ref_Row {
    int32_t draw, file, entry, game, division;
    double payout;
    std::vector<uint8_t> marks;
    // Defaulted equality compares the payout doubles exactly, so the check must take the same
    // amount as the reference.
    bool operator==(const Ref_Row&) const = default;
};

// Totals the reference keeps with its rows, for comparison with Check_Result's Totals.
struct Ref_Result {
    std::vector<Ref_Row> rows;
    int32_t files = 0;
    int64_t entries = 0;
    double winnings = 0;
    // Hits per game, each list sized to that game's division count.
    std::vector<std::vector<int64_t>> hits;
};

// Entry_Wins_Division literally: number by number, for one division, each
// drawn number counted once and only when its set holds it.
bool RefWins(const TQOV_Lotto_DBase& db, const TQOV_Database_Structure& d, const TQOV_User_Database_Structure& e,
             int32_t g, int32_t m, int32_t groups, std::vector<std::vector<uint8_t>>& marks)
{
    // Returns true only when each set's hit count equals division m's Matches for that set; marks
    // records the matched places in the entry.
    const int32_t sets = db.Main_Number_Sets.Length();
    std::vector<int32_t> counter(static_cast<std::size_t>(sets), 0);
    const Game_Plays_Framework& game = db.Games[g];
    for (int32_t i = 0; i < sets; ++i) {
        // With one draw group every main set is compared with user set 0, so a same-pool bonus is
        // looked for among the main picks; with more groups, set i meets user set i.
        const int32_t s = groups > 1 ? i : 0;
        // Set 0 and separately drawn sets always count; the other sets count only when a division
        // below allows it.
        const bool always = i == 0 || db.Main_Number_Sets[i].Separate_Draw;
        // An entry without this user set gives the set no hits, as in the star test.
        if (s >= e.Numbers.Length())
            continue;
        const Lotto_Numbers_Framework& set = db.Main_Number_Sets[i];
        for (int32_t a = 0; a < d.Numbers[i].Length(); ++a) {
            const uint8_t v = d.Numbers[i][a];
            // A number the set lacks, or drawn a second time, is no hit.
            if (v < set.Lowest_Value || v > set.Highest_Value ||
                std::find(&d.Numbers[i][0], &d.Numbers[i][0] + a, v) != &d.Numbers[i][0] + a)
                continue;
            // Set 0 is counted first, so counter[0] already holds the main hits. The set counts
            // only when some division asks for exactly that many main hits and at least one from
            // set i; for example, three main hits plus the bonus, with no division needing three
            // and a bonus, count no bonus hit.
            if (!always) {
                bool compare = false;
                for (const Devision_Framework& div : game.Divisions)
                    compare = compare || (div.Matches[0] == counter[0] && div.Matches[i] > 0);
                if (!compare)
                    continue;
            }
            for (int32_t j = 0; j < e.Numbers[s].Length(); ++j)
                if (e.Numbers[s][j] == v) {
                    // 1 marks a hit from an always-counted set; 2 marks one from a set counted
                    // only for some divisions.
                    marks[static_cast<std::size_t>(s)][static_cast<std::size_t>(j)] = always ? 1 : 2;
                }
            bool hit = false;
            for (uint8_t u : e.Numbers[s])
                hit = hit || u == v;
            // A drawn number adds at most one hit, even if the entry holds it twice.
            counter[static_cast<std::size_t>(i)] += hit ? 1 : 0;
        }
    }
    // Every set must match exactly, so a division needing -1 of some set can never be won.
    for (int32_t i = 0; i < sets; ++i)
        if (counter[static_cast<std::size_t>(i)] != game.Divisions[m].Matches[i])
            return false;
    return true;
}

Ref_Result Reference(const TQOV_Lotto_DBase& db, const Loaded_Files& files, const std::vector<int32_t>& indexes)
{
    Ref_Result r;
    for (const Game_Plays_Framework& g : db.Games)
        r.hits.emplace_back(static_cast<std::size_t>(g.Divisions.Length()), 0);
    // Decides below whether the main sets share user set 0 or each has its own.
    const int32_t groups = Draw_Groups(db);
    for (int32_t a : indexes) {
        // Out-of-range indexes add nothing to the rows or the totals.
        if (a < 0 || a >= db.Draws.Length())
            continue;
        const TQOV_Database_Structure& d = db.Draws[a];
        for (std::size_t f = 0; f < files.size(); ++f) {
            // c is how many times file f is listed for this draw, since Drag & Drop, ALL and the
            // draw's own date each add their group's Count. A file under both ALL and d2 is
            // therefore checked twice on a d2 draw.
            int32_t c = 0;
            for (const QD5_DBase_File_LoadData& date : files[f].Dates)
                if (date.Date == "Drag & Drop" || date.Date == "ALL" || date.Date == d.Date.View())
                    c += date.Count;
            for (int32_t rep = 0; rep < c; ++rep) {
                const TQOV_User_DBase& u = *files[f].User_Database;
                // Each listing counts the file and all its entries again.
                ++r.files;
                r.entries += u.Entries.Length();
                for (int32_t k = 0; k < u.Entries.Length(); ++k)
                    for (int32_t g = 0; g < db.Games.Length(); ++g)
                        for (int32_t m = 0; m < db.Games[g].Divisions.Length(); ++m) {
                            // Unassigned divisions are never paid or counted.
                            if (db.Games[g].Divisions[m].Assigned == 0)
                                continue;
                            // Marks start at zero for each division, so a row's marks show only
                            // what that division counted.
                            std::vector<std::vector<uint8_t>> marks;
                            for (const Lotto_Numbers_Framework& s : db.User_Number_Sets)
                                marks.emplace_back(static_cast<std::size_t>(s.Total_Selections), 0);
                            if (!RefWins(db, d, u.Entries[k], g, m, groups, marks))
                                continue;
                            // The first cost's payout for division m, or 0 under No_Payout_Data.
                            const double pay = db.No_Payout_Data ? 0.0 : d.Payouts[g].Costs[0].Payouts[m].Amount;
                            std::vector<uint8_t> flat;
                            for (const auto& s : marks)
                                flat.insert(flat.end(), s.begin(), s.end());
                            // Rows follow the index list, then file, listing, entry, game and
                            // division; the check must produce them in this order.
                            r.rows.push_back({a, static_cast<int32_t>(f), k, g, m, pay, flat});
                            r.winnings += pay;
                            ++r.hits[static_cast<std::size_t>(g)][static_cast<std::size_t>(m)];
                        }
            }
        }
    }
    return r;
}

// A game's layout: the main sets drawn and the user sets picked, each given by size and highest
// value.
struct Random_Shape {
    const char* name;
    std::vector<std::tuple<int, int, bool>> main; // total, highest, separate
    std::vector<std::pair<int, int>> user;        // total, highest
};

std::vector<int> Pick(std::mt19937& rnd, int total, int highest, bool distinct)
{
    std::vector<int> out;
    // Draws values from 1 to highest until total are kept; with distinct a repeat is drawn again,
    // so highest must be at least total or the loop never ends.
    while (static_cast<int>(out.size()) < total) {
        const int v = std::uniform_int_distribution<int>(1, highest)(rnd);
        if (!distinct || std::find(out.begin(), out.end(), v) == out.end())
            out.push_back(v);
    }
    return out;
}

} // namespace

TEST(WinningsCheck, EqualsAPlainPerDivisionReferenceOnRandomGames)
{
    // The shapes cover a same-pool bonus, separate stars with their own user set, two same-pool
    // extras, a mixed case, and a user set larger than the draw.
    const std::vector<Random_Shape> shapes = {
        {"6/49 and a same-pool bonus", {{6, 49, false}, {1, 49, false}}, {{6, 49}}},
        {"5/50 and two stars", {{5, 50, false}, {2, 12, true}}, {{5, 50}, {2, 12}}},
        {"6/90 and two of the same pool", {{6, 90, false}, {2, 90, false}}, {{6, 90}}},
        {"6/45, a bonus and a separate 1/20", {{6, 45, false}, {1, 45, false}, {1, 20, true}}, {{6, 45}, {1, 20}}},
        {"4/127", {{4, 127, false}}, {{5, 127}}},
    };
    // A fixed seed gives the same games, draws and entries on every run.
    std::mt19937 rnd(4711);
    for (const Random_Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        for (int round = 0; round < 3; ++round) {
            TQOV_Lotto db;
            db.Title = "Random";
            // The third round runs the same checks with no payouts.
            db.No_Payout_Data = round == 2;
            db.Main_Number_Sets.SetLength(static_cast<int32_t>(shape.main.size()));
            for (std::size_t i = 0; i < shape.main.size(); ++i) {
                const auto [total, highest, separate] = shape.main[i];
                qov_test::SetNumbers(db.Main_Number_Sets[static_cast<int32_t>(i)], "M", total, highest, separate);
            }
            db.User_Number_Sets.SetLength(static_cast<int32_t>(shape.user.size()));
            for (std::size_t i = 0; i < shape.user.size(); ++i)
                qov_test::SetNumbers(db.User_Number_Sets[static_cast<int32_t>(i)], "U", shape.user[i].first,
                                     shape.user[i].second, i > 0);
            for (int g = 0; g < 2; ++g) {
                std::vector<Division_Def> divs;
                // Three to eight divisions per game.
                const int n = 3 + static_cast<int>(rnd() % 6);
                for (int m = 0; m < n; ++m) {
                    std::vector<int32_t> need;
                    for (std::size_t i = 0; i < shape.main.size(); ++i) {
                        const int total = std::get<0>(shape.main[i]);
                        // Set 0 needs 0 to total hits. Other sets need 0 half the time and
                        // otherwise -1 to total, where -1 gives a division no entry can win.
                        need.push_back(i == 0 ? std::uniform_int_distribution<int>(0, total)(rnd)
                                              : std::uniform_int_distribution<int>(-1, total)(rnd) * (rnd() % 2));
                    }
                    // The last field is false for about one division in five.
                    divs.push_back({"D", need, 1, rnd() % 5 != 0});
                }
                AddGame(db, g == 0 ? "A" : "B", 1.0, divs);
            }
            const char* dates[] = {"d1", "d2", "d3"};
            for (int a = 0; a < 40; ++a) {
                std::vector<Numbers> sets;
                // Every fourth draw from the low numbers the entries favour.
                for (const auto& [total, highest, separate] : shape.main)
                    sets.push_back(Pick(rnd, total, a % 4 == 0 ? std::min(highest, total + 6) : highest, true));
                if (a == 7 && sets[0].size() > 1)
                    sets[0][1] = sets[0][0]; // a damaged draw: a number twice
                if (a == 11)
                    sets[0][0] = std::get<1>(shape.main[0]) + 3; // and one its set lacks
                // Each division's amount is a random value from 0.00 to 999.99.
                std::vector<std::vector<double>> pay(2);
                for (int g = 0; g < 2; ++g)
                    for (int m = 0; m < db.Games[g].Divisions.Length(); ++m)
                        pay[g].push_back(static_cast<double>(rnd() % 100000) / 100.0);
                // Dates cycle through d1, d2 and d3, so each date group applies to about a third
                // of the draws.
                AddDraw(db, dates[a % 3], sets, pay);
            }
            auto entries = [&](int count) {
                std::vector<std::vector<Numbers>> out;
                for (int k = 0; k < count; ++k) {
                    std::vector<Numbers> e;
                    for (const auto& [total, highest] : shape.user)
                        e.push_back(Pick(rnd, total, k % 2 ? highest : std::min(highest, total + 6), k % 9 != 0));
                    out.push_back(e);
                }
                return out;
            };
            // The round, the set count and the first set's highest value keep each file name apart
            // across rounds and shapes.
            const std::string tag = std::to_string(round) + "_" + std::to_string(shape.main.size()) +
                                    std::to_string(std::get<1>(shape.main[0]));
            const std::string a = SaveEntries(db, "rand_a" + tag + ".qd5", entries(300));
            const std::string b = SaveEntries(db, "rand_b" + tag + ".qd5", entries(200));
            // Every ninth entry may hold a number twice: those are left out as
            // the editor leaves them out, and the reference checks what loaded.
            int32_t leftOut = 0;
            Loaded_Files files =
                LoadGroups(db, {Group("ALL", {a}), Group("d2", {b, a}), Group("d3", {b}), Group("d2", {b})}, &leftOut);
            // The loaded files after the Drag & Drop set hold no entry with a number problem.
            for (std::size_t f = 1; f < files.size(); ++f)
                for (int32_t e = 0; e < files[f].User_Database->Entries.Length(); ++e)
                    ASSERT_EQ(qov_entries::EntryNumbersProblem(*files[f].User_Database, e), "");
            const int32_t dropped[] = {3, 4, 5};
            // Draws 3 to 5 are appended to the Drag & Drop set as entries.
            Append_Dropped_Draws(*files[0].User_Database, db, dropped, 3);

            std::vector<int32_t> indexes;
            for (int i = 0; i < 25; ++i)
                indexes.push_back(static_cast<int32_t>(rnd() % 44) - 2);
            indexes.push_back(7);
            // Draws 7 and 11, the damaged ones, are always checked.
            indexes.push_back(11);

            const Ref_Result ref = Reference(db, files, indexes);
            Check_Result got;
            // Reused as the module reuses it: a first check on other draws.
            const int32_t warm[] = {0, 1, 2};
            Check_Winnings(db, files, warm, 3, got);
            // This second check into the same result must give just the reference rows and totals,
            // with nothing left over from the first.
            Check_Winnings(db, files, indexes.data(), static_cast<int32_t>(indexes.size()), got);
            ASSERT_EQ(got.Rows.size(), ref.rows.size());
            // More than twenty rows, so the comparison cannot pass on almost nothing.
            ASSERT_GT(ref.rows.size(), 20u);
            for (std::size_t i = 0; i < ref.rows.size(); ++i) {
                const Winning_Row& w = got.Rows[i];
                std::vector<uint8_t> marks;
                for (const auto& m : Row_Marks(db, files, w))
                    marks.insert(marks.end(), m.begin(), m.end());
                const Ref_Row row{w.Draw_Index, w.File_Index, w.Entry_Index, w.Game, w.Division,
                                  Draw_Payout(db, w.Draw_Index, w.Game, w.Division), marks};
                ASSERT_EQ(row, ref.rows[i]) << "row " << i;
            }
            EXPECT_EQ(got.Totals.Files_Counted, ref.files);
            EXPECT_EQ(got.Totals.Entry_Total, ref.entries);
            EXPECT_DOUBLE_EQ(got.Totals.Total_Winnings, ref.winnings);
            EXPECT_EQ(got.Totals.Division_Hits, ref.hits);
        }
    }
}
