// A change of selection repaints the list exactly when it touches a row on
// the page, whichever and however many runs of rows it names.
#include "modules/list_frame/list_frame.h"
#include "platform/qov_pending_paint.h"
#include "tests/modules/list_frame/list_test_fixtures.h"
#include "tests/support/test_waits.h"

#include <QTableView>
#include <QApplication>
#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Counts the paint events that reach the object it filters. Returning false lets every event go
// on, so the viewport still paints as usual.
class Paint_Counter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

// Rows from first to last inclusive, in steps of step: RowsFrom(0, 6, 2) gives 0, 2, 4, 6. The
// list is empty when first is past last.
QList<int> RowsFrom(int first, int last, int step = 1)
{
    QList<int> rows;
    for (int r = first; r <= last; r += step)
        rows.append(r);
    return rows;
}

} // namespace

TEST(SelectionRepaint, OnlyAChangeOnThePageRepaintsIt)
{
    constexpr int kRows = 3000;
    TQOV_List_Frame frame(QOV_List_Module{}, QOV_List_Kind{}, list_test::Numbered(kRows));
    frame.resize(320, 400);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame, qov_test::kWaitMs));
    auto* view = frame.findChild<QTableView*>(QStringLiteral("ListView1"));
    ASSERT_NE(view, nullptr);
    frame.Scroll_To_Row(kRows / 2);
    // Flushes the paints the scroll caused, so rowAt reads the settled page.
    qov_platform::Paint_Pending();
    const int top = view->rowAt(0);
    const int bottom = view->rowAt(view->viewport()->height() - 1);
    // At least 100 rows on either side leave room for runs that lie wholly above or wholly below
    // the page.
    ASSERT_GT(top, 100);
    ASSERT_LT(bottom, kRows - 100);

    struct Case {
        const char* Name;
        QList<int> Before, After;
        bool Repainted;
    };
    // In the last case the kept rows start at top - top % 2, the even row at or just above top.
    // Every row on the page keeps its state and only even rows above it are let go; for example,
    // top 1481 keeps from 1480.
    const std::vector<Case> cases = {
        {"runs above the page", {}, RowsFrom(0, top - 1, 2), false},
        {"runs below the page", {}, RowsFrom(bottom + 1, kRows - 1, 2), false},
        {"runs around the page, none on it", {}, RowsFrom(0, top - 1, 3) + RowsFrom(bottom + 1, kRows - 1, 3), false},
        {"the top row", {}, {top}, true},
        {"the bottom row", {}, {bottom}, true},
        {"many runs up to the top row", {}, RowsFrom(top % 2, top, 2), true},
        {"one run over the whole page", {}, RowsFrom(top - 50, bottom + 50), true},
        {"every other row", {}, RowsFrom(0, kRows - 1, 2), true},
        {"a row on the page let go", {top + 1}, {}, true},
        {"rows above let go, the page kept", RowsFrom(0, bottom, 2), RowsFrom(top - top % 2, bottom, 2), false},
    };
    Paint_Counter counter;
    view->viewport()->installEventFilter(&counter);
    for (const Case& c : cases) {
        frame.Select_Row_List(c.Before);
        qov_platform::Paint_Pending();
        // Zeroed only after the Before selection has painted, so only the change to After is
        // counted.
        counter.Paints = 0;
        frame.Select_Row_List(c.After);
        qov_platform::Paint_Pending();
        EXPECT_EQ(counter.Paints > 0, c.Repainted) << c.Name;
        EXPECT_EQ(frame.Selected_Row_List(), c.After) << c.Name;
    }
    view->viewport()->removeEventFilter(&counter);
}
