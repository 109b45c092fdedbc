// The draw-list window: what it shows, how modules talk to it through the
// cell QOV_LottoList_Map, what a user's selection announces, what a reload
// does, and where it is opened from.
#include "host/draw_list_page.h"
#include "tests/host/host_fixture.h"
#include "platform/qov_cells.h"
#include "platform/qov_ini.h"
#include "host/shared/qov_lottolist_map.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QMenu>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace host_test;
using qov_platform::HandleOf;
using qov_platform::PostMessage;
using qov_platform::SendMessage;

namespace {

// Copies the shared array into a vector so gtest can compare and print it.
std::vector<int32_t> indicesOf(const LottoList_Map_Framework& record)
{
    std::vector<int32_t> out;
    for (int32_t i = 0; i < record.Indices.Length(); ++i)
        out.push_back(record.Indices[i]);
    return out;
}

int countOf(const std::vector<std::string>& events, const std::string& text)
{
    return static_cast<int>(std::count(events.begin(), events.end(), text));
}

// Sorted so the comparison does not depend on the order in which the selection model reports rows.
std::vector<int> selectedRows(QTableView* view)
{
    std::vector<int> rows;
    for (const QModelIndex& index : view->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

// Each test opens the shared cell through cell_, which TearDown closes before the host fixture
// tears down.
class DrawList : public HostFixture {
protected:
    // The cell as a module opens it: by name, four bytes.
    LottoList_Map_Framework* openCell()
    {
        // Returns null if the named cell cannot be opened, so callers can ASSERT_NE on the result.
        if (!cell_.Open(qov_cell::QOV_LottoList_Map, 4))
            return nullptr;
        return cell_.As<LottoList_Map_Framework>();
    }

    // What the user does: the "Lotto" drop-down's "Draw List" entry.
    TQOV_Draw_List_Page* openFromMenu()
    {
        // Emitting aboutToShow first lets anything connected to it fill the menu, as happens when
        // the user opens it, before the actions are read.
        QMenu* menu = main()->Lotto_Menu();
        emit menu->aboutToShow();
        const QList<QAction*> actions = menu->actions();
        // Gives null unless "Draw List" is the last entry, so a misplaced entry fails the caller's
        // null check.
        if (actions.isEmpty() || actions.last()->text() != QStringLiteral("Draw List"))
            return nullptr;
        actions.last()->trigger();
        // Lets the events queued by the trigger run before the page is looked up.
        pump();
        return host_->Draw_List()->Page();
    }

    // Eight draws, and a module open that sees every announcement, forwarded by the host.
    void startWatched()
    {
        ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "Eight Draws", "Lotto", "", 8));
        folder_.Write_Module_List({addModule(QOV_TEST_MODULE_GOOD, "Watcher")});
        Start();
        // Opening the module here is what makes its events readable under "Watcher".
        main()->Tool_Bar->Button("Watcher")->click();
        pump();
    }

    void clickRow(QTableView* view, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Clicks the Date column. Because the view selects whole rows, this selects the entire
        // row.
        const QRect cell = view->visualRect(view->model()->index(row, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, cell.center());
        pump();
    }

    void TearDown() override
    {
        cell_.Close();
        HostFixture::TearDown();
    }

    qov_platform::SharedCell cell_;
};

TEST_F(DrawList, ItListsEveryDrawWithItsDateAndNumbersAndNamesItselfInTheCellFromTheStart)
{
    ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "Eight Draws", "Lotto", "", 8));
    Start();
    LottoList_Map_Framework* record = openCell();
    ASSERT_NE(record, nullptr);
    TQOV_Draw_List_Page* hidden = host_->Draw_List()->Page();
    ASSERT_NE(hidden, nullptr) << "made with the host's other parts";
    EXPECT_FALSE(hidden->isVisible()) << "until the user or a module asks for it";
    EXPECT_EQ(record->List_Window, HandleOf(hidden));
    // A reply of 1 means the resize was accepted. The following check shows it did not show the
    // window.
    EXPECT_EQ(SendMessage(record->List_Window, WM_LOTTOLIST_RESIZE, 3, 0), 1) << "a hidden window answers";
    EXPECT_FALSE(hidden->isVisible());

    TQOV_Draw_List_Page* page = openFromMenu();
    ASSERT_EQ(page, hidden);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Draw List"));
    EXPECT_EQ(record->List_Window, HandleOf(page));

    QAbstractItemModel* model = page->List->model();
    ASSERT_EQ(model->rowCount(), 8);
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Draw"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Date"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Main"));
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(model->index(7, 0).data().toString(), QStringLiteral("8"));
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("04/01/2020"));
    EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("01 - 08 - 15 - 22 - 29 - 36"));
    EXPECT_EQ(model->index(3, 2).data().toString(), QStringLiteral("04 - 11 - 18 - 25 - 32 - 39"));
    EXPECT_EQ(page->List->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(page->List->selectionBehavior(), QAbstractItemView::SelectRows);

    // The user's close hides it; it still answers, with nothing selected.
    clickRow(page->List, 2);
    ASSERT_EQ(selectedRows(page->List), (std::vector<int>{2}));
    page->close();
    pump();
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(host_->Draw_List()->Page(), page);
    EXPECT_EQ(record->List_Window, HandleOf(page));
    // Closing the window also empties its selection.
    EXPECT_TRUE(selectedRows(page->List).empty());
    EXPECT_EQ(SendMessage(record->List_Window, WM_LOTTOLIST_RESIZE, 3, 0), 1);

    // Opened again, it is the same window.
    EXPECT_EQ(openFromMenu(), page);
    EXPECT_TRUE(page->isVisible());

    // The host's close: the record names no window any more.
    main()->close();
    ASSERT_TRUE(main()->Closed());
    // Once the host has closed, it no longer has a page to hand out.
    EXPECT_EQ(host_->Draw_List()->Page(), nullptr);
}

// What the statistics lists, the draw chart and the hit-rank list do before
// the user has ever opened the window, and what the ticket checker sends to
// open it.
TEST_F(DrawList, AHighlightOrAShowRequestBringsTheHiddenWindowForward)
{
    ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "Eight Draws", "Lotto", "", 8));
    Start();
    LottoList_Map_Framework* record = openCell();
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->List_Window, 0u);
    TQOV_Draw_List_Page* page = host_->Draw_List()->Page();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->isVisible());

    // The module sizes the array to 2 and names draws 5 and 1. Both the selection and the array
    // come back in row order, {1, 5}.
    ASSERT_EQ(SendMessage(record->List_Window, WM_LOTTOLIST_RESIZE, 2, 0), 1);
    record->Indices[0] = 5;
    record->Indices[1] = 1;
    EXPECT_EQ(SendMessage(record->List_Window, WM_LOTTOLIST_HIGHLIGHT, 0, 0), 1);
    pump();
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(selectedRows(page->List), (std::vector<int>{1, 5}));
    EXPECT_EQ(indicesOf(*record), (std::vector<int32_t>{1, 5}));

    struct Case {
        const char* Name;
        std::function<void()> Away;
    };
    // The cases run in order on the same page. WM_PLUGIN_SHOW must both re-show a closed window
    // and restore a minimised one.
    const Case cases[] = {
        {"closed", [&] { page->close(); }},
        {"minimised", [&] { page->showMinimized(); }},
    };
    for (const Case& c : cases) {
        c.Away();
        pump();
        EXPECT_EQ(SendMessage(record->List_Window, WM_PLUGIN_SHOW, 0, 0), 1) << c.Name;
        pump();
        EXPECT_TRUE(page->isVisible()) << c.Name;
        EXPECT_FALSE(page->isMinimized()) << c.Name;
    }
}

TEST_F(DrawList, AHighlightSelectsTheNamedDrawsAndWritesTheSelectionBack)
{
    ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "Eight Draws", "Lotto", "", 8));
    Start();
    LottoList_Map_Framework* record = openCell();
    ASSERT_NE(record, nullptr);
    TQOV_Draw_List_Page* page = openFromMenu();
    ASSERT_NE(page, nullptr);

    struct Case {
        std::vector<int32_t> Sent;
        std::vector<int> Selected;
    };
    const Case cases[] = {
        {{4, 4, 99999}, {4}},        // draw 5 once; an index beyond the draws is skipped
        {{-1, 7, 6}, {6, 7}},        // negative skipped; the selection is in draw order
        {{0, 1, 2, 5}, {0, 1, 2, 5}}, // a run and a single row
        {{}, {}},                    // nothing named: nothing selected
    };
    for (const Case& c : cases) {
        // Tags every failure inside this iteration with the indices that were sent.
        SCOPED_TRACE(::testing::PrintToString(c.Sent));
        // What a module does: size, fill, highlight.
        ASSERT_EQ(SendMessage(record->List_Window, WM_LOTTOLIST_RESIZE, c.Sent.size(), 0), 1);
        ASSERT_EQ(record->Indices.Length(), static_cast<int32_t>(c.Sent.size()));
        for (std::size_t i = 0; i < c.Sent.size(); ++i)
            record->Indices[static_cast<int32_t>(i)] = c.Sent[i];
        EXPECT_EQ(SendMessage(record->List_Window, WM_LOTTOLIST_HIGHLIGHT, 0, 0), 1);
        EXPECT_EQ(selectedRows(page->List), c.Selected);
        // The highlight rewrites the array to match what was actually selected, so skipped and
        // duplicate indices disappear.
        EXPECT_EQ(indicesOf(*record), std::vector<int32_t>(c.Selected.begin(), c.Selected.end()));
    }

    // Resizing keeps what is there and adds zeros.
    ASSERT_EQ(SendMessage(record->List_Window, WM_LOTTOLIST_HIGHLIGHT, 0, 0), 1);
    // The test shortens the array itself, not by message. This starts from {3, 5}, since the last
    // case left it empty.
    record->Indices.SetLength(2);
    record->Indices[0] = 3;
    record->Indices[1] = 5;
    ASSERT_EQ(SendMessage(record->List_Window, WM_LOTTOLIST_RESIZE, 4, 0), 1);
    EXPECT_EQ(indicesOf(*record), (std::vector<int32_t>{3, 5, 0, 0}));
    // 1 << 40 is beyond what an int32 length can hold. The reply is 0 and the array keeps its four
    // entries.
    EXPECT_EQ(SendMessage(record->List_Window, WM_LOTTOLIST_RESIZE, qov_platform::WParam(1) << 40, 0), 0)
        << "a count no array can have is refused";
    EXPECT_EQ(indicesOf(*record), (std::vector<int32_t>{3, 5, 0, 0}));

    // A recheck announces the window's own selection again, whatever a
    // module left in the array.
    ASSERT_EQ(SendMessage(record->List_Window, WM_LOTTOLIST_HIGHLIGHT, 0, 0), 1);
    // {3, 5, 0, 0} selects rows 0, 3 and 5: the repeated 0 counts once.
    ASSERT_EQ(selectedRows(page->List), (std::vector<int>{0, 3, 5}));
    record->Indices.SetLength(1);
    record->Indices[0] = 7;
    // A posted message is queued, so pump must run before the array is checked. The recheck
    // overwrites the {7} left by the module with the window's selection {0, 3, 5}.
    ASSERT_TRUE(PostMessage(record->List_Window, WM_LOTTOLIST_RECHECK, 0, 0));
    pump();
    EXPECT_EQ(indicesOf(*record), (std::vector<int32_t>{0, 3, 5}));
}

TEST_F(DrawList, AUsersClickAndShiftClickEachAnnounceOneChange)
{
    startWatched();
    LottoList_Map_Framework* record = openCell();
    ASSERT_NE(record, nullptr);
    TQOV_Draw_List_Page* page = openFromMenu();
    ASSERT_NE(page, nullptr);
    // Events are cleared before each step, so each count covers only that step.
    folder_.Clear_Events();

    clickRow(page->List, 2);
    EXPECT_EQ(countOf(events("Watcher"), "msg 0x5F5 w=1"), 1);
    EXPECT_EQ(indicesOf(*record), (std::vector<int32_t>{2}));

    folder_.Clear_Events();
    // A shift-click from row 2 to row 4 selects three rows, but the watcher must see only one
    // change.
    clickRow(page->List, 4, Qt::ShiftModifier);
    EXPECT_EQ(selectedRows(page->List), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(countOf(events("Watcher"), "msg 0x5F5 w=1"), 1) << "one change for the whole range";
    EXPECT_EQ(indicesOf(*record), (std::vector<int32_t>{2, 3, 4}));

    // A drag over four rows changes the selection at every row: one change.
    folder_.Clear_Events();
    // The centre of the Date cell of a row, in viewport coordinates, as clickRow uses.
    const auto centre = [&](int row) { return page->List->visualRect(page->List->model()->index(row, 1)).center(); };
    QWidget* viewport = page->List->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, centre(4));
    for (int row = 5; row <= 7; ++row) {
        // A move carrying LeftButton among the held buttons extends the drag selection from row 4
        // to the moved-over row.
        QMouseEvent move(QEvent::MouseMove, centre(row), viewport->mapToGlobal(centre(row)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        pump();
    }
    ASSERT_EQ(selectedRows(page->List), (std::vector<int>{4, 5, 6, 7}));
    // The announcement waits for the release, not for each row the drag adds.
    EXPECT_EQ(countOf(events("Watcher"), "msg 0x5F5 w=1"), 0) << "nothing while the button is held";
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, centre(7));
    pump();
    EXPECT_EQ(countOf(events("Watcher"), "msg 0x5F5 w=1"), 1);
    EXPECT_EQ(indicesOf(*record), (std::vector<int32_t>{4, 5, 6, 7}));

    // A module's highlight is announced too, once.
    folder_.Clear_Events();
    // The module's highlight goes through the same path as a click: one announcement.
    ASSERT_EQ(SendMessage(record->List_Window, WM_LOTTOLIST_RESIZE, 1, 0), 1);
    record->Indices[0] = 6;
    ASSERT_EQ(SendMessage(record->List_Window, WM_LOTTOLIST_HIGHLIGHT, 0, 0), 1);
    pump();
    EXPECT_EQ(countOf(events("Watcher"), "msg 0x5F5 w=1"), 1);
}

// Tab leaves the list (here, the window's only control): it never steps the
// current cell along the row into the next draw, selecting and announcing it.
TEST_F(DrawList, TabNeverStepsThroughTheCells)
{
    startWatched();
    TQOV_Draw_List_Page* page = openFromMenu();
    ASSERT_NE(page, nullptr);
    clickRow(page->List, 2);
    const QModelIndex current = page->List->currentIndex();
    folder_.Clear_Events();
    // Twice the column count, here 6 Tab presses, is enough to walk past every cell of row 2 if
    // Tab moved between cells.
    for (int i = 0; i < 2 * page->List->model()->columnCount(); ++i)
        QTest::keyClick(page->List, Qt::Key_Tab);
    pump();
    EXPECT_EQ(page->List->currentIndex(), current);
    EXPECT_EQ(selectedRows(page->List), (std::vector<int>{2}));
    EXPECT_EQ(countOf(events("Watcher"), "msg 0x5F5 w=1"), 0) << "no change announced";
}

TEST_F(DrawList, EveryLoadRefillsTheListEmptiesTheSelectionAndAnnouncesIt)
{
    ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "Five Draws", "Lotto", "", 5));
    folder_.Write_Module_List({addModule(QOV_TEST_MODULE_GOOD, "Watcher")});
    Start();
    main()->Tool_Bar->Button("Watcher")->click();
    pump();
    LottoList_Map_Framework* record = openCell();
    ASSERT_NE(record, nullptr);
    TQOV_Draw_List_Page* page = openFromMenu();
    ASSERT_NE(page, nullptr);
    // A click on row 1 then a shift-click on row 3 gives {1, 2, 3}, so there is a non-empty
    // selection for the reload to empty.
    clickRow(page->List, 1);
    clickRow(page->List, 3, Qt::ShiftModifier);
    ASSERT_EQ(indicesOf(*record), (std::vector<int32_t>{1, 2, 3}));

    folder_.Clear_Events();
    // The database file is rewritten with seven draws before the host is told of the change.
    ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "Seven Draws", "Lotto", "", 7));
    ASSERT_TRUE(PostMessage(appWindow(), WM_DATABASE_CHANGED_1, 0, 0));
    pump();
    EXPECT_EQ(page->List->model()->rowCount(), 7);
    EXPECT_TRUE(selectedRows(page->List).empty());
    EXPECT_EQ(record->Indices.Length(), 0);
    const std::vector<std::string> seen = events("Watcher");
    // The watcher sees the database change itself once, and the emptied selection once.
    EXPECT_EQ(countOf(seen, "msg 0x626 w=1"), 1);
    EXPECT_EQ(countOf(seen, "msg 0x5F5 w=1"), 1) << "the emptied selection is announced once";

    // A reload with the modules restarted: the same.
    clickRow(page->List, 6);
    ASSERT_EQ(indicesOf(*record), (std::vector<int32_t>{6}));
    // The same result is expected when the reload restarts the modules: the list keeps seven rows
    // and the selection and array end up empty.
    main()->Reload_Database_With_Restart();
    pump();
    EXPECT_EQ(record->Indices.Length(), 0);
    EXPECT_TRUE(selectedRows(page->List).empty());
    EXPECT_EQ(page->List->model()->rowCount(), 7);
}

TEST_F(DrawList, TheEntryEndsTheLottoMenuAndTheWindowReopensWhereItWasLeft)
{
    Start();
    TQOV_Draw_List_Page* page = openFromMenu();
    ASSERT_NE(page, nullptr) << "\"Draw List\" is the menu's last entry";
    page->move(140, 150);
    page->resize(430, 330);
    // Width and Height store the frame size, while the window comes back with the inner size of
    // 430 by 330 it was given.
    const QSize frame = page->frameGeometry().size(); // what the keys keep
    main()->close();
    ASSERT_TRUE(main()->Closed());
    // The keys are read only after Stop, once the host has finished.
    Stop();

    // The section name is the user prefix followed by the window's name.
    const std::string section = User_Prefix() + "Q.O.V Draw List";
    qov_platform::IniFile ini(folder_.File("data/qov.ini"));
    EXPECT_EQ(ini.ReadString(section, "Visible", ""), "1");
    EXPECT_EQ(ini.ReadInteger(section, "Width", 0), frame.width());
    EXPECT_EQ(ini.ReadInteger(section, "Height", 0), frame.height());

    Start();
    page = host_->Draw_List()->Page();
    // The window was visible when the host closed, so Visible was stored as 1 and the window is
    // made and shown again on start.
    ASSERT_NE(page, nullptr) << "shown at the first showing of the main window";
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->frameGeometry().topLeft(), QPoint(140, 150));
    EXPECT_EQ(page->size(), QSize(430, 330));
    EXPECT_EQ(page->List->model()->rowCount(), 2);

    // The page is closed before the main window, so the stored Visible becomes 0.
    page->close();
    main()->close();
    Stop();
    qov_platform::IniFile again(folder_.File("data/qov.ini"));
    EXPECT_EQ(again.ReadString(section, "Visible", ""), "0");
}
