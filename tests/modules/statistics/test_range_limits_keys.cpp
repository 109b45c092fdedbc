// The "Range Limits" window of the combinations tabs answers the keys of a
// box: Escape is its "&Close", wherever the focus stands in it.
#include "tests/host/host_fixture.h"
#include "tests/modules/statistics/stats_fixtures.h"
#include "tests/support/test_waits.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace host_test;

namespace {

// Each test starts from a saved three-draw 6-of-49 database, with the Statistics module open and
// the pair list of its main set already counted.
class RangeLimitsKeys : public HostFixture {
protected:
    void SetUp() override
    {
        TQOV_Lotto db;
        // Draws one and two share only the pair 1 - 2, and draw three shares nothing, so the pair
        // count finds exactly one combination, held twice.
        stats_test::Make(db, "One set", {{"Main", 6, 49, false}},
                         {{{1, 2, 3, 4, 5, 6}}, {{13, 12, 11, 10, 2, 1}}, {{7, 8, 9, 20, 21, 22}}});
        db.File_Name = folder_.File("Databases/default.qvx");
        std::string location;
        // Without a saved file the host has no database to open, so the fixture stops here.
        ASSERT_TRUE(db.SaveToFile(location));

        // The module list is written before Start, so the host loads the Statistics module alone.
        folder_.Write_Module_List({addModule(QOV_STATISTICS_MODULE, "Statistics")});
        Start();
        window_ = openButtonModule("Statistics");
        ASSERT_NE(window_, nullptr);
        pages_ = window_->findChild<QWidget*>(QStringLiteral("Frame_Stats_SearchPages"));
        ASSERT_NE(pages_, nullptr);
        auto* sizes = pages_->findChild<QComboBox*>(QStringLiteral("ComboBox5"));
        ASSERT_NE(sizes, nullptr);
        // QComboBox emits activated only on a user's choice. After setting the index, the test
        // emits the signal by hand to start the count as a click would.
        const int pairs = sizes->findText(QStringLiteral("2 Main"));
        ASSERT_GE(pairs, 0);
        sizes->setCurrentIndex(pairs);
        emit sizes->activated(pairs);
        pump();
    }

    // Waits until no button named CancelButton... is shown, which means no combination count is
    // running. It then pumps again so that results queued at the end of the count arrive. A null
    // pages_ leaves nothing to wait for.
    void pump()
    {
        HostFixture::pump();
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                if (!pages_)
                    return true;
                for (QPushButton* b :
                     pages_->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^CancelButton"))))
                    if (!b->isHidden())
                        return false;
                return true;
            },
            qov_test::kWaitMs))
            << "a count never ended";
        HostFixture::pump();
    }

    QWidget* openRangeLimits()
    {
        auto* list = pages_->findChild<QAbstractItemView*>(QStringLiteral("ListBox1"));
        auto* menu = list ? list->findChild<QMenu*>(QStringLiteral("PopupMenu1")) : nullptr;
        if (!menu)
            return nullptr;
        // Emitting aboutToShow lets the menu update its actions, as it does when it really opens,
        // before the action is triggered.
        emit menu->aboutToShow();
        menu->findChild<QAction*>(QStringLiteral("SetRangeLimits1"))->trigger();
        pump();
        // The window is a separate top-level widget, found by its object name.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("TQOV_Statistics_Search_Sensitivity_Page"))
                return w;
        return nullptr;
    }

    QWidget* window_ = nullptr;
    QWidget* pages_ = nullptr;
};

TEST_F(RangeLimitsKeys, EscapeClosesItWhereverTheFocusIs)
{
    // Escape hides the window, so each focus target gets a freshly opened one.
    for (const char* focus : {"SpinEdit1", "RadioButton2", "Button1"}) {
        QWidget* limits = openRangeLimits();
        ASSERT_NE(limits, nullptr) << focus;
        ASSERT_TRUE(limits->isVisible()) << focus;
        EXPECT_EQ(limits->windowTitle(), "Combinations Range Limits");
        auto* target = limits->findChild<QWidget*>(QString::fromLatin1(focus));
        ASSERT_NE(target, nullptr) << focus;
        QTest::keyClick(target, Qt::Key_Escape);
        pump();
        EXPECT_FALSE(limits->isVisible()) << "Escape in " << focus;
    }

    // Another key does not close it; it reopens with its figures after Escape.
    QWidget* limits = openRangeLimits();
    ASSERT_NE(limits, nullptr);
    auto* value = limits->findChild<QLineEdit*>(QStringLiteral("SpinEdit1"));
    ASSERT_NE(value, nullptr);
    // Shift+Escape and a plain letter must leave the window open. Label11 must still hold a
    // figure, not "---", the text the window shows when it holds no count's figures.
    QTest::keyClick(value, Qt::Key_Escape, Qt::ShiftModifier);
    QTest::keyClick(value, Qt::Key_A);
    pump();
    EXPECT_TRUE(limits->isVisible());
    EXPECT_NE(limits->findChild<QLabel*>(QStringLiteral("Label11"))->text(), "---");
}

} // namespace
