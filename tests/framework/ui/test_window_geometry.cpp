#include "framework/ui/window_geometry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

using qov_ui::Frame_Geometry;

bool waitUntil(const std::function<bool()>& test)
{
    QElapsedTimer timer;
    timer.start();
    while (!test()) {
        if (timer.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QRect rectOf(const Frame_Geometry& f)
{
    return QRect(f.Left, f.Top, f.Width, f.Height);
}

} // namespace

TEST(FitFrame, TheTitleBarStaysOnTheWorkAreaAndBelowTheStrip)
{
    // Work area 1280 x 900 at the origin.
    struct Case {
        const char* Name;
        Frame_Geometry In;
        int Strip_Bottom;
        Frame_Geometry Out;
    };
    const Case cases[] = {
        {"inside stays", {150, 60, 485, 793}, 0, {150, 60, 485, 793}},
        {"above the screen comes down", {-10, 60, 485, 793}, 0, {0, 60, 485, 793}},
        {"under the strip comes below it", {70, 70, 425, 268}, 125, {125, 70, 425, 268}},
        {"below the strip stays", {300, 70, 425, 268}, 125, {300, 70, 425, 268}},
        {"too low keeps a part of the title bar", {880, 60, 485, 793}, 0, {800, 60, 485, 793}},
        {"too far right keeps a part across", {150, 1250, 485, 500}, 0, {150, 1180, 485, 500}},
        {"too far left keeps a part across", {150, -600, 485, 500}, 0, {150, -400, 485, 500}},
        {"larger than the area keeps its size", {0, 0, 1200, 1600}, 0, {0, 0, 1200, 1600}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qov_ui::Fit_Frame(c.In, 0, 0, 1280, 900, c.Strip_Bottom), c.Out) << c.Name;
}

TEST(PlaceFrame, TheFrameLandsWhereItWasAskedAndIsReadBackAfterHiding)
{
    // The offscreen platform draws a frame too: a move made once shown
    // would place the client area there instead.
    QWidget window(nullptr, Qt::Tool);
    window.setMinimumSize(100, 100);
    const Frame_Geometry wanted{150, 60, 300, 400};
    qov_ui::Place_Frame(window, wanted);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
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
    ASSERT_TRUE(waitUntil([&] { return window.windowHandle()->isExposed(); }));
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
    ASSERT_TRUE(waitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(300, 200));
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(100, 100));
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
