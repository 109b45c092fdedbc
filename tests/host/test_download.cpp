// The download routine against a server on 127.0.0.1: complete replies
// replace the file, every failure leaves the previous copy as it was.
#include "tests/host/centre_test_support.h"
#include "host/shared/qov_download.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using host_test::Http_Test_Server;

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(server_.Listening());
        target_ = dir_.filePath(QStringLiteral("copy.qdn"));
        QFile old(target_);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous copy");
    }

    QByteArray target() const
    {
        QFile f(target_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Only the target itself: no temporary file stays behind.
    QStringList folderFiles() const { return QDir(dir_.path()).entryList(QDir::Files); }

    QTemporaryDir dir_;
    Http_Test_Server server_;
    QString target_;
};

TEST_F(DownloadTest, CompleteReplyReplacesTheFileWithProgress)
{
    const QByteArray body = QByteArray("<html>") + QByteArray(100000, 'x') + "</html>";
    server_.Set(QStringLiteral("/page.html"), {200, body});
    std::vector<std::pair<qint64, qint64>> progress;
    qov_download::Download_Options options;
    options.Progress = [&](qint64 received, qint64 total) { progress.emplace_back(received, total); };

    EXPECT_TRUE(qov_download::Download(server_.Url(QStringLiteral("/page.html")), target_, options));
    EXPECT_EQ(target(), body);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().first, body.size());
    EXPECT_EQ(progress.back().second, body.size());
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("copy.qdn")});
}

TEST_F(DownloadTest, UnknownLengthIsReportedAsSuch)
{
    const QByteArray body(20000, 's');
    server_.Set(QStringLiteral("/stream"), {200, body, false, true, true});
    bool unknown = false;
    qov_download::Download_Options options;
    options.Progress = [&](qint64, qint64 total) { unknown = unknown || total == -1; };
    EXPECT_TRUE(qov_download::Download(server_.Url(QStringLiteral("/stream")), target_, options));
    EXPECT_EQ(target(), body);
    EXPECT_TRUE(unknown);
}

TEST_F(DownloadTest, FailuresKeepThePreviousCopy)
{
    server_.Set(QStringLiteral("/error"), {500, "<html>broken</html>"});
    server_.Set(QStringLiteral("/silent"), {200, {}, true});
    struct Case {
        const char* Name;
        QString Address;
    };
    const std::vector<Case> cases = {
        {"404", server_.Url(QStringLiteral("/nothing"))},
        {"500", server_.Url(QStringLiteral("/error"))},
        {"not http", QUrl::fromLocalFile(dir_.filePath(QStringLiteral("copy.qdn"))).toString()},
        {"no address", QString()},
        {"silent server", server_.Url(QStringLiteral("/silent"))},
    };
    for (const Case& test : cases) {
        qov_download::Download_Options options;
        options.Time_Out_Ms = 300;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(qov_download::Download(test.Address, target_, options)) << test.Name;
        EXPECT_LT(clock.elapsed(), 10000) << test.Name;
        EXPECT_EQ(target(), QByteArray("previous copy")) << test.Name;
        EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("copy.qdn")}) << test.Name;
    }
    EXPECT_EQ(server_.Requests(QStringLiteral("/silent")), 1);

    // Nobody listening any more.
    const QString gone = server_.Url(QStringLiteral("/error"));
    server_.Close();
    EXPECT_FALSE(qov_download::Download(gone, target_));
    EXPECT_EQ(target(), QByteArray("previous copy"));
}

TEST_F(DownloadTest, MissingFolderFails)
{
    server_.Set(QStringLiteral("/page.html"), {200, "x"});
    EXPECT_FALSE(qov_download::Download(server_.Url(QStringLiteral("/page.html")),
                                        dir_.filePath(QStringLiteral("no/such/folder/copy.qdn"))));
    EXPECT_EQ(server_.Requests(QStringLiteral("/page.html")), 0);
}

} // namespace
