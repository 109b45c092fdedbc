// The ticket checker opened by the real host (offscreen): entry files added
// to a group through the file dialog, loaded, and checked against the draws
// a user selects in the host's draw-list window; the result rows, the hits
// per division and the totals; unreadable files; older lists; a restart.
#include "tests/support/selected_rows.h"
#include "host/draw_list_page.h"
#include "tests/host/host_fixture.h"
#include "platform/qov_cells.h"
#include "host/shared/qov_lottolist_map.h"
#include "tests/modules/winnings/winnings_test_support.h"
#include "file_dialog_probe.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QDropEvent>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <fstream>
#include <iostream>

using namespace host_test;
using winnings_test::Numbers;

namespace {

// Writes a game database, starts the host with the Prellis module and opens its window. writeDb
// must run before open, since open starts the host that reads the database. The widget pointers
// open caches hold only until Stop.
class PrellisWindow : public HostFixture {
protected:
    // 6 of 49 with a bonus from the same pool at 2.00 a play; two draws.
    void writeDb(bool payouts = true)
    {
        // With payouts false the database is marked as having no payout data, so every win is
        // worth 0.00.
        TQOV_Lotto db = winnings_test::MakeBonusGame();
        db.No_Payout_Data = !payouts;
        // The host lists (and tells) the add-on for databases of its sub-kind.
        db.Kind = "Lotto";
        db.Has_Sub_Kind = true;
        db.Sub_Kind = "Fenwo5";
        // Each draw gives its main numbers, its bonus and six prizes. By the worked example below,
        // the first five prizes are read as Match 6, Match 5 + Bonus, Match 5, Match 4 and Match
        // 3.
        winnings_test::AddDraw(db, "01/01/2020", {{1, 2, 3, 4, 5, 6}, {7}}, {{1e6, 5e4, 1500, 50, 10, 1}});
        winnings_test::AddDraw(db, "08/01/2020", {{10, 11, 12, 13, 14, 15}, {16}}, {{2e6, 6e4, 2000, 60, 12, 1}});
        db.File_Name = folder_.File("Databases/default.qvx");
        std::string location;
        ASSERT_TRUE(db.SaveToFile(location));
        // The saved game is kept so entry files and expected captions use the same number sets as
        // the host.
        lotto_ = std::move(db);
    }

    // "Save to HTML File" of the result list's own menu, into results.html.
    void saveReport()
    {
        // The queued answer is taken by the save dialog that the action opens, naming results.html
        // in the test folder.
        answers_.Queue(QStringLiteral("file:") + QString::fromStdString(folder_.File("results.html")));
        auto* list = window_->findChild<QWidget*>(QStringLiteral("Frame_LottoList"));
        ASSERT_NE(list, nullptr);
        auto* menu = list->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
        ASSERT_NE(menu, nullptr);
        // The menu is never shown, so aboutToShow is emitted by hand to give its items the state
        // they have when it opens.
        emit menu->aboutToShow();
        QAction* save = menu->findChild<QAction*>(QStringLiteral("SavetoHTMLFile1"));
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(save->isEnabled());
        save->trigger();
        pump();
    }

    // open can run again after Stop. The module is added once and its path reused, and window_ is
    // cleared so no window of an earlier run is taken for the new one.
    void open()
    {
        if (modulePath_.empty())
            modulePath_ = addModule(QOV_PRELLIS_MODULE, "Prellis");
        folder_.Write_Module_List({modulePath_});
        Start();
        window_ = nullptr;
        // The "Other" group of the module tables, where the host lists it.
        Plugin_Entry_Index found{};
        bool listed = false;
        qov_host::For_Each_Plugin(plugins()->Groups(), [&](QOV_Plugin_Data_Framework& entry, Plugin_Entry_Index at) {
            if (entry.Caption.Str() == "Winnings") {
                found = at;
                listed = true;
            }
        });
        ASSERT_TRUE(listed);
        EXPECT_EQ(std::string(plugins()->Groups()[found.Group].Name.View()), "Other");
        manager()->Run_Entry(found);
        pump();
        if (QOV_Plugin_Data_Framework* entry = qov_host::Find_Entry(plugins()->Groups(), found))
            window_ = qov_platform::WidgetOf(entry->Window);
        // When no window came up, each message box the host raised is added as a failure, so the
        // log shows why.
        for (const auto& seen : answers_.Dialogs())
            if (!window_)
                ADD_FAILURE() << seen.Title.toStdString() << ": " << seen.Text.toStdString();
        ASSERT_NE(window_, nullptr) << "the Winnings button opens the add-on";
        ASSERT_TRUE(window_->isVisible());
        // Three widgets share the name ListView1. The result list is found by its type, the groups
        // and the division display inside their own frames.
        results_ = window_->findChild<QTableView*>(QStringLiteral("ListView1"));
        QWidget* centre = window_->findChild<QWidget*>(QStringLiteral("Frame_FileCentre"));
        ASSERT_NE(centre, nullptr);
        dates_ = centre->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        files_ = centre->findChild<QTreeWidget*>(QStringLiteral("ListView2"));
        display_ = window_->findChild<QWidget*>(QStringLiteral("Frame_Winnings_Display"))
                       ->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        ASSERT_NE(results_, nullptr);
        ASSERT_NE(dates_, nullptr);
        ASSERT_NE(files_, nullptr);
        ASSERT_NE(display_, nullptr);
    }

    // Runs a popup menu item as a click would, after the menu has been told it is about to show.
    // The test fails if the item is missing or disabled.
    void trigger(const char* menuName, const char* actionName)
    {
        auto* menu = window_->findChild<QMenu*>(QString::fromLatin1(menuName));
        ASSERT_NE(menu, nullptr);
        emit menu->aboutToShow();
        QAction* action = menu->findChild<QAction*>(QString::fromLatin1(actionName));
        ASSERT_NE(action, nullptr) << actionName;
        ASSERT_TRUE(action->isEnabled()) << actionName;
        action->trigger();
        pump();
    }
    void addFile(const std::string& path)
    {
        // The queued file answer is taken by the dialog that "AddFiles1" opens.
        answers_.Queue(QStringLiteral("file:") + QString::fromStdString(path));
        trigger("PopupMenu2", "AddFiles1");
    }
    void loadFiles() { trigger("PopupMenu2", "LoadFiles1"); }

    // What a user does in the host's draw-list window: a click, Ctrl+clicks.
    void selectDraws(const std::vector<int>& rows, bool Adding = false)
    {
        // The host's draw-list window is opened through the last item of its Lotto menu.
        QMenu* menu = main()->Lotto_Menu();
        emit menu->aboutToShow();
        menu->actions().last()->trigger();
        pump();
        TQOV_Draw_List_Page* page = host_->Draw_List()->Page();
        ASSERT_NE(page, nullptr);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Each row is clicked at the centre of its column 1 cell.
            const QRect cell = page->List->visualRect(page->List->model()->index(rows[i], 1));
            // The first row gets a plain click, which replaces the selection. Later rows, and
            // every row when Adding, get Ctrl+click, which toggles them, so a second call with the
            // same rows and Adding empties the selection.
            QTest::mouseClick(page->List->viewport(), Qt::LeftButton, i == 0 && !Adding ? Qt::NoModifier : Qt::ControlModifier,
                              cell.center());
            pump();
        }
        // The window announces its selection from a zero timer once the click is handled.
        pump();
    }

    QString label(const char* name) const
    {
        auto* l = window_->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<none>");
    }
    std::vector<QStringList> resultRows() const
    {
        // Every cell is read as display text, row by row, so a whole row compares with a
        // QStringList literal.
        std::vector<QStringList> rows;
        for (int r = 0; r < results_->model()->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < results_->model()->columnCount(); ++c)
                row << results_->model()->index(r, c).data().toString();
            rows.push_back(row);
        }
        return rows;
    }
    QString hits(const QString& division) const
    {
        for (int i = 0; i < display_->topLevelItemCount(); ++i)
            if (display_->topLevelItem(i)->text(0) == division)
                return display_->topLevelItem(i)->text(1);
        return QStringLiteral("<none>");
    }
    std::string entryFile(const std::string& name, const std::vector<Numbers>& entries)
    {
        // Each entry becomes its own one-set record, so five entries give five records in the
        // file.
        std::vector<std::vector<Numbers>> sets;
        for (const Numbers& e : entries)
            sets.push_back({e});
        return winnings_test::SaveEntries(lotto_, name, sets);
    }

    TQOV_Lotto lotto_;
    std::string modulePath_;
    QWidget* window_ = nullptr;
    QTableView* results_ = nullptr;
    QTreeWidget* dates_ = nullptr;
    QTreeWidget* files_ = nullptr;
    QTreeWidget* display_ = nullptr;
};

// The host's draw-list window as far as the checker goes: it names itself in
// the cell and shows itself when asked.
class Draw_List_Stand_In : public QWidget {
public:
    // Opens the shared LottoList_Map cell, remembers its List_Window and puts this widget's handle
    // there. The destructor puts the old value back, so the handle is only published while the
    // object lives.
    Draw_List_Stand_In()
    {
        cell_.Open(qov_cell::QOV_LottoList_Map, sizeof(LottoList_Map_Framework));
        before_ = record()->List_Window;
        record()->List_Window = qov_platform::HandleOf(this);
        auto* dispatcher = new qov_platform::MessageDispatcher(this);
        // Each WM_PLUGIN_SHOW raises Shown by one and shows the widget, and the test expects
        // exactly one per button click.
        dispatcher->On(WM_PLUGIN_SHOW, [this](const qov_platform::MessageRecord&) -> qov_platform::LResult {
            ++Shown;
            show();
            return 1;
        });
    }
    ~Draw_List_Stand_In() override { record()->List_Window = before_; }
    LottoList_Map_Framework* record() { return cell_.As<LottoList_Map_Framework>(); }

    int Shown = 0;

private:
    qov_platform::SharedCell cell_;
    WindowHandle before_ = 0;
};

} // namespace

TEST_F(PrellisWindow, SelectedDrawsGiveTheWinningRowsByDivisionAndTheTotals)
{
    writeDb();
    const std::string file = entryFile("played.qd5", {{1, 2, 3, 4, 5, 6},
                                                      {1, 2, 3, 4, 5, 7},
                                                      {1, 2, 3, 20, 21, 22},
                                                      {10, 11, 12, 13, 30, 31},
                                                      {40, 41, 42, 43, 44, 45}});
    open();
    EXPECT_EQ(window_->windowTitle(), "Check Winnings");
    EXPECT_EQ(window_->width(), 643);
    ASSERT_EQ(dates_->topLevelItemCount(), 1);
    EXPECT_EQ(dates_->topLevelItem(0)->text(0), "ALL") << "a first start has one group for every draw";

    addFile(file);
    ASSERT_EQ(files_->topLevelItemCount(), 1);
    EXPECT_EQ(files_->topLevelItem(0)->text(1), "played.qd5");
    EXPECT_EQ(files_->topLevelItem(0)->text(2), "5");
    // The cost column is entries × 2.00: five entries give 10.00.
    EXPECT_EQ(files_->topLevelItem(0)->text(3), "10.00");
    loadFiles();
    EXPECT_EQ(label("Label6"), "played.qd5");
    EXPECT_EQ(label("Label7"), "5");

    selectDraws({0, 1});
    // Worked by hand: draw 1 pays 1,000,000 (entry 1, six), 50,000 (entry 2,
    // five and the bonus) and 10 (entry 3, three); draw 2 pays 60 (entry 4,
    // four). Five entries in two draws at 2.00 cost 20.00.
    const std::vector<QStringList> rows = resultRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (QStringList{"1", "01/01/2020", "01 - 02 - 03 - 04 - 05 - 06", "Match 6", "played.qd5"}));
    EXPECT_EQ(rows[1], (QStringList{"2", "01/01/2020", "01 - 02 - 03 - 04 - 05 - 07", "Match 5 + Bonus", "played.qd5"}));
    EXPECT_EQ(rows[2][0], "3");
    EXPECT_EQ(rows[2][3], "Match 3");
    EXPECT_EQ(rows[3][0], "4");
    EXPECT_EQ(rows[3][1], "08/01/2020");
    EXPECT_EQ(rows[3][3], "Match 4");
    EXPECT_EQ(hits("Match 6"), "1");
    EXPECT_EQ(hits("Match 5 + Bonus"), "1");
    EXPECT_EQ(hits("Match 5"), "0") << "five and the bonus is not also a five";
    EXPECT_EQ(hits("Match 4"), "1");
    EXPECT_EQ(hits("Match 3"), "1");
    // Two draws double the count: Label7 shows 5 entries × 2 draws = 10 and Label8 their cost,
    // 20.00. Label9 sums the wins, 1,000,000 + 50,000 + 10 + 60 = 1,050,070.00, and Label10 is
    // that less 20.00.
    EXPECT_EQ(label("Label6"), "Multiple Q.O.V Files Loaded.");
    EXPECT_EQ(label("Label7"), "10");
    EXPECT_EQ(label("Label8"), "20.00");
    EXPECT_EQ(label("Label9"), "1,050,070.00");
    EXPECT_EQ(label("Label10"), "Won 1,050,050.00");

    // A click on a division selects its rows in the result list.
    QTreeWidgetItem* match4 = nullptr;
    for (int i = 0; i < display_->topLevelItemCount(); ++i)
        if (display_->topLevelItem(i)->text(0) == "Match 4")
            match4 = display_->topLevelItem(i);
    ASSERT_NE(match4, nullptr);
    const QRect at = display_->visualItemRect(match4);
    QTest::mouseClick(display_->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
    pump();
    // Match 4 is the only win of draw 2 and comes last, at row index 3.
    EXPECT_EQ(Selected_View_Rows(results_), std::vector<int>{3});

    // An empty selection in the draw-list window clears the list and the winnings.
    selectDraws({0, 1}, true);
    EXPECT_TRUE(resultRows().empty());
    EXPECT_EQ(label("Label9"), "---");
    EXPECT_EQ(label("Label10"), "---");
    EXPECT_EQ(hits("Match 6"), "0");
}

// The lowest int as a level must not be stepped down before the range check
// (the sanitized build stops on the overflow).
TEST_F(PrellisWindow, ANumberSetCaptionOutsideTheSetsIsEmpty)
{
    writeDb();
    QDir().mkpath(QString::fromStdString(folder_.File("Databases/html/default")));
    QFile tmpl(QString::fromStdString(folder_.File("Databases/html/default/Prellis.html")));
    ASSERT_TRUE(tmpl.open(QIODevice::WriteOnly));
    // The template asks for set captions at both ends of int and at 0 and 1. Only level 1 names a
    // set, so the report must read "[][][title][]".
    tmpl.write("[<#DBase_Numbers_Caption Level=-2147483648>][<#DBase_Numbers_Caption Level=0>]"
               "[<#DBase_Numbers_Caption Level=1>][<#DBase_Numbers_Caption Level=2147483647>]");
    tmpl.close();
    open();
    ASSERT_NO_FATAL_FAILURE(saveReport());
    EXPECT_EQ(folder_.Read_Text("results.html"), "[][][" + lotto_.User_Number_Sets[0].Title.Str() + "][]");
}

// The shipped template on a game of three sets and twelve divisions: the
// report has a column for every set and a line for every division.
TEST_F(PrellisWindow, TheReportListsEveryDivisionAndEverySet)
{
    // Builds a game of three sets by hand, with every division naming a hit count for each set.
    TQOV_Lotto db;
    db.Title = "Three Sets";
    db.Kind = "Lotto";
    db.Has_Sub_Kind = true;
    db.Sub_Kind = "Fenwo5";
    db.Main_Number_Sets.SetLength(3);
    qov_test::SetNumbers(db.Main_Number_Sets[0], "Main", 5, 50, false);
    qov_test::SetNumbers(db.Main_Number_Sets[1], "Stars", 2, 12, true);
    qov_test::SetNumbers(db.Main_Number_Sets[2], "Extra", 1, 10, true);
    db.User_Number_Sets = db.Main_Number_Sets;
    std::vector<winnings_test::Division_Def> divisions;
    static const char* const titles[12] = {"Match 5+2", "Match 5+1", "Match 5",   "Match 4+2",
                                           "Match 4+1", "Match 3+2", "Match 4",   "Match 2+2",
                                           "Match 3+1", "Match 3",   "Match 1+2", "Match 2+1"};
    // Division m needs 5 − m/3 main numbers, 2 − m%3 stars and one extra, and pays 10 × (12 − m).
    // Example: m = 4 gives 4, 1 and 1 at 80, matching "Match 4+1".
    for (int m = 0; m < 12; ++m)
        divisions.push_back({titles[m], {5 - m / 3, 2 - m % 3, 1}, 10.0 * (12 - m)});
    winnings_test::AddGame(db, "Lotto", 2.5, divisions);
    winnings_test::AddDraw(db, "01/01/2021", {{1, 2, 3, 4, 5}, {1, 2}, {3}});
    db.File_Name = folder_.File("Databases/default.qvx");
    std::string location;
    ASSERT_TRUE(db.SaveToFile(location));
    lotto_ = std::move(db);
    QDir().mkpath(QString::fromStdString(folder_.File("Databases/html/default")));
    // The shipped template goes where the previous test writes its own, the report template for
    // the database named default.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QOV_PRELLIS_TEMPLATE),
                            QString::fromStdString(folder_.File("Databases/html/default/Prellis.html"))));
    // One entry that equals the draw in all three sets, so exactly one result row.
    const std::string file = winnings_test::SaveEntries(lotto_, "three.qd5", {{{1, 2, 3, 4, 5}, {1, 2}, {3}}});
    open();
    addFile(file);
    loadFiles();
    selectDraws({0});
    ASSERT_EQ(resultRows().size(), 1u);
    ASSERT_EQ(display_->topLevelItemCount(), 12);

    ASSERT_NO_FATAL_FAILURE(saveReport());
    const std::string html = folder_.Read_Text("results.html");
    std::string names, counts;
    // The expected cells are built from the display itself, each line ending in <BR>, so the
    // report must keep the display's order of divisions.
    for (int i = 0; i < 12; ++i) {
        names += display_->topLevelItem(i)->text(0).toStdString() + "<BR>";
        counts += display_->topLevelItem(i)->text(1).toStdString() + "<BR>";
    }
    // The last two divisions must be there, so a list cut short cannot pass.
    EXPECT_NE(names.find("Match 1+2<BR>Match 2+1<BR>"), std::string::npos) << names;
    EXPECT_NE(html.find("<td class=\"left\">" + names + "</td>"), std::string::npos) << html;
    EXPECT_NE(html.find("<td>" + counts + "</td>"), std::string::npos) << html;
    EXPECT_NE(html.find("<th>Main</th><th>Stars</th><th>Extra</th><th>Winning Type</th>"), std::string::npos) << html;
    EXPECT_NE(html.find("<td>01 - 02 - 03 - 04 - 05<BR></td><td>01 - 02<BR></td><td>03<BR></td>"), std::string::npos)
        << html;
    EXPECT_EQ(html.find("<#"), std::string::npos) << "every tag and block is written out";
}

TEST_F(PrellisWindow, TenEntriesWithoutAWinShowTheirCostAsLost)
{
    writeDb();
    std::vector<Numbers> entries;
    // Entries 20..29 with 30..34 share no number with either draw.
    for (int i = 0; i < 10; ++i)
        entries.push_back({20 + i, 30, 31, 32, 33, 34});
    const std::string file = entryFile("ten.qd5", entries);
    open();
    addFile(file);
    loadFiles();
    selectDraws({0});
    EXPECT_TRUE(resultRows().empty());
    EXPECT_EQ(label("Label6"), "ten.qd5");
    EXPECT_EQ(label("Label7"), "10");
    EXPECT_EQ(label("Label8"), "20.00");
    EXPECT_EQ(label("Label9"), "0.00");
    // Ten entries on one draw at 2.00 cost 20.00, and with nothing won all of it is shown as lost.
    EXPECT_EQ(label("Label10"), "Lost 20.00");
}

TEST_F(PrellisWindow, WithoutPayoutsEveryWinIsShownAtNothing)
{
    writeDb(false);
    const std::string file = entryFile("wins.qd5", {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}, {10, 11, 12, 13, 30, 31}});
    open();
    addFile(file);
    loadFiles();
    selectDraws({0, 1});
    // Every win is still listed and counted: the check does not stop at the first.
    EXPECT_EQ(resultRows().size(), 3u);
    EXPECT_EQ(hits("Match 6"), "1");
    EXPECT_EQ(hits("Match 5 + Bonus"), "1");
    EXPECT_EQ(hits("Match 4"), "1");
    EXPECT_EQ(label("Label9"), "0.00");
    // Three entries × two draws × 2.00 = 12.00 spent. With no payout data the wins add 0.00, so
    // the whole cost is lost.
    EXPECT_EQ(label("Label10"), "Lost 12.00");
}

TEST_F(PrellisWindow, AnUnreadableFileIsReportedAndTheOthersAreChecked)
{
    writeDb();
    const std::string good = entryFile("good.qd5", {{1, 2, 3, 4, 5, 6}});
    const std::string bad = entryFile("spoilt.qd5", {{1, 2, 3, 4, 5, 6}});
    open();
    addFile(bad);
    addFile(good);
    ASSERT_EQ(files_->topLevelItemCount(), 2);
    {
        // The file is spoilt only after it was added, so adding saw a valid file and only loading
        // meets the bad one.
        std::ofstream spoil(bad, std::ios::binary | std::ios::trunc);
        spoil << "not an entry file";
    }
    // Clearing the answers drops earlier dialogs, so Saw finds only what this load raised.
    answers_.Clear();
    loadFiles();
    ASSERT_TRUE(answers_.Saw(QStringLiteral("Error while loading database file(s):")));
    EXPECT_TRUE(answers_.Saw(QStringLiteral("spoilt.qd5")));
    selectDraws({0});
    const std::vector<QStringList> rows = resultRows();
    ASSERT_EQ(rows.size(), 1u) << "the readable file is still checked";
    EXPECT_EQ(rows[0][4], "good.qd5");
    // Only good.qd5's one entry on one draw is paid for: 1 × 2.00.
    EXPECT_EQ(label("Label8"), "2.00") << "the spoilt file adds no entries";
}

TEST_F(PrellisWindow, OlderListsAreImportedIntoAGroup)
{
    writeDb();
    // Ten records, of which only the first matches draw 1.
    std::vector<Numbers> records(10, Numbers{40, 41, 42, 43, 44, 45});
    records[0] = {1, 2, 3, 4, 5, 6};
    const std::string qd3 = winnings_test::WriteQD3("old.qd3", records);
    open();
    addFile(qd3);
    ASSERT_EQ(files_->topLevelItemCount(), 1);
    EXPECT_EQ(files_->topLevelItem(0)->text(2), "10");
    EXPECT_EQ(files_->topLevelItem(0)->text(3), "25.00") << "older lists are priced at 2.50 an entry";
    loadFiles();
    selectDraws({0});
    const std::vector<QStringList> rows = resultRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "1");
    EXPECT_EQ(rows[0][3], "Match 6");
    EXPECT_EQ(rows[0][4], "old.qd3");
}

TEST_F(PrellisWindow, GroupsAndCheckBoxesSurviveARestart)
{
    writeDb();
    const std::string first = entryFile("first.qd5", {{1, 2, 3, 4, 5, 6}});
    const std::string second = entryFile("second.qd5", {{1, 2, 3, 4, 5, 6}});
    open();
    addFile(first);
    addFile(second);
    files_->topLevelItem(1)->setCheckState(0, Qt::Unchecked); // what a click on its box does
    trigger("PopupMenu1", "AddDate1");
    QWidget* datePicker = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "QOV_Datepick_Page" && w->isVisible())
            datePicker = w;
    ASSERT_NE(datePicker, nullptr);
    auto* calendar = datePicker->findChild<QCalendarWidget*>(QStringLiteral("MonthCalendar1"));
    calendar->setSelectedDate(QDate(2020, 1, 8));
    // A second click on BitBtn1 tries to add the same date again, and the list must still gain one
    // group.
    datePicker->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    datePicker->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    pump();
    ASSERT_EQ(dates_->topLevelItemCount(), 2) << "the same date is added once";
    EXPECT_EQ(dates_->topLevelItem(1)->text(0), "08/01/2020") << "written as the draws write their dates";
    // The new group is unchecked too, so the restart has a checked and an unchecked group and file
    // to keep.
    dates_->topLevelItem(1)->setCheckState(0, Qt::Unchecked);

    // Stop ends the host. open starts a new one, reuses the module path and looks every widget up
    // again.
    Stop();
    open();
    ASSERT_EQ(dates_->topLevelItemCount(), 2);
    EXPECT_EQ(dates_->topLevelItem(0)->text(0), "ALL");
    EXPECT_EQ(dates_->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(dates_->topLevelItem(1)->text(0), "08/01/2020");
    EXPECT_EQ(dates_->topLevelItem(1)->checkState(0), Qt::Unchecked);
    ASSERT_EQ(files_->topLevelItemCount(), 2);
    EXPECT_EQ(files_->topLevelItem(0)->text(1), "first.qd5");
    EXPECT_EQ(files_->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(files_->topLevelItem(1)->text(1), "second.qd5");
    EXPECT_EQ(files_->topLevelItem(1)->checkState(0), Qt::Unchecked);

    // Only the checked file was loaded at the start.
    selectDraws({0});
    const std::vector<QStringList> rows = resultRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][4], "first.qd5");
}

TEST_F(PrellisWindow, WithoutSelectedDrawsItSaysWhereToSelectThemAndShowsTheDrawList)
{
    writeDb();
    const std::string file = entryFile("hint.qd5", {{1, 2, 3, 4, 5, 6}});
    open();
    addFile(file);
    loadFiles();
    auto* hint = window_->findChild<QWidget*>(QStringLiteral("Draw_List_Hint"));
    ASSERT_NE(hint, nullptr);
    // The hint shows because no draw is selected yet, even with a file loaded.
    EXPECT_TRUE(hint->isVisible()) << "a fresh start has no draws selected";
    auto* text = hint->findChild<QLabel*>(QStringLiteral("Draw_List_Hint_Text"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().contains(QStringLiteral("\"Draw List\""))) << text->text().toStdString();
    EXPECT_TRUE(resultRows().empty());
    {
        // The object lives only in this block, so its handle is in the shared cell while the
        // button is clicked and the earlier value is back afterwards.
        Draw_List_Stand_In list;
        auto* button = hint->findChild<QPushButton*>(QStringLiteral("ShowDrawList1"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        pump();
        // One click sends one show message and makes the window visible.
        EXPECT_EQ(list.Shown, 1);
        EXPECT_TRUE(list.isVisible());
    }

    selectDraws({0});
    EXPECT_EQ(resultRows().size(), 1u);
    // Selecting a draw fills the list and hides the hint. Taking it out again empties the list and
    // brings the hint back.
    EXPECT_FALSE(hint->isVisible()) << "with draws selected the hint goes";
    selectDraws({0}, true); // the Ctrl+click takes the draw out of the selection
    EXPECT_TRUE(resultRows().empty());
    EXPECT_TRUE(hint->isVisible());
}

// The dialog of "Add File(s)" names each kind of file once, as it is called.
TEST_F(PrellisWindow, TheAddFilesDialogShowsEachFilterOnce)
{
    writeDb();
    const std::string file = entryFile("played.qd5", {{1, 2, 3, 4, 5, 6}});
    open();
    // The filter box as the dialog opens, before it is answered.
    struct Filter_Box : QObject {
        std::string shown;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (auto* dialog = qobject_cast<QFileDialog*>(watched); dialog && event->type() == QEvent::Show)
                shown = qov_test::Filter_Box_Lines(*dialog);
            return false;
        }
    } box;
    qApp->installEventFilter(&box);
    addFile(file);
    qApp->removeEventFilter(&box);
    // The four filters joined by " | ", each once, in the order they are offered.
    EXPECT_EQ(box.shown, "Q.O.V File (*.qd5) | QD4 File (*.qd4) | QD3 File (*.qd3) | All Files (*.qd5, *.qd4, *.qd3)");
    EXPECT_EQ(files_->topLevelItemCount(), 1) << "the file chosen is added";
}

TEST_F(PrellisWindow, InsertAndDeleteFollowTheListsWithoutTheMenu)
{
    writeDb();
    const std::string file = entryFile("keys.qd5", {{1, 2, 3, 4, 5, 6}});
    open();
    // The player works on the files' tab.
    auto* tabs = window_->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(1);
    pump();
    auto* menu = window_->findChild<QMenu*>(QStringLiteral("PopupMenu2"));
    ASSERT_NE(menu, nullptr);
    QAction* add = menu->findChild<QAction*>(QStringLiteral("AddFiles1"));
    QAction* remove = menu->findChild<QAction*>(QStringLiteral("DeleteFile1"));
    ASSERT_NE(add, nullptr);
    ASSERT_NE(remove, nullptr);
    // The menu was last opened while no group was selected.
    dates_->clearSelection();
    emit menu->aboutToShow();
    EXPECT_FALSE(add->isEnabled());
    EXPECT_FALSE(remove->isEnabled());

    // Clicking the first group selects it. The menu's items follow the selection without the menu
    // being shown again.
    QTest::mouseClick(dates_->viewport(), Qt::LeftButton, Qt::NoModifier,
                      dates_->visualItemRect(dates_->topLevelItem(0)).center());
    pump();
    EXPECT_TRUE(add->isEnabled()) << "a selected group takes files";
    window_->activateWindow();
    files_->setFocus();
    answers_.Queue(QStringLiteral("file:") + QString::fromStdString(file));
    // Insert goes to the window, not the menu, and the queued file answers the dialog it opens.
    QTest::keyClick(window_->windowHandle(), Qt::Key_Insert);
    pump();
    ASSERT_EQ(files_->topLevelItemCount(), 1) << "Insert adds files";
    // Adding a file leaves no file row selected, so Delete stays disabled.
    EXPECT_FALSE(remove->isEnabled()) << "no file row is selected";
    // The window is active again once the file dialog has gone.
    window_->activateWindow();
    files_->setFocus();

    QTest::mouseClick(files_->viewport(), Qt::LeftButton, Qt::NoModifier,
                      files_->visualItemRect(files_->topLevelItem(0)).center());
    pump();
    EXPECT_TRUE(remove->isEnabled());
    // The queued "&Yes" answers the confirmation that Delete asks for.
    answers_.Queue(QStringLiteral("&Yes"));
    QTest::keyClick(window_->windowHandle(), Qt::Key_Delete);
    pump();
    EXPECT_EQ(files_->topLevelItemCount(), 0) << "Delete removes the selected file";
    // With the only file gone there is no selection, so Delete is disabled again.
    EXPECT_FALSE(remove->isEnabled());
}

TEST_F(PrellisWindow, NoResultColumnCutsItsCaptionOrItsNumbers)
{
    writeDb();
    const std::string file = entryFile("wide.qd5", {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 48}, {10, 11, 12, 13, 44, 49}});
    open();
    addFile(file);
    loadFiles();
    selectDraws({0, 1});
    const std::vector<QStringList> rows = resultRows();
    ASSERT_EQ(rows.size(), 3u);
    QHeaderView* header = results_->horizontalHeader();
    // Cells are measured with the table's font and captions with the header's, as each is painted.
    const QFontMetrics cells = results_->fontMetrics();
    for (int c = 0; c < results_->model()->columnCount(); ++c) {
        const QString caption = results_->model()->headerData(c, Qt::Horizontal).toString();
        SCOPED_TRACE(caption.toStdString());
        // Each header section is at least as wide as its caption's text.
        EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(caption));
    }
    // The caption, the date and every number of the entry; the numbers are
    // painted three pixels in from each side.
    for (const QStringList& row : rows)
        for (int c = 0; c <= 2; ++c)
            EXPECT_GE(header->sectionSize(c), cells.horizontalAdvance(row[c]) + 6) << row[c].toStdString();
    EXPECT_GE(header->sectionSize(2), cells.horizontalAdvance(QStringLiteral("49 - 49 - 49 - 49 - 49 - 49")) + 6)
        << "room for the widest numbers of the set";

    // Where the columns need more than the first width, the player can widen the window.
    window_->resize(header->length() + 40, window_->height());
    pump();
    EXPECT_GE(window_->width(), header->length() + 40);
}

TEST_F(PrellisWindow, GroupedNumbersKeepTheLocalesSeparators)
{
    // The default locale is saved and set back at the end. fr_FR groups thousands with U+202F and
    // writes decimals with a comma.
    const QLocale before;
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
    writeDb();
    // 1200 entries at 2.00 cost 2,400.00 on one draw and 4,800.00 on two, both large enough to
    // need a group separator.
    const std::string file = entryFile("many.qd5", std::vector<Numbers>(1200, Numbers{40, 41, 42, 43, 44, 45}));
    open();
    addFile(file);
    ASSERT_EQ(files_->topLevelItemCount(), 1);
    const QString narrow(QChar(0x202F));
    EXPECT_EQ(files_->topLevelItem(0)->text(2), "1" + narrow + "200");
    EXPECT_EQ(files_->topLevelItem(0)->text(3), "2" + narrow + "400,00");
    loadFiles();
    EXPECT_EQ(label("Label7"), "1" + narrow + "200");
    selectDraws({0, 1});
    EXPECT_EQ(label("Label7"), "2" + narrow + "400");
    EXPECT_EQ(label("Label8"), "4" + narrow + "800,00");
    EXPECT_EQ(label("Label10"), "Lost 4" + narrow + "800,00");
    QLocale::setDefault(before);
}

// Drags from other modules' lists onto the file centre: draws onto the dates,
// a file onto the files; the checker's own drags and foreign ones are refused.
TEST_F(PrellisWindow, TheFileCentreTakesDrawsAndFilesDraggedFromOtherModules)
{
    writeDb();
    const std::string tickets = entryFile("tickets.qd5", {{1, 2, 3, 4, 5, 6}});
    open();
    // Opens the shared drag record that the module reads on a drop. fill sets it before each drop.
    qov_platform::SharedCell cell;
    ASSERT_TRUE(cell.Open(qov_cell::Track_DragDrop, sizeof(DragDrop_Framework)));
    DragDrop_Framework* record = cell.As<DragDrop_Framework>();
    QWidget other;
    QMimeData ours, files;
    // ours carries the module's drag format with no data, since what is dragged is read from the
    // record. files carries only a file URI.
    ours.setData(QStringLiteral("application/x-qov-dragdrop"), QByteArray());
    files.setData(QStringLiteral("text/uri-list"), QByteArray("file:///tmp/tickets.qd5"));
    // Sends a drag-enter and then a drop at (5, 5) on the list's viewport. Both must agree, and
    // the drop's acceptance is returned.
    auto drop = [&](QTreeWidget* on, QMimeData* data) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(on->viewport(), &enter);
        QDropEvent release(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(on->viewport(), &release);
        pump();
        EXPECT_EQ(enter.isAccepted(), release.isAccepted());
        return release.isAccepted();
    };
    auto fill = [&](int32_t kind, const char* name, QWidget* from, std::vector<int32_t> indices) {
        record->Kind = kind;
        record->Source_Name = name;
        record->Source_Window = qov_platform::HandleOf(from);
        record->Indices.SetLength(static_cast<int32_t>(indices.size()));
        for (std::size_t i = 0; i < indices.size(); ++i)
            record->Indices[static_cast<int32_t>(i)] = indices[i];
    };

    const int dates = dates_->topLevelItemCount();
    // Of indices 1, 9 and -1, only 1 lies within the database's two draws, so exactly one group is
    // added.
    fill(DragDrop_Kind_Draws, "QOV_Mem_Map", &other, {1, 9, -1});
    EXPECT_TRUE(drop(dates_, &ours));
    EXPECT_EQ(dates_->topLevelItemCount(), dates + 1) << "one group for the one draw the database holds";
    EXPECT_FALSE(drop(files_, &ours)) << "draws are no file";
    // A drag whose source window is the checker itself is refused, even with a well-formed record.
    fill(DragDrop_Kind_Draws, "QOV_Mem_Map", window_, {0});
    EXPECT_FALSE(drop(dates_, &ours)) << "its own drag";
    fill(DragDrop_Kind_Draws, "QOV_Mem_Map", &other, {0});
    EXPECT_FALSE(drop(dates_, &files)) << "a foreign drag";
    EXPECT_EQ(dates_->topLevelItemCount(), dates + 1);

    const int before = files_->topLevelItemCount();
    // A file drag names the file in Source_Name and has no indices.
    fill(DragDrop_Kind_File, tickets.c_str(), &other, {});
    EXPECT_FALSE(drop(dates_, &ours)) << "a file is no draw";
    EXPECT_TRUE(drop(files_, &ours));
    ASSERT_EQ(files_->topLevelItemCount(), before + 1);
    EXPECT_EQ(files_->topLevelItem(before)->text(2), "1");
    // Source_Name points at a string of this test, so the record is reset before it goes out of
    // scope.
    record->Source_Name = nullptr;
    record->Indices.SetLength(1);
}

// A "Send To" of entries and of draws adds them to the first loaded list;
// a record naming a cell of the wrong kind adds nothing.
TEST_F(PrellisWindow, EntriesAndDrawsSentToTheCheckerJoinTheFirstList)
{
    writeDb();
    const std::string file = entryFile("lost.qd5", {{20, 30, 31, 32, 33, 34}});
    open();
    addFile(file);
    loadFiles();
    selectDraws({0});
    // The file's one entry wins nothing on draw 1, so any row that appears later comes from what
    // is sent.
    ASSERT_TRUE(resultRows().empty());

    TQOV_User_Lotto_DBase sent;
    sent.Number_Sets = lotto_.User_Number_Sets;
    sent.Entries.SetLength(1);
    std::string loc;
    const int32_t lengths[] = {6};
    // Gives entry 0 one set of six numbers, which the loop then fills with draw 1's numbers.
    sent.AllocEntry(0, 1, lengths, loc);
    for (int k = 0; k < 6; ++k)
        sent.Entries[0].Numbers[0][k] = static_cast<uint8_t>(k + 1); // draw 1's numbers
    sent.Entries[0].Label = "sent";
    qov_platform::SharedCell source, cell;
    // The source cell holds only a pointer to sent, an object of this test, through which the
    // module reads its entries.
    ASSERT_TRUE(source.Open(qov_cell::QOV_Mem_Map_UDBase, sizeof(void*)));
    *source.As<const TQOV_User_Lotto_DBase*>() = &sent;
    ASSERT_TRUE(cell.Open(qov_cell::Track_DragDrop, sizeof(DragDrop_Framework)));
    DragDrop_Framework* record = cell.As<DragDrop_Framework>();
    QWidget other;
    auto send = [&](int32_t kind, const char* name, std::vector<int32_t> indices) {
        record->Kind = kind;
        record->Source_Name = name;
        record->Source_Window = qov_platform::HandleOf(&other);
        record->Indices.SetLength(static_cast<int32_t>(indices.size()));
        for (std::size_t i = 0; i < indices.size(); ++i)
            record->Indices[static_cast<int32_t>(i)] = indices[i];
        // WM_DROP_DATA is sent straight to the window, and the draw is selected again so the
        // results are worked out anew.
        qov_platform::SendMessage(qov_platform::HandleOf(window_), WM_DROP_DATA, 0, 0);
        pump();
        selectDraws({0});
    };
    // Entries said to come from QOV_Mem_Map point at the draw database's cell, so nothing joins
    // the list.
    send(DragDrop_Kind_Entries, "QOV_Mem_Map", {0});
    EXPECT_TRUE(resultRows().empty()) << "entries said to be in the draw database";
    // Of indices 3, 0 and -1, only 0 names an entry of sent, which holds one.
    send(DragDrop_Kind_Entries, "QOV_Mem_Map_UDBase", {3, 0, -1});
    std::vector<QStringList> rows = resultRows();
    ASSERT_EQ(rows.size(), 1u) << "the one entry the index names";
    EXPECT_EQ(rows[0][3], "Match 6");
    // Index 0 is draw 1 and 7 is no draw. Draw 1 checked against itself wins Match 6.
    send(DragDrop_Kind_Draws, "QOV_Mem_Map", {0, 7});
    rows = resultRows();
    ASSERT_EQ(rows.size(), 2u) << "draw 1 itself";
    EXPECT_EQ(rows[1][3], "Match 6");
    *source.As<const TQOV_User_Lotto_DBase*>() = nullptr;
    // The name and indices are reset, just after the pointer to sent, before sent and the test's
    // strings are destroyed.
    record->Source_Name = nullptr;
    record->Indices.SetLength(1);
}
