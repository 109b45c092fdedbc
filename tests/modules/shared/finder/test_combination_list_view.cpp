// The combinations list's view, driven headless as a user would: what it
// shows, and the keys, clicks and wheel that move through a list of millions.

#include "modules/shared/finder/combination_list_view.h"
#include "qt_test_environment.h"
#include "tests/support/test_waits.h"

#include <gtest/gtest.h>

#include <QAbstractListModel>
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The options for the shared Qt test environment, which the namespace-scope registration below
// adds during static initialisation, before any test in this program runs.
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
    // A valid parent gets no rows, so the model stays a flat list.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only display requests are recorded, so other roles the view asks for never count as a
        // row being read.
        if (role != Qt::DisplayRole)
            return {};
        // `data` is const, so the record is mutable; a set keeps a row that is painted twice
        // counted once.
        asked.insert(index.row());
        return QStringLiteral("row %1").arg(index.row());
    }
    void Relist(int Rows)
    {
        // A reset, not a row change, makes the view drop its current row, its selection and its
        // scroll position, which the click test checks after relisting.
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
        // The new model replaces any earlier one only after `setModel` has moved the view onto it.
        model_ = std::make_unique<Counted_Rows>(Rows);
        view_.setModel(model_.get());
        view_.resize(240, 200);
        view_.show();
        view_.setFocus();
        // Processing events delivers the show and the resize, so that `Rows_Shown` reflects the
        // 200-pixel height before the forced repaint reads the first screen.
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
    // The x of 20 falls inside the row and y is the middle of the n-th row from the viewport's
    // top. With a `Row_Height` of 20, shown row 3 is at y = 3*20 + 10 = 70.
    QPoint rowCentre(int ShownRow) const
    {
        return {20, ShownRow * view_.Row_Height() + view_.Row_Height() / 2};
    }
    // The rows whose texts were asked for since the last call.
    std::set<int> asked()
    {
        std::set<int> a;
        // Swapping empties the model's record, so each call returns only what was read since the
        // call before.
        a.swap(model_->asked);
        return a;
    }

    // `view_` is destroyed before `model_` because members are destroyed in reverse order, so the
    // view never outlives the model it points at.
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
    // The `shown + 1` allows for partly visible rows just below the last whole one.
    EXPECT_LE(*seen.rbegin(), shown + 1) << "only the first screen's rows";
    EXPECT_EQ(view_.indexAt(rowCentre(2)).data().toString(), QStringLiteral("row 2"));
    // Clears the read of row 2 that `indexAt(...).data()` just made, so the End check sees only
    // what the repaint reads.
    asked();

    key(Qt::Key_End);
    view_.viewport()->repaint();
    EXPECT_EQ(current(), kRows - 1);
    // With 9 rows shown, the first is 49,999,991 and the screen ends at row 49,999,999.
    EXPECT_EQ(view_.First_Row(), kRows - shown) << "the last row at the bottom";
    seen = asked();
    ASSERT_FALSE(seen.empty());
    // One row above the last screen may also be read for a partly shown row.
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
    // A page is one row less than the screen. With 9 shown, page is 8: Down, Down gives 2,
    // PageDown gives 10, Up gives 9, End gives 999, Down stays at 999, PageUp gives 991, Home
    // gives 0 and Up stays at 0.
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
        // Each move leaves exactly one row selected, the current one.
        EXPECT_EQ(selected(), std::vector<int>{s.row}) << "one row selected, the current one";
        const QRect r = view_.visualRect(view_.currentIndex());
        EXPECT_TRUE(view_.viewport()->rect().contains(r)) << "the current row is kept on screen";
    }
}

TEST_F(CombinationListView, AClickSelectsTheRowUnderItAndTheWheelScrolls)
{
    open(500);
    QSignalSpy clicked(&view_, &QAbstractItemView::clicked);
    // Nothing has scrolled yet, so the third shown row is model row 3.
    QTest::mouseClick(view_.viewport(), Qt::LeftButton, {}, rowCentre(3));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toModelIndex().row(), 3);
    EXPECT_EQ(current(), 3);
    EXPECT_EQ(selected(), std::vector<int>{3});

    // A wheel notch scrolls by whole rows, as many as the desktop asks.
    QWheelEvent down(QPointF(rowCentre(1)), view_.viewport()->mapToGlobal(QPointF(rowCentre(1))), {},
                     QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    // An angle delta of -120 is one notch down, sent straight to the viewport.
    QApplication::sendEvent(view_.viewport(), &down);
    const int first = view_.First_Row();
    // With three lines a notch, model row 3 is now at the top, so the click at shown row 0 below
    // must report row 3.
    EXPECT_EQ(first, QApplication::wheelScrollLines());
    QTest::mouseClick(view_.viewport(), Qt::LeftButton, {}, rowCentre(0));
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(1).at(0).toModelIndex().row(), first);
    EXPECT_EQ(selected(), std::vector<int>{first});

    // Below the last row there is nothing to click.
    model_->Relist(2);
    // Lets the view handle the reset before its scroll position and selection are read.
    QApplication::processEvents();
    EXPECT_EQ(view_.First_Row(), 0) << "a new listing starts at its top";
    EXPECT_TRUE(selected().empty()) << "and with nothing selected";
    QTest::mouseClick(view_.viewport(), Qt::LeftButton, {}, rowCentre(5));
    // Shown row 5 lies below the two rows left, so no further `clicked` is emitted and the count
    // stays at 2.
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
    // No rows means no scroll range, so End has nowhere to go.
    EXPECT_EQ(view_.verticalScrollBar()->maximum(), 0);
    // Nothing is painted from an empty model, so no text is asked for.
    EXPECT_TRUE(asked().empty());
}

// Every three numbers of 1..80 as a combinations list shows them, in text
// order; counts the rows whose texts were asked for.
class Sorted_Triples : public QAbstractListModel {
public:
    // Zero-padded numbers make text order equal to number order, and the nested loops produce the
    // triples already in that order, from "01 - 02 - 03" to "78 - 79 - 80".
    Sorted_Triples()
    {
        for (int a = 1; a <= 80; ++a)
            for (int b = a + 1; b <= 80; ++b)
                for (int c = b + 1; c <= 80; ++c)
                    texts_.push_back(QStringLiteral("%1 - %2 - %3")
                                         .arg(a, 2, 10, QLatin1Char('0'))
                                         .arg(b, 2, 10, QLatin1Char('0'))
                                         .arg(c, 2, 10, QLatin1Char('0')));
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(texts_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // This also counts reads the test itself makes through `index.data()`, such as
        // `currentText`.
        ++asked;
        return texts_[static_cast<std::size_t>(index.row())];
    }
    int rowOf(const QString& text) const
    {
        // A linear search that returns -1 when no row has the text.
        const auto at = std::find(texts_.begin(), texts_.end(), text);
        return at == texts_.end() ? -1 : static_cast<int>(at - texts_.begin());
    }
    mutable int asked = 0;

private:
    std::vector<QString> texts_;
};

class ChoosingRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        view_.setModel(&model_);
        view_.resize(240, 200);
        view_.show();
        view_.setFocus();
        QApplication::processEvents();
    }
    QString currentText() const { return view_.currentIndex().data().toString(); }
    int selectedRow() const
    {
        const QModelIndexList rows = view_.selectionModel()->selectedIndexes();
        // Returns -1 when none, or more than one, row is selected.
        return rows.size() == 1 ? rows.front().row() : -1;
    }
    // The rows told as chosen since the last call.
    std::vector<int> chosen()
    {
        std::vector<int> rows;
        for (const QList<QVariant>& signal : spy_)
            rows.push_back(signal.at(0).toModelIndex().row());
        spy_.clear();
        return rows;
    }
    // Uses `visualRect`, so it follows any scrolling, unlike a fixed on-screen position.
    QPoint centreOf(int row) const { return view_.visualRect(model_.index(row, 0)).center(); }

    Sorted_Triples model_;
    TQOV_Combination_List_View view_;
    // `spy_` is declared after `view_`, so it connects to a view that is already constructed and
    // is destroyed before that view.
    QSignalSpy spy_{&view_, &TQOV_Combination_List_View::Row_Chosen};
};

TEST_F(ChoosingRows, ClicksAndKeysChooseTheHighlightedRowAndTheProgramChoosesNothing)
{
    const int rows = model_.rowCount();
    QTest::mouseClick(view_.viewport(), Qt::LeftButton, {}, centreOf(3));
    EXPECT_EQ(chosen(), std::vector<int>{3}) << "a click";
    QTest::mouseClick(view_.viewport(), Qt::LeftButton, {}, centreOf(3));
    // Clicking the row that is already current still emits `Row_Chosen`.
    EXPECT_EQ(chosen(), std::vector<int>{3}) << "the same row clicked again lists it again";

    struct Step {
        Qt::Key key;
        int row;
    };
    const int page = view_.Rows_Shown() - 1;
    const Step steps[] = {{Qt::Key_Down, 4},       {Qt::Key_Up, 3},          {Qt::Key_PageDown, 3 + page},
                          {Qt::Key_End, rows - 1}, {Qt::Key_PageUp, rows - 1 - page}, {Qt::Key_Home, 0}};
    for (const Step& s : steps) {
        QTest::keyClick(view_.viewport(), s.key);
        EXPECT_EQ(selectedRow(), s.row) << QKeySequence(s.key).toString().toStdString();
        EXPECT_EQ(chosen(), std::vector<int>{s.row}) << "the highlighted row is the chosen one, after "
                                                     << QKeySequence(s.key).toString().toStdString();
    }
    QTest::keyClick(view_.viewport(), Qt::Key_Up);
    // At row 0, Up changes nothing, so no `Row_Chosen` is emitted.
    EXPECT_TRUE(chosen().empty()) << "a key that moves nothing chooses nothing";

    // A programmatic move must select the row without emitting `Row_Chosen`.
    view_.setCurrentIndex(model_.index(7, 0));
    EXPECT_EQ(selectedRow(), 7);
    EXPECT_TRUE(chosen().empty()) << "the program's own choice is not the user's";

    // A press on one row and the release on another: the row it ends on.
    QTest::mousePress(view_.viewport(), Qt::LeftButton, {}, centreOf(1));
    // The move carries the left button as held, which is a drag from row 1 to row 5.
    QMouseEvent move(QEvent::MouseMove, QPointF(centreOf(5)), view_.viewport()->mapToGlobal(QPointF(centreOf(5))),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(view_.viewport(), &move);
    QTest::mouseRelease(view_.viewport(), Qt::LeftButton, {}, centreOf(5));
    EXPECT_EQ(selectedRow(), 5);
    EXPECT_EQ(chosen(), std::vector<int>{5});

    QTest::mouseClick(view_.viewport(), Qt::RightButton, {}, centreOf(2));
    EXPECT_TRUE(chosen().empty()) << "the right button opens the pop-up menu only";
}

TEST_F(ChoosingRows, TypedTextFindsItsRowByHalvingTheList)
{
    const int rows = model_.rowCount();
    // 80 * 79 * 78 / 6 = 82160 triples.
    ASSERT_EQ(rows, 82160);
    struct Case {
        const char* what;
        const char* start; // the current row before typing; null: leave it
        const char* typed;
        const char* found; // the current row after; null: unchanged
    };
    // The search starts after the current row and wraps. From "20 - 21 - 22", typing "2" reaches
    // "20 - 21 - 23"; from "78 - 79 - 80", typing "0" wraps to "01 - 02 - 03".
    const Case cases[] = {
        {"the first row of a number", "01 - 02 - 03", "2", "20 - 21 - 22"},
        {"keys typed together make one text", "01 - 02 - 03", "35 - 4", "35 - 40 - 41"},
        {"typed on, the row stays while it still begins so", "35 - 36 - 37", "35", "35 - 36 - 38"},
        {"a new text starts past the current row", "20 - 21 - 22", "2", "20 - 21 - 23"},
        {"past the last row it starts again at the top", "78 - 79 - 80", "0", "01 - 02 - 03"},
        {"from a row before the text, its first row", "05 - 06 - 07", "6", "60 - 61 - 62"},
        {"from a row after it, round to its first row", "70 - 71 - 72", "6", "60 - 61 - 62"},
        {"no row begins so: the current row stays", "12 - 13 - 14", "9", nullptr},
        {"nor with letters", "12 - 13 - 14", "x", nullptr},
        {"the last row", "01 - 02 - 03", "78 - 79 - 8", "78 - 79 - 80"},
    };
    for (const Case& c : cases) {
        const int start = model_.rowOf(QString::fromLatin1(c.start));
        ASSERT_GE(start, 0) << c.start;
        view_.setCurrentIndex(model_.index(start, 0));
        // Drains the signals left by earlier steps, so only those caused by typing are checked.
        chosen();
        model_.asked = 0;
        // Each text starts anew, after a pause longer than the one that joins keys.
        qov_test::Type_New_Search(view_.viewport(), QString::fromLatin1(c.typed));
        // When nothing is expected to be found, the current row must still be the start row.
        const QString want = QString::fromLatin1(c.found ? c.found : c.start);
        EXPECT_EQ(currentText(), want) << c.what;
        EXPECT_EQ(selectedRow(), model_.rowOf(want)) << c.what << ": the found row is highlighted";
        // Each key halves the list twice: a few dozen rows read, not thousands.
        EXPECT_LE(model_.asked, 40 * static_cast<int>(std::strlen(c.typed)) + 40) << c.what;
        if (c.found)
            EXPECT_FALSE(chosen().empty()) << c.what << ": the row found is chosen";
        else
            EXPECT_TRUE(chosen().empty()) << c.what;
        // The found row is scrolled into view.
        EXPECT_TRUE(view_.viewport()->rect().contains(view_.visualRect(view_.currentIndex()))) << c.what;
    }
}

} // namespace
