/*
 * Builds in-memory draw databases for tests, compares two databases field by field, and hands out
 * scratch file paths. SetNumbers, addLabels and addGame fill in the definition parts that
 * MakeBuilderDatabase and MakeRichDatabase put together. AppendDraw shapes each draw from the
 * definition as it stands, so main sets, games and the optional flags must be set before draws are
 * added; MakeRichDatabase appends its draws last for that reason. ExpectSameDatabase checks
 * optional blocks only where the expected database's flags turn them on. TempPath puts every file
 * under one folder per process, which is removed when the program ends.
 */
#include "tests/support/lotto_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

namespace qov_test {

// Rows are rounded up to hold the highest value at ten per row: highest 49 gives (49 + 9) / 10 = 5
// rows, and highest 12 gives 2 rows. User_Selections starts equal to total, and callers zero it
// for main sets.
void SetNumbers(Lotto_Numbers_Framework& s, const char* title, int total, int highest, bool separate)
{
    s.Title = title;
    s.Total_Selections = total;
    s.User_Selections = total;
    s.Highest_Value = highest;
    s.Lowest_Value = 1;
    s.Separate_Draw = separate;
    s.Grid.Columns.Count = 10;
    s.Grid.Rows.Count = (highest + 9) / 10;
}

namespace {

// Count is set to the label count, so the axis and its labels always agree. Labels are the prefix
// followed by a 1-based index, for example "C1" to "C10".
void addLabels(Selection_Grid_Selection_Framework& axis, int count, const char* prefix)
{
    axis.Has_Labels = true;
    axis.Count = count;
    axis.Labels.SetLength(count);
    for (int i = 0; i < count; ++i)
        axis.Labels[i] = std::string(prefix) + std::to_string(i + 1);
}

// Matches is sized by the main sets present at the time of the call, so main sets must be set
// first. Division d requires 6 - d from the first set and d % 2 from every other set: d = 0 gives
// 6, 0 and d = 1 gives 5, 1. Even divisions are assigned and odd ones are not. Cost c is 1.5 + c,
// and its payout for division d is 1000000 / (d + 1) + c, so d = 1, c = 0 gives 500000.
void addGame(TQOV_Lotto_DBase& db, const char* title, int divisions, int costs)
{
    Game_Plays_Framework& g = db.Games.Append(Game_Plays_Framework());
    g.Title = title;
    g.Divisions.SetLength(divisions);
    for (int d = 0; d < divisions; ++d) {
        g.Divisions[d].Title = "Division " + std::to_string(d + 1);
        g.Divisions[d].Matches.SetLength(db.Main_Number_Sets.Length());
        for (int m = 0; m < db.Main_Number_Sets.Length(); ++m)
            g.Divisions[d].Matches[m] = m == 0 ? 6 - d : (d % 2);
        g.Divisions[d].Assigned = d % 2 == 0 ? 1 : 0;
    }
    g.Costs.SetLength(costs);
    for (int c = 0; c < costs; ++c) {
        g.Costs[c].Cost = 1.5 + c;
        g.Costs[c].Payouts.SetLength(divisions);
        for (int d = 0; d < divisions; ++d)
            g.Costs[c].Payouts[d].Amount = 1000000.0 / (d + 1) + c;
    }
}

} // namespace

void MakeBuilderDatabase(TQOV_Lotto_DBase& db)
{
    db.Title = "Builder Lotto";
    db.Kind = "Lotto";
    db.Has_Sub_Kind = false;
    db.Main_Number_Sets.SetLength(1);
    SetNumbers(db.Main_Number_Sets[0], "Main Numbers", 6, 49, false);
    db.Main_Number_Sets[0].User_Selections = 0; // not stored for main sets
    db.User_Number_Sets.SetLength(1);
    SetNumbers(db.User_Number_Sets[0], "User Numbers", 6, 49, false);
    // Draw_Days is compared at indices 1 to 7; only 4 and 7 are set here.
    db.Draw_Days[4] = true;
    db.Draw_Days[7] = true;
    addGame(db, "Lotto", 2, 1);
    // With no payout data, AppendDraw leaves payouts and draw amounts empty and ExpectSameDatabase
    // skips them.
    db.No_Payout_Data = true;
}

// Every flag that gates an optional block is turned on, so each conditional branch of AppendDraw
// and ExpectSameDatabase runs. The negative Extra_Value and the separate, multiplier Star set
// cover value kinds the builder database leaves out.
void MakeRichDatabase(TQOV_Lotto_DBase& db, int draws)
{
    db.Title = "Rich Lotto";
    db.Kind = "Lotto";
    db.Has_Sub_Kind = true;
    db.Sub_Kind = "Euro";
    db.Main_Grid_Horizontal = true;
    db.Main_Number_Sets.SetLength(3);
    SetNumbers(db.Main_Number_Sets[0], "Main", 6, 49, false);
    SetNumbers(db.Main_Number_Sets[1], "Bonus", 1, 49, false);
    SetNumbers(db.Main_Number_Sets[2], "Star", 2, 12, true);
    // expectSets compares User_Selections only for user sets, so main sets are kept at 0 to match
    // what is stored.
    for (Lotto_Numbers_Framework& s : db.Main_Number_Sets)
        s.User_Selections = 0;
    addLabels(db.Main_Number_Sets[0].Grid.Columns, 10, "C");
    db.Main_Number_Sets[0].Grid.Columns.Has_Extra_Value = true;
    db.Main_Number_Sets[0].Grid.Columns.Extra_Value = 77;
    addLabels(db.Main_Number_Sets[1].Grid.Rows, 5, "R");
    db.Main_Number_Sets[1].Grid.Rows.Direct_Row_Labels = true;
    db.Main_Number_Sets[1].Grid.Rows.Has_Extra_Value = true;
    db.Main_Number_Sets[1].Grid.Rows.Extra_Value = -5;
    addLabels(db.Main_Number_Sets[2].Grid.Number_Labels, 12, "S");
    db.Main_Number_Sets[2].Multiplier = true;
    db.Main_Number_Sets[0].Grid.Rows.One_Per_Line = 1;

    db.Has_Text_Grids = true;
    db.Text_Grid_Option_1 = 3;
    db.Text_Grid_Option_2 = 250;
    db.Text_Grids.SetLength(2);
    db.Text_Grids[0].Title = "Prizes";
    db.Text_Grids[0].Columns.Count = 2;
    db.Text_Grids[0].Rows.Count = 3;
    db.Text_Grids[1].Title = "Notes";
    db.Text_Grids[1].Columns.Count = 1;
    db.Text_Grids[1].Rows.Count = 1;

    db.Draw_Days[3] = true;
    db.Draw_Days[6] = true;
    // Games come after the three main sets, so each division gets three match requirements.
    addGame(db, "Lotto", 3, 1);
    addGame(db, "Plus", 2, 2);
    // Payout data is on here, so AppendDraw fills payouts and ExpectSameDatabase compares them.
    db.No_Payout_Data = false;
    db.Has_Machine_BallSet = true;

    db.User_Grid_Horizontal = true;
    db.User_Number_Sets.SetLength(2);
    SetNumbers(db.User_Number_Sets[0], "Pick", 6, 49, false);
    SetNumbers(db.User_Number_Sets[1], "Star pick", 2, 12, true);
    addLabels(db.User_Number_Sets[0].Grid.Columns, 10, "U");
    addLabels(db.User_Number_Sets[1].Grid.Rows, 2, "V");
    db.User_Number_Sets[1].Grid.Rows.Direct_Row_Labels = true;
    addLabels(db.User_Number_Sets[1].Grid.Number_Labels, 12, "N");

    // Draws are added last because AppendDraw reads the finished definition.
    for (int i = 0; i < draws; ++i)
        AppendDraw(db, i);
}

// Every value comes from seed alone, so the same seed gives the same draw. The date for seed 0 is
// "1/1/1990"; for seed 130 it is 1 + 18, 1 + 10 and 1990 + 1, giving "19/11/1991". Each number is
// 1 + (seed * 13 + k * 7 + s) % Highest_Value, so it stays in 1..Highest_Value and fits uint8_t
// while that value is at most 255. Seed 0 on a 6-of-49 set gives 1, 8, 15, 22, 29, 36.
void AppendDraw(TQOV_Lotto_DBase& db, int seed)
{
    TQOV_Database_Structure& d = db.Draws.Append(TQOV_Database_Structure());
    d.Date = std::to_string(1 + seed % 28) + "/" + std::to_string(1 + seed % 12) + "/" +
             std::to_string(1990 + seed / 100);
    d.Matrix_Offset = 1000 + seed * 7;
    d.Numbers.SetLength(db.Main_Number_Sets.Length());
    for (int s = 0; s < db.Main_Number_Sets.Length(); ++s) {
        const Lotto_Numbers_Framework& set = db.Main_Number_Sets[s];
        d.Numbers[s].SetLength(set.Total_Selections);
        for (int k = 0; k < set.Total_Selections; ++k)
            d.Numbers[s][k] = static_cast<uint8_t>(1 + (seed * 13 + k * 7 + s) % set.Highest_Value);
    }
    // Payouts mirror each game's cost and payout counts. Payout Divisions are only sized and keep
    // their default values. Amount is seed * 10.25 + p and Cell_Data is seed + p + c.
    if (!db.No_Payout_Data) {
        d.Payouts.SetLength(db.Games.Length());
        for (int g = 0; g < db.Games.Length(); ++g) {
            const Game_Plays_Framework& def = db.Games[g];
            d.Payouts[g].Divisions.SetLength(def.Divisions.Length());
            d.Payouts[g].Costs.SetLength(def.Costs.Length());
            for (int c = 0; c < def.Costs.Length(); ++c) {
                d.Payouts[g].Costs[c].Payouts.SetLength(def.Costs[c].Payouts.Length());
                for (int p = 0; p < def.Costs[c].Payouts.Length(); ++p) {
                    d.Payouts[g].Costs[c].Payouts[p].Amount = seed * 10.25 + p;
                    d.Payouts[g].Costs[c].Payouts[p].Cell_Data = seed + p + c;
                }
            }
        }
        d.Draw_Amount_1 = seed * 0.5;
        // Draw_Amount_2 is negative for any seed above 0, so signed amounts are covered.
        d.Draw_Amount_2 = -seed * 2.0;
    }
    if (db.Has_Machine_BallSet) {
        // Machines cycle through "A", "B" and "C", and ball sets through "1" to "4".
        d.Machine = std::string(1, static_cast<char>('A' + seed % 3));
        d.BallSet = std::to_string(1 + seed % 4);
    }
    if (db.Has_Text_Grids) {
        d.Text_Cells.SetLength(db.Text_Grids.Length());
        for (int t = 0; t < db.Text_Grids.Length(); ++t) {
            // One cell per row and column, so "Prizes" has 3 × 2 = 6 cells, named "cell 5.0" to
            // "cell 5.5" for seed 5.
            const int cells = db.Text_Grids[t].Rows.Count * db.Text_Grids[t].Columns.Count;
            d.Text_Cells[t].SetLength(cells);
            for (int c = 0; c < cells; ++c)
                d.Text_Cells[t][c] = "cell " + std::to_string(seed) + "." + std::to_string(c);
        }
    }
}

namespace {

// extra gates the Has_Extra_Value check and rowAxis gates Direct_Row_Labels, so only fields stored
// for that axis kind are compared. A Has_Labels mismatch is reported above, and labels are walked
// only when both sides have them.
void expectAxis(const Selection_Grid_Selection_Framework& e, const Selection_Grid_Selection_Framework& a,
                bool extra, bool rowAxis, const std::string& where)
{
    SCOPED_TRACE(where);
    EXPECT_EQ(e.Count, a.Count);
    EXPECT_EQ(e.One_Per_Line, a.One_Per_Line);
    EXPECT_EQ(e.Has_Labels, a.Has_Labels);
    if (e.Has_Labels && a.Has_Labels) {
        // A failed ASSERT here returns from expectAxis only; the caller goes on with its other
        // checks.
        ASSERT_EQ(e.Labels.Length(), a.Labels.Length());
        for (int i = 0; i < e.Labels.Length(); ++i) {
            EXPECT_EQ(e.Labels[i].View(), a.Labels[i].View()) << "label " << i;
        }
    }
    if (extra) {
        EXPECT_EQ(e.Has_Extra_Value, a.Has_Extra_Value);
        if (e.Has_Extra_Value) {
            EXPECT_EQ(e.Extra_Value, a.Extra_Value);
        }
    }
    if (rowAxis) {
        EXPECT_EQ(e.Direct_Row_Labels, a.Direct_Row_Labels);
    }
}

void expectSets(const DynArray<Lotto_Numbers_Framework>& e, const DynArray<Lotto_Numbers_Framework>& a,
                bool user)
{
    ASSERT_EQ(e.Length(), a.Length());
    for (int i = 0; i < e.Length(); ++i) {
        const std::string where = std::string(user ? "user" : "main") + " set " + std::to_string(i);
        SCOPED_TRACE(where);
        EXPECT_EQ(e[i].Title.View(), a[i].Title.View());
        EXPECT_EQ(e[i].Total_Selections, a[i].Total_Selections);
        if (user) {
            EXPECT_EQ(e[i].User_Selections, a[i].User_Selections);
        }
        EXPECT_EQ(e[i].Highest_Value, a[i].Highest_Value);
        EXPECT_EQ(e[i].Lowest_Value, a[i].Lowest_Value);
        EXPECT_EQ(e[i].Separate_Draw, a[i].Separate_Draw);
        EXPECT_EQ(e[i].Multiplier, a[i].Multiplier);
        // Extra values are compared only for main sets (extra is !user), and Direct_Row_Labels
        // only on rows.
        expectAxis(e[i].Grid.Columns, a[i].Grid.Columns, !user, false, "columns");
        expectAxis(e[i].Grid.Rows, a[i].Grid.Rows, !user, true, "rows");
        const auto& en = e[i].Grid.Number_Labels;
        const auto& an = a[i].Grid.Number_Labels;
        EXPECT_EQ(en.Has_Labels, an.Has_Labels);
        if (en.Has_Labels && an.Has_Labels) {
            ASSERT_EQ(en.Labels.Length(), an.Labels.Length());
            for (int k = 0; k < en.Labels.Length(); ++k) {
                EXPECT_EQ(en.Labels[k].View(), an.Labels[k].View());
            }
        }
    }
}

} // namespace

// Optional parts are chosen by the expected database's flags, not the actual one's. Each ASSERT on
// a length ends this whole function, so later fields go unchecked once a count differs; element
// loops therefore never index past the shorter array.
void ExpectSameDatabase(const TQOV_Lotto_DBase& e, const TQOV_Lotto_DBase& a, bool withDraws)
{
    EXPECT_EQ(e.Title.View(), a.Title.View());
    EXPECT_EQ(e.Kind.View(), a.Kind.View());
    EXPECT_EQ(e.Has_Sub_Kind, a.Has_Sub_Kind);
    if (e.Has_Sub_Kind) {
        EXPECT_EQ(e.Sub_Kind.View(), a.Sub_Kind.View());
    }
    EXPECT_EQ(e.Main_Grid_Horizontal, a.Main_Grid_Horizontal);
    expectSets(e.Main_Number_Sets, a.Main_Number_Sets, false);
    EXPECT_EQ(e.Has_Text_Grids, a.Has_Text_Grids);
    if (e.Has_Text_Grids) {
        EXPECT_EQ(e.Text_Grid_Option_1, a.Text_Grid_Option_1);
        EXPECT_EQ(e.Text_Grid_Option_2, a.Text_Grid_Option_2);
        ASSERT_EQ(e.Text_Grids.Length(), a.Text_Grids.Length());
        for (int t = 0; t < e.Text_Grids.Length(); ++t) {
            EXPECT_EQ(e.Text_Grids[t].Title.View(), a.Text_Grids[t].Title.View());
            EXPECT_EQ(e.Text_Grids[t].Columns.Count, a.Text_Grids[t].Columns.Count);
            EXPECT_EQ(e.Text_Grids[t].Rows.Count, a.Text_Grids[t].Rows.Count);
        }
    }
    // Only indices 1 to 7 are compared; index 0 is never looked at.
    for (int d = 1; d <= 7; ++d) {
        EXPECT_EQ(e.Draw_Days[d], a.Draw_Days[d]) << "day " << d;
    }
    ASSERT_EQ(e.Games.Length(), a.Games.Length());
    for (int g = 0; g < e.Games.Length(); ++g) {
        SCOPED_TRACE("game " + std::to_string(g));
        const Game_Plays_Framework& eg = e.Games[g];
        const Game_Plays_Framework& ag = a.Games[g];
        EXPECT_EQ(eg.Title.View(), ag.Title.View());
        ASSERT_EQ(eg.Divisions.Length(), ag.Divisions.Length());
        for (int d = 0; d < eg.Divisions.Length(); ++d) {
            SCOPED_TRACE("division " + std::to_string(d));
            EXPECT_EQ(eg.Divisions[d].Title.View(), ag.Divisions[d].Title.View());
            EXPECT_EQ(eg.Divisions[d].Assigned, ag.Divisions[d].Assigned);
            ASSERT_EQ(eg.Divisions[d].Matches.Length(), ag.Divisions[d].Matches.Length());
            for (int m = 0; m < eg.Divisions[d].Matches.Length(); ++m) {
                EXPECT_EQ(eg.Divisions[d].Matches[m], ag.Divisions[d].Matches[m]) << "match " << m;
            }
        }
        ASSERT_EQ(eg.Costs.Length(), ag.Costs.Length());
        for (int c = 0; c < eg.Costs.Length(); ++c) {
            EXPECT_EQ(eg.Costs[c].Cost, ag.Costs[c].Cost);
            ASSERT_EQ(eg.Costs[c].Payouts.Length(), ag.Costs[c].Payouts.Length());
            for (int p = 0; p < eg.Costs[c].Payouts.Length(); ++p) {
                EXPECT_EQ(eg.Costs[c].Payouts[p].Amount, ag.Costs[c].Payouts[p].Amount) << "payout " << p;
            }
        }
    }
    EXPECT_EQ(e.No_Payout_Data, a.No_Payout_Data);
    EXPECT_EQ(e.Has_Machine_BallSet, a.Has_Machine_BallSet);
    EXPECT_EQ(e.User_Grid_Horizontal, a.User_Grid_Horizontal);
    expectSets(e.User_Number_Sets, a.User_Number_Sets, true);
    // With withDraws false, only the definition is compared.
    if (!withDraws)
        return;

    ASSERT_EQ(e.Draws.Length(), a.Draws.Length());
    for (int i = 0; i < e.Draws.Length(); ++i) {
        SCOPED_TRACE("draw " + std::to_string(i));
        const TQOV_Database_Structure& ed = e.Draws[i];
        const TQOV_Database_Structure& ad = a.Draws[i];
        EXPECT_EQ(ed.Date.View(), ad.Date.View());
        EXPECT_EQ(ed.Matrix_Offset, ad.Matrix_Offset);
        ASSERT_EQ(ed.Numbers.Length(), ad.Numbers.Length());
        for (int s = 0; s < ed.Numbers.Length(); ++s) {
            ASSERT_EQ(ed.Numbers[s].Length(), ad.Numbers[s].Length());
            for (int k = 0; k < ed.Numbers[s].Length(); ++k) {
                EXPECT_EQ(ed.Numbers[s][k], ad.Numbers[s][k]);
            }
        }
        // Only cost payouts are compared; the per-game Divisions of a draw's payouts are not.
        if (!e.No_Payout_Data) {
            EXPECT_EQ(ed.Draw_Amount_1, ad.Draw_Amount_1);
            EXPECT_EQ(ed.Draw_Amount_2, ad.Draw_Amount_2);
            ASSERT_EQ(ed.Payouts.Length(), ad.Payouts.Length());
            for (int g = 0; g < ed.Payouts.Length(); ++g) {
                ASSERT_EQ(ed.Payouts[g].Costs.Length(), ad.Payouts[g].Costs.Length());
                for (int c = 0; c < ed.Payouts[g].Costs.Length(); ++c) {
                    const auto& ep = ed.Payouts[g].Costs[c].Payouts;
                    const auto& ap = ad.Payouts[g].Costs[c].Payouts;
                    ASSERT_EQ(ep.Length(), ap.Length());
                    for (int p = 0; p < ep.Length(); ++p) {
                        EXPECT_EQ(ep[p].Amount, ap[p].Amount);
                        EXPECT_EQ(ep[p].Cell_Data, ap[p].Cell_Data);
                    }
                }
            }
        }
        if (e.Has_Machine_BallSet) {
            EXPECT_EQ(ed.Machine.View(), ad.Machine.View());
            EXPECT_EQ(ed.BallSet.View(), ad.BallSet.View());
        }
        if (e.Has_Text_Grids) {
            ASSERT_EQ(ed.Text_Cells.Length(), ad.Text_Cells.Length());
            for (int t = 0; t < ed.Text_Cells.Length(); ++t) {
                ASSERT_EQ(ed.Text_Cells[t].Length(), ad.Text_Cells[t].Length());
                for (int c = 0; c < ed.Text_Cells[t].Length(); ++c) {
                    EXPECT_EQ(ed.Text_Cells[t][c].View(), ad.Text_Cells[t][c].View());
                }
            }
        }
    }
}

namespace {

// The process's own scratch folder; removed when the test program ends, since
// every case may run in a process of its own.
struct Scratch_Folder {
    // Named after the process id, so test processes running at the same time get separate folders.
    std::string path;
    Scratch_Folder()
    {
        const char* base = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp, so process 4242 gets "/tmp/qov_test_4242".
        path = std::string(base && *base ? base : "/tmp") + "/qov_test_" + std::to_string(::getpid());
        ::mkdir(path.c_str(), 0700);
    }
    ~Scratch_Folder()
    {
        std::error_code ignored;
        // The error_code overload reports failures through ignored instead of throwing from a
        // destructor.
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

// The static folder is made on first use and lives until static destruction. mkdir runs on every
// call, so the folder comes back if it was removed after the first call; when it already exists,
// mkdir's failure is ignored.
std::string TempPath(const std::string& name)
{
    static const Scratch_Folder folder;
    ::mkdir(folder.path.c_str(), 0700);
    return folder.path + "/" + name;
}

} // namespace qov_test
