// The desktop's close of the main window while a modal window is up (Qt drops
// it then): kept, and carried out as the window's own close once the modal
// window has gone. Without a modal window nothing is kept: Qt delivers it.
#include "tests/host/host_fixture.h"
#include "tests/support/test_waits.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

using namespace host_test;

namespace {

class DesktopClose : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        Start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main(), qov_test::kWaitMs));
    }
};

} // namespace

TEST_F(DesktopClose, AskedWhileAModalBoxIsUpItClosesTheHostOnceTheBoxHasGone)
{
    QWidget box;
    box.setWindowTitle(QStringLiteral("A box"));
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, qov_test::kWaitMs));
    ASSERT_EQ(QGuiApplication::modalWindow(), box.windowHandle());

    QWindow* strip = main()->windowHandle();
    host_->Desktop_Close().Close_Requested(strip);
    EXPECT_TRUE(host_->Desktop_Close().Kept(strip));
    QTest::qWait(0);
    for (int i = 0; i < 5; ++i)
        pump();
    EXPECT_FALSE(main()->Closed()) << "the host waits while the box is up";

    box.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return main()->Closed(); }, qov_test::kWaitMs)) << "closed once the box went";
    EXPECT_FALSE(host_->Desktop_Close().Kept(strip));
}

TEST_F(DesktopClose, WithNoModalWindowUpNothingIsKept)
{
    QWindow* strip = main()->windowHandle();
    host_->Desktop_Close().Close_Requested(strip);
    EXPECT_FALSE(host_->Desktop_Close().Kept(strip));
    pump();
    EXPECT_FALSE(main()->Closed());
}

TEST_F(DesktopClose, AKeptCloseThatQtDeliversAfterAllIsNotCarriedOutTwice)
{
    QWidget box;
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, qov_test::kWaitMs));
    QWindow* strip = main()->windowHandle();
    host_->Desktop_Close().Close_Requested(strip);
    ASSERT_TRUE(host_->Desktop_Close().Kept(strip));
    // The close reaches the window after all (it was not blocked).
    QCloseEvent close;
    QCoreApplication::sendEvent(strip, &close);
    EXPECT_FALSE(host_->Desktop_Close().Kept(strip));
}
