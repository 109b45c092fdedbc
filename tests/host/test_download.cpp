// The download routine against a server on 127.0.0.1: complete replies
// replace the file, every failure leaves the previous copy as it was.
#include "tests/host/centre_test_support.h"
#include "tests/host/scripted_http_server.h"
#include "host/shared/qov_download.h"
#include "tests/support/test_waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

using host_test::Http_Test_Server;
using host_test::Scripted_Http_Server;

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(server_.Listening());
        ASSERT_TRUE(scripted_.Listening());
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
    Scripted_Http_Server scripted_;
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
        options.Total_Limit_Ms = qov_test::kWaitMs;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(qov_download::Download(test.Address, target_, options)) << test.Name;
        // Each ends by itself or by the time-out, not by the limit on the whole transfer.
        EXPECT_LT(clock.elapsed(), options.Total_Limit_Ms) << test.Name;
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


// Replies that bring no body, or less than they promise: each is a failure,
// and the kept copy stays.
TEST_F(DownloadTest, RepliesWithoutAWholeBodyFail)
{
    using Step = Scripted_Http_Server::Step;
    const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n";
    const QByteArray chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
    struct Case {
        const char* Name;
        std::vector<Step> Script;
    };
    const std::vector<Case> cases = {
        {"malformed chunk size", {{0, chunked + "ZZZ\r\nhello\r\n0\r\n\r\n"}}},
        {"chunk size past 64 bits", {{0, chunked + "1FFFFFFFFFFFFFFFFF\r\nhello\r\n0\r\n\r\n"}}},
        // No case of chunks cut off by the close: Qt 6.4 may end such a reply
        // as whole when the close reaches it after the last chunk read.
        {"204 No Content", {{0, "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n"}}},
        {"empty 200", {{0, ok + "Content-Length: 0\r\n\r\n"}}},
        {"empty 200 without a length", {{0, ok + "\r\n"}}},
        {"body shorter than its length", {{0, ok + "Content-Length: 100\r\n\r\n" + QByteArray(50, 'x')}}},
        {"stalls after a few bytes",
         {{0, ok + "Content-Length: 10\r\n\r\nabc"}, {qov_test::kWaitMs, "defghij"}}},
    };
    for (const Case& test : cases) {
        scripted_.Play(test.Script);
        qov_download::Download_Options options;
        options.Time_Out_Ms = 300;
        options.Total_Limit_Ms = qov_test::kWaitMs;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(qov_download::Download(scripted_.Url(QStringLiteral("/page.html")), target_, options))
            << test.Name;
        EXPECT_LT(clock.elapsed(), options.Total_Limit_Ms) << test.Name;
        EXPECT_EQ(target(), QByteArray("previous copy")) << test.Name;
        EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("copy.qdn")}) << test.Name;
    }
    // Each case reached the server; Qt may send a request again, once, when
    // the connection ends before it has read the status line.
    EXPECT_GE(scripted_.Requests(), static_cast<int>(cases.size()));
    EXPECT_LE(scripted_.Requests(), 2 * static_cast<int>(cases.size()));

    // The same server's whole replies still arrive.
    scripted_.Play({{0, chunked + "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n"}});
    EXPECT_TRUE(qov_download::Download(scripted_.Url(QStringLiteral("/page.html")), target_));
    EXPECT_EQ(target(), QByteArray("hello world"));
    scripted_.Play({{0, ok + "Content-Length: 5\r\n\r\nab"}, {50, "c"}, {50, "de"}});
    EXPECT_TRUE(qov_download::Download(scripted_.Url(QStringLiteral("/page.html")), target_));
    EXPECT_EQ(target(), QByteArray("abcde"));
}

// A server that sends a reply far larger than the reply buffer at once and
// closes: the transfer reads on at its own pace and still gets every byte.
TEST_F(DownloadTest, AWholeReplySentAtOnceArrivesWholeThoughTheServerClosed)
{
    QByteArray body(3 << 20, '\0');
    for (int i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>('a' + (i * 7 + i / 4093) % 26);
    QByteArray chunks;
    for (int at = 0; at < body.size(); at += 100000) {
        const QByteArray piece = body.mid(at, 100000);
        chunks += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    }
    chunks += "0\r\n\r\n";
    const QByteArray ok = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    struct Case {
        const char* Name;
        QByteArray Reply;
    };
    const Case cases[] = {
        {"stated length", ok + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body},
        {"chunked", ok + "Transfer-Encoding: chunked\r\n\r\n" + chunks},
        {"ended by the close", ok + "\r\n" + body},
    };
    for (const Case& test : cases)
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(std::string(test.Name) + ", round " + std::to_string(round));
            scripted_.Play({{0, test.Reply}});
            ASSERT_TRUE(qov_download::Download(scripted_.Url(QStringLiteral("/big.7z")), target_));
            const QByteArray got = target();
            ASSERT_EQ(got.size(), body.size());
            ASSERT_TRUE(got == body);
        }
}

// A server that drips its reply never lets the idle time-out pass; the limit
// on the whole transfer ends it all the same.
TEST_F(DownloadTest, ADrippingServerIsCutOffAtTheWholeTransferLimit)
{
    const int bytes = 40;
    const QByteArray head = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + QByteArray::number(bytes) +
                            "\r\n\r\n";
    // Whole after 2 s at the soonest; a busy machine only drips it slower.
    scripted_.Play(Scripted_Http_Server::Drip(head, bytes, 50));
    qov_download::Download_Options options;
    // Far longer than a gap between two drops, however late a busy machine delivers one.
    options.Time_Out_Ms = qov_test::kWaitMs;
    options.Total_Limit_Ms = 700;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(qov_download::Download(scripted_.Url(QStringLiteral("/slow.7z")), target_, options));
    // Qt's coarse timers may fire up to 5 % early.
    EXPECT_GE(clock.elapsed(), 650) << "ended by the limit, not sooner";
    EXPECT_EQ(target(), QByteArray("previous copy"));
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("copy.qdn")});

    // With room enough the same drip arrives whole: it was the limit that ended it.
    options.Total_Limit_Ms = qov_test::kWaitMs;
    EXPECT_TRUE(qov_download::Download(scripted_.Url(QStringLiteral("/slow.7z")), target_, options));
    EXPECT_EQ(target(), QByteArray(bytes, 'd'));
    // Every transfer has a limit unless told otherwise.
    EXPECT_EQ(qov_download::Download_Options().Total_Limit_Ms, qov_download::Default_Total_Limit_Ms);
}

// A reply larger than the use takes fails, with its stated length before the
// body is read, without one as soon as it passes; the old copy stays.
TEST_F(DownloadTest, RepliesLargerThanTheLimitFail)
{
    using Step = Scripted_Http_Server::Step;
    constexpr qint64 limit = 64 << 10;
    const QByteArray ok = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    const QByteArray block(16 << 10, 'b');
    std::vector<Step> endless; // as far as the transfer cares
    for (int i = 0; i < 64; ++i)
        endless.push_back({0, block});
    auto script = [&endless](const QByteArray& head) {
        std::vector<Step> steps{{0, head}};
        steps.insert(steps.end(), endless.begin(), endless.end());
        return steps;
    };
    struct Case {
        const char* Name;
        std::vector<Step> Script;
        bool Stated; // the length says so before the body
    };
    const std::vector<Case> cases = {
        {"a huge stated length", script(ok + "Content-Length: 1000000000000000\r\n\r\n"), true},
        {"one byte over", {{0, ok + "Content-Length: " + QByteArray::number(limit + 1) + "\r\n\r\n"},
                           {0, QByteArray(limit + 1, 'o')}}, true},
        {"no length", script(ok + "\r\n"), false},
        {"chunked", {{0, ok + "Transfer-Encoding: chunked\r\n\r\n"},
                     {0, "10000\r\n" + QByteArray(limit, 'c') + "\r\n"},
                     {0, "1\r\nc\r\n0\r\n\r\n"}}, false},
    };
    for (const Case& test : cases) {
        scripted_.Play(test.Script);
        qint64 received = 0;
        bool ended = false, result = true;
        qov_download::Download_Options options;
        options.Max_Bytes = limit;
        options.Progress = [&received](qint64 bytes, qint64) { received = std::max(received, bytes); };
        QEventLoop loop;
        qov_download::Transfer transfer(scripted_.Url(QStringLiteral("/page.html")), target_, options,
                                        [&](bool done) {
                                            ended = true;
                                            result = done;
                                            loop.quit();
                                        });
        QTimer::singleShot(qov_test::kWaitMs, &loop, &QEventLoop::quit); // bounded, should the end not come
        if (!ended)
            loop.exec();
        ASSERT_TRUE(ended) << test.Name;
        EXPECT_FALSE(result) << test.Name;
        EXPECT_TRUE(transfer.Too_Large()) << test.Name;
        if (test.Stated)
            EXPECT_EQ(received, 0) << test.Name << ": the body was read";
        EXPECT_EQ(target(), QByteArray("previous copy")) << test.Name;
        EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("copy.qdn")}) << test.Name;
    }

    // Up to the limit it arrives, and failures of another kind are not called too large.
    scripted_.Play({{0, ok + "Content-Length: " + QByteArray::number(limit) + "\r\n\r\n"},
                    {0, QByteArray(limit, 'e')}});
    qov_download::Download_Options options;
    options.Max_Bytes = limit;
    EXPECT_TRUE(qov_download::Download(scripted_.Url(QStringLiteral("/page.html")), target_, options));
    EXPECT_EQ(target(), QByteArray(limit, 'e'));
    scripted_.Play({{0, "HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 1000000\r\n\r\n"},
                    {0, QByteArray(1000000, 'n')}});
    bool result = true;
    QEventLoop loop;
    qov_download::Transfer missing(scripted_.Url(QStringLiteral("/page.html")), target_, options, [&](bool done) {
        result = done;
        loop.quit();
    });
    QTimer::singleShot(qov_test::kWaitMs, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(result);
    EXPECT_FALSE(missing.Too_Large());
}

TEST_F(DownloadTest, StopEndsARunningTransferAsFailed)
{
    const QByteArray head = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 100\r\n\r\n";
    scripted_.Play(Scripted_Http_Server::Drip(head, 100, 30));
    int told = 0;
    bool result = true;
    qov_download::Download_Options options;
    // Only the stop may end it: no time-out comes first, however slowly the drops arrive.
    options.Time_Out_Ms = qov_test::kWaitMs;
    std::unique_ptr<qov_download::Transfer> transfer;
    options.Progress = [&](qint64 received, qint64) {
        if (received >= 3)
            transfer->Stop();
    };
    QEventLoop loop;
    transfer = std::make_unique<qov_download::Transfer>(scripted_.Url(QStringLiteral("/slow.7z")), target_, options,
                                                        [&](bool ok) {
                                                            ++told;
                                                            result = ok;
                                                            loop.quit();
                                                        });
    EXPECT_TRUE(transfer->Running());
    QTimer::singleShot(qov_test::kWaitMs, &loop, &QEventLoop::quit); // bounded, should the end not come
    loop.exec();
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(result);
    EXPECT_FALSE(transfer->Running());
    EXPECT_EQ(target(), QByteArray("previous copy"));
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("copy.qdn")});

    // Once ended, a stop changes nothing and tells nobody again.
    transfer->Stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 1);
}

// A failed transfer says why in words a status line can show: the server's
// answer (its words bounded, on one line), a redirect loop, each time limit,
// a reply that brought nothing, an address that is not fetched.
TEST_F(DownloadTest, EachFailureSaysWhy)
{
    server_.Set(QStringLiteral("/silent"), {200, {}, true});
    const QByteArray close = "Connection: close\r\n";
    struct Case {
        const char* Name;
        QByteArray Script; // what the scripted server answers; empty for the address itself
        QString Address;
        int Time_Out_Ms;
        int Total_Limit_Ms;
        QString Failure;
    };
    const QString scripted = scripted_.Url(QStringLiteral("/game.7z"));
    const std::vector<Case> cases = {
        {"not found", "HTTP/1.1 404 Not Found\r\n" + close + "Content-Length: 4\r\n\r\ngone", scripted, 20000,
         60000, QStringLiteral("the server answered 404 Not Found")},
        {"server words bounded", "HTTP/1.1 503 " + QByteArray(300, 'w') + "\tend\r\n" + close + "\r\n", scripted,
         20000, 60000, QStringLiteral("the server answered 503 ") + QString(80, QLatin1Char('w'))},
        {"redirect loop", "HTTP/1.1 302 Found\r\nLocation: /again.7z\r\nContent-Length: 0\r\n" + close + "\r\n",
         scripted, 20000, 60000, QStringLiteral("the server redirected the download too many times")},
        {"no body", "HTTP/1.1 204 No Content\r\n" + close + "\r\n", scripted, 20000, 60000,
         QStringLiteral("the server sent nothing")},
        {"not modified", "HTTP/1.1 304 Not Modified\r\n" + close + "\r\n", scripted, 20000, 60000,
         QStringLiteral("the server answered 304 Not Modified")},
        {"idle", {}, server_.Url(QStringLiteral("/silent")), 300, 60000, QStringLiteral("nothing arrived for 1 s")},
        {"total limit", {}, server_.Url(QStringLiteral("/silent")), 20000, 1000,
         QStringLiteral("the download took longer than 1 s")},
        {"not http", {}, QUrl::fromLocalFile(target_).toString(), 20000, 60000,
         QStringLiteral("only http and https addresses can be fetched")},
    };
    for (const Case& test : cases) {
        if (!test.Script.isEmpty())
            scripted_.Play({{0, test.Script}});
        qov_download::Download_Options options;
        options.Time_Out_Ms = test.Time_Out_Ms;
        options.Total_Limit_Ms = test.Total_Limit_Ms;
        bool ended = false;
        bool ok = true;
        qov_download::Transfer transfer(test.Address, target_, options, [&](bool result) {
            ok = result;
            ended = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 20000)) << test.Name;
        EXPECT_FALSE(ok) << test.Name;
        EXPECT_EQ(transfer.Failure(), test.Failure) << test.Name;
        EXPECT_EQ(target(), QByteArray("previous copy")) << test.Name;
    }
    // A redirect loop is followed a bounded number of times.
    EXPECT_LE(scripted_.Requests(), 60);

    // A whole reply leaves no reason.
    server_.Set(QStringLiteral("/page.html"), {200, "whole"});
    bool ended = false;
    qov_download::Transfer good(server_.Url(QStringLiteral("/page.html")), target_, {}, [&](bool) { ended = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 20000));
    EXPECT_EQ(target(), QByteArray("whole"));
    EXPECT_TRUE(good.Failure().isEmpty());
}

} // namespace
