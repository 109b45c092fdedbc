// The combinations list's view, driven headless as a user would: what it
// shows, and the keys, clicks and wheel that move through a list of millions.

#include "modules/shared/finder/combination_list_view.h"
#include "qt_test_environment.h"

#include <gtest/gtest.h>

#include <QAbstractListModel>
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <set>

namespace {

qov_test::QtTestOptions options()
{
    qov_test::QtTestOptions o;
    o.Name = "combination_list_view_tests";
    return o;
}
const auto* const kEnvironment = qov_test::AddQtTestEnvironment(options());

// Rows "row N"; remembers which rows were asked for their text.
class Counted_Rows : public QAbstractListModel {
public:
    explicit Counted_Rows(int Rows) : rows_(Rows) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        asked.insert(index.row());
        return QStringLiteral("row %1").arg(index.row());
    }
    void Relist(int Rows)
    {
        beginResetModel();
        rows_ = Rows;
        endResetModel();
    }
    mutable std::set<int> asked;

private:
    int rows_;
};

class CombinationListView : public ::testing::Test {
protected:
    void open(int Rows)
    {
        model_ = std::make_unique<Counted_Rows>(Rows);
        view_.setModel(model_.get());
        view_.resize(240, 200);
        view_.show();
        view_.setFocus();
        QApplication::processEvents();
        view_.viewport()->repaint();
    }
    int current() const { return view_.currentIndex().row(); }
    std::vector<int> selected() const
    {
        std::vector<int> rows;
        for (const QModelIndex& i : view_.selectionModel()->selectedIndexes())
            rows.push_back(i.row());
        return rows;
    }
    void key(Qt::Key Key) { QTest::keyClick(view_.viewport(), Key); }
    QPoint rowCentre(int ShownRow) const
    {
        return {20, ShownRow * view_.Row_Height() + view_.Row_Height() / 2};
    }
    // The rows whose texts were asked for since the last call.
    std::set<int> asked()
    {
        std::set<int> a;
        a.swap(model_->asked);
        return a;
    }

    std::unique_ptr<Counted_Rows> model_;
    TQOV_Combination_List_View view_;
};

TEST_F(CombinationListView, AListOfMillionsAsksOnlyForTheRowsOnScreen)
{
    constexpr int kRows = 50'000'000;
    open(kRows);
    const int shown = view_.Rows_Shown();
    ASSERT_GT(shown, 3);
    EXPECT_EQ(view_.First_Row(), 0);
    std::set<int> seen = asked();
    ASSERT_FALSE(seen.empty()) << "the first screen is painted";
    EXPECT_LE(*seen.rbegin(), shown + 1) << "only the first screen's rows";
    EXPECT_EQ(view_.indexAt(rowCentre(2)).data().toString(), QStringLiteral("row 2"));
    asked();

    key(Qt::Key_End);
    view_.viewport()->repaint();
    EXPECT_EQ(current(), kRows - 1);
    EXPECT_EQ(view_.First_Row(), kRows - shown) << "the last row at the bottom";
    seen = asked();
    ASSERT_FALSE(seen.empty());
    EXPECT_GE(*seen.begin(), kRows - shown - 1) << "only the last screen's rows";
    const QRect last = view_.visualRect(view_.currentIndex());
    EXPECT_TRUE(view_.viewport()->rect().contains(last));
    EXPECT_EQ(view_.indexAt(last.center()), view_.currentIndex());
    EXPECT_FALSE(view_.viewport()->rect().intersects(view_.visualRect(model_->index(0, 0))))
        << "the first row, fifty million rows up, is off screen";
}

TEST_F(CombinationListView, KeysMoveTheCurrentRowAndTheSelectionWithIt)
{
    open(1000);
    const int page = view_.Rows_Shown() - 1;
    struct Step {
        Qt::Key key;
        int row;
    };
    EXPECT_EQ(current(), 0) << "the first row is current once the list has the focus";
    const Step steps[] = {
        {Qt::Key_Down, 1},        {Qt::Key_Down, 2},      {Qt::Key_PageDown, 2 + page},
        {Qt::Key_Up, 1 + page},   {Qt::Key_End, 999},     {Qt::Key_Down, 999},
        {Qt::Key_PageUp, 999 - page}, {Qt::Key_Home, 0}, {Qt::Key_Up, 0},
    };
    for (const Step& s : steps) {
        key(s.key);
        ASSERT_EQ(current(), s.row) << "after key " << QKeySequence(s.key).toString().toStdString();
        EXPECT_EQ(selected(), std::vector<int>{s.row}) << "one row selected, the current one";
        const QRect r = view_.visualRect(view_.currentIndex());
        EXPECT_TRUE(view_.viewport()->rect().contains(r)) << "the current row is kept on screen";
    }
}

TEST_F(CombinationListView, AClickSelectsTheRowUnderItAndTheWheelScrolls)
{
    open(500);
    QSignalSpy clicked(&view_, &QAbstractItemView::clicked);
    QTest::mouseClick(view_.viewport(), Qt::LeftButton, {}, rowCentre(3));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toModelIndex().row(), 3);
    EXPECT_EQ(current(), 3);
    EXPECT_EQ(selected(), std::vector<int>{3});

    // A wheel notch scrolls by whole rows, as many as the desktop asks.
    QWheelEvent down(QPointF(rowCentre(1)), view_.viewport()->mapToGlobal(QPointF(rowCentre(1))), {},
                     QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view_.viewport(), &down);
    const int first = view_.First_Row();
    EXPECT_EQ(first, QApplication::wheelScrollLines());
    QTest::mouseClick(view_.viewport(), Qt::LeftButton, {}, rowCentre(0));
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(1).at(0).toModelIndex().row(), first);
    EXPECT_EQ(selected(), std::vector<int>{first});

    // Below the last row there is nothing to click.
    model_->Relist(2);
    QApplication::processEvents();
    EXPECT_EQ(view_.First_Row(), 0) << "a new listing starts at its top";
    EXPECT_TRUE(selected().empty()) << "and with nothing selected";
    QTest::mouseClick(view_.viewport(), Qt::LeftButton, {}, rowCentre(5));
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_FALSE(view_.indexAt(rowCentre(5)).isValid());
    EXPECT_EQ(view_.indexAt(rowCentre(1)).row(), 1);
}

TEST_F(CombinationListView, AnEmptyListShowsNothingAndTakesNoKeys)
{
    open(0);
    key(Qt::Key_Down);
    key(Qt::Key_End);
    EXPECT_FALSE(view_.currentIndex().isValid());
    EXPECT_EQ(view_.verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(asked().empty());
}

} // namespace
