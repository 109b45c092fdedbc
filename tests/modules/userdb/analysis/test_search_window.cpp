// The combination search window while and after it counts: it keeps its
// size, shows its figures in full where they were, and a new count repaints
// what it changes, not the whole window, and lays none of it out again.
#include "tests/modules/userdb/analysis/analysis_fixture.h"
#include "modules/userdb/analysis/combination_search.h"
#include "modules/shared/finder/combination_list_view.h"
#include "tests/support/test_waits.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cstdlib>
#include <map>

using namespace qov_analysis;

namespace {

void settle(TQOV_Tessaly_ComboSearch_Page& page)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.Counting(1); }, qov_test::kWaitMs)) << "a count never ended";
    // The layouts and repaints the end of the count asked for.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

TEST(Search_Window, KeepsItsSizeWhileACountRuns)
{
    // Twenty of 80 in 3,000 entries: fives take seconds to count.
    analysis_test::Test_Host host;
    ASSERT_NO_FATAL_FAILURE(analysis_test::Twenty_Of_80(host, 3000, 80));
    TQOV_Tessaly_ComboSearch_Page page(host);
    page.SetupSearch();
    page.show();
    QCoreApplication::processEvents();
    const QSize before = page.size();

    auto inPage = [&](const QWidget* w) { return QRect(w->mapTo(&page, QPoint(0, 0)), w->size()); };
    const QRect idleBar = inPage(page.ProgressBar1);
    EXPECT_GE(idleBar.width(), page.PageControl1->width() / 2) << "the bar spans the row while no count runs";

    page.ComboBox[0]->setCurrentIndex(3); // size 5
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.CancelButton->isVisible(); }, qov_test::kWaitMs));
    ASSERT_TRUE(page.Counting(1));
    EXPECT_EQ(page.size(), before) << "Cancel shows in room kept for it";
    // Cancel at the right end of the bar's row, the bar beside it.
    const QRect bar = inPage(page.ProgressBar1);
    const QRect cancel = inPage(page.CancelButton);
    EXPECT_EQ(cancel.right(), idleBar.right());
    EXPECT_LT(bar.right(), cancel.left());
    EXPECT_EQ(bar.left(), idleBar.left());
    EXPECT_LE(std::abs(bar.center().y() - cancel.center().y()), 1);
    EXPECT_LE(cancel.bottom(), page.rect().bottom());

    page.CancelButton->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(page.CancelButton->isVisible());
    EXPECT_EQ(page.size(), before);
    EXPECT_EQ(inPage(page.ProgressBar1), idleBar);
}

// Every figure shows its whole text, and all end at the right edge of the
// value edit's column, whether a figure is wider than the edit or not; once
// the wide figure is gone the frame is as narrow as before.
TEST(Search_Window, FiguresShowInFullAtTheRightOfTheirColumn)
{
    analysis_test::Test_Host host;
    // Twenty of 1..80: "Combo's" of twenty is C(80, 20), far wider than the edit.
    analysis_test::OneSetFrom(host, "Main", 20, 1, 80);
    for (int copy = 0; copy < 2; ++copy) {
        const int32_t e = host.Add({{}});
        for (int p = 0; p < 20; ++p)
            host.db.Entries[e].Numbers[0][p] = static_cast<uint8_t>(p + 1);
    }
    TQOV_Tessaly_ComboSearch_Page page(host);
    page.SetupSearch();
    page.show();
    QCoreApplication::processEvents();
    TMainFrame_UDBase_Combo_Sensitivity* frame = page.Frame_Sensitivity[0];

    struct Case {
        int k;
        const char* combos;
    };
    const auto figures = {frame->Label4, frame->Label5, frame->Label6, frame->Label9, frame->Label11};
    auto placed = [frame, figures] {
        for (const QLabel* figure : figures)
            if (figure->contentsRect().width() < figure->fontMetrics().horizontalAdvance(figure->text()) ||
                figure->contentsRect().height() < figure->fontMetrics().height() ||
                figure->geometry().right() != frame->SpinEdit1->geometry().right())
                return false;
        return true;
    };
    auto inFull = [frame, figures, &placed] {
        // The layouts settle in the event loop's time.
        QTest::qWaitFor(placed, qov_test::kWaitMs);
        const int right = frame->SpinEdit1->geometry().right();
        for (QLabel* figure : figures) {
            SCOPED_TRACE(figure->objectName().toStdString() + " " + figure->text().toStdString());
            EXPECT_GE(figure->contentsRect().width(), figure->fontMetrics().horizontalAdvance(figure->text()))
                << "the whole text";
            EXPECT_GE(figure->contentsRect().height(), figure->fontMetrics().height());
            EXPECT_EQ(figure->geometry().right(), right) << "at the column's right edge";
            EXPECT_TRUE(figure->alignment() & Qt::AlignRight);
        }
    };
    const Case cases[] = {{2, "3,160"}, {20, "3,535,316,142,212,174,320"}, {2, "3,160"}};
    int narrow = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.k));
        page.ComboBox[0]->setCurrentIndex(c.k - 2);
        ASSERT_NO_FATAL_FAILURE(settle(page));
        ASSERT_EQ(frame->Label11->text(), QString::fromLatin1(c.combos));
        inFull();
        if (c.k == 2 && narrow < 0)
            narrow = frame->width();
        else if (c.k == 2)
            EXPECT_EQ(frame->width(), narrow) << "narrow again";
        else
            EXPECT_GT(frame->width(), narrow) << "widened for the wide figure";
    }

    // A larger font: the figures are measured again.
    page.ComboBox[0]->setCurrentIndex(20 - 2);
    ASSERT_NO_FATAL_FAILURE(settle(page));
    QFont large = page.font();
    large.setPointSizeF(large.pointSizeF() * 2);
    page.setFont(large);
    SCOPED_TRACE("twice the font");
    inFull();
}

// Counts the paints of the widgets it watches.
class Paint_Counter : public QObject {
public:
    void Watch(QWidget* Widget) { Widget->installEventFilter(this); }
    int Of(QObject* Widget) const
    {
        const auto at = paints_.find(Widget);
        return at == paints_.end() ? 0 : at->second;
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint)
            ++paints_[Watched];
        return false;
    }

private:
    std::map<QObject*, int> paints_;
};

TEST(Search_Window, ANewCountRepaintsItsListAndFiguresOnly)
{
    analysis_test::Test_Host host;
    analysis_test::SixOf49(host);
    host.Add({{1, 2, 3, 4, 5, 6}});
    host.Add({{1, 2, 3, 10, 11, 12}});
    host.Add({{2, 3, 20, 30, 40, 49}});
    TQOV_Tessaly_ComboSearch_Page page(host);
    page.SetupSearch();
    page.show();
    // Shown and active first: becoming active repaints a whole window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.ComboBox[0]->setCurrentIndex(0); // size 2
    ASSERT_NO_FATAL_FAILURE(settle(page));
    TMainFrame_UDBase_Combo_Sensitivity* frame = page.Frame_Sensitivity[0];
    ASSERT_EQ(frame->Label4->text(), "3");

    Paint_Counter paints;
    QWidget* list = page.ListBox[0]->viewport();
    QTabBar* tabs = page.PageControl1->tabBar();
    paints.Watch(list);
    paints.Watch(frame->Label4);
    paints.Watch(tabs);
    paints.Watch(frame->RadioButton1);
    paints.Watch(frame->RadioButton2);
    // A new size gives new figures: Found 3 becomes Found 1.
    page.ComboBox[0]->setCurrentIndex(1); // size 3
    ASSERT_NO_FATAL_FAILURE(settle(page));
    ASSERT_EQ(frame->Label4->text(), "1");

    // Whatever else repaints does so with these.
    QTest::qWaitFor([&] { return paints.Of(list) > 0 && paints.Of(frame->Label4) > 0; }, qov_test::kWaitMs);
    EXPECT_GT(paints.Of(list), 0) << "the new list is painted";
    EXPECT_GT(paints.Of(frame->Label4), 0) << "and the new figures";
    EXPECT_EQ(paints.Of(tabs), 0) << "the tabs did not change";
    EXPECT_EQ(paints.Of(frame->RadioButton1), 0);
    EXPECT_EQ(paints.Of(frame->RadioButton2), 0);
}

// Counts the layout requests a widget gets.
struct Layout_Counter : QObject {
    int requests = 0;
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::LayoutRequest)
            ++requests;
        return false;
    }
};

// Cancel shows and hides at every search: that moves the progress bar alone
// and lays nothing of the window out again, which would take the window
// thread while the count wants both processors.
TEST(Search_Window, CancelShowsAndHidesWithoutLayingTheWindowOut)
{
    analysis_test::Test_Host host;
    analysis_test::SixOf49(host);
    TQOV_Tessaly_ComboSearch_Page page(host);
    page.SetupSearch();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // The layouts the window's setting up asked for.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    Layout_Counter layouts;
    page.installEventFilter(&layouts);
    const int barWidth = page.ProgressBar1->width();
    for (const bool shown : {true, false}) {
        page.CancelButton->setVisible(shown);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(page.ProgressBar1->width() < barWidth, shown) << "the bar makes room for Cancel";
    }
    EXPECT_EQ(layouts.requests, 0);
}

} // namespace
