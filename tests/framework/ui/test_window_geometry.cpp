#include "framework/ui/window_geometry.h"
#include "framework/ui/window_owner.h"
#include "tests/support/test_waits.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

using qov_ui::Frame_Geometry;

QRect rectOf(const Frame_Geometry& f)
{
    return QRect(f.Left, f.Top, f.Width, f.Height);
}

} // namespace

TEST(PlaceFrame, TheFrameLandsWhereItWasAskedAndIsReadBackAfterHiding)
{
    // The offscreen platform draws a frame too: a move made once shown
    // would place the client area there instead.
    QWidget window(nullptr, Qt::Tool);
    window.setMinimumSize(100, 100);
    const Frame_Geometry wanted{150, 60, 300, 400};
    qov_ui::Place_Frame(window, wanted);
    window.show();
    ASSERT_TRUE(qov_test::Wait_Until([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.frameGeometry(), rectOf(wanted));
    EXPECT_EQ(qov_ui::Frame_Of(window), wanted);

    window.move(100, 120);
    QCoreApplication::processEvents();
    const QRect moved = window.frameGeometry();
    ASSERT_EQ(moved.topLeft(), QPoint(100, 120));
    window.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(rectOf(qov_ui::Frame_Of(window)), moved) << "hidden: where it was last shown";

    // Shown again at what was read: the same frame.
    qov_ui::Place_Frame(window, qov_ui::Frame_Of(window));
    window.show();
    ASSERT_TRUE(qov_test::Wait_Until([&] { return window.windowHandle()->isExposed(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.frameGeometry(), moved);
}

TEST(PlaceFrame, TheWindowsOwnLimitsWin)
{
    QWidget window(nullptr, Qt::Tool);
    window.setFixedHeight(200);
    window.setMinimumWidth(300);
    qov_ui::Place_Frame(window, {100, 100, 50, 50});
    window.show();
    ASSERT_TRUE(qov_test::Wait_Until([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(300, 200));
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(100, 100));
}

namespace {

bool shown(QWidget& window)
{
    window.show();
    if (!qov_test::Wait_Until([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }))
        return false;
    QCoreApplication::processEvents();
    return true;
}

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

class Sized_Window : public QWidget {
public:
    Sized_Window() : QWidget(nullptr, Qt::Tool) {}
    QSize sizeHint() const override { return {333, 111}; }
};

} // namespace

TEST(PlaceFrame, AnOwnedWindowOpensBelowItsProgramsStripAndWhollyOnTheScreen)
{
    const QRect area = screenArea();
    QWidget strip;
    qov_ui::Place_Frame(strip, {area.top(), area.left(), 120, area.width()});
    ASSERT_TRUE(shown(strip));
    const Frame_Geometry s = qov_ui::Frame_Of(strip);
    // A module's window and its companion: the strip is the first owner.
    QWidget module(nullptr, Qt::Tool);
    qov_ui::Set_Owner(module, &strip);
    QWidget companion(nullptr, Qt::Tool);
    qov_ui::Set_Owner(companion, &module);

    // Stored over the strip and off the right edge.
    qov_ui::Place_Frame(companion, {area.top() + 70, area.right() - 100, 200, 300});
    ASSERT_TRUE(shown(companion));
    const Frame_Geometry f = qov_ui::Frame_Of(companion);
    EXPECT_EQ(f.Top, s.Top + s.Height) << "just below the strip";
    EXPECT_EQ(f.Left + f.Width, area.left() + area.width()) << "its right edge on the screen";
    EXPECT_EQ(f.Width, 300);
    EXPECT_EQ(f.Height, 200);
    companion.hide();
    module.hide();
}

TEST(PlaceFrame, WithoutAStoredSizeAWindowOpensAtItsOwn)
{
    Sized_Window window;
    qov_ui::Place_Frame(window, {150, 60, 0, 0});
    ASSERT_TRUE(shown(window));
    EXPECT_EQ(window.size(), QSize(333, 111));
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(60, 150));
}

TEST(PlaceFrame, OpenedAtACornerAWindowKeepsTheSizeItWasLastShownWith)
{
    Sized_Window window;
    qov_ui::Open_At(window, QPoint(40, 30));
    ASSERT_TRUE(shown(window));
    EXPECT_EQ(window.size(), QSize(333, 111)) << "the first time its own size";
    window.resize(400, 150);
    QCoreApplication::processEvents();
    window.hide();
    qov_ui::Open_At(window, QPoint(70, 60));
    ASSERT_TRUE(shown(window));
    EXPECT_EQ(window.size(), QSize(400, 150)) << "then as the user left it";
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(70, 60));
}

TEST(RefitFrame, AShownWindowThatGrewComesBackWhollyOnTheScreen)
{
    const QRect area = screenArea();
    QWidget window(nullptr, Qt::Tool);
    qov_ui::Place_Frame(window, {area.top() + 100, area.right() - 320, 200, 300});
    ASSERT_TRUE(shown(window));
    // New lists ask for more room than is left to the right.
    window.setMinimumWidth(area.width() / 2 + 100);
    QCoreApplication::processEvents();
    qov_ui::Refit_Frame(window);
    ASSERT_TRUE(qov_test::Wait_Until([&] { return area.contains(window.frameGeometry()); }))
        << window.frameGeometry().x() << "," << window.frameGeometry().width();
    EXPECT_GE(window.width(), area.width() / 2 + 100);
}

TEST(RefitFrame, AWindowAGameWidenedPastTheEdgeGoesBackWhereItWasOnceNarrowAgain)
{
    const QRect area = screenArea();
    QWidget window(nullptr, Qt::Tool);
    const QPoint placed(area.left() + 40, area.top() + 101);
    qov_ui::Place_Frame(window, {placed.y(), placed.x(), 200, 300});
    ASSERT_TRUE(shown(window));
    ASSERT_EQ(window.frameGeometry().topLeft(), placed);

    // A game whose lists need the whole width: the frame moves to the left edge.
    window.setMinimumWidth(area.width() - 10);
    QCoreApplication::processEvents();
    qov_ui::Place_Frame(window, qov_ui::Frame_Of(window));
    ASSERT_TRUE(qov_test::Wait_Until([&] { return window.frameGeometry().left() < placed.x(); }));

    // Back to a game that needs less, at the width the player had.
    window.setMinimumWidth(0);
    QCoreApplication::processEvents();
    Frame_Geometry back = qov_ui::Frame_Of(window);
    back.Width = 300;
    qov_ui::Place_Frame(window, back);
    EXPECT_TRUE(qov_test::Wait_Until([&] { return window.frameGeometry().topLeft() == placed; }))
        << "where the player had it, not at " << window.frameGeometry().x();
    EXPECT_EQ(window.frameGeometry().width(), 300);

    // Moved by the user, it stays where the user put it.
    window.move(area.left() + 5, area.top() + 120);
    ASSERT_TRUE(qov_test::Wait_Until([&] { return window.frameGeometry().left() == area.left() + 5; }));
    qov_ui::Place_Frame(window, qov_ui::Frame_Of(window));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(area.left() + 5, area.top() + 120));
}

TEST(ClientRoom, AFrameOfThatClientSizeFitsTheScreen)
{
    QWidget window(nullptr, Qt::Tool);
    qov_ui::Place_Frame(window, {10, 10, 100, 100});
    ASSERT_TRUE(shown(window));
    const QSize room = qov_ui::Client_Room(window);
    const QSize frame = window.frameGeometry().size() - window.size() + room;
    EXPECT_EQ(frame, screenArea().size());
}

// A window not yet framed guesses its frame from the program's other
// windows, also from one that no placement of this library has seen (the
// strip, or a window of another library that carries this code).
TEST(ClientRoom, BeforeItsFirstFramingAWindowCountsTheFrameDrawnOnTheProgramsOthers)
{
    QWidget strip(nullptr, Qt::Window);
    strip.resize(300, 50);
    strip.show();
    ASSERT_TRUE(qov_test::Wait_Until([&] { return strip.windowHandle() && strip.windowHandle()->isExposed(); }));
    const QMargins drawn = strip.windowHandle()->frameMargins();
    ASSERT_FALSE(drawn.isNull()) << "the platform draws frames";

    QWidget later(nullptr, Qt::Tool);
    EXPECT_EQ(qov_ui::Frame_Margins(later), drawn);
    EXPECT_EQ(qov_ui::Client_Room(later), screenArea().size().shrunkBy(drawn));
    strip.hide();
    QCoreApplication::processEvents();
    QWidget next(nullptr, Qt::Tool);
    EXPECT_EQ(qov_ui::Frame_Margins(next), drawn) << "still known once that window is hidden";
    QWidget frameless(nullptr, Qt::Window | Qt::FramelessWindowHint);
    EXPECT_TRUE(qov_ui::Frame_Margins(frameless).isNull());
}

// A window made before it is placed (its kind set, say) is placed by its
// frame all the same.
TEST(PlaceFrame, AWindowMadeBeforeItIsPlacedLandsWithItsFrameWhereAsked)
{
    QWidget window(nullptr, Qt::Tool);
    window.setMinimumSize(200, 100);
    window.winId();
    const Frame_Geometry wanted{150, 60, 300, 400};
    qov_ui::Place_Frame(window, wanted);
    ASSERT_TRUE(shown(window));
    ASSERT_TRUE(qov_test::Wait_Until([&] { return window.frameGeometry() == rectOf(wanted); }))
        << window.frameGeometry().x() << "," << window.frameGeometry().y();
}

TEST(Owners, ALentWindowStaysAWindowAboveItsOwnerAndOutlivesIt)
{
    QWidget lent; // made without a parent: no window flag of its own
    lent.setWindowTitle(QStringLiteral("lent"));
    QPointer<QWidget> owner = new QWidget;
    qov_ui::Set_Owner(lent, owner);
    EXPECT_EQ(lent.parentWidget(), owner.data());
    EXPECT_TRUE(lent.isWindow()) << "a window owned, not a child widget";

    QWidget tool(nullptr, Qt::Tool);
    qov_ui::Set_Owner(tool, owner);
    EXPECT_EQ(tool.windowType(), Qt::Tool);

    // The owner lets go before it goes: the windows are not its to delete.
    qov_ui::Release_Owned_Windows(*owner);
    delete owner.data();
    EXPECT_EQ(lent.parentWidget(), nullptr);
    EXPECT_EQ(tool.parentWidget(), nullptr);
    EXPECT_EQ(tool.windowType(), Qt::Tool);
}

TEST(Owners, TheModuleOwnerIsKeptOnTheApplicationWindow)
{
    QWidget app;
    EXPECT_EQ(qov_ui::Module_Owner(&app), nullptr);
    EXPECT_EQ(qov_ui::Module_Owner(nullptr), nullptr);
    QWidget main;
    qov_ui::Set_Module_Owner(app, &main);
    EXPECT_EQ(qov_ui::Module_Owner(&app), &main);
    qov_ui::Set_Module_Owner(app, nullptr);
    EXPECT_EQ(qov_ui::Module_Owner(&app), nullptr);
}
