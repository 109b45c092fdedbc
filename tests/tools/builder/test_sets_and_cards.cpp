// The number-set pages and the card-layout pages.
#include "tests/tools/builder/wizard_support.h"

#include "tools/builder/grid_frames.h"
#include "tools/builder/setup_frames.h"
#include "tools/builder/windiv_frames.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using namespace wizard_test;

namespace {

// Collects each item's text in order, so list contents can be compared with entries of the form "n
// :: title".
QStringList lines(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

class NumberSets : public WizardTest {
protected:
    // Selects a set and assigns it as the user would.
    void AssignSet(TBuilder_Setup_Frame* frame, int row, const QString& title, int selections, int highest)
    {
        // The row is clicked first, because the editor is enabled only while a set is selected.
        ClickRow(frame->SetList, row);
        TypeText(frame->SetTitle, title);
        TypeSpin(frame->TotalSelections, selections);
        TypeSpin(frame->HighestValue, highest);
        Click(frame->AssignButton);
    }
    void SetCount(TBuilder_Setup_Frame* frame, int count)
    {
        // The spin box alone changes nothing; the set list is rebuilt only when Setup is clicked.
        TypeSpin(frame->SetCount, count);
        Click(frame->SetupButton);
    }
};

TEST_F(NumberSets, SetupGrowsWithEmptySetsAndShrinksFromTheEnd)
{
    Create();
    TMainFrame_DBase_Setup* setup = window->MainSetup;
    EXPECT_EQ(setup->SetCount->value(), 1);
    EXPECT_EQ(setup->SetList->count(), 0) << "no set exists before Setup";

    // Growing from none to 2 adds sets with an empty title and zero selections and highest value,
    // shown as "1 :: " and "2 :: ".
    SetCount(setup, 2);
    EXPECT_EQ(lines(setup->SetList), (QStringList{"1 :: ", "2 :: "}));
    ASSERT_EQ(window->Database().Main_Number_Sets.Length(), 2);
    EXPECT_EQ(window->Database().Main_Number_Sets[1].Total_Selections, 0);
    EXPECT_EQ(window->Database().Main_Number_Sets[1].Highest_Value, 0);

    AssignSet(setup, 0, QStringLiteral("Main"), 6, 49);
    AssignSet(setup, 1, QStringLiteral("Bonus"), 1, 10);
    // Growing from 2 to 3 keeps the assigned sets and appends one empty set.
    SetCount(setup, 3);
    EXPECT_EQ(lines(setup->SetList), (QStringList{"1 :: Main", "2 :: Bonus", "3 :: "}));

    // Shrinking drops sets from the end, so Main and Bonus stay. Lowest_Value reads 1 even though
    // the test never typed it.
    SetCount(setup, 2);
    EXPECT_EQ(lines(setup->SetList), (QStringList{"1 :: Main", "2 :: Bonus"}));
    const auto& sets = window->Database().Main_Number_Sets;
    ASSERT_EQ(sets.Length(), 2);
    EXPECT_EQ(sets[0].Title.View(), "Main");
    EXPECT_EQ(sets[0].Total_Selections, 6);
    EXPECT_EQ(sets[0].Highest_Value, 49);
    EXPECT_EQ(sets[0].Lowest_Value, 1);
    EXPECT_EQ(sets[1].Highest_Value, 10);
    EXPECT_FALSE(setup->EditorPanel->isEnabled()) << "Setup leaves no set selected";
}

TEST_F(NumberSets, EditorOpensOnlyForASelectedSet)
{
    Create();
    TMainFrame_DBase_Setup* setup = window->MainSetup;
    SetCount(setup, 1);
    EXPECT_FALSE(setup->EditorPanel->isEnabled());
    EXPECT_FALSE(setup->AssignButton->isEnabled());
    // The ampersand marks the button's keyboard mnemonic in Qt. The user page's button has no
    // ampersand.
    EXPECT_EQ(setup->AssignButton->text(), "&Assign");
    EXPECT_FALSE(setup->Multiplier->isVisible());

    ClickRow(setup->SetList, 0);
    EXPECT_TRUE(setup->EditorPanel->isEnabled());
    EXPECT_TRUE(setup->AssignButton->isEnabled());
    EXPECT_EQ(setup->SeparateDraw->text(), "Separate Draw");
    // The two pages label their check boxes differently, spelling included, and the test pins each
    // text exactly.
    EXPECT_EQ(window->UserSetup->SeparateDraw->text(), "Seperate Draw");
    EXPECT_EQ(window->UserSetup->AssignButton->text(), "Assign");
    // Multiplier is hidden on the main page. On the user page the test only requires that it is
    // disabled.
    EXPECT_FALSE(window->UserSetup->Multiplier->isEnabled());
}

// A new set holds zeros; its editor and card show them, and Assign pressed
// at once stores what is shown.
TEST_F(NumberSets, ANewSetShowsWhatItHolds)
{
    Create();
    TMainFrame_DBase_Setup* setup = window->MainSetup;
    SetCount(setup, 2);
    ClickRow(setup->SetList, 1);
    EXPECT_EQ(setup->TotalSelections->text(), "0");
    EXPECT_EQ(setup->HighestValue->text(), "0");
    Click(setup->AssignButton);
    // Assigning 0 of 0 raises no message, because the check only refuses a highest value below the
    // selections.
    EXPECT_TRUE(Answerer().Messages.isEmpty());
    const Lotto_Numbers_Framework& set = window->Database().Main_Number_Sets[1];
    EXPECT_EQ(set.Total_Selections, 0);
    EXPECT_EQ(set.Highest_Value, 0);

    // What the user enters stays within 1 to 100.
    QTest::keyClick(setup->TotalSelections, Qt::Key_Up);
    // The spin box shows the stored 0, but Up moves it to 1, and Down from 1 stays at 1.
    EXPECT_EQ(setup->TotalSelections->value(), 1);
    QTest::keyClick(setup->TotalSelections, Qt::Key_Down);
    EXPECT_EQ(setup->TotalSelections->value(), 1);
    // Another set shows its own values again.
    AssignSet(setup, 0, QStringLiteral("Main"), 6, 49);
    // Selecting a row reloads the editor from that set: row 1 shows its 0, and row 0 shows the
    // assigned 6 and 49.
    ClickRow(setup->SetList, 1);
    EXPECT_EQ(setup->TotalSelections->text(), "0");
    ClickRow(setup->SetList, 0);
    EXPECT_EQ(setup->TotalSelections->text(), "6");
    EXPECT_EQ(setup->HighestValue->text(), "49");

    Next();
    TBuilder_Grids_Frame* grids = window->MainGrids;
    EXPECT_EQ(grids->Columns->text(), "0");
    EXPECT_EQ(grids->Rows->text(), "0");
    ASSERT_EQ(grids->Previews.size(), 2);
    // A card with no stored size has a zero-sized preview.
    EXPECT_EQ(grids->Previews[0]->size(), QSize(0, 0)) << "no card is shown while none is stored";
    // A step on Columns is stored at once, while Rows keeps its 0.
    QTest::keyClick(grids->Columns, Qt::Key_Up);
    EXPECT_EQ(window->Database().Main_Number_Sets[0].Grid.Columns.Count, 1);
    EXPECT_EQ(window->Database().Main_Number_Sets[0].Grid.Rows.Count, 0) << "rows show and keep their 0";
}

TEST_F(NumberSets, AssignNeedsAHighestValueAtLeastTheSelections)
{
    struct Case {
        int selections, highest;
        bool accepted;
    };
    // Equal values are accepted (6 of 6), though the message speaks of "lower than". Only 6 of 5
    // is refused.
    for (const Case c : {Case{6, 5, false}, Case{6, 6, true}, Case{1, 100, true}}) {
        SCOPED_TRACE(testing::Message() << c.selections << " of " << c.highest);
        // TearDown and SetUp give each case a fresh window. Messages are then cleared, so only the
        // second Assign is checked.
        TearDown();
        SetUp();
        Create();
        SetCount(window->MainSetup, 1);
        AssignSet(window->MainSetup, 0, QStringLiteral("First"), 3, 40);
        Answerer().Messages.clear();

        AssignSet(window->MainSetup, 0, QStringLiteral("Second"), c.selections, c.highest);
        const Lotto_Numbers_Framework& set = window->Database().Main_Number_Sets[0];
        if (c.accepted) {
            EXPECT_TRUE(Answerer().Messages.isEmpty());
            EXPECT_EQ(set.Title.View(), "Second");
            EXPECT_EQ(set.Total_Selections, c.selections);
            EXPECT_EQ(set.Highest_Value, c.highest);
            EXPECT_EQ(window->MainSetup->SetList->item(0)->text(), "1 :: Second");
        } else {
            // A refused Assign shows exactly one message and stores nothing: the title, values and
            // list text stay as first assigned.
            ASSERT_EQ(Answerer().Messages.size(), 1);
            EXPECT_EQ(Answerer().Messages[0], "The \"Total Selections\" should be lower\nthan the \"Highest Value\"");
            EXPECT_EQ(set.Title.View(), "First");
            EXPECT_EQ(set.Total_Selections, 3);
            EXPECT_EQ(set.Highest_Value, 40);
            EXPECT_EQ(window->MainSetup->SetList->item(0)->text(), "1 :: First");
        }
    }
}

TEST_F(NumberSets, OnlyUserSetsCopyTheirSelectionsToUserSelections)
{
    Create();
    SetCount(window->MainSetup, 1);
    AssignSet(window->MainSetup, 0, QStringLiteral("Main"), 6, 49);
    // A main set leaves User_Selections at 0.
    EXPECT_EQ(window->Database().Main_Number_Sets[0].User_Selections, 0);

    NextTo(4);
    SetCount(window->UserSetup, 1);
    AssignSet(window->UserSetup, 0, QStringLiteral("Pick"), 6, 49);
    const auto& user = window->Database().User_Number_Sets[0];
    // A user set copies Total_Selections into User_Selections.
    EXPECT_EQ(user.User_Selections, 6);
    EXPECT_EQ(user.Total_Selections, 6);
    EXPECT_EQ(user.Lowest_Value, 1);
    EXPECT_EQ(window->UserSetup->SetList->item(0)->text(), "1 :: Pick");
}

TEST_F(NumberSets, TitleIsStoredWhileTypingAndCutToForty)
{
    Create();
    // The title is stored on each edit. Typing 45 characters stores only the first 40.
    TypeText(window->MainSetup->DBaseTitle, QStringLiteral("Euro"));
    EXPECT_EQ(window->Database().Title.View(), "Euro");
    TypeText(window->MainSetup->DBaseTitle, QString(45, QLatin1Char('x')));
    EXPECT_EQ(window->Database().Title.View(), std::string(40, 'x'));
}

// Divisions made for one main set must get a requirement for every set added
// later, and lose the one of a dropped set, or the saved file would not read back.
TEST_F(NumberSets, DivisionMatchesFollowTheMainSetCount)
{
    Create();
    SetCount(window->MainSetup, 1);
    AssignSet(window->MainSetup, 0, QStringLiteral("Main"), 6, 49);
    NextTo(6);
    TypeSpin(window->Winnings->DivisionCount, 1);
    Click(window->Winnings->CreateButton);
    ClickRow(window->Winnings->DivisionList, 0);
    TypeText(window->Winnings->DivisionTitle, QStringLiteral("Jackpot"));
    // Sets the first set's required match to 6 for the new division.
    Choose(window->Winnings->MatchBoxes[0], 6);
    Click(window->Winnings->AssignButton);

    // Steps back until page 1, where the main set count is edited.
    while (window->CurrentPage() > 1)
        Back();
    // Growing to 3 sets keeps the existing 6 and gives each new set a match of -1.
    SetCount(window->MainSetup, 3);
    const auto& matches = window->Database().Games[0].Divisions[0].Matches;
    ASSERT_EQ(matches.Length(), 3);
    EXPECT_EQ(matches[0], 6);
    EXPECT_EQ(matches[1], -1);
    EXPECT_EQ(matches[2], -1);

    AssignSet(window->MainSetup, 1, QStringLiteral("Bonus"), 1, 49);
    // Shrinking back to 2 drops the last set's match, leaving a length of 2.
    SetCount(window->MainSetup, 2);
    ASSERT_EQ(window->Database().Games[0].Divisions[0].Matches.Length(), 2);

    NextTo(7);
    const QString path = Path(QStringLiteral("sets.qvx"));
    SaveAs(path);
    auto back = ReadDatabase(path);
    // The saved file must read back equal to the database in memory.
    ExpectSameDatabase(window->Database(), *back);
    ASSERT_EQ(back->Games[0].Divisions[0].Matches.Length(), 2);
    EXPECT_EQ(back->Games[0].Divisions[0].Matches[1], -1);
}

// Builds the main sets titled "Set 1", "Set 2", and so on, then moves to the main card page.
class Cards : public NumberSets {
protected:
    // One or two main sets, then the main card page.
    void MakeSets(std::initializer_list<std::pair<int, int>> sets)
    {
        Create();
        SetCount(window->MainSetup, static_cast<int>(sets.size()));
        int row = 0;
        for (auto [selections, highest] : sets) {
            AssignSet(window->MainSetup, row, QStringLiteral("Set %1").arg(row + 1), selections, highest);
            ++row;
        }
        Next();
    }
    void SetSize(int row, int columns, int rows)
    {
        // The row is selected first, so the sizes typed apply to that set.
        ClickRow(window->MainGrids->SetList, row);
        TypeSpin(window->MainGrids->Columns, columns);
        TypeSpin(window->MainGrids->Rows, rows);
    }
    // Reads the cell texts of row r from left to right.
    QStringList row(const TBuilder_Preview_Grid* grid, int r)
    {
        QStringList out;
        for (int c = 0; c < grid->ColumnCount(); ++c)
            out << grid->CellText(c, r);
        return out;
    }
};

TEST_F(Cards, PreviewShowsTheNumbersRowByRow)
{
    MakeSets({{6, 49}});
    TBuilder_Grids_Frame* grids = window->MainGrids;
    EXPECT_TRUE(grids->SizePanel->isEnabled()) << "entering the page selects the first set";

    SetSize(0, 7, 7);
    ASSERT_EQ(grids->Previews.size(), 1);
    const TBuilder_Preview_Grid* card = grids->Previews[0];
    // Numbers fill the card row by row from 1. On a 7 by 7 card, row 0 holds 1 to 7 and row 6
    // holds 43 to 49.
    EXPECT_EQ(row(card, 0), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(row(card, 6), (QStringList{"43", "44", "45", "46", "47", "48", "49"}));
    // Each cell is 19 pixels square, and the first card sits at (5, 5).
    EXPECT_EQ(card->size(), QSize(7 * 19, 7 * 19));
    EXPECT_EQ(card->pos(), QPoint(5, 5));

    SetSize(0, 10, 5);
    card = grids->Previews[0];
    // A 10 by 5 card has 50 cells for 49 numbers, so the last cell of row 4 is blank. The card
    // measures 10 times 19 by 5 times 19, that is 190 by 95.
    EXPECT_EQ(row(card, 4), (QStringList{"41", "42", "43", "44", "45", "46", "47", "48", "49", ""}));
    EXPECT_EQ(card->size(), QSize(190, 95));
    const auto& grid = window->Database().Main_Number_Sets[0].Grid;
    EXPECT_EQ(grid.Columns.Count, 10);
    EXPECT_EQ(grid.Rows.Count, 5);
}

TEST_F(Cards, CardsTouchSideBySideOrStacked)
{
    MakeSets({{6, 49}, {1, 10}});
    SetSize(0, 10, 5);
    SetSize(1, 5, 2);
    Click(window->MainGrids->Horizontal);
    ASSERT_EQ(window->MainGrids->Previews.size(), 2);
    // Side by side, the second card starts at x = 5 + 190 = 195, touching the first at the same
    // top.
    EXPECT_EQ(window->MainGrids->Previews[1]->pos(), QPoint(195, 5));
    EXPECT_TRUE(window->Database().Main_Grid_Horizontal);
    // Set 2 holds 1 to 10 on 5 columns, so its row 1 is 6 to 10.
    EXPECT_EQ(row(window->MainGrids->Previews[1], 1), (QStringList{"6", "7", "8", "9", "10"}));

    Click(window->MainGrids->Vertical);
    EXPECT_FALSE(window->Database().Main_Grid_Horizontal);
    ASSERT_EQ(window->MainGrids->Previews.size(), 2);
    EXPECT_EQ(window->MainGrids->Previews[0]->pos(), QPoint(5, 5));
    // Stacked, the second card starts below the first one's 5 rows: y = 5 + 19 × 5 = 100.
    EXPECT_EQ(window->MainGrids->Previews[1]->pos(), QPoint(5, 5 + 19 * 5));
}

TEST_F(Cards, SelectingASetStoresNothing)
{
    MakeSets({{6, 49}, {1, 10}});
    // Fresh sets have no card yet; showing them in the spin edits is not a change.
    const auto& sets = window->Database().Main_Number_Sets;
    // The page opens with the first set selected; showing its 0 in the spin boxes stores no size.
    EXPECT_EQ(sets[0].Grid.Columns.Count, 0);
    ClickRow(window->MainGrids->SetList, 1);
    ClickRow(window->MainGrids->SetList, 0);
    EXPECT_EQ(sets[0].Grid.Columns.Count, 0);
    EXPECT_EQ(sets[1].Grid.Rows.Count, 0);

    SetSize(1, 5, 2);
    ClickRow(window->MainGrids->SetList, 0);
    // Set 2's assigned size survives switching rows, while set 1 still holds 0.
    EXPECT_EQ(sets[1].Grid.Columns.Count, 5);
    EXPECT_EQ(sets[0].Grid.Columns.Count, 0);
    ClickRow(window->MainGrids->SetList, 1);
    EXPECT_EQ(window->MainGrids->Columns->value(), 5);
    EXPECT_EQ(window->MainGrids->Rows->value(), 2);
}

TEST_F(Cards, UserCardsHaveTheirOwnArrangement)
{
    Create();
    NextTo(4);
    SetCount(window->UserSetup, 1);
    AssignSet(window->UserSetup, 0, QStringLiteral("Pick"), 6, 49);
    Next();
    TBuilder_Grids_Frame* grids = window->UserGrids;
    // A new database shows its user cards stacked.
    EXPECT_TRUE(grids->Vertical->isChecked()) << "a new database stacks its cards";
    TypeSpin(grids->Columns, 7);
    TypeSpin(grids->Rows, 7);
    Click(grids->Horizontal);
    EXPECT_TRUE(window->Database().User_Grid_Horizontal);
    // The user page's arrangement is stored apart from the main one, which stays stacked.
    EXPECT_FALSE(window->Database().Main_Grid_Horizontal);
    EXPECT_EQ(window->Database().User_Number_Sets[0].Grid.Columns.Count, 7);
    // On a 7 by 7 card, the last cell of row 0 reads 7.
    EXPECT_EQ(grids->Previews[0]->CellText(6, 0), "7");
}

// A loaded database may carry column and row labels; the file holds one per
// column or row and no count of its own.
TEST_F(Cards, LabelsFollowTheCardSize)
{
    // Gives the first set 7 column labels, A to G, and 7 row labels, of which only the last is
    // set.
    auto db = SampleDatabase();
    auto& columns = db->Main_Number_Sets[0].Grid.Columns;
    columns.Has_Labels = true;
    columns.Labels.SetLength(7);
    for (int i = 0; i < 7; ++i)
        columns.Labels[i] = std::string(1, static_cast<char>('A' + i));
    auto& rows = db->Main_Number_Sets[0].Grid.Rows;
    rows.Has_Labels = true;
    rows.Labels.SetLength(7);
    rows.Labels[6] = "last";
    const QString source = Path(QStringLiteral("labels.qvx"));
    WriteDatabase(*db, source);

    Load(source);
    NextTo(2);
    // Widening to 10 columns keeps the first 7 labels and adds 3 empty ones.
    TypeSpin(window->MainGrids->Columns, 10);
    const auto& loaded = window->Database().Main_Number_Sets[0].Grid;
    ASSERT_EQ(loaded.Columns.Labels.Length(), 10);
    EXPECT_EQ(loaded.Columns.Labels[6].View(), "G");
    EXPECT_EQ(loaded.Columns.Labels[9].View(), "");
    // Cutting to 3 rows drops the row labels beyond the third.
    TypeSpin(window->MainGrids->Rows, 3);
    ASSERT_EQ(loaded.Rows.Labels.Length(), 3);

    NextTo(7);
    const QString path = Path(QStringLiteral("relabelled.qvx"));
    SaveAs(path);
    auto back = ReadDatabase(path);
    ExpectSameDatabase(window->Database(), *back);
    // The labels that were kept survive the save, starting with "A".
    EXPECT_EQ(back->Main_Number_Sets[0].Grid.Columns.Labels[0].View(), "A");
}

} // namespace
