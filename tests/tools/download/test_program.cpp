// The program itself: a second start brings the running one to the front and
// ends without showing anything.
#include "tests/host/host_test_support.h"
#include "tests/support/test_waits.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

bool waitForLine(QProcess& process, const QByteArray& line, int ms)
{
    QElapsedTimer clock;
    clock.start();
    QByteArray seen;
    while (clock.elapsed() < ms) {
        process.waitForReadyRead(100);
        seen += process.readAllStandardOutput();
        if (seen.split('\n').contains(line))
            return true;
        if (process.state() == QProcess::NotRunning)
            return false;
    }
    return false;
}

TEST(QuorrelProgram, ASecondStartReachesTheFirstAndEnds)
{
    // The program folder is the program's own: a copy in a folder of the test.
    host_test::Program_Folder folder;
    ASSERT_TRUE(folder.Valid());
    const QString program = folder.Path() + QStringLiteral("/Quorrel");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QOV_QUORREL_FILE), program));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QOV_TEST_CONTROL"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess first;
    first.setProcessEnvironment(env);
    first.setWorkingDirectory(folder.Path());
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted(qov_test::kWaitMs));
    ASSERT_TRUE(waitForLine(first, "ready", qov_test::kWaitMs)) << first.readAllStandardError().toStdString();
    // Its start wrote the built-in news page into its own folder.
    EXPECT_TRUE(QFile::exists(folder.Path() + QStringLiteral("/data/qov_news.qdn")));

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(qov_test::kWaitMs));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(second.readAllStandardOutput().contains("ready"));
    EXPECT_TRUE(waitForLine(first, "restored", qov_test::kWaitMs));
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished(qov_test::kWaitMs);
}

} // namespace
