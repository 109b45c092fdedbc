/*
 * Shows a top strip and an owned tool window below it on the primary screen, then checks how
 * Place_Frame and Refit_Frame treat a window taller or wider than the room under the strip. The
 * fixture builds both windows and works out the strip's bottom and the client room. Each test sets
 * the window's limits, then places and shows it, finds the scroll bars by object name, and asks
 * inSight whether the first and last buttons can be seen. A window that fits, or a dialog, must be
 * left without a scroll area and with its widgets where they were.
 */
#include "framework/ui/scrolled_content.h"
#include "framework/ui/window_geometry.h"
#include "framework/ui/window_owner.h"
#include "tests/support/test_waits.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using qov_ui::Frame_Geometry;

// Returns false rather than asserting, so callers wrap it in ASSERT_TRUE; the extra event pass
// lets geometry changes queued on exposure land before anything is read.
bool shown(QWidget& window)
{
    window.show();
    if (!qov_test::Wait_Until([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }))
        return false;
    QCoreApplication::processEvents();
    return true;
}

// Null when no scroll bar of that name exists, so tests assert on it before use.
QScrollBar* bar(const QWidget& window, const char* name)
{
    return window.findChild<QScrollBar*>(QLatin1String(name));
}

// Whether the user sees the whole of Widget in its window.
bool inSight(const QWidget& Widget)
{
    const QWidget* window = Widget.window();
    QRect seen = window->rect();
    // Each ancestor below the window clips what shows, so a button outside the scroll viewport
    // fails the containment check even while isVisible is true.
    for (const QWidget* w = Widget.parentWidget(); w && w != window; w = w->parentWidget())
        seen &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    return Widget.isVisible() && seen.contains(QRect(Widget.mapTo(window, QPoint(0, 0)), Widget.size()));
}

// The program's strip across the top of the screen and a module window below
// it, whose content holds a button "First" at its top left corner and a
// button "Last" at its bottom right one.
class Below_The_Strip : public ::testing::Test {
protected:
    void SetUp() override
    {
        area_ = QGuiApplication::primaryScreen()->availableGeometry();
        qov_ui::Place_Frame(strip_, {area_.top(), area_.left(), 120, area_.width()});
        ASSERT_TRUE(shown(strip_));
        const Frame_Geometry s = qov_ui::Frame_Of(strip_);
        // Read back from the shown frame, so the room below starts where the strip really ended.
        stripBottom_ = s.Top + s.Height;
        margins_ = qov_ui::Frame_Margins(strip_);
        // QRect::bottom is inclusive, hence the + 1; shrinking by the frame margins turns the
        // frame's room into a client size.
        room_ = QSize(area_.width(), area_.bottom() + 1 - stripBottom_).shrunkBy(margins_);

        window_ = std::make_unique<QWidget>(nullptr, Qt::Tool);
        qov_ui::Set_Owner(*window_, &strip_);
        auto* layout = new QVBoxLayout(window_.get());
        first_ = new QPushButton(QStringLiteral("First"));
        // First sits top left and Last bottom right with a stretch between, so Last is the control
        // lost from sight when the window is too short.
        layout->addWidget(first_, 0, Qt::AlignLeft);
        layout->addStretch(1);
        last_ = new QPushButton(QStringLiteral("Last"));
        layout->addWidget(last_, 0, Qt::AlignRight);
        // Counting clicks shows that the button scrolled into sight really takes mouse input.
        QObject::connect(last_, &QPushButton::clicked, [this] { ++lastClicks_; });
    }

    void TearDown() override
    {
        // The window is hidden before it is destroyed, and it goes before the strip that owns it.
        if (window_)
            window_->hide();
        window_.reset();
        strip_.hide();
    }

    QRect area_;
    QWidget strip_;
    int stripBottom_ = 0;
    QMargins margins_;
    QSize room_; // the client size below the strip
    std::unique_ptr<QWidget> window_;
    QPushButton* first_ = nullptr;
    QPushButton* last_ = nullptr;
    int lastClicks_ = 0;
};

TEST_F(Below_The_Strip, AWindowTallerThanTheRoomFitsBelowTheStripAndScrollsToItsLastControl)
{
    // The minimum height is 200 past the room, and the window is asked for at 20 below the area
    // top, which is over the 120-tall strip.
    window_->setMinimumSize(300, room_.height() + 200);
    qov_ui::Place_Frame(*window_, {area_.top() + 20, area_.left() + 40, 0, 0});
    ASSERT_TRUE(shown(*window_));

    const Frame_Geometry f = qov_ui::Frame_Of(*window_);
    EXPECT_GE(f.Top, stripBottom_) << "the strip stays clear";
    EXPECT_LE(f.Top + f.Height, area_.top() + area_.height()) << "wholly on the screen";
    EXPECT_EQ(f.Left, area_.left() + 40) << "where it was asked";
    QScrollBar* down = bar(*window_, "qov_content_scroll_down");
    QScrollBar* across = bar(*window_, "qov_content_scroll_across");
    ASSERT_TRUE(down && across);
    EXPECT_TRUE(down->isVisible());
    EXPECT_FALSE(across->isVisible()) << "as wide as it needs, bar included";
    EXPECT_TRUE(inSight(*first_));
    EXPECT_FALSE(inSight(*last_));

    down->setValue(down->maximum());
    ASSERT_TRUE(qov_test::Wait_Until([&] { return inSight(*last_); })) << "scrolled to the end, the last control is seen";
    QTest::mouseClick(last_, Qt::LeftButton);
    EXPECT_EQ(lastClicks_, 1);
}

TEST_F(Below_The_Strip, AFixedHeightWindowKeepsItsWidthAndScrollsAcrossOnceWiderThanTheScreen)
{
    window_->setFixedHeight(room_.height() + 40);
    window_->setMinimumWidth(400);
    qov_ui::Place_Frame(*window_, {area_.top() + 70, area_.left(), 0, 500});
    ASSERT_TRUE(shown(*window_));
    Frame_Geometry f = qov_ui::Frame_Of(*window_);
    EXPECT_EQ(f.Top, stripBottom_);
    // The frame height equals the room plus the top and bottom margins, so the frame fills the
    // space below the strip exactly.
    EXPECT_EQ(f.Height, room_.height() + margins_.top() + margins_.bottom()) << "as tall as the room";
    EXPECT_EQ(f.Width, 500);
    QScrollBar* down = bar(*window_, "qov_content_scroll_down");
    QScrollBar* across = bar(*window_, "qov_content_scroll_across");
    ASSERT_TRUE(down && across);
    EXPECT_TRUE(down->isVisible());
    EXPECT_FALSE(across->isVisible());

    // Later limits (a game with wider lists) go to the content.
    qov_ui::Content_Of(*window_).setMinimumWidth(area_.width() + 100);
    qov_ui::Refit_Frame(*window_);
    ASSERT_TRUE(qov_test::Wait_Until([&] { return across->isVisible(); })) << "wider than the screen: scrolled across";
    f = qov_ui::Frame_Of(*window_);
    EXPECT_GE(f.Left, area_.left());
    EXPECT_LE(f.Left + f.Width, area_.left() + area_.width());
    EXPECT_GE(f.Top, stripBottom_);
    EXPECT_LE(f.Top + f.Height, area_.top() + area_.height());
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    ASSERT_TRUE(qov_test::Wait_Until([&] { return inSight(*last_); }));
}

TEST_F(Below_The_Strip, AScrolledWindowGrowsWithItsContentAsItDidBefore)
{
    window_->setMinimumSize(300, room_.height() + 200);
    qov_ui::Place_Frame(*window_, {area_.top() + 70, area_.left(), 0, 0});
    ASSERT_TRUE(shown(*window_));
    QScrollBar* across = bar(*window_, "qov_content_scroll_across");
    ASSERT_TRUE(across);
    const int wider = window_->width() + 100;
    // Guards the premise that the wider width fits the room, so the window can grow instead of
    // scrolling across.
    ASSERT_LT(wider, room_.width());
    // A control that needs more room than the window has (a wider card).
    first_->setMinimumWidth(wider);
    ASSERT_TRUE(qov_test::Wait_Until([&] { return window_->width() > wider; })) << "the window widens";
    EXPECT_FALSE(across->isVisible()) << "no scrolling across where the screen has room";
    EXPECT_GE(qov_ui::Frame_Of(*window_).Top, stripBottom_);
}

TEST_F(Below_The_Strip, AWindowThatFitsIsLeftAsItIs)
{
    window_->setMinimumSize(300, room_.height() - 50);
    qov_ui::Place_Frame(*window_, {area_.top() + 70, area_.left(), 0, 0});
    ASSERT_TRUE(shown(*window_));
    // A minimum 50 below the room fits, so nothing is wrapped: there is no scroll area, the window
    // is its own content, and its minimum size is untouched.
    EXPECT_EQ(window_->findChild<QScrollArea*>(), nullptr);
    EXPECT_EQ(&qov_ui::Content_Of(*window_), window_.get());
    EXPECT_EQ(first_->parentWidget(), window_.get());
    EXPECT_EQ(window_->minimumSize(), QSize(300, room_.height() - 50));
    EXPECT_EQ(qov_ui::Frame_Of(*window_).Top, stripBottom_);
}

TEST_F(Below_The_Strip, ADialogTallerThanTheRoomKeepsItsOwnWidgets)
{
    QDialog box(&strip_);
    auto* layout = new QVBoxLayout(&box);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    layout->addWidget(ok);
    box.setMinimumHeight(room_.height() + 100);
    qov_ui::Place_Frame(box, {area_.top() + 70, area_.left(), 0, 0});
    // Checked straight after Place_Frame without showing the dialog: its button keeps its parent
    // and its minimum height stays.
    EXPECT_EQ(box.findChild<QScrollArea*>(), nullptr);
    EXPECT_EQ(ok->parentWidget(), &box);
    EXPECT_EQ(box.minimumHeight(), room_.height() + 100);
}

TEST_F(Below_The_Strip, OnARoomLargeEnoughAgainTheScrolledWindowShowsNoScrollBars)
{
    window_->setMinimumSize(300, room_.height() + 60);
    qov_ui::Place_Frame(*window_, {area_.top() + 70, area_.left(), 0, 0});
    ASSERT_TRUE(shown(*window_));
    QScrollBar* down = bar(*window_, "qov_content_scroll_down");
    ASSERT_TRUE(down);
    ASSERT_TRUE(down->isVisible());

    // The strip gone, the whole work area is the room.
    window_->hide();
    strip_.hide();
    QCoreApplication::processEvents();
    qov_ui::Place_Frame(*window_, {area_.top(), area_.left(), 0, 0});
    ASSERT_TRUE(shown(*window_));
    // With the whole work area as room, the vertical bar hides and both buttons show; this is
    // polled, since the change can follow later events.
    ASSERT_TRUE(qov_test::Wait_Until([&] { return !down->isVisible(); }));
    EXPECT_TRUE(inSight(*first_));
    EXPECT_TRUE(inSight(*last_));
}

} // namespace
