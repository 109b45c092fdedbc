// The list's row selection as a user makes and sees it: clicks with and
// without Ctrl and Shift, the keyboard, the painted rows (each the same as in
// a stock table), the selection following its rows through sorts and row
// changes, and the changes the frame announces.
#include "tests/modules/list_frame/list_test_fixtures.h"
#include "tests/support/test_waits.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using list_test::Numbered;
using list_test::Rows_Model;
using list_test::Selected;

namespace {

// A list of numbered rows shown in a window, in the module's order.
struct Shown_List {
    // Each list owns a fresh frame with an empty module and kind, shown and exposed so clicks and
    // paints hit real rows.
    explicit Shown_List(int rows) : model(Numbered(rows))
    {
        frame = std::make_unique<TQOV_List_Frame>(QOV_List_Module{}, QOV_List_Kind{}, model);
        frame->resize(320, 600);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get(), qov_test::kWaitMs));
    }
    QAbstractItemView* view() const { return frame->findChild<QAbstractItemView*>(QStringLiteral("ListView1")); }
    QWidget* viewport() const { return view()->viewport(); }
    // The click point is the centre of the row's column-1 cell in the view's coordinates.
    QPoint at(int row) const { return view()->visualRect(model->index(row, 1)).center(); }
    // Far enough apart that no two clicks make a double click.
    // Row -1 is the empty space below the last row.
    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Row -1 clicks 5 pixels in and 3 above the viewport's bottom edge; with 12 rows in a
        // 600-pixel frame that point lies below the last row.
        const QPoint where = row >= 0 ? at(row) : QPoint(5, viewport()->height() - 3);
        // The 600 ms delay before each click keeps successive clicks from pairing into a double
        // click.
        QTest::mouseClick(viewport(), Qt::LeftButton, modifiers, where, 600);
    }
    std::vector<int> rows() const
    {
        // Selected_Row_List gives display rows, which the tests compare as a vector.
        const QList<int> selected = frame->Selected_Row_List();
        return std::vector<int>(selected.begin(), selected.end());
    }

    // Not deleted here.
    Rows_Model* model; // the frame's child
    std::unique_ptr<TQOV_List_Frame> frame;
};

struct Click {
    int Row;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};

} // namespace

TEST(RowSelection, ClicksSelectAsInAnyMultipleSelectionList)
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    struct Case {
        const char* Name;
        std::vector<Click> Clicks;
        std::vector<int> Selected;
    } cases[] = {
        {"a click selects its row alone", {{2}, {5}}, {5}},
        {"Ctrl adds rows", {{1}, {3, ctrl}, {6, ctrl}}, {1, 3, 6}},
        {"Ctrl takes a row off that is not the first", {{1}, {3, ctrl}, {6, ctrl}, {3, ctrl}}, {1, 6}},
        {"Ctrl takes the first row off", {{1}, {3, ctrl}, {1, ctrl}}, {3}},
        {"Shift selects from the last click", {{2}, {6, shift}}, {2, 3, 4, 5, 6}},
        {"Shift upwards", {{6}, {2, shift}}, {2, 3, 4, 5, 6}},
        {"Shift from a Ctrl click keeps the rows before", {{1}, {5, ctrl}, {7, shift}}, {1, 5, 6, 7}},
        {"a second Shift click replaces the first one's rows", {{4}, {8, shift}, {6, shift}}, {4, 5, 6}},
        {"a click on a selected row keeps it alone", {{1}, {3, ctrl}, {6, ctrl}, {3}}, {3}},
        {"Ctrl and Shift add a range to the rows before", {{1}, {4, ctrl}, {6, ctrl | shift}}, {1, 4, 5, 6}},
        {"a click below the rows clears", {{1}, {4, ctrl}, {-1}}, {}},
        {"Ctrl below the rows keeps them", {{1}, {4, ctrl}, {-1, ctrl}}, {1, 4}},
    };
    // A fresh 12-row list per case; the selection must agree in its rows, Has_Selection and
    // Selected_Count.
    for (const Case& c : cases) {
        Shown_List list(12);
        for (const Click& click : c.Clicks)
            list.click(click.Row, click.Modifiers);
        EXPECT_EQ(list.rows(), c.Selected) << c.Name;
        EXPECT_EQ(list.frame->Has_Selection(), !c.Selected.empty()) << c.Name;
        EXPECT_EQ(list.frame->Selected_Count(), static_cast<int>(c.Selected.size())) << c.Name;
    }
}

TEST(RowSelection, TheKeyboardMovesExtendsAndTogglesTheSelection)
{
    Shown_List list(12);
    QWidget* rows = list.view();
    // Focus goes to the list first so the key clicks below are handled as list navigation.
    list.frame->Focus_List();
    list.click(4);
    // From row 4 two Shift+Down presses extend through rows 5 and 6.
    QTest::keyClick(rows, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(rows, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(list.rows(), (std::vector<int>{4, 5, 6}));
    // Ctrl moves the current row alone; Ctrl+Space toggles it.
    QTest::keyClick(rows, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(rows, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(list.rows(), (std::vector<int>{4, 5, 6}));
    // Two Ctrl+Down presses moved the current row to 8 without selecting; Ctrl+Space adds it.
    QTest::keyClick(rows, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(list.rows(), (std::vector<int>{4, 5, 6, 8}));
    QTest::keyClick(rows, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(rows, Qt::Key_Up, Qt::ControlModifier);
    // Back up to row 6, Ctrl+Space takes it off, leaving 4, 5, 8.
    QTest::keyClick(rows, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(list.rows(), (std::vector<int>{4, 5, 8}));
    QTest::keyClick(rows, Qt::Key_Down);
    // The plain Down moves from row 6 to 7 and replaces the whole selection.
    EXPECT_EQ(list.rows(), (std::vector<int>{7})) << "a plain move selects the new current row";
    // Qt's own clear (the view's slot) reaches the row selection.
    list.view()->clearSelection();
    EXPECT_TRUE(list.rows().empty());
}

TEST(RowSelection, EverySelectedRowIsPaintedSelected)
{
    Shown_List list(12);
    for (int row : {1, 4, 7, 8})
        list.click(row, Qt::ControlModifier);
    QApplication::processEvents();
    // The viewport is grabbed once and every row's pixel read from that image.
    const QImage image = list.viewport()->grab().toImage();
    auto pixel = [&](int row) {
        const QRect cell = list.view()->visualRect(list.model->index(row, 2));
        // The pixel is 2 pixels inside the left edge of the row's column-2 cell, halfway down.
        return image.pixelColor(cell.left() + 2, cell.center().y());
    };
    // Qt's own selection holds the first row only; the others are painted from the row selection.
    const QColor selected = pixel(1);
    const QColor plain = pixel(0);
    // If a style painted selected and plain rows alike, the loop below would prove nothing, so the
    // test stops here.
    ASSERT_NE(selected, plain);
    for (int row = 0; row < 12; ++row) {
        const bool isSelected = row == 1 || row == 4 || row == 7 || row == 8;
        EXPECT_EQ(pixel(row), isSelected ? selected : plain) << "row " << row;
    }
}

TEST(RowSelection, TheSelectionFollowsItsRowsThroughSortsAndRowChanges)
{
    Shown_List list(10);
    // Ctrl-clicking rows 0, 3 and 4 of the module's order selects numbers 1, 4 and 5.
    for (int row : {0, 3, 4})
        list.click(row, Qt::ControlModifier);
    ASSERT_EQ(Selected(*list.frame), (std::vector<int64_t>{1, 4, 5}));

    list.frame->ListView1ColumnClick(0); // descending: 10, 9, ... 1
    EXPECT_EQ(Selected(*list.frame), (std::vector<int64_t>{5, 4, 1}));
    // In the descending order row r shows number 10 - r, so numbers 5, 4 and 1 sit in rows 5, 6
    // and 9.
    EXPECT_EQ(list.rows(), (std::vector<int>{5, 6, 9}));

    // Rows inserted in front move the selection down with its rows.
    list.frame->ListView1ColumnClick(0); // back to the module's order
    list.model->Insert_Rows(0, {list_test::Row{20, "1"}, list_test::Row{21, "2"}});
    // Two rows inserted at 0 move the selected rows 0, 3 and 4 to 2, 5 and 6, with the same
    // numbers.
    EXPECT_EQ(list.rows(), (std::vector<int>{2, 5, 6}));
    EXPECT_EQ(Selected(*list.frame), (std::vector<int64_t>{1, 4, 5}));

    // A removed selected row is announced; the others stay selected.
    QSignalSpy changed(list.frame.get(), &TQOV_List_Frame::Selection_Spans_Changed);
    // Row 5 holds number 4, so removing it leaves numbers 1 and 5 selected.
    list.model->Remove_Row(5);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(Selected(*list.frame), (std::vector<int64_t>{1, 5}));

    // A reset starts with nothing selected, Qt's own selection included.
    list.frame->Reload();
    EXPECT_TRUE(list.rows().empty());
    EXPECT_FALSE(list.view()->selectionModel()->hasSelection());
}

TEST(RowSelection, WholeListCommandsSelectEveryOtherRowOfALongListAndAnnounceOnce)
{
    auto* model = Numbered(200000);
    TQOV_List_Frame frame(QOV_List_Module{}, QOV_List_Kind{}, model);
    QSignalSpy changed(&frame, &TQOV_List_Frame::Selection_Spans_Changed);
    // Mode 2 selects even numbers: numbers 2, 4, ..., 200000 sit in rows 1, 3, ..., 199999, giving
    // 100000 rows, the first row 1.
    frame.Select_Rows_By_Mode(2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(frame.Selected_Count(), 100000);
    EXPECT_EQ(frame.First_Selected_Row(), 1) << "the row of number 2";
    // Mode 4 selects rows 0, 2, ..., 199998, again 100000 rows, first 0 and last 199998.
    frame.Select_Rows_By_Mode(4);
    EXPECT_EQ(frame.Selected_Count(), 100000);
    EXPECT_EQ(frame.First_Selected_Row(), 0);
    EXPECT_EQ(frame.Selected_Row_List().back(), 199998);
    // One flag per display row: rows 1 and 2 are flagged, and rows past the vector's end end up
    // unselected, leaving 2.
    frame.Select_Display_Rows(std::vector<char>{0, 1, 1});
    EXPECT_EQ(frame.Selected_Count(), 2);
    frame.Clear_Selection();
    EXPECT_FALSE(frame.Has_Selection());
    // Four commands, four announcements: each whole-list change is told once, not row by row.
    EXPECT_EQ(changed.count(), 4);
}

TEST(RowSelection, ChangesNameExactlyTheRowsThatChanged)
{
    TQOV_List_Frame frame(QOV_List_Module{}, QOV_List_Kind{}, Numbered(200));
    struct Change {
        QOV_Row_Spans Selected, Deselected;
    };
    std::vector<Change> told;
    QObject::connect(&frame, &TQOV_List_Frame::Selection_Spans_Changed,
                     [&told](const QOV_Row_Spans& Selected, const QOV_Row_Spans& Deselected) {
                         // Each announcement is kept so later checks can read the most recent one.
                         told.push_back({Selected, Deselected});
                     });
    // Gives an empty change when nothing has been told, so the checks never read an empty vector.
    auto last = [&told] { return told.empty() ? Change{} : told.back(); };
    using Spans = QOV_Row_Spans;

    frame.Select_Row_List({3, 5});
    EXPECT_EQ(last().Selected, (Spans{{3, 3}, {5, 5}})) << "not the rows between";
    EXPECT_TRUE(last().Deselected.empty());

    QList<int> run{5};
    for (int row = 60; row <= 70; ++row)
        run << row;
    // Row 5 was already selected and is not told again; row 3 is not in the new list and is told
    // as deselected.
    frame.Select_Row_List(run);
    EXPECT_EQ(last().Selected, (Spans{{60, 70}})) << "one run, across the 64th row";
    EXPECT_EQ(last().Deselected, (Spans{{3, 3}}));

    frame.Select_Rows_By_Mode(1);
    // Mode 1 selects every row here; the spans told are just the rows not selected before:
    // everything except 5 and 60..70.
    EXPECT_EQ(last().Selected, (Spans{{0, 4}, {6, 59}, {71, 199}}));
    EXPECT_TRUE(last().Deselected.empty());

    frame.Select_Rows_By_Mode(2); // the even numbers: rows 1, 3, 5, ...
    EXPECT_TRUE(last().Selected.empty());
    // Going from all 200 rows to rows 1, 3, ..., 199 deselects rows 0, 2, ..., 198, each told as
    // its own one-row span.
    ASSERT_EQ(last().Deselected.size(), 100u);
    for (const QOV_Row_Span& span : last().Deselected)
        EXPECT_TRUE(span.First == span.Last && span.First % 2 == 0) << span.First << ".." << span.Last;

    const std::size_t before = told.size();
    frame.Select_Rows_By_Mode(2);
    EXPECT_EQ(told.size(), before) << "nothing changed, nothing told";

    // Clearing deselects the 100 odd rows 1 through 199, each as a one-row span.
    frame.Clear_Selection();
    ASSERT_EQ(last().Deselected.size(), 100u);
    EXPECT_EQ(last().Deselected.front(), (QOV_Row_Span{1, 1}));
    EXPECT_EQ(last().Deselected.back(), (QOV_Row_Span{199, 199}));
}

namespace {

// A stock table of Qt's whose drags only count: the platform's drag would
// wait for the mouse.
class Stock_Table : public QTableView {
public:
    int Drags = 0;

protected:
    // Counting replaces Qt's drag, which would block in the platform's drag loop.
    void startDrag(Qt::DropActions) override { ++Drags; }
};

// One thing a user does: a press, a move with the button held or a release
// over a row (-1: the empty space below the rows), or a key.
struct Step {
    // For Key the Row field holds the Qt::Key value, as play() reads it.
    enum Kind { Click, Press, Move, Release, Key } What;
    int Row = 0;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
    Qt::MouseButton Button = Qt::LeftButton;
};

// Drives a view with mouse events sent straight to its viewport, so a press, moves with the button
// held and a release can be separate steps. A Click is a press and a release at the same point.
void play(QAbstractItemView* view, const std::vector<Step>& steps)
{
    QWidget* rows = view->viewport();
    auto at = [&](int row) {
        return row >= 0 ? view->visualRect(view->model()->index(row, 1)).center() : QPoint(5, rows->height() - 3);
    };
    auto send = [&](QEvent::Type type, QPoint where, Qt::MouseButton button, Qt::MouseButtons held,
                    Qt::KeyboardModifiers modifiers) {
        // The event carries the local point and its global mapping, so the view sees a complete
        // position.
        QMouseEvent event(type, QPointF(where), rows->mapToGlobal(QPointF(where)), button, held, modifiers);
        QCoreApplication::sendEvent(rows, &event);
    };
    for (const Step& s : steps) {
        switch (s.What) {
        case Step::Click:
            send(QEvent::MouseButtonPress, at(s.Row), s.Button, s.Button, s.Modifiers);
            send(QEvent::MouseButtonRelease, at(s.Row), s.Button, Qt::NoButton, s.Modifiers);
            break;
        case Step::Press:
            send(QEvent::MouseButtonPress, at(s.Row), s.Button, s.Button, s.Modifiers);
            break;
        case Step::Move:
            // A move has no button of its own; the held button is in the buttons mask, as for a
            // real drag.
            send(QEvent::MouseMove, at(s.Row), Qt::NoButton, s.Button, s.Modifiers);
            break;
        case Step::Release:
            send(QEvent::MouseButtonRelease, at(s.Row), s.Button, Qt::NoButton, s.Modifiers);
            break;
        case Step::Key:
            // Keys go to the view itself, not the viewport, as key focus does.
            QTest::keyClick(view, static_cast<Qt::Key>(s.Row), s.Modifiers);
            break;
        }
    }
}

} // namespace

// The list settles clicks by its own bits, since Qt's selection holds one row
// there; what each click, drag and key selects is held to what a stock
// multiple-selection table of Qt's selects, drags included.
TEST(RowSelection, ClicksDragsAndKeysSelectAsInAStockTable)
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    const Qt::MouseButton right = Qt::RightButton;
    auto click = [](int row, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton) {
        return Step{Step::Click, row, m, b};
    };
    auto press = [](int row, Qt::KeyboardModifiers m = Qt::NoModifier) { return Step{Step::Press, row, m}; };
    auto move = [](int row, Qt::KeyboardModifiers m = Qt::NoModifier) { return Step{Step::Move, row, m}; };
    auto release = [](int row, Qt::KeyboardModifiers m = Qt::NoModifier) { return Step{Step::Release, row, m}; };
    // The key is stored in Row, which play() casts back to a Qt::Key.
    auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { return Step{Step::Key, k, m}; };
    struct Case {
        const char* Name;
        std::vector<Step> Steps;
    } cases[] = {
        {"clicks", {click(2), click(5)}},
        {"Ctrl on and off", {click(1), click(3, ctrl), click(6, ctrl), click(3, ctrl), click(1, ctrl)}},
        {"Shift down and up", {click(2), click(6, shift), click(0, shift)}},
        {"Shift after Ctrl", {click(1), click(5, ctrl), click(7, shift), click(9, shift)}},
        {"Ctrl and Shift", {click(1), click(4, ctrl), click(6, ctrl | shift), click(9, ctrl | shift)}},
        {"Shift on the row itself", {click(3), click(3, shift)}},
        {"a click on a selected row", {click(1), click(3, ctrl), click(6, ctrl), click(3)}},
        {"below the rows", {click(1), click(4, ctrl), click(-1, ctrl), click(-1)}},
        {"right clicks", {click(1), click(4, ctrl), click(4, Qt::NoModifier, right), click(7, Qt::NoModifier, right),
                          click(2, ctrl, right), click(-1, Qt::NoModifier, right)}},
        {"a drag from a selected row", {click(1), click(4, ctrl), press(4), move(5), move(8), release(8)}},
        {"a drag from an unselected row", {click(1), press(6), move(7), move(9), release(9)}},
        {"a drag from a row Ctrl takes off", {click(1), click(4, ctrl), press(4, ctrl), move(5, ctrl), move(8, ctrl),
                                              release(8, ctrl)}},
        {"a press and release on the row", {click(1), click(4, ctrl), press(4), move(4), release(4)}},
        {"keys", {click(4), key(Qt::Key_Down, shift), key(Qt::Key_Down, shift), key(Qt::Key_Down, ctrl),
                  key(Qt::Key_Down, ctrl), key(Qt::Key_Space, ctrl), key(Qt::Key_Up, ctrl), key(Qt::Key_Space, ctrl),
                  key(Qt::Key_End, shift), key(Qt::Key_Home, ctrl), key(Qt::Key_Space)}},
        {"a plain key after a selection", {click(2), click(5, ctrl), key(Qt::Key_Down)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case compares a fresh list with a fresh stock table over its own 12-row model,
        // given the same steps.
        Shown_List list(12);
        std::unique_ptr<Rows_Model> model(Numbered(12));
        Stock_Table stock;
        stock.setModel(model.get());
        // Whole rows, extended selection, no editing and drag-only: the settings under which the
        // stock table's selection is held to be the list's.
        stock.setSelectionBehavior(QAbstractItemView::SelectRows);
        stock.setSelectionMode(QAbstractItemView::ExtendedSelection);
        stock.setEditTriggers(QAbstractItemView::NoEditTriggers);
        stock.setDragEnabled(true);
        stock.setDragDropMode(QAbstractItemView::DragOnly);
        stock.verticalHeader()->hide();
        stock.resize(320, 600);
        stock.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&stock));

        // The same steps drive the stock table first, then the list; the two views share no state.
        play(&stock, c.Steps);
        play(list.view(), c.Steps);
        std::vector<int> expected;
        for (const QModelIndex& index : stock.selectionModel()->selectedRows())
            expected.push_back(index.row());
        // selectedRows comes in no promised order, so it is sorted before comparing with the
        // list's rows.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(list.rows(), expected);
        // The current row must match too, since it anchors later Shift clicks and key moves.
        EXPECT_EQ(list.view()->currentIndex().row(), stock.currentIndex().row());
    }
}
