// One running host per user and program file.
#include "platform/qov_single_instance.h"
#include "tests/support/test_waits.h"

#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using qov_platform::SingleInstance;

namespace {

using qov_test::kWaitMs;

// program() gives a path inside a temporary directory that is new for each test; the file itself
// is never created.
class SingleInstanceTest : public ::testing::Test {
protected:
    QString program(const char* name = "QOV") const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

TEST_F(SingleInstanceTest, ASecondStartAsksTheFirstToRestoreItself)
{
    int restores = 0;
    SingleInstance first("someone", program());
    ASSERT_TRUE(first.Claim([&] { ++restores; }));

    SingleInstance second("someone", program());
    // The callback fails the test if it ever runs, because a start that loses the claim must not
    // serve requests.
    EXPECT_FALSE(second.Claim([] { FAIL() << "the second start never listens"; }));
    EXPECT_TRUE(second.AskFirstToRestore(kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return restores == 1; }, kWaitMs));

    // A third start shows the first keeps serving after its first request, so restores reaches 2.
    SingleInstance third("someone", program());
    EXPECT_FALSE(third.Claim({}));
    EXPECT_TRUE(third.AskFirstToRestore(kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return restores == 2; }, kWaitMs));
}

TEST_F(SingleInstanceTest, OtherUsersAndOtherProgramFilesRunTheirOwn)
{
    SingleInstance first("someone", program());
    ASSERT_TRUE(first.Claim({}));
    SingleInstance otherUser("someone else", program());
    EXPECT_TRUE(otherUser.Claim({}));
    SingleInstance otherProgram("someone", program("QOV-copy"));
    EXPECT_TRUE(otherProgram.Claim({}));
    EXPECT_NE(first.ServerName(), otherUser.ServerName());
    EXPECT_NE(first.ServerName(), otherProgram.ServerName());
    EXPECT_NE(first.LockPath(), otherProgram.LockPath());
}

TEST_F(SingleInstanceTest, TheNextStartAfterTheFirstEndedRunsAndServes)
{
    {
        SingleInstance first("someone", program());
        ASSERT_TRUE(first.Claim({}));
    }
    // A socket file left behind (a crash) does not stop the next instance.
    QFile stale(SingleInstance("someone", program()).ServerName());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    int restores = 0;
    SingleInstance next("someone", program());
    ASSERT_TRUE(next.Claim([&] { ++restores; }));
    SingleInstance later("someone", program());
    EXPECT_TRUE(later.AskFirstToRestore(kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return restores == 1; }, kWaitMs));
}

TEST_F(SingleInstanceTest, AskingWithNoOneListeningFailsWithoutWaiting)
{
    // No instance has claimed this program, so nobody listens under its name.
    SingleInstance alone("someone", program("nobody-runs-this"));
    EXPECT_FALSE(alone.AskFirstToRestore(kWaitMs));
}

TEST_F(SingleInstanceTest, AnythingButTheRestoreRequestIsIgnored)
{
    int restores = 0;
    SingleInstance first("someone", program());
    ASSERT_TRUE(first.Claim([&] { ++restores; }));
    // A raw socket sends a line that is not the restore request; the first instance must drop the
    // connection without calling its handler.
    QLocalSocket peer;
    peer.connectToServer(first.ServerName());
    ASSERT_TRUE(peer.waitForConnected(kWaitMs));
    peer.write("show yourself\n");
    peer.flush();
    // The first instance reads the line and hangs up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer.state() == QLocalSocket::UnconnectedState; }, kWaitMs));
    EXPECT_EQ(restores, 0);
}

} // namespace
