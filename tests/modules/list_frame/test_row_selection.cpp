// The list's row selection as a user makes and sees it: clicks with and
// without Ctrl and Shift, the keyboard, the painted rows,
// and the selection following its rows through sorts and row changes.
#include "tests/modules/list_frame/list_test_fixtures.h"
#include "tests/support/test_waits.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using list_test::Numbered;
using list_test::Rows_Model;
using list_test::Selected;

namespace {

// A list of numbered rows shown in a window, in the module's order.
struct Shown_List {
    explicit Shown_List(int rows) : model(Numbered(rows))
    {
        frame = std::make_unique<TQOV_List_Frame>(QOV_List_Module{}, QOV_List_Kind{}, model);
        frame->resize(320, 600);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get(), qov_test::kWaitMs));
    }
    QWidget* viewport() const { return frame->ListView1->viewport(); }
    QPoint at(int row) const { return frame->ListView1->visualRect(model->index(row, 1)).center(); }
    // Far enough apart that no two clicks make a double click.
    // Row -1 is the empty space below the last row.
    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint where = row >= 0 ? at(row) : QPoint(5, viewport()->height() - 3);
        QTest::mouseClick(viewport(), Qt::LeftButton, modifiers, where, 600);
    }
    std::vector<int> rows() const { return frame->Row_Selection()->Selected_Rows(); }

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
    list.frame->ListView1->setFocus();
    list.click(4);
    QTest::keyClick(list.frame->ListView1, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(list.frame->ListView1, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(list.rows(), (std::vector<int>{4, 5, 6}));
    // Ctrl moves the current row alone; Ctrl+Space toggles it.
    QTest::keyClick(list.frame->ListView1, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(list.frame->ListView1, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(list.rows(), (std::vector<int>{4, 5, 6}));
    QTest::keyClick(list.frame->ListView1, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(list.rows(), (std::vector<int>{4, 5, 6, 8}));
    QTest::keyClick(list.frame->ListView1, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(list.frame->ListView1, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(list.frame->ListView1, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(list.rows(), (std::vector<int>{4, 5, 8}));
    QTest::keyClick(list.frame->ListView1, Qt::Key_Down);
    EXPECT_EQ(list.rows(), (std::vector<int>{7})) << "a plain move selects the new current row";
    // Qt's own clear (the view's slot) reaches the row selection.
    list.frame->ListView1->clearSelection();
    EXPECT_TRUE(list.rows().empty());
}

TEST(RowSelection, EverySelectedRowIsPaintedSelected)
{
    Shown_List list(12);
    for (int row : {1, 4, 7, 8})
        list.click(row, Qt::ControlModifier);
    QApplication::processEvents();
    const QImage image = list.viewport()->grab().toImage();
    auto pixel = [&](int row) {
        const QRect cell = list.frame->ListView1->visualRect(list.model->index(row, 2));
        return image.pixelColor(cell.left() + 2, cell.center().y());
    };
    // Qt's own selection holds the first row only; the others are painted from the row selection.
    const QColor selected = pixel(1);
    const QColor plain = pixel(0);
    ASSERT_NE(selected, plain);
    for (int row = 0; row < 12; ++row) {
        const bool isSelected = row == 1 || row == 4 || row == 7 || row == 8;
        EXPECT_EQ(pixel(row), isSelected ? selected : plain) << "row " << row;
    }
}

TEST(RowSelection, TheSelectionFollowsItsRowsThroughSortsAndRowChanges)
{
    Shown_List list(10);
    for (int row : {0, 3, 4})
        list.click(row, Qt::ControlModifier);
    ASSERT_EQ(Selected(*list.frame), (std::vector<int64_t>{1, 4, 5}));

    list.frame->ListView1ColumnClick(0); // descending: 10, 9, ... 1
    EXPECT_EQ(Selected(*list.frame), (std::vector<int64_t>{5, 4, 1}));
    EXPECT_EQ(list.rows(), (std::vector<int>{5, 6, 9}));

    // Rows inserted in front move the selection down with its rows.
    list.frame->ListView1ColumnClick(0); // back to the module's order
    list.model->Insert_Rows(0, {list_test::Row{20, "1"}, list_test::Row{21, "2"}});
    EXPECT_EQ(list.rows(), (std::vector<int>{2, 5, 6}));
    EXPECT_EQ(Selected(*list.frame), (std::vector<int64_t>{1, 4, 5}));

    // A removed selected row is announced; the others stay selected.
    QSignalSpy changed(list.frame->Row_Selection(), &QItemSelectionModel::selectionChanged);
    list.model->Remove_Row(5);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(Selected(*list.frame), (std::vector<int64_t>{1, 5}));

    // A reset starts with nothing selected, Qt's own selection included.
    list.frame->Reload();
    EXPECT_TRUE(list.rows().empty());
    EXPECT_FALSE(list.frame->ListView1->selectionModel()->hasSelection());
}

TEST(RowSelection, WholeListCommandsSelectEveryOtherRowOfALongListAndAnnounceOnce)
{
    auto* model = Numbered(200000);
    TQOV_List_Frame frame(QOV_List_Module{}, QOV_List_Kind{}, model);
    QSignalSpy changed(frame.Row_Selection(), &QItemSelectionModel::selectionChanged);
    frame.Select_Rows_By_Mode(2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(frame.Selected_Count(), 100000);
    EXPECT_EQ(frame.First_Selected_Row(), 1) << "the row of number 2";
    frame.Select_Rows_By_Mode(4);
    EXPECT_EQ(frame.Selected_Count(), 100000);
    EXPECT_EQ(frame.First_Selected_Row(), 0);
    EXPECT_TRUE(frame.Row_Selection()->Is_Row_Selected(199998));
    EXPECT_FALSE(frame.Row_Selection()->Is_Row_Selected(199999));
    frame.Select_Display_Rows(std::vector<char>{0, 1, 1});
    EXPECT_EQ(frame.Selected_Count(), 2);
    frame.Clear_Selection();
    EXPECT_FALSE(frame.Has_Selection());
    EXPECT_EQ(changed.count(), 4);
}
