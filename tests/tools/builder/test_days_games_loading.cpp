// Weekdays, machine option, divisions and payouts, and loading databases.
#include "tests/tools/builder/wizard_support.h"

#include "tools/builder/dates_frames.h"
#include "tools/builder/setup_frames.h"
#include "tools/builder/windiv_frames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

using namespace wizard_test;

namespace {

// Item texts in the order shown, for comparing whole drop-down contents.
QStringList items(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

QStringList lines(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Restores the test locale however a test ends.
struct LocaleScope {
    // The old default is captured before the new one is set, so the destructor restores it even
    // when an ASSERT ends the test.
    explicit LocaleScope(const QLocale& locale) : saved(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(saved); }
    QLocale saved;
};

class GamePages : public WizardTest {
protected:
    // A 6-of-49 main set with a 1-of-49 bonus set, then the divisions page.
    void SixOfFortyNinePlusBonus()
    {
        // Each set is picked in the list before it is edited and assigned, as a user would do it.
        Create();
        TBuilder_Setup_Frame* setup = window->MainSetup;
        TypeSpin(setup->SetCount, 2);
        Click(setup->SetupButton);
        const std::pair<const char*, int> sets[] = {{"Main", 6}, {"Bonus", 1}};
        for (int i = 0; i < 2; ++i) {
            ClickRow(setup->SetList, i);
            TypeText(setup->SetTitle, QString::fromLatin1(sets[i].first));
            TypeSpin(setup->TotalSelections, sets[i].second);
            TypeSpin(setup->HighestValue, 49);
            Click(setup->AssignButton);
        }
        NextTo(6);
    }
    // Typing a count and clicking create changes the division list in place: kept divisions keep
    // their data and extra ones are dropped from the end.
    void MakeDivisions(int count)
    {
        TypeSpin(window->Winnings->DivisionCount, count);
        Click(window->Winnings->CreateButton);
    }
    void AssignDivision(int row, const QString& title, std::initializer_list<int> matches)
    {
        ClickRow(window->Winnings->DivisionList, row);
        TypeText(window->Winnings->DivisionTitle, title);
        int i = 0;
        for (int m : matches)
            Choose(window->Winnings->MatchBoxes[i++], m);
        Click(window->Winnings->AssignButton);
    }
};

// Days[0] is Sunday and Draw_Days starts at 1, so Days[i] maps to Draw_Days[i + 1]: ticking
// Days[3] (Wednesday) and Days[6] (Saturday) stores days 4 and 7.
TEST_F(GamePages, WeekdaysAreStoredOnlyByAssign)
{
    Create();
    NextTo(3);
    TMainFrame_DBase_Dates* dates = window->MainDates;
    const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(dates->Days[i]->text(), names[i]);

    Click(dates->Days[3]);
    Click(dates->Days[6]);
    Next();
    for (int d = 1; d <= 7; ++d)
        EXPECT_FALSE(window->Database().Draw_Days[d]) << "ticking alone stored weekday " << d;
    // Back has no entry action; entering the page again by Next shows the stored days.
    Back();
    Back();
    Next();
    // Nothing was assigned, so on entry the page shows unticked boxes again.
    EXPECT_FALSE(dates->Days[3]->isChecked());
    EXPECT_FALSE(dates->Days[6]->isChecked());

    Click(dates->Days[3]);
    Click(dates->Days[6]);
    Click(dates->AssignButton);
    for (int d = 1; d <= 7; ++d)
        EXPECT_EQ(window->Database().Draw_Days[d], d == 4 || d == 7) << "weekday " << d;
}

TEST_F(GamePages, JackpotDivisionStoresOneRequirementPerSet)
{
    SixOfFortyNinePlusBonus();
    EXPECT_FALSE(window->Winnings->DivisionEditor->isEnabled());
    MakeDivisions(1);
    ASSERT_EQ(window->Winnings->MatchBoxes.size(), 2);
    QComboBox* first = window->Winnings->MatchBoxes[0];
    QComboBox* second = window->Winnings->MatchBoxes[1];
    // One item for each possible match count, 0 up to the set's total: 7 items for 6 of 49 and 2
    // for 1 of 49.
    EXPECT_EQ(items(first), (QStringList{"0 Main", "1 Main", "2 Main", "3 Main", "4 Main", "5 Main", "6 Main"}));
    EXPECT_EQ(items(second), (QStringList{"0 Bonus", "1 Bonus"}));
    EXPECT_EQ(first->currentIndex(), -1);
    EXPECT_FALSE(first->isEditable());
    EXPECT_EQ(first->geometry().topLeft(), QPoint(8, 8));
    EXPECT_EQ(first->width(), 137);
    // Each later box sits directly below the one before it.
    EXPECT_EQ(second->geometry().topLeft(), QPoint(8, 8 + first->height()));

    AssignDivision(0, QStringLiteral("Jackpot"), {6, 0});
    EXPECT_EQ(lines(window->Winnings->DivisionList), QStringList{"1 :: Jackpot"});
    const Devision_Framework& jackpot = window->Database().Games[0].Divisions[0];
    EXPECT_EQ(jackpot.Title.View(), "Jackpot");
    ASSERT_EQ(jackpot.Matches.Length(), 2);
    EXPECT_EQ(jackpot.Matches[0], 6);
    EXPECT_EQ(jackpot.Matches[1], 0);
    EXPECT_EQ(jackpot.Assigned, 1);

    // Selecting it again shows what was stored.
    MakeDivisions(2);
    AssignDivision(1, QStringLiteral("Second"), {5});
    ClickRow(window->Winnings->DivisionList, 0);
    EXPECT_EQ(window->Winnings->DivisionTitle->text(), "Jackpot");
    EXPECT_EQ(window->Winnings->MatchBoxes[0]->currentText(), "6 Main");
    EXPECT_EQ(window->Winnings->MatchBoxes[1]->currentText(), "0 Bonus");

    NextTo(7);
    const QString path = Path(QStringLiteral("jackpot.qvx"));
    SaveAs(path);
    auto back = ReadDatabase(path);
    ExpectSameDatabase(window->Database(), *back);
    // The bonus drop-down of the second division was left without a choice.
    EXPECT_EQ(back->Games[0].Divisions[1].Matches[1], -1);
}

TEST_F(GamePages, CreateKeepsDivisionsAndDropsFromTheEnd)
{
    SixOfFortyNinePlusBonus();
    MakeDivisions(3);
    for (int i = 0; i < 3; ++i)
        AssignDivision(i, QStringLiteral("Div %1").arg(i + 1), {6 - i, 0});
    // Repeating the same count keeps all three assigned divisions; Div 3 still requires 6 - 2 = 4.
    MakeDivisions(3);
    EXPECT_EQ(lines(window->Winnings->DivisionList), (QStringList{"1 :: Div 1", "2 :: Div 2", "3 :: Div 3"}));
    EXPECT_EQ(window->Database().Games[0].Divisions[2].Matches[0], 4);
    MakeDivisions(2);
    EXPECT_EQ(lines(window->Winnings->DivisionList), (QStringList{"1 :: Div 1", "2 :: Div 2"}));
    EXPECT_EQ(window->Database().Games[0].Divisions.Length(), 2);

    // A division added later requires nothing a draw can meet until assigned.
    MakeDivisions(3);
    const Devision_Framework& added = window->Database().Games[0].Divisions[2];
    EXPECT_EQ(added.Assigned, 0);
    ASSERT_EQ(added.Matches.Length(), 2);
    EXPECT_EQ(added.Matches[0], -1);
    EXPECT_EQ(added.Matches[1], -1);
}

// A set added after the divisions were made must get its own drop-down, or no
// division could ever require anything of it.
TEST_F(GamePages, DropDownsFollowTheMainSetCount)
{
    SixOfFortyNinePlusBonus();
    MakeDivisions(1);
    AssignDivision(0, QStringLiteral("Jackpot"), {6, 1});

    // Back returns to page 1, where the main sets are set up.
    while (window->CurrentPage() > 1)
        Back();
    TBuilder_Setup_Frame* setup = window->MainSetup;
    TypeSpin(setup->SetCount, 3);
    Click(setup->SetupButton);
    ClickRow(setup->SetList, 2);
    TypeText(setup->SetTitle, QStringLiteral("Extra"));
    TypeSpin(setup->TotalSelections, 2);
    TypeSpin(setup->HighestValue, 10);
    Click(setup->AssignButton);
    NextTo(6);

    const QList<QComboBox*>& boxes = window->Winnings->MatchBoxes;
    ASSERT_EQ(boxes.size(), 3);
    for (QComboBox* box : boxes)
        EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(boxes[0]->currentText(), "6 Main");
    EXPECT_EQ(boxes[1]->currentText(), "1 Bonus");
    EXPECT_EQ(items(boxes[2]), (QStringList{"0 Extra", "1 Extra", "2 Extra"}));
    EXPECT_EQ(boxes[2]->currentIndex(), -1);
    // QRect::bottom() is top + height - 1, so the third box starts on the very next pixel below
    // the second.
    EXPECT_EQ(boxes[2]->geometry().top(), boxes[1]->geometry().bottom() + 1);

    ASSERT_TRUE(window->Winnings->DivisionEditor->isEnabled()) << "the division stays selected";
    Choose(boxes[2], 2);
    Click(window->Winnings->AssignButton);
    NextTo(7);
    const QString path = Path(QStringLiteral("three.qvx"));
    SaveAs(path);
    auto back = ReadDatabase(path);
    const auto& matches = back->Games[0].Divisions[0].Matches;
    ASSERT_EQ(matches.Length(), 3);
    EXPECT_EQ(matches[0], 6);
    EXPECT_EQ(matches[1], 1);
    EXPECT_EQ(matches[2], 2);

    // Fewer sets, fewer drop-downs; the remaining ones keep their choice.
    while (window->CurrentPage() > 1)
        Back();
    // Shrinking to one set leaves only the Main box, which keeps its choice.
    TypeSpin(setup->SetCount, 1);
    Click(setup->SetupButton);
    NextTo(6);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->currentText(), "6 Main");
}

// Text that is not a number, and empty text, both store 0. The stored cost is shown again with two
// decimals in the locale's own form.
TEST_F(GamePages, CostIsReadAndShownInTheUsersLocale)
{
    struct Case {
        QLocale locale;
        const char* typed;
        double stored;
        const char* shown;
    };
    const Case cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "2,50", 2.5, "2,50"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "2.5", 2.5, "2.50"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "1250", 1250, "1250.00"},
        {QLocale(QLocale::German, QLocale::Germany), "drei", 0, "0,00"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "", 0, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The locale is set before TearDown and SetUp, so the fresh window is built under it.
        LocaleScope scope(c.locale);
        TearDown();
        SetUp();
        Create();
        NextTo(6);
        TypeText(window->Winnings->GameTitle, QStringLiteral("Lotto"));
        TypeText(window->Winnings->CostEdit, QString::fromLatin1(c.typed));
        Click(window->Winnings->ApplyButton);
        EXPECT_EQ(window->Database().Games[0].Costs[0].Cost, c.stored);
        EXPECT_EQ(window->Winnings->CostEdit->text(), c.shown);
        EXPECT_EQ(window->Database().Games[0].Title.View(), "Lotto");
        Next();
        // The payouts grid's column header shows the cost in the same form as the edit box.
        EXPECT_EQ(window->Payouts->PayoutGrid->horizontalHeaderItem(0)->text(), c.shown);
    }
}

// SetUpGrid leaves two assigned divisions and one cost, then moves to the payouts page.
class Payouts : public GamePages {
protected:
    void SetUpGrid()
    {
        SixOfFortyNinePlusBonus();
        MakeDivisions(2);
        AssignDivision(0, QStringLiteral("Jackpot"), {6, 0});
        AssignDivision(1, QStringLiteral("Five"), {5, 0});
        Next();
    }
};

TEST_F(Payouts, GridShowsOneRowPerDivisionAndOneColumnPerCost)
{
    QTableWidget* grid = window->Payouts->PayoutGrid;
    // Before any division exists, the grid and its button are disabled.
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_FALSE(window->Payouts->AssignButton->isEnabled());
    SetUpGrid();
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_TRUE(window->Payouts->AssignButton->isEnabled());
    ASSERT_EQ(grid->rowCount(), 2);
    ASSERT_EQ(grid->columnCount(), 1);
    EXPECT_EQ(grid->verticalHeaderItem(0)->text(), "Jackpot");
    EXPECT_EQ(grid->verticalHeaderItem(1)->text(), "Five");
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "0.00");
    EXPECT_EQ(grid->item(0, 0)->text(), "0.00");
    EXPECT_EQ(window->Database().Games[0].Costs[0].Payouts.Length(), 2);
}

TEST_F(Payouts, RefusesAnEmptyOrNegativeOrNonNumericCell)
{
    // Each value is refused under a German locale, where "2.50" does not parse as a number.
    for (const char* bad : {"", "-1", "lots", "2.50"}) {
        SCOPED_TRACE(bad);
        LocaleScope scope(QLocale(QLocale::German, QLocale::Germany)); // "2.50" is not a German number
        TearDown();
        SetUp();
        // A database that said it has no payouts shows that nothing was stored.
        auto db = SampleDatabase();
        db->No_Payout_Data = true;
        WriteDatabase(*db, Path(QStringLiteral("nopay.qvx")));
        Load(Path(QStringLiteral("nopay.qvx")));
        NextTo(7);
        QTableWidget* grid = window->Payouts->PayoutGrid;
        // The first cell is valid, but one bad cell refuses the whole grid: both sample amounts
        // stay as loaded and No_Payout_Data stays true.
        EditCell(grid, 0, 0, QStringLiteral("7"));
        EditCell(grid, 1, 0, QString::fromLatin1(bad));
        Click(window->Payouts->AssignButton);
        ASSERT_EQ(Answerer().Messages.size(), 1);
        EXPECT_EQ(Answerer().Messages[0], "PLease enter correct amount of numbers");
        EXPECT_TRUE(window->Database().No_Payout_Data);
        EXPECT_EQ(window->Database().Games[0].Costs[0].Payouts[0].Amount, 1000000.0);
        EXPECT_EQ(window->Database().Games[0].Costs[0].Payouts[1].Amount, 25000.5);
    }
}

TEST_F(Payouts, AcceptsCommaDecimalsWhereTheLocaleUsesThem)
{
    LocaleScope scope(QLocale(QLocale::German, QLocale::Germany));
    auto db = SampleDatabase();
    db->No_Payout_Data = true;
    WriteDatabase(*db, Path(QStringLiteral("nopay.qvx")));
    Load(Path(QStringLiteral("nopay.qvx")));
    NextTo(7);
    QTableWidget* grid = window->Payouts->PayoutGrid;
    // Loaded amounts are shown with the German decimal comma.
    EXPECT_EQ(grid->item(1, 0)->text(), "25000,50");
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "1,50");
    EditCell(grid, 0, 0, QStringLiteral("2,50"));
    EditCell(grid, 1, 0, QStringLiteral("0"));
    Click(window->Payouts->AssignButton);
    EXPECT_TRUE(Answerer().Messages.isEmpty()) << Answerer().Messages.join('|').toStdString();
    // A successful Assign clears No_Payout_Data, and the saved file keeps it cleared.
    EXPECT_FALSE(window->Database().No_Payout_Data);

    const QString path = Path(QStringLiteral("paid.qvx"));
    SaveAs(path);
    auto back = ReadDatabase(path);
    EXPECT_FALSE(back->No_Payout_Data);
    EXPECT_EQ(back->Games[0].Costs[0].Payouts[0].Amount, 2.5);
    EXPECT_EQ(back->Games[0].Costs[0].Payouts[1].Amount, 0.0);
    ExpectSameDatabase(window->Database(), *back);
}

TEST_F(Payouts, MachineOptionIsShownAndStoredAtOnce)
{
    auto db = SampleDatabase();
    db->Has_Machine_BallSet = true;
    WriteDatabase(*db, Path(QStringLiteral("machines.qvx")));
    Load(Path(QStringLiteral("machines.qvx")));
    NextTo(7);
    QCheckBox* box = window->MachineBallSet->MachineBallSet;
    EXPECT_EQ(box->text(), "Draw Machine / Ball Set Data included");
    EXPECT_TRUE(box->isChecked());
    // The checkbox writes to the database on click, with no Assign needed.
    Click(box);
    EXPECT_FALSE(window->Database().Has_Machine_BallSet);

    const QString path = Path(QStringLiteral("nomachines.qvx"));
    SaveAs(path);
    EXPECT_FALSE(ReadDatabase(path)->Has_Machine_BallSet);
}

class Loading : public WizardTest {};

TEST_F(Loading, FillsThePagesFromTheDatabase)
{
    const QString path = Path(QStringLiteral("sample.qvx"));
    auto db = SampleDatabase();
    WriteDatabase(*db, path);
    Load(path);
    EXPECT_TRUE(Answerer().Messages.isEmpty()) << Answerer().Messages.join('|').toStdString();
    ASSERT_EQ(window->CurrentPage(), 1);
    EXPECT_TRUE(window->Button6->isVisible());
    EXPECT_TRUE(window->Button5->isEnabled());

    TMainFrame_DBase_Setup* setup = window->MainSetup;
    EXPECT_EQ(setup->DBaseTitle->text(), "Sample Lotto");
    EXPECT_EQ(setup->SetCount->value(), 2);
    EXPECT_EQ(lines(setup->SetList), (QStringList{"1 :: Main", "2 :: Bonus"}));
    EXPECT_EQ(setup->SetList->currentRow(), 0);
    // The first set is current after loading, but its editor stays closed until it is clicked.
    EXPECT_FALSE(setup->AssignButton->isEnabled()) << "the editor opens when the user clicks a set";
    ClickRow(setup->SetList, 0);
    EXPECT_TRUE(setup->AssignButton->isEnabled());
    EXPECT_EQ(setup->SetTitle->text(), "Main");
    EXPECT_EQ(setup->TotalSelections->value(), 6);

    EXPECT_EQ(window->UserSetup->SetCount->value(), 1);
    EXPECT_EQ(lines(window->UserSetup->SetList), QStringList{"1 :: Pick"});

    NextTo(6);
    EXPECT_EQ(window->Winnings->GameTitle->text(), "Lotto");
    EXPECT_EQ(window->Winnings->CostEdit->text(), "1.50");
    EXPECT_EQ(window->Winnings->DivisionCount->value(), 2);
    EXPECT_EQ(lines(window->Winnings->DivisionList), (QStringList{"1 :: Jackpot", "2 :: Five and Bonus"}));
    ClickRow(window->Winnings->DivisionList, 1);
    EXPECT_EQ(window->Winnings->MatchBoxes[0]->currentText(), "5 Main");
    EXPECT_EQ(window->Winnings->MatchBoxes[1]->currentText(), "1 Bonus");

    // Passing every page changes nothing the user did not touch.
    NextTo(7);
    const QString again = Path(QStringLiteral("again.qvx"));
    SaveAs(again);
    // The comparison is with the database as written, so walking the pages must leave every field
    // as it was.
    ExpectSameDatabase(*db, *ReadDatabase(again));
}

// Entering the divisions page cuts the database to its first game and that game's first cost,
// keeping the divisions.
TEST_F(Loading, PassingTheDivisionsPageKeepsOnlyTheFirstGameAndCost)
{
    auto db = SampleDatabase();
    db->Games.SetLength(2);
    db->Games[1].Title = "Second game";
    db->Games[1].Costs.SetLength(1);
    db->Games[0].Costs.SetLength(2);
    db->Games[0].Costs[1].Cost = 3;
    db->Games[0].Costs[1].Payouts.SetLength(2);
    const QString path = Path(QStringLiteral("games.qvx"));
    WriteDatabase(*db, path);
    Load(path);
    NextTo(5);
    EXPECT_EQ(window->Database().Games.Length(), 2) << "nothing changes before the page is entered";
    Next();
    ASSERT_EQ(window->Database().Games.Length(), 1);
    ASSERT_EQ(window->Database().Games[0].Costs.Length(), 1);
    EXPECT_EQ(window->Database().Games[0].Title.View(), "Lotto");
    EXPECT_EQ(window->Database().Games[0].Costs[0].Cost, 1.5);
    EXPECT_EQ(window->Database().Games[0].Divisions.Length(), 2);
    Next();
    EXPECT_EQ(window->Payouts->PayoutGrid->columnCount(), 1);
    // Only the first cost's column remains, showing the sample's jackpot amount.
    EXPECT_EQ(window->Payouts->PayoutGrid->item(0, 0)->text(), "1000000.00");
}

TEST_F(Loading, ADatabaseWithDrawsOpensReadOnly)
{
    auto db = SampleDatabase();
    db->Draws.SetLength(1);
    auto& draw = db->Draws[0];
    draw.Date = "2024-01-06";
    draw.Numbers.SetLength(2);
    draw.Numbers[0].SetLength(6);
    draw.Numbers[1].SetLength(1);
    const uint8_t numbers[] = {23, 5, 41, 17, 2, 38};
    for (int i = 0; i < 6; ++i)
        draw.Numbers[0][i] = numbers[i];
    draw.Numbers[1][0] = 9;
    draw.Payouts.SetLength(1);
    draw.Payouts[0].Costs.SetLength(1);
    draw.Payouts[0].Costs[0].Payouts.SetLength(2);
    const QString path = Path(QStringLiteral("draws.qvx"));
    WriteDatabase(*db, path);
    // The file's bytes right after writing; the read-only load must leave them untouched.
    const QByteArray before = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    Load(path);
    ASSERT_EQ(Answerer().Messages.size(), 1);
    EXPECT_EQ(Answerer().Messages[0],
              "Q.O.V Database seems to have Lotto entries, \nThus you will be unable to save changes.");
    EXPECT_EQ(window->CurrentPage(), 1);
    NextTo(7);
    EXPECT_TRUE(window->Button5->isVisible());
    EXPECT_FALSE(window->Button5->isEnabled());
    SaveAs(path);
    // The handler is called directly, past the disabled button.
    window->Button5Click(); // not even the handler itself writes
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    EXPECT_EQ(window->Database().Draws.Length(), 1);
}

// The kind check is case-sensitive, so "lotto" is refused without ending the program (endCalls
// stays 0).
TEST_F(Loading, OnlyTheExactKindIsSuitable)
{
    auto db = SampleDatabase();
    db->Kind = "lotto";
    const QString path = Path(QStringLiteral("lower.qvx"));
    WriteDatabase(*db, path);
    Load(path);
    ASSERT_EQ(Answerer().Messages.size(), 1);
    EXPECT_EQ(Answerer().Messages[0], "Q.O.V Database not Suitable for current version.");
    EXPECT_EQ(window->CurrentPage(), 0);
    EXPECT_EQ(endCalls, 0);
    EXPECT_TRUE(window->Button1->isVisible());
    EXPECT_TRUE(window->Button2->isVisible());

    // The user may still start a new database.
    Create();
    EXPECT_EQ(window->Database().Kind.View(), "Lotto");
}

// Each bad file gives one message made of the file name and an optional reason. The program is
// ended once, and the page stays at 0. TearDown and SetUp between cases give each case a fresh
// window and fresh counters.
TEST_F(Loading, AFailedLoadReportsAndEndsTheProgram)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        // Why the file could not be read, on a line of its own; none for a
        // file that reads but does not describe a game.
        const char* reason = "";
    };
    const Case cases[] = {
        {"cut.qvx",
         [](const QString& path) {
             auto db = SampleDatabase();
             WriteDatabase(*db, path);
             QFile f(path);
             // The sample is cut to 120 bytes, the length the expected reason quotes.
             ASSERT_TRUE(f.resize(120));
         },
         "\nThe number of main sets: its count is more than the rest of the file can hold (it is 120 bytes long)."},
        {"nogames.qvx",
         [](const QString& path) {
             auto db = SampleDatabase();
             db->Games.SetLength(0);
             WriteDatabase(*db, path);
         }},
        {"nocosts.qvx",
         [](const QString& path) {
             auto db = SampleDatabase();
             db->Games[0].Costs.SetLength(0);
             WriteDatabase(*db, path);
         }},
        {"missing.qvx", [](const QString&) {}, "\nThe file does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const QString path = Path(QString::fromLatin1(c.name));
        c.make(path);
        Load(path);
        ASSERT_EQ(Answerer().Messages.size(), 1);
        EXPECT_EQ(
            Answerer().Messages[0].toStdString(),
            (QStringLiteral("Error while Loading from file: ") + c.name + QString::fromLatin1(c.reason)).toStdString());
        EXPECT_EQ(endCalls, 1);
        EXPECT_EQ(window->CurrentPage(), 0);
    }
}

} // namespace
