// The news window against a server on 127.0.0.1: the live page when it can
// be fetched, the local page otherwise, never a hang; staying on the screen
// and open while the main window is.
#include "tests/host/centre_test_support.h"
#include "tests/host/host_test_support.h"
#include "host/news_page.h"
#include "host/shared/qov_download.h"
#include "tests/support/test_waits.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using host_test::Fake_Centre_Host;
using host_test::Http_Test_Server;
using host_test::Program_Folder;
using Reason = TQOV_Host_Part::Load_Reason;

class NewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.Valid());
        ASSERT_TRUE(server_.Listening());
        host_ = std::make_unique<Fake_Centre_Host>(folder_.Path_Bytes());
        server_.Set(QStringLiteral("/zip/qdnews.html"),
                    {200, "<html><body><p>Live news</p><a href=\"more.html\">more</a></body></html>"});
    }
    void TearDown() override
    {
        if (part_)
            part_->Close();
    }

    void writeFile(const char* relative, const QByteArray& content) const
    {
        QFile f(QString::fromStdString(folder_.File(relative)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray readFile(const char* relative) const
    {
        QFile f(QString::fromStdString(folder_.File(relative)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void writeLocalPage() const
    {
        // Latin-1, as the download manager's default page is.
        writeFile("data/qov_news.qdn", "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                       "charset=iso-8859-1\"></head><body><p>Local news \xE9t\xE9</p></body></html>");
    }

    void start(const QString& address, int timeOut = 20)
    {
        qov_host::Host_Settings settings;
        settings.News_Address = address.toStdString();
        settings.News_Time_Out = timeOut;
        part_ = std::make_unique<TQOV_News_Part>(*host_);
        part_->Load_Settings(settings);
        part_->Create_Windows();
        part_->Page()->Open_Link = [this](const QUrl& url) { opened_.push_back(url); };
        part_->First_Show();
    }
    QString shownText() const { return part_->Page()->Browser->toPlainText(); }
    // The fetch runs on without anybody waiting; a test waits for its end.
    bool waitForPage(int Ms = qov_test::kWaitMs) const
    {
        const TQOV_Add_Page* page = part_->Page();
        return QTest::qWaitFor([page] { return !page->Refreshing(); }, Ms);
    }

    Program_Folder folder_;
    Http_Test_Server server_;
    std::unique_ptr<Fake_Centre_Host> host_;
    std::unique_ptr<TQOV_News_Part> part_;
    std::vector<QUrl> opened_;
};

TEST_F(NewsTest, LivePageIsShownAndCopied)
{
    writeLocalPage();
    const QString address = server_.Url(QStringLiteral("/zip/qdnews.html"));
    start(address);
    TQOV_Add_Page* page = part_->Page();
    ASSERT_TRUE(waitForPage());
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Q.O.V News"));
    EXPECT_TRUE(page->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(page->pos(), QPoint(190, 185));
    EXPECT_TRUE(shownText().contains(QStringLiteral("Live news")));
    EXPECT_EQ(page->Shown(), QUrl(address));
    EXPECT_TRUE(readFile("data/qov_news2.qdn").contains("Live news"));

    // A link resolves against the page's address and goes to the user's browser.
    emit page->Browser->anchorClicked(QUrl(QStringLiteral("more.html")));
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], QUrl(server_.Url(QStringLiteral("/zip/more.html"))));
}

// The window is never blank while the live page is on its way: the local page
// shows until it comes; a later refresh keeps the live page until the new one.
TEST_F(NewsTest, TheLocalPageShowsUntilTheLivePageComes)
{
    writeLocalPage();
    const QString address = server_.Url(QStringLiteral("/zip/qdnews.html"));
    start(address);
    TQOV_Add_Page* page = part_->Page();
    ASSERT_TRUE(page->Refreshing());
    EXPECT_TRUE(shownText().contains(QStringLiteral("Local news \u00E9t\u00E9")));
    EXPECT_TRUE(page->Shown().isLocalFile());
    ASSERT_TRUE(waitForPage());
    EXPECT_TRUE(shownText().contains(QStringLiteral("Live news")));
    EXPECT_EQ(page->Shown(), QUrl(address));

    part_->Database_Loaded(Reason::Switch);
    ASSERT_TRUE(page->Refreshing());
    EXPECT_EQ(page->Shown(), QUrl(address)) << "the live page stays while it is fetched again";
    ASSERT_TRUE(waitForPage());
    EXPECT_EQ(page->Shown(), QUrl(address));
}

TEST_F(NewsTest, FailuresShowTheLocalPage)
{
    server_.Set(QStringLiteral("/silent"), {200, {}, true});
    // Far more than a news page: never written, never shown.
    const QByteArray huge = "<html><body><p>Huge news</p>" + QByteArray(qov_download::News_Page_Limit, ' ');
    server_.Set(QStringLiteral("/huge.html"), {200, huge});
    server_.Set(QStringLiteral("/huge-stream.html"), {200, huge, false, true});
    struct Case {
        const char* Name;
        QString Address;
    };
    const std::vector<Case> cases = {
        {"no address", QString()},
        {"404", server_.Url(QStringLiteral("/nothing.html"))},
        {"never answers", server_.Url(QStringLiteral("/silent"))},
        {"larger than a news page", server_.Url(QStringLiteral("/huge.html"))},
        {"larger than a news page, without a length", server_.Url(QStringLiteral("/huge-stream.html"))},
    };
    writeLocalPage();
    for (const Case& test : cases) {
        writeFile("data/qov_news2.qdn", "older copy");
        start(test.Address, 1);
        // Ended by the time-out of a second at the latest, not by the limit on the whole transfer.
        ASSERT_TRUE(waitForPage()) << test.Name;
        EXPECT_TRUE(shownText().contains(QStringLiteral("Local news \u00E9t\u00E9"))) << test.Name;
        EXPECT_TRUE(part_->Page()->Shown().isLocalFile()) << test.Name;
        EXPECT_EQ(readFile("data/qov_news2.qdn"), QByteArray("older copy")) << test.Name;
        part_->Close();
        part_.reset();
    }
    EXPECT_EQ(server_.Requests(QStringLiteral("/silent")), 1);

    // Nobody listening, and no local page: the window stays empty.
    QFile::remove(QString::fromStdString(folder_.File("data/qov_news.qdn")));
    const QString gone = server_.Url(QStringLiteral("/zip/qdnews.html"));
    server_.Close();
    start(gone, 1);
    ASSERT_TRUE(waitForPage());
    EXPECT_TRUE(part_->Page()->isVisible());
    EXPECT_TRUE(shownText().trimmed().isEmpty());
}

TEST_F(NewsTest, RefreshedAfterASwitchOnlyWhenVisible)
{
    const QString path = QStringLiteral("/zip/qdnews.html");
    start(server_.Url(path));
    ASSERT_TRUE(waitForPage());
    EXPECT_EQ(server_.Requests(path), 1);
    part_->Database_Loaded(Reason::Switch);
    ASSERT_TRUE(waitForPage());
    EXPECT_EQ(server_.Requests(path), 2);
    part_->Database_Loaded(Reason::Restart);
    ASSERT_TRUE(waitForPage());
    EXPECT_EQ(server_.Requests(path), 3);
    part_->Database_Loaded(Reason::Reload);
    ASSERT_TRUE(waitForPage());
    EXPECT_EQ(server_.Requests(path), 3);

    part_->Page()->hide();
    part_->Database_Loaded(Reason::Switch);
    ASSERT_TRUE(waitForPage());
    EXPECT_EQ(server_.Requests(path), 3);
}

// A server that takes the request and never answers holds up nothing: the
// window shows at once, the fetch ends by its time-out, and a window closed
// meanwhile abandons it.
TEST_F(NewsTest, ASilentServerHoldsUpNeitherTheShowingNorTheClose)
{
    server_.Set(QStringLiteral("/silent"), {200, {}, true});
    writeLocalPage();
    writeFile("data/qov_news2.qdn", "older copy");
    start(server_.Url(QStringLiteral("/silent")), 2);
    TQOV_Add_Page* page = part_->Page();
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(page->Refreshing()) << "the fetch goes on after the window is shown";
    EXPECT_TRUE(shownText().contains(QStringLiteral("Local news"))) << "the local page meanwhile, not a blank window";
    // A second refresh meanwhile starts no second fetch.
    page->Refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server_.Requests(QStringLiteral("/silent")) > 0; }, qov_test::kWaitMs));
    ASSERT_TRUE(waitForPage());
    EXPECT_TRUE(shownText().contains(QStringLiteral("Local news"))) << "after the time-out";
    EXPECT_EQ(server_.Requests(QStringLiteral("/silent")), 1);
    EXPECT_EQ(readFile("data/qov_news2.qdn"), QByteArray("older copy"));

    // Closed while a fetch runs: nothing arrives afterwards, the copy stays.
    page->Refresh();
    ASSERT_TRUE(page->Refreshing());
    part_->Close();
    part_.reset();
    QDir folder(QString::fromStdString(folder_.File("data")));
    const auto copies = [&] {
        return folder.entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("qov_news2")).size();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return copies() == 1; }, qov_test::kWaitMs)) << "no temporary file left";
    EXPECT_EQ(readFile("data/qov_news2.qdn"), QByteArray("older copy"));
}

TEST_F(NewsTest, StaysOpenWhileTheMainWindowIsShown)
{
    start(QString());
    host_->Main_Window()->show();
    EXPECT_FALSE(part_->Page()->close());
    EXPECT_TRUE(part_->Page()->isVisible());
    host_->Main_Window()->hide();
    EXPECT_TRUE(part_->Page()->close());
    part_->Page()->show();
    host_->Main_Window()->show();
    part_->Page()->move(300, 320);
    qov_host::Host_Settings settings;
    part_->Save_Settings(settings);
    EXPECT_EQ(settings.News.Frame.Left, 300);
    EXPECT_EQ(settings.News.Frame.Top, 320);
    // The host's close takes it along.
    part_->Close();
    EXPECT_EQ(part_->Page(), nullptr);
    host_->Main_Window()->hide();
}

// Kept on top, it would lie over the host's boxes and dialogs: while one
// the user must answer is shown it stands aside, and comes back after, where
// it was; its place is saved meanwhile as where it was shown.
TEST_F(NewsTest, StepsAsideForEveryModalBoxAndComesBackWhereItWas)
{
    host_->Main_Window()->show();
    start(QString());
    TQOV_Add_Page* page = part_->Page();
    // Wholly on the screen, where the page's refit each second leaves it
    // however long the boxes take.
    page->move(20, 30);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page, qov_test::kWaitMs));
    const QRect shown = page->frameGeometry();
    ASSERT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(shown));

    struct Case {
        const char* Name;
        QWidget* Owner;
    };
    const Case cases[] = {{"a box of the host", host_->Main_Window()}, {"a box without an owner", nullptr}};
    for (const Case& c : cases) {
        QDialog box(c.Owner);
        box.setModal(true);
        bool aside = false;
        qov_host::Host_Settings meanwhile;
        QTimer::singleShot(0, &box, [&] {
            aside = box.isVisible() && !page->isVisible();
            part_->Save_Settings(meanwhile);
            // A box opened from the box: still aside when the inner one goes.
            QDialog inner(&box);
            inner.setModal(true);
            QTimer::singleShot(0, &inner, [&] { inner.accept(); });
            inner.exec();
            aside = aside && !page->isVisible();
            box.accept();
        });
        box.exec();
        EXPECT_TRUE(aside) << c.Name;
        EXPECT_EQ(meanwhile.News.Frame.Left, shown.left()) << c.Name;
        EXPECT_EQ(meanwhile.News.Frame.Top, shown.top()) << c.Name;
        ASSERT_TRUE(page->isVisible()) << "back after " << c.Name;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page, qov_test::kWaitMs));
        EXPECT_EQ(page->frameGeometry(), shown) << c.Name;
    }

    // A window that is not modal is no reason to stand aside.
    QWidget other(nullptr, Qt::Window);
    other.show();
    EXPECT_TRUE(page->isVisible());
    host_->Main_Window()->hide();
}

TEST_F(NewsTest, ComesBackOntoTheScreen)
{
    start(QString());
    TQOV_Add_Page* page = part_->Page();
    EXPECT_TRUE(page->Timer1->isActive());
    EXPECT_EQ(page->Timer1->interval(), 1000);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case {
        const char* Name;
        QPoint At;
        QPoint Expected;
    };
    const int right = screen.width() - page->frameGeometry().width();
    const int bottom = screen.height() - page->frameGeometry().height();
    const std::vector<Case> cases = {
        {"off the right", {screen.width() - 100, 50}, {right, 50}},
        {"off the left and top", {-40, -30}, {0, 0}},
        {"off the bottom", {10, screen.height() - 20}, {10, bottom}},
        {"inside", {20, 30}, {20, 30}},
    };
    for (const Case& test : cases) {
        page->move(test.At);
        page->Keep_On_Screen();
        EXPECT_EQ(page->frameGeometry().topLeft(), test.Expected) << test.Name;
    }
}

} // namespace
