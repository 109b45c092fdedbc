// Why a download failed, for replies that end early or are refused: the
// status line says how much of a reply came, and the network layer is left
// to end a refused reply in its own way, without a complaint of its own.
#include "tests/host/scripted_http_server.h"
#include "host/shared/qov_download.h"
#include "tests/support/test_waits.h"

#include <QFile>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using host_test::Scripted_Http_Server;

// Everything Qt prints while it lives.
class Qt_Messages {
public:
    // Installs record as Qt's message handler for as long as this object lives, keeping the
    // handler that was there before so the destructor can put it back. The list and the mutex are
    // function statics, so every instance shares them.
    Qt_Messages() : previous_(qInstallMessageHandler(&Qt_Messages::record)) {}
    ~Qt_Messages() { qInstallMessageHandler(previous_); }
    // Hands back every message recorded so far and leaves the list empty, under the mutex. Each
    // call therefore returns only what arrived since the previous Take.
    static QStringList Take()
    {
        QMutexLocker lock(&mutex());
        return std::exchange(seen(), {});
    }

private:
    // The mutex and the list are function-local statics because record is a plain function pointer
    // handed to Qt and has no object to reach. Both are made on first use.
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList& seen()
    {
        static QStringList s;
        return s;
    }
    // Keeps only the text, whatever the message type or context, so debug output counts as well as
    // warnings. Nothing is passed on to the previous handler, so messages are swallowed while it
    // is installed.
    static void record(QtMsgType, const QMessageLogContext&, const QString& Text)
    {
        QMutexLocker lock(&mutex());
        seen() << Text;
    }
    QtMessageHandler previous_;
};

// Ok starts true, so a callback that never runs leaves Done false rather than faking a failure.
struct Ended {
    bool Done = false;
    bool Ok = true;
    QString Failure;
};

// Starts a Transfer and runs the event loop until its completion callback sets Done or kWaitMs
// passes. The callback captures ended by reference, and the transfer lives only inside this
// function.
Ended fetch(const QString& Address, const QString& Target, qint64 Max_Bytes = 0)
{
    Ended ended;
    qov_download::Download_Options options;
    options.Max_Bytes = Max_Bytes;
    qov_download::Transfer transfer(Address, Target, options, [&](bool ok) {
        ended.Ok = ok;
        ended.Done = true;
    });
    // If the wait times out, only this expectation fails: the function still reads Failure and
    // returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended.Done; }, qov_test::kWaitMs));
    // The reason is read from the transfer only after completion has been reported.
    ended.Failure = transfer.Failure();
    // What the network layer still does with the reply once it is told to end.
    QTest::qWait(50);
    return ended;
}

TEST(DownloadReasons, AReplyCutShortSaysHowMuchOfItCame)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Scripted_Http_Server server;
    ASSERT_TRUE(server.Listening());
    const QString target = dir.filePath(QStringLiteral("game.7z"));
    // The head has no closing blank line, so each case adds its own length or encoding header and
    // the CRLF CRLF that ends the head.
    const QByteArray head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    struct Case {
        const char* Name;
        std::vector<Scripted_Http_Server::Step> Script;
        QString Failure;
    };
    // "in pieces" sends 1000 + 234 = 1234 of the 5000 announced bytes. In "a chunk cut off", the
    // chunk size 10 is hex for 16, but only 10 bytes follow and a chunked reply gives no total, so
    // the expected reason names only the bytes that came.
    const std::vector<Case> cases = {
        {"half the body at once",
         {{0, head + "Content-Length: 100\r\n\r\n" + QByteArray(50, 'x')}},
         QStringLiteral("the reply ended after 50 of its 100 bytes")},
        {"in pieces",
         {{0, head + "Content-Length: 5000\r\n\r\n"}, {20, QByteArray(1000, 'x')}, {20, QByteArray(234, 'y')}},
         QStringLiteral("the reply ended after 1234 of its 5000 bytes")},
        {"head only",
         {{0, head + "Content-Length: 70\r\n\r\n"}},
         QStringLiteral("the reply ended after 0 of its 70 bytes")},
        {"a chunk cut off",
         {{0, head + "Transfer-Encoding: chunked\r\n\r\n10\r\n0123456789"}},
         QStringLiteral("the reply broke off after 10 bytes")},
    };
    // Every case writes to the same target path. The file check therefore also shows that no
    // earlier case left a file behind.
    for (const Case& test : cases) {
        server.Play(test.Script);
        const Ended ended = fetch(server.Url(QStringLiteral("/game.7z")), target);
        EXPECT_TRUE(ended.Done) << test.Name;
        EXPECT_FALSE(ended.Ok) << test.Name;
        EXPECT_EQ(ended.Failure, test.Failure) << test.Name;
        // A failed download leaves nothing at the target, not even the bytes that did arrive.
        EXPECT_FALSE(QFile::exists(target)) << test.Name;
    }
}

TEST(DownloadReasons, ARefusedReplyEndsWithoutAComplaintFromQt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Scripted_Http_Server server;
    ASSERT_TRUE(server.Listening());
    const QString target = dir.filePath(QStringLiteral("game.7z"));
    struct Case {
        const char* Name;
        QByteArray Reply;
        qint64 Max_Bytes;
        QString Failure;
    };
    const QByteArray close = "Connection: close\r\n";
    // The 200000-byte 404 body checks that a large refused page ends the same way as a small one.
    // In "too large", a 5000-byte body is fetched with a limit of 100.
    const std::vector<Case> cases = {
        {"404 with a page", "HTTP/1.1 404 Not Found\r\n" + close + "Content-Length: 9\r\n\r\nnot here.", 0,
         QStringLiteral("the server answered 404 Not Found")},
        {"404 with a large page",
         "HTTP/1.1 404 Not Found\r\n" + close + "Content-Length: 200000\r\n\r\n" + QByteArray(200000, 'n'), 0,
         QStringLiteral("the server answered 404 Not Found")},
        {"500 without a length", "HTTP/1.1 500 Server Error\r\n" + close + "\r\noops", 0,
         QStringLiteral("the server answered 500 Server Error")},
        {"too large", "HTTP/1.1 200 OK\r\n" + close + "Content-Length: 5000\r\n\r\n" + QByteArray(5000, 'b'), 100,
         QStringLiteral("the reply is larger than the 100 bytes it may have")},
    };
    // Installed before the loop, so every fetch runs under the recording handler until the test
    // ends.
    Qt_Messages messages;
    for (const Case& test : cases) {
        server.Play({{0, test.Reply}});
        // Drops whatever earlier cases or the new script produced, so the check after fetch sees
        // only this fetch's messages.
        Qt_Messages::Take();
        const Ended ended = fetch(server.Url(QStringLiteral("/game.7z")), target, test.Max_Bytes);
        EXPECT_TRUE(ended.Done) << test.Name;
        EXPECT_FALSE(ended.Ok) << test.Name;
        EXPECT_EQ(ended.Failure, test.Failure) << test.Name;
        // The messages are joined into one string and compared with an empty one, so any message
        // Qt printed shows up in the failure output.
        EXPECT_EQ(Qt_Messages::Take().join(QLatin1Char('\n')).toStdString(), "") << test.Name;
    }
}

} // namespace
