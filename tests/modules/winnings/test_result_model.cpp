// The result list's model: every column sorts as its text does, through keys;
// and the winnings display's texts in the users' locales.
#include "modules/winnings/result_model.h"
#include "tests/modules/winnings/winnings_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <numeric>
#include <random>

using namespace qov_winnings;
using namespace winnings_test;

namespace {

// Rows over three draws (dates that differ only in case among them), every
// division, two files and the Drag & Drop set with labelled entries.
struct Result_Fixture {
    // The game the model reads through the getter each test passes in; it holds the three draws
    // and, when asked, the number labels.
    TQOV_Lotto db;
    // Index 0 is the Drag & Drop set with two entries; indexes 1 and 2 are the two played files,
    // in the order of the names below.
    Loaded_Files files;
    // Two hundred rows from a fixed seed, each naming a file, an entry inside that file, a draw
    // and a division.
    Check_Result result;

    // With numberLabels set, every value of the first user set's grid gets a label; otherwise the
    // fixture leaves the grid's labels untouched.
    explicit Result_Fixture(bool numberLabels)
    {
        db = MakeBonusGame();
        AddDraw(db, "b-01", {{1, 2, 3, 4, 5, 6}, {7}});
        // A-02 and a-02 fold to one key, so rows on those two draws tie and the stable reference
        // keeps them in source-row order.
        AddDraw(db, "A-02", {{1, 2, 3, 4, 5, 6}, {7}});
        AddDraw(db, "a-02", {{1, 2, 3, 4, 5, 6}, {7}});
        if (numberLabels) {
            // Labels whose order is not the numbers' order, one a prefix of another.
            Selection_Grid_Selection_Framework& labels = db.User_Number_Sets[0].Grid.Number_Labels;
            labels.Has_Labels = true;
            labels.Labels.SetLength(49);
            // Value v gets names[v % 6]: 0 is ten, 1 One, 2 t, and 6 is ten again. Case folding
            // makes One and ONE equal, and t sorts before ten.
            const char* names[] = {"ten", "One", "t", "b", "ONE", "Zed"};
            for (int32_t v = 0; v < 49; ++v)
                labels.Labels[v] = names[v % 6];
        }
        // One list per file, in the order of the names below; each inner list is one entry, and
        // MakeEntries turns a list into that file's database.
        const std::vector<std::vector<Numbers>> entries[] = {
            {{{9, 8, 7, 6, 5, 4}}, {{1, 2, 3}}},                               // dropped, short second entry
            {{{1, 2, 3, 4, 5, 6}}, {{1, 2, 3, 4, 5, 7}}, {{40, 2, 3, 4, 5, 6}}}, // Zeta.qd5
            {{{1, 2, 3, 4, 5, 6}}, {{10, 20, 30, 40, 41, 49}}},                 // alpha.qd5
        };
        const char* names[] = {"DragDrop", "/played/Zeta.qd5", "/played/alpha.qd5"};
        for (int f = 0; f < 3; ++f) {
            QD5_DBase_File_Array_FrameWork file;
            file.File_Name = names[f];
            file.User_Database = std::make_unique<TQOV_User_Lotto_DBase>(MakeEntries(db, entries[f]));
            files.push_back(std::move(file));
        }
        // zz label on the first entry and AA label on the second put the label order against the
        // entry order.
        files[0].User_Database->Entries[0].Label = "zz label";
        files[0].User_Database->Entries[1].Label = "AA label";
        // A fixed seed keeps the rows, and so any failure, the same from run to run.
        std::mt19937 rnd(7);
        for (int i = 0; i < 200; ++i) {
            Winning_Row row;
            row.File_Index = static_cast<int32_t>(rnd() % 3);
            // Taken modulo the chosen file's own entry count (2, 3 or 2), so every row names an
            // entry that exists.
            row.Entry_Index = static_cast<int32_t>(rnd() % files[static_cast<std::size_t>(row.File_Index)].User_Database->Entries.Length());
            row.Draw_Index = static_cast<int32_t>(rnd() % 3);
            // Any of the bonus game's six division indexes, 0 to 5.
            row.Division = static_cast<int32_t>(rnd() % 6);
            result.Rows.push_back(row);
        }
    }
};

// The order of a stable sort on the case-folded cell texts.
std::vector<int> textOrder(const TQOV_Winnings_Model& model, int column, bool ascending)
{
    // Returns source row indexes in the order the model is expected to display them.
    const int n = model.Source_Row_Count();
    std::vector<QString> keys;
    for (int r = 0; r < n; ++r)
        keys.push_back(column == 0 ? QString() : model.Cell_Text(r, column).toCaseFolded());
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps tied rows in source order, and the model must do the same for the vectors
    // to compare equal.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (column == 0)
            return ascending ? model.Row_Number(a) < model.Row_Number(b) : model.Row_Number(b) < model.Row_Number(a);
        const QString& x = keys[static_cast<std::size_t>(a)];
        const QString& y = keys[static_cast<std::size_t>(b)];
        // After case folding, One and ONE are equal keys, while t still comes before ten as a
        // shorter prefix.
        return ascending ? x < y : y < x;
    });
    return order;
}

} // namespace

TEST(WinningsModel, EveryColumnSortsAsItsTextWithoutCase)
{
    for (const bool labels : {false, true}) {
        SCOPED_TRACE(labels ? "number labels" : "plain numbers");
        // Each pass builds a fresh fixture, so the label mode is the only thing that changes
        // between passes.
        Result_Fixture f(labels);
        TQOV_Winnings_Model model([&f] { return &f.db; }, f.files, f.result);
        model.Build_Result_Columns();
        // Shows every row of the result; Reload follows before the column count and the sorts are
        // checked.
        model.Show_Rows(static_cast<int>(f.result.Rows.size()));
        model.Reload();
        ASSERT_EQ(model.Column_Count(), 5);
        // The numbers column sorts by keys, not by its texts.
        EXPECT_EQ(model.Column_Sort_Rule(2), TQOV_List_Model::Sort_Rule::Integer);
        // Ten sorts per label mode: five columns, each ascending and descending, and each compared
        // with a reference order taken from the model's own cell texts.
        for (int column = 0; column < model.Column_Count(); ++column)
            for (const bool ascending : {true, false}) {
                SCOPED_TRACE("column " + std::to_string(column) + (ascending ? " ascending" : " descending"));
                model.Sort_Rows(column, ascending);
                const std::vector<int> expected = textOrder(model, column, ascending);
                std::vector<int> shown;
                // Source_Row maps each displayed position back to its index in result.Rows.
                for (int d = 0; d < model.rowCount(); ++d)
                    shown.push_back(model.Source_Row(d));
                EXPECT_EQ(shown, expected);
            }
    }
}

TEST(WinningsModel, KeysFollowANewCheck)
{
    Result_Fixture f(false);
    TQOV_Winnings_Model model([&f] { return &f.db; }, f.files, f.result);
    model.Build_Result_Columns();
    model.Show_Rows(static_cast<int>(f.result.Rows.size()));
    // This first sort takes its date keys from the old rows; the comparison at the end fails if
    // those keys outlive the new result.
    model.Sort_Rows(1, true);
    // A second check names other draws: the date keys are taken again.
    for (Winning_Row& row : f.result.Rows)
        row.Draw_Index = 2 - row.Draw_Index;
    // Draw 0's date becomes c-03, which folds after every other date, so a stale key for it would
    // sort in the wrong place.
    f.db.Draws[0].Date = "c-03";
    model.Show_Rows(static_cast<int>(f.result.Rows.size()));
    model.Reload();
    model.Sort_Rows(1, true);
    std::vector<int> shown;
    for (int d = 0; d < model.rowCount(); ++d)
        shown.push_back(model.Source_Row(d));
    // The reference reads the model's current cell texts, so it reflects the remapped draws and
    // the new date.
    EXPECT_EQ(shown, textOrder(model, 1, true));
}

TEST(WinningsDisplayLabels, MoneyAndCountsInTheUsersLocale)
{
    TQOV_Lotto db = MakeBonusGame();
    QOV_Winnings_Display_FrameWork totals;
    totals.Reset(db);
    totals.Files_Counted = 2;
    totals.Last_File = "/played/played.qd5";
    totals.Entry_Total = 1200;          // at 2.00: 2,400.00
    totals.Total_Winnings = 1052470.5;  // won 1,050,070.50
    totals.Division_Hits[0][4] = 1234;
    // Display_Values works the figures out once; Display_Labels_Of then gives their texts for each
    // locale in turn.
    const Winnings_Display_Values values = Display_Values(db, totals);

    // The group separators this test expects for fr_FR (U+202F) and ru_RU (U+00A0).
    const QString fr(QChar(0x202F)), ru(QChar(0x00A0));
    struct Case {
        const char* locale;
        QString entries, cost, winnings, balance, hits;
    } cases[] = {
        {"en_US", "1,200", "2,400.00", "1,052,470.50", "Won 1,050,070.50", "1,234"},
        {"de_DE", "1.200", "2.400,00", "1.052.470,50", "Won 1.050.070,50", "1.234"},
        {"fr_FR", "1" + fr + "200", "2" + fr + "400,00", "1" + fr + "052" + fr + "470,50",
         "Won 1" + fr + "050" + fr + "070,50", "1" + fr + "234"},
        {"ru_RU", "1" + ru + "200", "2" + ru + "400,00", "1" + ru + "052" + ru + "470,50",
         "Won 1" + ru + "050" + ru + "070,50", "1" + ru + "234"},
    };
    // Only the group separator and the decimal mark change between locales; the Won prefix stays
    // the same in every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const Display_Labels l = Display_Labels_Of(values, QLocale(QString::fromLatin1(c.locale)));
        // With two files counted, the file label is the last file's name without its directory.
        EXPECT_EQ(l.File, "played.qd5");
        EXPECT_EQ(l.Entries, c.entries);
        EXPECT_EQ(l.Cost, c.cost);
        EXPECT_EQ(l.Winnings, c.winnings);
        EXPECT_EQ(l.Balance, c.balance);
        // One hit text for each of the bonus game's six divisions.
        ASSERT_EQ(l.Hits.size(), 6);
        EXPECT_EQ(l.Hits[4], c.hits);
        // A division with no hits shows 0, unlike the --- that is shown while nothing is counted.
        EXPECT_EQ(l.Hits[0], "0");
    }
}

TEST(WinningsDisplayLabels, TheBalanceAndTheEmptyDisplay)
{
    TQOV_Lotto db = MakeBonusGame();
    QOV_Winnings_Display_FrameWork totals;
    totals.Reset(db);
    const QLocale us(QStringLiteral("en_US"));
    // Right after Reset nothing is counted, so each of the five labels below reads ---.
    Display_Labels l = Display_Labels_Of(Display_Values(db, totals), us);
    for (const QString* s : {&l.File, &l.Entries, &l.Cost, &l.Winnings, &l.Balance})
        EXPECT_EQ(*s, "---");

    totals.Files_Counted = 2;
    // Three entries at 2.00 cost 6.00, the figure each balance below is measured against.
    totals.Entry_Total = 3;
    struct Case {
        double winnings;
        const char* balance;
    } cases[] = {{0.1 + 0.2 + 5.7, "Equal Win."}, {6.01, "Won 0.01"}, {0, "Lost 6.00"}, {1500, "Won 1,494.00"}};
    for (const Case& c : cases) {
        totals.Total_Winnings = c.winnings;
        EXPECT_EQ(Display_Labels_Of(Display_Values(db, totals), us).Balance, c.balance) << c.winnings;
    }
    totals.Files_Counted = 4;
    // Four counted files replace the file name with the multiple-files caption.
    EXPECT_EQ(Display_Labels_Of(Display_Values(db, totals), us).File, "Multiple Q.O.V Files Loaded.");
}
