// The draw-chart and hit-rank plug-ins opened by a real host from its
// "Plugins" menu: what the chart shows of the draw list's selection and of
// dropped entries, the hit-rank lists filled after a reload, their "Send To",
// drag and highlight, and the winning-division view.
#include "tests/support/selected_rows.h"
#include "host/draw_list_page.h"
#include "tests/host/host_fixture.h"
#include "platform/qov_cells.h"
#include "host/shared/qov_lottolist_map.h"
#include "tests/support/lotto_fixtures.h"
#include "framework/user_dbase.h"

#include "framework/combinatorics.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include <algorithm>
#include <numeric>

using namespace host_test;
using qov_platform::HandleOf;

namespace {

// These are the two cell names the tests write as a drag record's Source_Name.
constexpr char kUDBaseCell[] = "QOV_Mem_Map_UDBase";
constexpr char kDrawCell[] = "QOV_Mem_Map";

// The vector is taken by value and sorted, so the rank does not depend on the order given and the
// caller's vector is unchanged; the game is always 49 numbers.
int32_t rankOf(std::vector<int32_t> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    std::string loc;
    return CombinationRank(49, static_cast<int32_t>(numbers.size()), numbers.data(), loc);
}

// The host suite's 6-of-49 game, with each draw's combination index stored.
bool writeDatabase(Program_Folder& folder, int draws)
{
    TQOV_Lotto db;
    Program_Folder::Make_Database(db, "Chart Lotto 6/49", "Lotto", "", draws);
    for (int d = 0; d < draws; ++d) {
        std::vector<int32_t> numbers;
        for (int i = 0; i < 6; ++i)
            numbers.push_back(db.Draws[d].Numbers[0][i]);
        db.Draws[d].Matrix_Offset = rankOf(numbers);
    }
    db.File_Name = folder.File("Databases/default.qvx");
    std::string loc;
    return db.SaveToFile(loc);
}

// The same game with a bonus ball drawn on its own, 1 of 10.
bool writeBonusDatabase(Program_Folder& folder, int draws)
{
    TQOV_Lotto db;
    Program_Folder::Make_Database(db, "Chart Lotto 6/49 + 1/10", "Lotto", "", draws);
    // A second main set and user set are added, and each draw's bonus is 1 + d % 10, so the values
    // cycle through 1 to 10.
    db.Main_Number_Sets.SetLength(2);
    qov_test::SetNumbers(db.Main_Number_Sets[1], "Bonus Ball", 1, 10, true);
    db.User_Number_Sets.SetLength(2);
    qov_test::SetNumbers(db.User_Number_Sets[1], "Bonus Ball", 1, 10, true);
    for (int d = 0; d < draws; ++d) {
        db.Draws[d].Numbers.SetLength(2);
        db.Draws[d].Numbers[1].SetLength(1);
        db.Draws[d].Numbers[1][0] = static_cast<uint8_t>(1 + d % 10);
    }
    db.File_Name = folder.File("Databases/default.qvx");
    std::string loc;
    return db.SaveToFile(loc);
}

// 2 of 0..9 with the draws 0 7, 7 3 and 0 9.
bool writeGameFromZero(Program_Folder& folder)
{
    TQOV_Lotto db;
    Program_Folder::Make_Database(db, "Chart Pick 2 of 0-9", "Lotto", "", 3);
    // SetNumbers gives two numbers up to 9, and Lowest_Value 0 then widens the range to ten
    // values, 0 to 9, which the zero test expects as ten rank columns.
    for (Lotto_Numbers_Framework* set : {&db.Main_Number_Sets[0], &db.User_Number_Sets[0]}) {
        qov_test::SetNumbers(*set, "Main", 2, 9, false);
        set->Lowest_Value = 0;
    }
    const uint8_t drawn[3][2] = {{0, 7}, {7, 3}, {0, 9}};
    for (int d = 0; d < 3; ++d) {
        db.Draws[d].Numbers.SetLength(1);
        db.Draws[d].Numbers[0].SetLength(2);
        db.Draws[d].Numbers[0][0] = drawn[d][0];
        db.Draws[d].Numbers[0][1] = drawn[d][1];
        // Every draw stores offset 0, and the list's Matrix ID is expected to come from the ranks
        // instead, 17 for the third draw.
        db.Draws[d].Matrix_Offset = 0;
    }
    db.File_Name = folder.File("Databases/default.qvx");
    std::string loc;
    return db.SaveToFile(loc);
}

// The loose thresholds accept nearly pure colours with slight antialiasing and reject mixed
// pixels.
bool isRed(QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }
bool isLime(QColor c) { return c.green() > 200 && c.red() < 60 && c.blue() < 60; }
bool isAqua(QColor c) { return c.green() > 200 && c.blue() > 200 && c.red() < 60; }

// The pixels of one colour on the chart as it is painted, grouped into blobs.
std::vector<QPoint> blobs(QWidget* chart, bool (*colour)(QColor))
{
    // The widget is grabbed as rendered, so markers are found as the user would see them.
    const QImage image = chart->grab().toImage();
    std::vector<std::vector<QPoint>> groups;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!colour(image.pixelColor(x, y)))
                continue;
            // A pixel joins the first group whose first pixel lies within Manhattan distance 24,
            // and otherwise starts a new group. Markers closer than that merge into one blob, and
            // a marker wider than that would split into several.
            auto near = std::find_if(groups.begin(), groups.end(), [&](const std::vector<QPoint>& g) {
                return (g.front() - QPoint(x, y)).manhattanLength() < 24;
            });
            if (near == groups.end())
                groups.push_back({QPoint(x, y)});
            else
                near->push_back(QPoint(x, y));
        }
    std::vector<QPoint> centres;
    for (const std::vector<QPoint>& g : groups) {
        const QPoint sum = std::accumulate(g.begin(), g.end(), QPoint());
        // Each centre is the mean of its group's pixels, and QPoint division rounds each
        // coordinate.
        centres.push_back(sum / static_cast<int>(g.size()));
    }
    return centres;
}

std::vector<int32_t> indicesOf(const DynArray<int32_t>& array)
{
    std::vector<int32_t> out;
    for (int32_t i = 0; i < array.Length(); ++i)
        out.push_back(array[i]);
    return out;
}

void setIndices(DynArray<int32_t>& array, const std::vector<int32_t>& values)
{
    array.SetLength(static_cast<int32_t>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        array[static_cast<int32_t>(i)] = values[i];
}

void selectRows(QAbstractItemView* view, const std::vector<int>& rows)
{
    Select_View_Rows(view, rows);
}

QAction* actionOf(QWidget* root, const char* name)
{
    // A null root gives null without a search; otherwise the action is found by object name
    // anywhere below the root.
    return root ? root->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
}

} // namespace

class ChartModules : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // Every test starts from two draws, and a test that needs another database rewrites the
        // file before startWith.
        ASSERT_TRUE(writeDatabase(folder_, 2));
    }

    void TearDown() override
    {
        // The test's own cell handles are closed before the host fixture tears down.
        for (qov_platform::SharedCell* cell : {&dragDrop_, &lottoList_, &source_, &ambritCell_})
            cell->Close();
        HostFixture::TearDown();
    }

    // The shipped modules, and a receiving test module on the tool bar.
    void startWith(bool receiver = false)
    {
        std::vector<std::string> paths{addModule(QOV_CALVORY_MODULE, "Calvory"),
                                       addModule(QOV_AMBRIT_MODULE, "Ambrit")};
        if (receiver) {
            Module_Config config;
            config.Caption = "Receiver";
            // Accepts_Entries makes the test module one that the hit-rank list's "Send To" menu is
            // expected to offer.
            config.Accepts_Entries = true;
            paths.push_back(addModule(QOV_TEST_MODULE_GOOD, "Receiver", config));
        }
        folder_.Write_Module_List(paths);
        Start();
        // These cells are opened after Start, so the test reads and writes the same drag-drop and
        // draw-list records as the host and modules.
        ASSERT_TRUE(dragDrop_.Open(qov_cell::Track_DragDrop, 4));
        ASSERT_TRUE(lottoList_.Open(qov_cell::QOV_LottoList_Map, 4));
    }

    // The user's choice in the "Plugins" menu.
    QWidget* open(const std::string& caption)
    {
        qov_host::Plugin_Entry_List& menu = plugins()->Menu_List();
        for (int i = 0; i < menu.Length(); ++i) {
            QOV_Plugin_Data_Framework* entry = entryOf(menu, i);
            if (entry && entry->Caption.View() == caption) {
                // The entry is run as the menu would run it, then events are pumped so its window
                // exists before the widget is looked up; a caption matching no entry gives null.
                manager()->Run_Entry(menu[i]);
                pump();
                return qov_platform::WidgetOf(entry->Window);
            }
        }
        return nullptr;
    }

    DragDrop_Framework* record() { return dragDrop_.As<DragDrop_Framework>(); }
    LottoList_Map_Framework* lottoList() { return lottoList_.As<LottoList_Map_Framework>(); }

    // What the draw-list window would announce.
    void announce(const std::vector<int32_t>& draws)
    {
        // The selection is written into the draw-list cell before the change message is posted, so
        // whoever handles the message finds the new indices.
        setIndices(lottoList()->Indices, draws);
        qov_platform::PostMessage(appWindow(), WM_LOTTOLIST_CHANGED, 0, 0);
        pump();
    }

    static QAbstractItemView* listOf(QWidget* ambrit, int list)
    {
        // List 1 is the main set and list 2 the bonus set; each sits in a frame named by its
        // number, holding a view called ListView1.
        QWidget* frame = ambrit->findChild<QWidget*>(QStringLiteral("Frame_Lotto_Ambrit_List%1").arg(list));
        return frame ? frame->findChild<QAbstractItemView*>(QStringLiteral("ListView1")) : nullptr;
    }

    static QString cell(QAbstractItemView* view, int row, int column)
    {
        return view->model()->index(row, column).data().toString();
    }

    // Opens the list's pop-up menu as the user does, without showing it.
    static QMenu* popupOf(QWidget* ambrit, int list)
    {
        QWidget* frame = ambrit->findChild<QWidget*>(QStringLiteral("Frame_Lotto_Ambrit_List%1").arg(list));
        QMenu* menu = frame ? frame->findChild<QMenu*>(QStringLiteral("PopupMenu1")) : nullptr;
        // Emitting aboutToShow runs whatever the menu does before it appears, which is where the
        // tests expect actions to be enabled or hidden, without running a menu loop.
        if (menu)
            emit menu->aboutToShow();
        return menu;
    }

    TQOV_Draw_List_Page* openDrawList()
    {
        host_->Draw_List()->Show_Window();
        pump();
        return host_->Draw_List()->Page();
    }

    qov_platform::SharedCell dragDrop_, lottoList_, source_, ambritCell_;
};

TEST_F(ChartModules, TheChartShowsASelectedDrawOnlyForOneIndexTheDatabaseHolds)
{
    startWith();
    QWidget* calvory = open("Lotto Calvory");
    ASSERT_NE(calvory, nullptr);
    EXPECT_TRUE(calvory->isVisible());
    EXPECT_EQ(calvory->windowTitle(), QStringLiteral("Lotto Calvory"));
    QWidget* chart = calvory->findChild<QWidget*>(QStringLiteral("Frame_Calvory_Graphs"));
    ASSERT_NE(chart, nullptr);
    // With the two-draw database, each draw shows as one red blob.
    EXPECT_EQ(blobs(chart, isRed).size(), 2u) << "every draw has its point";

    struct Case {
        std::vector<int32_t> Selected;
        std::size_t Points;
    };
    // Only a single in-range index gives a lime point; no index, two indices, index 2 beyond the
    // two draws, -1, and a repeated index each give none.
    const Case cases[] = {
        {{}, 0}, {{0, 1}, 0}, {{1}, 1}, {{2}, 0} /* beyond the draws */, {{-1}, 0}, {{0}, 1}, {{0, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        announce(c.Selected);
        EXPECT_EQ(blobs(chart, isLime).size(), c.Points) << "selection of " << c.Selected.size();
    }
}

TEST_F(ChartModules, TheChartTakesOnlyEntriesFromOtherWindowsAndPlacesThemByTheirOffset)
{
    startWith();
    QWidget* calvory = open("Lotto Calvory");
    ASSERT_NE(calvory, nullptr);
    QWidget* chart = calvory->findChild<QWidget*>(QStringLiteral("Frame_Calvory_Graphs"));
    ASSERT_NE(chart, nullptr);

    // A player's list with one entry whose offset was never stored.
    TQOV_User_Lotto_DBase tickets;
    // The entry's Matrix_Offset is 0, so the chart must compute the offset from the numbers for
    // its tooltip.
    std::string loc;
    tickets.Number_Sets = host_->Main()->Lotto()->User_Number_Sets;
    tickets.Entries.SetLength(1);
    const int32_t lengths[] = {6};
    tickets.AllocEntry(0, 1, lengths, loc);
    const uint8_t numbers[] = {1, 2, 3, 4, 5, 7};
    for (int k = 0; k < 6; ++k)
        tickets.Entries[0].Numbers[0][k] = numbers[k];
    tickets.Entries[0].Label = "tickets.qd5";
    tickets.Entries[0].Matrix_Offset = 0;
    // The cell holds a pointer to this local list, which is reset to null at the end so the cell
    // does not point at it after the test returns.
    ASSERT_TRUE(source_.Open(qov_cell::QOV_Mem_Map_UDBase, 4));
    *source_.As<TQOV_User_Lotto_DBase*>() = &tickets;

    QWidget other;
    QMimeData mime;
    mime.setData(QStringLiteral("application/x-qov-dragdrop"), QByteArray());
    // Writes the kind and source window into the shared drag record, then sends a drag-enter with
    // the suite's MIME type. Only entries from a window other than the chart's own are expected to
    // be accepted.
    auto dragAccepted = [&](int32_t kind, QWidget* from) {
        record()->Kind = kind;
        record()->Source_Window = HandleOf(from);
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(chart, &enter);
        return enter.isAccepted();
    };
    EXPECT_FALSE(dragAccepted(DragDrop_Kind_Draws, &other));
    EXPECT_FALSE(dragAccepted(DragDrop_Kind_File, &other));
    EXPECT_FALSE(dragAccepted(DragDrop_Kind_Entries, calvory)) << "its own window";
    EXPECT_TRUE(dragAccepted(DragDrop_Kind_Entries, &other));

    // A drop that carries no drag of the suite's (files from the desktop) is
    // never read as one, whatever the record holds.
    record()->Kind = DragDrop_Kind_Entries;
    record()->Source_Name = kUDBaseCell;
    record()->Source_Window = HandleOf(&other);
    setIndices(record()->Indices, {0});
    QMimeData files;
    files.setData(QStringLiteral("text/uri-list"), QByteArray("file:///tmp/tickets.qd5"));
    // The record is fully set as for an entries drop, but the event carries only a file list.
    QDropEvent foreign(QPointF(50, 50), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(chart, &foreign);
    pump();
    EXPECT_FALSE(foreign.isAccepted());
    EXPECT_TRUE(blobs(chart, isAqua).empty()) << "the record was read for a foreign drop";

    // The drop is delivered as a message sent straight to the module window, with no mouse drag.
    auto sendTo = [&](int32_t kind, const char* cellName, const std::vector<int32_t>& indices) {
        record()->Kind = kind;
        record()->Source_Name = cellName;
        record()->Source_Window = HandleOf(&other);
        setIndices(record()->Indices, indices);
        qov_platform::SendMessage(HandleOf(calvory), WM_DROP_DATA, 0, 0);
        pump();
    };
    sendTo(DragDrop_Kind_Draws, kDrawCell, {0, 1});
    EXPECT_TRUE(blobs(chart, isAqua).empty()) << "draws are no entries";
    // Only one entry exists, so indices 1, 7 and -1 are all out of range.
    sendTo(DragDrop_Kind_Entries, kUDBaseCell, {1, 7, -1});
    EXPECT_TRUE(blobs(chart, isAqua).empty()) << "indexes beyond the entries add nothing";

    sendTo(DragDrop_Kind_Entries, kUDBaseCell, {0});
    const std::vector<QPoint> entries = blobs(chart, isAqua);
    ASSERT_EQ(entries.size(), 1u);
    QTest::mouseMove(chart, entries.front());
    pump();
    const QString hint = QToolTip::text();
    EXPECT_TRUE(hint.startsWith(QStringLiteral("Seq: 1\n"))) << hint.toStdString();
    EXPECT_TRUE(hint.contains(QStringLiteral("Main: 01 - 02 - 03 - 04 - 05 - 07"))) << hint.toStdString();
    // The stored 0 is not used, and 1 2 3 4 5 7 is expected at offset 2.
    EXPECT_TRUE(hint.contains(QStringLiteral("\nMatrix Offset: 2\n"))) << "recomputed: " << hint.toStdString();
    EXPECT_TRUE(hint.endsWith(QStringLiteral("File: tickets.qd5"))) << hint.toStdString();

    QAction* clear = actionOf(calvory, "ClearDragDropEntries1");
    ASSERT_NE(clear, nullptr);
    // A doubled ampersand in QAction text is Qt's escape for a literal ampersand.
    EXPECT_EQ(clear->text(), QStringLiteral("Clear Drag && Drop Entries"));
    clear->trigger();
    pump();
    EXPECT_TRUE(blobs(chart, isAqua).empty());
    *source_.As<TQOV_User_Lotto_DBase*>() = nullptr;
}

TEST_F(ChartModules, CtrlClickOnADrawHighlightsItInTheDrawListWhichSelectsItOnTheChart)
{
    startWith();
    // The draw list is opened first, so its page exists to receive the chart's highlight.
    TQOV_Draw_List_Page* list = openDrawList();
    ASSERT_NE(list, nullptr);
    QWidget* calvory = open("Lotto Calvory");
    ASSERT_NE(calvory, nullptr);
    QWidget* chart = calvory->findChild<QWidget*>(QStringLiteral("Frame_Calvory_Graphs"));
    const std::vector<QPoint> draws = blobs(chart, isRed);
    ASSERT_EQ(draws.size(), 2u);
    std::vector<std::vector<int32_t>> highlighted;
    for (const QPoint& at : draws) {
        // Straight to the chart: the draw list lies over it on the screen.
        QMouseEvent press(QEvent::MouseButtonPress, at, chart->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::ControlModifier);
        QCoreApplication::sendEvent(chart, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, chart->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::ControlModifier);
        QCoreApplication::sendEvent(chart, &release);
        pump();
        // Each Ctrl-click must highlight one draw in the draw list, whose announcement then has to
        // put the chart's lime point within 3 pixels of the click.
        highlighted.push_back(list->Selected_Draws());
        ASSERT_EQ(highlighted.back().size(), 1u);
        // The list announces its new selection, which the chart shows on the
        // point that was clicked.
        const std::vector<QPoint> selected = blobs(chart, isLime);
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_LE((selected.front() - at).manhattanLength(), 3);
    }
    // The two points must name different draws.
    EXPECT_NE(highlighted[0], highlighted[1]);
}

TEST_F(ChartModules, SetupTheStatsWalksTheDrawsAReloadAdded)
{
    startWith();
    QWidget* ambrit = open("Lotto Ambrit (Quarvel)");
    ASSERT_NE(ambrit, nullptr);
    EXPECT_EQ(ambrit->windowTitle(), QStringLiteral("Lotto Ambrit (Quarvel)"));
    auto* tabs = ambrit->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Main"));
    EXPECT_FALSE(tabs->isTabVisible(1)) << "one main set: no Bonus tab";
    QAbstractItemView* view = listOf(ambrit, 1);
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    EXPECT_EQ(model->rowCount(), 0);
    // Three fixed columns are followed by one rank column per number of the game, headed 01 to 49.
    ASSERT_EQ(model->columnCount(), 3 + 49);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Draw"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Matrix ID    "));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Main"));
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("01"));
    EXPECT_EQ(model->headerData(51, Qt::Horizontal).toString(), QStringLiteral("49"));

    // The host reloads a database that has grown since the plug-in opened.
    ASSERT_TRUE(writeDatabase(folder_, 8));
    // The reload brings eight draws after the plug-in opened, and the list stays empty until its
    // own "Setup The Stats".
    qov_platform::PostMessage(appWindow(), WM_DATABASE_CHANGED_1, 0, 0);
    pump();
    ASSERT_EQ(host_->Main()->Lotto()->Draws.Length(), 8);
    EXPECT_EQ(model->rowCount(), 0) << "a reload does not refill the list";

    QMenu* popup = popupOf(ambrit, 1);
    ASSERT_NE(popup, nullptr);
    QAction* setup = actionOf(ambrit, "SetupTheStats1");
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->isVisible());
    // Before setup the pop-up shows the setup action and hides "Send To"; after setup the two
    // swap.
    EXPECT_FALSE(actionOf(ambrit, "SendTo1Item")->isVisible());
    setup->trigger();
    pump();
    EXPECT_FALSE(setup->isVisible());
    EXPECT_TRUE(actionOf(ambrit, "SendTo1Item")->isVisible());

    // The eight draws are followed by one extra row.
    ASSERT_EQ(model->rowCount(), 9) << "every draw and the extra row";
    // The first draw meets the ranking 1 .. 49: its ranks are its numbers.
    EXPECT_EQ(cell(view, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(view, 0, 1), QLocale().toString(rankOf({1, 8, 15, 22, 29, 36})));
    EXPECT_EQ(cell(view, 0, 2), QStringLiteral("01 - 08 - 15 - 22 - 29 - 36"));
    EXPECT_EQ(cell(view, 0, 3), QStringLiteral("01"));
    // Qt::UserRole + 1 holds a mark per rank column: 0 where the draw hit that rank and -1 where
    // it did not. Column 3 + 7 is rank 8, which number 8 holds in the untouched ranking.
    EXPECT_EQ(model->index(0, 3 + 7).data(Qt::UserRole + 1).toInt(), 0) << "rank 8 was hit";
    EXPECT_EQ(model->index(0, 3 + 1).data(Qt::UserRole + 1).toInt(), -1);
    // The second meets 1, 8, ..., 36 first and the rest in order.
    EXPECT_EQ(cell(view, 1, 2), QStringLiteral("07 - 13 - 19 - 25 - 31 - 37"));
    // The first draw's six numbers took ranks 1 to 6, so rank 7, in column 3 + 6, holds 02, the
    // lowest number not yet drawn.
    EXPECT_EQ(cell(view, 1, 3 + 6), QStringLiteral("02"));
    // The last draw row and the extra one, which has no Matrix ID.
    EXPECT_EQ(cell(view, 7, 0), QStringLiteral("8"));
    EXPECT_FALSE(cell(view, 7, 1).isEmpty());
    EXPECT_EQ(cell(view, 8, 0), QStringLiteral("9"));
    // The extra row has a Draw number but no Matrix ID, no numbers and no marks.
    EXPECT_TRUE(cell(view, 8, 1).isEmpty());
    EXPECT_TRUE(cell(view, 8, 2).isEmpty());
    for (int c = 3; c < model->columnCount(); ++c)
        EXPECT_EQ(model->index(8, c).data(Qt::UserRole + 1).toInt(), -1);
}

TEST_F(ChartModules, RankEntriesSkipTheExtraRowWhenSentDraggedOrHighlighted)
{
    startWith(true);
    TQOV_Draw_List_Page* drawList = openDrawList();
    ASSERT_NE(drawList, nullptr);
    QWidget* ambrit = open("Lotto Ambrit (Quarvel)");
    ASSERT_NE(ambrit, nullptr);
    QAbstractItemView* view = listOf(ambrit, 1);
    ASSERT_NE(view, nullptr);
    actionOf(ambrit, "SetupTheStats1")->trigger();
    pump();
    // The two draws from SetUp plus the extra row.
    ASSERT_EQ(view->model()->rowCount(), 3);
    QAction* sendTo = actionOf(ambrit, "SendTo1Item");
    QAction* highlight = actionOf(ambrit, "HighlightEntries1");

    // The extra row selected first: nothing to send or highlight.
    selectRows(view, {2});
    // The pop-up's preparation sets the actions from the current selection, so it is run again
    // after each selection change.
    popupOf(ambrit, 1);
    EXPECT_FALSE(sendTo->isEnabled());
    EXPECT_FALSE(highlight->isEnabled());

    // Draw 2, the extra row, draw 1: one entry per draw row.
    selectRows(view, {1, 2, 0});
    QMenu* popup = popupOf(ambrit, 1);
    EXPECT_TRUE(sendTo->isEnabled());
    EXPECT_TRUE(highlight->isEnabled());
    QAction* receiver = nullptr;
    for (QAction* a : sendTo->menu()->actions())
        if (a->text() == QStringLiteral("Receiver"))
            receiver = a;
    ASSERT_NE(receiver, nullptr) << "a module that accepts entries is offered";
    (void)popup;
    folder_.Clear_Events();
    receiver->trigger();
    pump();
    // The receiver logs each drop, and the expected line lists the indices sorted, with the extra
    // row left out.
    const std::vector<std::string> seen = events("Receiver");
    EXPECT_NE(Find_Event(seen, "drop kind=2 source=QOV_Mem_Map_Ambrit indices=0,1"), -1)
        << (seen.empty() ? std::string("no events") : seen.back());

    ASSERT_TRUE(ambritCell_.Open(qov_cell::QOV_Mem_Map_Ambrit, 4));
    // The outgoing cell holds a pointer to the list the plug-in sent, whose entries carry each
    // draw's ranks as numbers and their rank as offset.
    const TQOV_User_Lotto_DBase* outgoing = *ambritCell_.As<TQOV_User_Lotto_DBase*>();
    ASSERT_NE(outgoing, nullptr);
    ASSERT_EQ(outgoing->Entries.Length(), 2);
    const std::vector<std::vector<int32_t>> ranks{{1, 8, 15, 22, 29, 36}, {7, 13, 19, 25, 31, 37}};
    for (int e = 0; e < 2; ++e) {
        const TQOV_User_Database_Structure& entry = outgoing->Entries[e];
        EXPECT_EQ(entry.Label.Str(), "Ambrit: Quarvel");
        EXPECT_EQ(entry.Matrix_Offset, rankOf(ranks[static_cast<std::size_t>(e)]));
        std::vector<int32_t> numbers;
        for (int k = 0; k < entry.Numbers[0].Length(); ++k)
            numbers.push_back(entry.Numbers[0][k]);
        EXPECT_EQ(numbers, ranks[static_cast<std::size_t>(e)]);
    }

    // "Highlight Entries" names the draw rows only.
    selectRows(view, {2, 1});
    highlight->trigger();
    pump();
    // Row 2 is the extra row, so only draw row 1 reaches the draw list.
    EXPECT_EQ(drawList->Selected_Draws(), std::vector<int32_t>{1});

    // A drag of the extra row and draw 1, cancelled once it is under way.
    record()->Kind = 0;
    setIndices(record()->Indices, {});
    selectRows(view, {2, 0});
    const QPoint start = view->visualRect(view->model()->index(0, 1)).center();
    QTimer cancel;
    // Polled every 50 ms: once the drag runs its own event loop, Escape and a release end it, so
    // the test's own release below is reached.
    QObject::connect(&cancel, &QTimer::timeout, [this] {
        // Only once the drag is under way, however late a busy machine gets there.
        if (record()->Kind == 0)
            return;
        if (QWidget* w = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                           : QApplication::focusWidget())
            QTest::keyClick(w, Qt::Key_Escape);
        QTest::mouseRelease(QApplication::topLevelWidgets().front(), Qt::LeftButton);
    });
    cancel.start(50);
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, start);
    // Six moves of 8 pixels carry the press 48 pixels down, enough to start a drag.
    for (int step = 1; step <= 6; ++step)
        QTest::mouseMove(view->viewport(), start + QPoint(0, 8 * step));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 48));
    cancel.stop();
    pump();
    // The record left by the drag names the entries kind, the plug-in's cell and its window, and
    // only draw 0; the extra row is dropped from the indices and from the outgoing list.
    EXPECT_EQ(record()->Kind, DragDrop_Kind_Entries);
    EXPECT_STREQ(record()->Source_Name, "QOV_Mem_Map_Ambrit");
    EXPECT_EQ(record()->Source_Window, HandleOf(ambrit));
    EXPECT_EQ(indicesOf(record()->Indices), std::vector<int32_t>{0});
    ASSERT_EQ(outgoing->Entries.Length(), 1);
    EXPECT_EQ(outgoing->Entries[0].Matrix_Offset, rankOf(ranks[0]));
}

TEST_F(ChartModules, TheDivisionViewFilesEveryDrawOncePerBandAndSelectsADivisionsDraws)
{
    // Written before startWith, this replaces SetUp's two draws, so the host loads eight.
    ASSERT_TRUE(writeDatabase(folder_, 8));
    startWith();
    QWidget* ambrit = open("Lotto Ambrit (Quarvel)");
    ASSERT_NE(ambrit, nullptr);
    QAbstractItemView* view = listOf(ambrit, 1);
    actionOf(ambrit, "WinningDivisions1")->trigger();
    pump();
    QWidget* divisions = nullptr;
    // The divisions window is a top-level window, found by its title.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == QStringLiteral("Winning Divisions  (Quarvel)"))
            divisions = w;
    ASSERT_NE(divisions, nullptr);
    EXPECT_TRUE(divisions->isVisible());
    auto* tabs = divisions->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    auto* band = divisions->findChild<QLabel*>(QStringLiteral("Panel0"));
    ASSERT_NE(band, nullptr);

    auto listOfTab = [&](int tab) {
        return tabs->widget(tab)->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    };
    // Sums column 1, each division's draw count, over one tab's list.
    auto total = [&](int tab) {
        int sum = 0;
        QTreeWidget* list = listOfTab(tab);
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            sum += list->topLevelItem(r)->text(1).toInt();
        return sum;
    };
    // Before "Setup The Stats" every total is 0 and a double-click selects nothing.
    EXPECT_EQ(total(0), 0);

    actionOf(ambrit, "SetupTheStats1")->trigger();
    pump();
    ASSERT_EQ(view->model()->rowCount(), 9);
    const char* const captions[] = {"Top Range", "Middle Range", "Bottom Range"};
    const char* const bands[] = {"(01 - 25)", "(12 - 38)", "(26 - 49)"};
    // Each tab shows its band in Panel0 and lists divisions from 6 Main down to 0 Main. Each total
    // is 8, so every draw is filed exactly once per band.
    for (int tab = 0; tab < 3; ++tab) {
        tabs->setCurrentIndex(tab);
        EXPECT_EQ(tabs->tabText(tab), QString::fromLatin1(captions[tab]));
        EXPECT_EQ(band->text(), QString::fromLatin1(bands[tab]));
        QTreeWidget* list = listOfTab(tab);
        ASSERT_EQ(list->topLevelItemCount(), 7);
        for (int r = 0; r < 7; ++r)
            EXPECT_EQ(list->topLevelItem(r)->text(0), QStringLiteral("%1 Main").arg(6 - r));
        EXPECT_EQ(total(tab), 8) << captions[tab];
    }

    // Draw 1 hit ranks 1, 8, 15, 22, 29, 36: four of them in the top band.
    tabs->setCurrentIndex(0);
    QTreeWidget* top = listOfTab(0);
    // Rows run from 6 down, so row 2 is 4 Main.
    QTreeWidgetItem* four = top->topLevelItem(2);
    ASSERT_EQ(four->text(0), QStringLiteral("4 Main"));
    const int count = four->text(1).toInt();
    ASSERT_GE(count, 1);
    top->setCurrentItem(four);
    emit top->itemDoubleClicked(four, 0);
    pump();
    // The double-click must select exactly that division's draws, including draw row 0 and never
    // the extra row 8.
    const std::vector<int> selected = Selected_View_Rows(view);
    EXPECT_EQ(static_cast<int>(selected.size()), count);
    EXPECT_NE(std::find(selected.begin(), selected.end(), 0), selected.end());
    EXPECT_EQ(std::find(selected.begin(), selected.end(), 8), selected.end()) << "the extra row is no draw";
    auto* division = divisions->findChild<QLabel*>(QStringLiteral("Panel1"));
    // Selecting draw row 0 alone shows its division in Panel1.
    selectRows(view, {0});
    pump();
    EXPECT_EQ(division->text(), QStringLiteral("4 Main"));

    // A division without draws leaves nothing selected.
    for (int r = 0; r < 7; ++r) {
        QTreeWidgetItem* item = top->topLevelItem(r);
        if (item->text(1) != QStringLiteral("0"))
            continue;
        top->setCurrentItem(item);
        emit top->itemDoubleClicked(item, 0);
        pump();
        EXPECT_TRUE(Selected_View_Rows(view).empty()) << item->text(0).toStdString();
        break;
    }
}

TEST_F(ChartModules, NoHitRankColumnAndNoDivisionTabIsCut)
{
    ASSERT_TRUE(writeBonusDatabase(folder_, 8));
    startWith();
    QWidget* ambrit = open("Lotto Ambrit (Quarvel)");
    ASSERT_NE(ambrit, nullptr);
    auto* tabs = ambrit->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(tabs->isTabVisible(1)) << "the bonus ball is drawn on its own";
    actionOf(ambrit, "SetupTheStats1")->trigger();
    pump();
    for (const int list : {1, 2}) {
        SCOPED_TRACE("list " + std::to_string(list));
        auto* view = qobject_cast<QTableView*>(listOf(ambrit, list));
        ASSERT_NE(view, nullptr);
        ASSERT_GT(view->model()->rowCount(), 0);
        QHeaderView* header = view->horizontalHeader();
        // In both lists, every column must be at least as wide as its header caption and as every
        // cell's text.
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            const QString caption = view->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(caption)) << caption.toStdString();
            for (int r = 0; r < view->model()->rowCount(); ++r)
                EXPECT_GE(header->sectionSize(c), view->fontMetrics().horizontalAdvance(cell(view, r, c)))
                    << cell(view, r, c).toStdString();
        }
    }
    EXPECT_EQ(listOf(ambrit, 2)->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Bonus Ball"));

    actionOf(ambrit, "WinningDivisions1")->trigger();
    pump();
    QWidget* divisions = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == QStringLiteral("Winning Divisions  (Quarvel)"))
            divisions = w;
    ASSERT_NE(divisions, nullptr);
    const QTabBar* bar = divisions->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->count(), 3);
    // Each tab must lie inside the bar and be at least as wide as its text, and the window must be
    // at least as wide as its title.
    for (int t = 0; t < bar->count(); ++t) {
        EXPECT_LE(bar->tabRect(t).right(), bar->width()) << bar->tabText(t).toStdString() << " lies inside the bar";
        EXPECT_GE(bar->tabRect(t).width(), bar->fontMetrics().horizontalAdvance(bar->tabText(t)));
    }
    EXPECT_GE(divisions->width(), QFontMetrics(QApplication::font()).horizontalAdvance(divisions->windowTitle()))
        << "the title bar has room for its caption";
}

// The list shows one rank column per number of the game, 0 among them.
TEST_F(ChartModules, AGameFromZeroListsItsZeroInTheRanking)
{
    ASSERT_TRUE(writeGameFromZero(folder_));
    startWith();
    QWidget* ambrit = open("Lotto Ambrit (Quarvel)");
    ASSERT_NE(ambrit, nullptr);
    QAbstractItemView* view = listOf(ambrit, 1);
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    // Ten values from 0 give ten rank columns, the last headed 10, because headers count ranks,
    // not values.
    ASSERT_EQ(model->columnCount(), 3 + 10);
    EXPECT_EQ(model->headerData(12, Qt::Horizontal).toString(), QStringLiteral("10"));
    actionOf(ambrit, "SetupTheStats1")->trigger();
    pump();
    ASSERT_EQ(model->rowCount(), 4);
    // In the untouched ranking, rank 1 holds 00 and rank 10 holds 09.
    EXPECT_EQ(cell(view, 0, 3), QStringLiteral("00"));
    EXPECT_EQ(cell(view, 0, 12), QStringLiteral("09"));
    // The first draw, 0 and 7, is shown by its ranks, 1 and 8.
    EXPECT_EQ(cell(view, 0, 2), QStringLiteral("01 - 08"));
    EXPECT_EQ(model->index(0, 3).data(Qt::UserRole + 1).toInt(), 0) << "the drawn 0 is marked";
    EXPECT_EQ(cell(view, 2, 2), QStringLiteral("02 - 10"));
    // The Matrix ID comes from the ranks 2 and 10, not from the stored offset 0.
    EXPECT_EQ(cell(view, 2, 1), QStringLiteral("17"));
    // The extra row shows the ranking after all three draws.
    EXPECT_EQ(cell(view, 3, 3), QStringLiteral("00")) << "0 leads the final ranking";
}
