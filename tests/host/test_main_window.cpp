// The main window: caption, tool bar, settings at start and close, the
// plug-in manager's remembered place, restoring.
#include "tests/host/host_fixture.h"
#include "host/news_page.h"
#include "platform/qov_ini.h"
#include "platform/qov_window.h"
#include "host/splash_screen.h"
#include "tests/support/test_waits.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <fstream>
#include <vector>

using namespace host_test;

// Adds nothing to HostFixture; it only gives these tests their own name.
class MainWindow : public HostFixture {};

TEST_F(MainWindow, TheProgressWindowGoesWithTheMainWindowAlsoWhenItWasNeverClosed)
{
    Start();
    // A QPointer goes null when the splash object is destroyed, so it can be checked after Stop.
    const QPointer<TQOV_Splash_Screen> splash = main()->Splash();
    ASSERT_FALSE(splash.isNull());
    ASSERT_FALSE(main()->Closed());
    // The main window is stopped without being closed first.
    Stop();
    EXPECT_TRUE(splash.isNull());
}

// The progress window stays on top of everything: while a box the user must
// answer is shown it steps aside (the boxes used to wait unseen behind it,
// and the start looked hung), and it comes back once the box is gone.
TEST(ProgressWindow, StepsAsideForEveryModalBoxAndComesBackAfter)
{
    TQOV_Splash_Screen splash;
    splash.Show_Centred();
    ASSERT_TRUE(splash.isVisible());
    // Two rounds show that stepping aside and coming back can repeat.
    for (int round = 0; round < 2; ++round) {
        QDialog box;
        box.setModal(true);
        bool hiddenMeanwhile = false;
        // With a zero delay the lambda runs inside box.exec()'s event loop, while the box is
        // shown. It records whether the splash was hidden at that moment, then ends exec.
        QTimer::singleShot(0, &box, [&] {
            hiddenMeanwhile = box.isVisible() && !splash.isVisible();
            box.accept();
        });
        box.exec();
        EXPECT_TRUE(hiddenMeanwhile) << round;
        EXPECT_TRUE(splash.isVisible()) << "back after the box, round " << round;
    }
    // A window that is not modal is no reason to step aside.
    QWidget other(nullptr, Qt::Window);
    // A non-modal window is shown and the splash must stay visible.
    other.show();
    EXPECT_TRUE(splash.isVisible());

    // Closed while stepped aside, it stays closed.
    QDialog box;
    box.setModal(true);
    QTimer::singleShot(0, &box, [&] {
        // Closing the splash while it is stepped aside must stick once the box goes.
        splash.close();
        box.accept();
    });
    box.exec();
    EXPECT_FALSE(splash.isVisible());
    QDialog later;
    later.setModal(true);
    QTimer::singleShot(0, &later, [&] { later.accept(); });
    later.exec();
    EXPECT_FALSE(splash.isVisible()) << "a later box does not bring it back";
}

TEST_F(MainWindow, TheCaptionNamesTheDatabaseAndTheToolBarHoldsTheFourBuiltInButtons)
{
    // "Q.O.V - " is 8 characters, so a 40-character title gives a caption of 48.
    const std::string title(40, 'T');
    ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", title));
    Start();
    const QString caption = main()->windowTitle();
    EXPECT_EQ(caption, QStringLiteral("Q.O.V - ") + QString::fromStdString(title)) << "a 40-character title fits whole";
    EXPECT_EQ(caption.size(), 48);

    const QList<TQOV_Tool_Button*>& buttons = main()->Tool_Bar->Buttons();
    ASSERT_EQ(buttons.size(), 4);
    const char* names[] = {"Lotto", "Plugins", "Help", "Exit"};
    // The two drop-down buttons carry their arrow beside the 55-pixel button.
    const int arrow = TQOV_Tool_Bar::Drop_Down_Width;
    // x adds up the widths, so each button starts where the one before ends. The third button
    // starts at 110 + 2 × arrow.
    const int widths[] = {55 + arrow, 55 + arrow, 55, 55};
    int x = 0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i]->text(), names[i]);
        // Each of the four built-in buttons carries Tag 777.
        EXPECT_EQ(buttons[i]->Tag, 777);
        EXPECT_EQ(buttons[i]->size(), QSize(widths[i], 52));
        EXPECT_EQ(buttons[i]->pos(), QPoint(x, 0));
        EXPECT_FALSE(buttons[i]->icon().isNull());
        x += widths[i];
    }
    EXPECT_EQ(buttons[0]->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(buttons[1]->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(main()->Builtin_Image_Count, 4);

    // A slim window across the top of the screen, as high as its tool bar:
    // its frame, borders included, as wide as the screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // frameGeometry includes the borders, so the outer frame is what must match the screen's
    // available width.
    EXPECT_EQ(main()->frameGeometry().width(), screen.width());
    EXPECT_EQ(main()->height(), 52);
    EXPECT_EQ(main()->pos(), screen.topLeft());

    // The progress window was shown for the first load and closed after it.
    ASSERT_NE(main()->Splash(), nullptr);
    EXPECT_FALSE(main()->Splash()->isVisible());
    EXPECT_TRUE(main()->Splash()->Has_Picture()) << "the picture decodes";
    EXPECT_EQ(main()->Splash()->size(), QSize(324, 195));
    EXPECT_TRUE(main()->Database_Ready);

    // "Plugins" shows the manager.
    buttons[1]->click();
    EXPECT_TRUE(plugins()->isVisible());
    EXPECT_EQ(plugins()->windowTitle(), QStringLiteral("Q.O.V Plugins / Addons"));
}

TEST_F(MainWindow, AFirstStartWritesEveryDefaultAtClose)
{
    Start();
    main()->close();
    ASSERT_TRUE(main()->Closed());
    const std::string prefix = User_Prefix();
    qov_platform::IniFile ini(folder_.File("data/qov.ini"));
    // With no qov.ini at start, close writes the default database's full path along with the
    // window defaults below.
    EXPECT_EQ(ini.ReadString(prefix + "Lotto Database File", "File Name", ""), folder_.File("Databases/default.qvx"));
    EXPECT_EQ(ini.ReadString(prefix + "Q.O.V Plugins", "Visible", ""), "0");
    EXPECT_EQ(ini.ReadInteger(prefix + "Q.O.V Plugins", "Height", 0), 400);
    EXPECT_EQ(ini.ReadInteger(prefix + "Q.O.V Plugins", "Width", 0), 266);
    EXPECT_EQ(ini.ReadInteger(prefix + "Q.O.V Plugins", "Top", 0), 70);
    EXPECT_EQ(ini.ReadInteger(prefix + "Q.O.V Plugins", "Left", 0), 70);
    EXPECT_EQ(ini.ReadString(prefix + "Lotto Database FileCentre", "Visible", ""), "0");
    EXPECT_EQ(ini.ReadInteger(prefix + "Lotto Database FileCentre", "Height", 0), 307);
    EXPECT_EQ(ini.ReadInteger(prefix + "QOV News", "Top", 0), 185);
    EXPECT_EQ(ini.ReadInteger(prefix + "QOV News", "Left", 0), 190);
    qov_platform::IniFile catalogue(folder_.File("data/dbFiles.ini"));
    EXPECT_EQ(catalogue.ReadInteger("Countries", "Total", -1), 0) << "an empty catalogue is written at close";
}

TEST_F(MainWindow, ARelativeDatabaseNameOpensThatFileAndAMissingOneFallsBackToTheDefault)
{
    ASSERT_TRUE(folder_.Write_Database("Databases/euro.qvx", "Euro Lotto"));
    const std::string prefix = User_Prefix();
    std::ofstream(folder_.File("data/qov.ini"), std::ios::binary)
        << "[" << prefix << "Lotto Database File]\r\nFile Name=./Databases/euro.qvx\r\n";
    Start();
    EXPECT_EQ(main()->windowTitle(), QStringLiteral("Q.O.V - Euro Lotto"));
    main()->close();
    Stop();

    std::ofstream(folder_.File("data/qov.ini"), std::ios::binary)
        << "[" << prefix << "Lotto Database File]\r\nFile Name=" << folder_.File("Databases/gone.qvx") << "\r\n";
    Start();
    EXPECT_EQ(main()->windowTitle(), QStringLiteral("Q.O.V - Test Lotto 6/49"));
    main()->close();
    qov_platform::IniFile ini(folder_.File("data/qov.ini"));
    EXPECT_EQ(ini.ReadString(prefix + "Lotto Database File", "File Name", ""), folder_.File("Databases/default.qvx"))
        << "the default is saved at the next close";
}

TEST_F(MainWindow, TheManagerReopensWhereItWasLeft)
{
    Start();
    plugins()->show();
    // Move and resize while the manager is shown, so that Visible=1 and this place are saved at
    // close.
    plugins()->move(120, 130);
    plugins()->resize(300, 420);
    main()->close();
    Stop();
    const std::string prefix = User_Prefix();
    qov_platform::IniFile ini(folder_.File("data/qov.ini"));
    EXPECT_EQ(ini.ReadString(prefix + "Q.O.V Plugins", "Visible", ""), "1");

    Start();
    ASSERT_TRUE(plugins()->isVisible()) << "shown at the first showing of the main window";
    // The frame's top-left, borders included, is what returns to (120, 130).
    EXPECT_EQ(plugins()->frameGeometry().topLeft(), QPoint(120, 130));
    EXPECT_EQ(plugins()->size(), QSize(300, 420));
}

TEST_F(MainWindow, WmUserRestoresAHiddenOrMinimisedMainWindow)
{
    Start();
    const WindowHandle handle = qov_platform::HandleOf(main());
    main()->hide();
    // Sent directly, WM_USER returns 1 and shows the hidden window again.
    EXPECT_EQ(qov_platform::SendMessage(handle, WM_USER, 0, 0), 1);
    EXPECT_TRUE(main()->isVisible());
    main()->showMinimized();
    // Restoring from a minimised state needs pump() before it takes effect.
    host_->Restore_From_Second_Start();
    pump();
    EXPECT_FALSE(main()->isMinimized());
    EXPECT_TRUE(main()->isVisible());
}

TEST_F(MainWindow, EveryButtonPictureFillsItsSquareSoPicturesAndCaptionsLineUp)
{
    Start();
    const QList<TQOV_Tool_Button*>& buttons = main()->Tool_Bar->Buttons();
    ASSERT_EQ(buttons.size(), 4);
    for (const TQOV_Tool_Button* button : buttons) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_EQ(button->iconSize(), QSize(32, 32));
        // actualSize shows that the picture fills the full 32×32 square rather than a smaller part
        // of it.
        EXPECT_EQ(button->icon().actualSize(QSize(32, 32)), QSize(32, 32));
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }
}

TEST_F(MainWindow, AModuleButtonKeepsItsWidthAndShowsItsWholeCaptionAsTooltip)
{
    const std::string caption = "Test Module With A Long Caption";
    // A caption too long for a 55-pixel button.
    folder_.Write_Module_List({addModule(QOV_TEST_MODULE_GOOD, "Long", {.Caption = caption})});
    Start();
    const TQOV_Tool_Button* button = main()->Tool_Bar->Button(QString::fromStdString(caption));
    ASSERT_NE(button, nullptr);
    // The button keeps its 55×52 size; the whole caption is available as its tooltip.
    EXPECT_EQ(button->size(), QSize(55, 52));
    EXPECT_EQ(button->toolTip(), QString::fromStdString(caption));
}

namespace {

// Whether the style draws the button's caption cut short: its picture is that
// of the same button captioned with a shortened form of the text.
bool captionCut(TQOV_Tool_Button* button)
{
    const QString caption = button->text();
    const QImage shown = button->grab().toImage();
    const QFontMetrics metrics(button->font());
    bool cut = false;
    // Tries every width below the caption's full advance. Each width yields an elided form, and
    // the loop stops at the first one whose drawn button matches the original picture.
    for (int width = metrics.horizontalAdvance(caption) - 1; width > 0 && !cut; --width) {
        const QString shorter = metrics.elidedText(caption, Qt::ElideMiddle, width);
        // At some widths elidedText returns the text unchanged; those give nothing to compare.
        if (shorter == caption)
            continue;
        button->setText(shorter);
        cut = button->grab().toImage() == shown;
    }
    // The real caption is put back whatever the outcome.
    button->setText(caption);
    return cut;
}

} // namespace

TEST_F(MainWindow, ToolBarCaptionsAreShownWholeInTheirButtons)
{
    folder_.Write_Module_List({addModule(QOV_TEST_MODULE_GOOD, "Stats", {.Caption = "Statistics"}),
                               addModule(QOV_TEST_MODULE_GOOD, "Wins", {.Caption = "Winnings"}),
                               addModule(QOV_TEST_MODULE_GOOD, "Wheel", {.Caption = "Wheelings"})});
    Start();
    const QList<TQOV_Tool_Button*>& buttons = main()->Tool_Bar->Buttons();
    // Three module buttons plus the four built-in ones make seven.
    ASSERT_EQ(buttons.size(), 7);
    for (TQOV_Tool_Button* button : buttons) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_FALSE(captionCut(button));
        EXPECT_EQ(button->size().height(), 52);
        EXPECT_EQ(button->toolTip(), button->text());
    }
    const QFont standard = main()->Tool_Bar->font();
    EXPECT_EQ(main()->Tool_Bar->Button("Exit")->font().pointSizeF(), standard.pointSizeF()) << "a short caption keeps its font";
    // The long caption is shown whole by a smaller font, not by a wider button.
    EXPECT_LT(main()->Tool_Bar->Button("Statistics")->font().pointSizeF(), standard.pointSizeF());
    EXPECT_EQ(main()->Tool_Bar->Button("Statistics")->width(), 55);
}

namespace {

// Takes the file addresses the host hands to the desktop.
class File_Catcher : public QObject {
    Q_OBJECT
public:
    // Routes every "file" address handed to QDesktopServices to this object's open slot, called by
    // name. The destructor removes the route so later tests are not sent to a destroyed object.
    File_Catcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~File_Catcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    std::vector<QUrl> Opened;
public slots:
    void open(const QUrl& url) { Opened.push_back(url); }
};

} // namespace

TEST_F(MainWindow, HelpWithoutAnAddressOpensTheShippedGuide)
{
    // cleanPath gives the same form of the path as the expected URL below.
    const QString help = QDir::cleanPath(folder_.Path()) + QStringLiteral("/help");
    ASSERT_TRUE(QDir().mkpath(help));
    QFile page(help + QStringLiteral("/user-guide.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body>Guide</body></html>");
    page.close();
    File_Catcher catcher;
    Start();
    main()->Tool_Bar->Button("Help")->click();
    pump();
    // The click must hand exactly one address to the desktop.
    ASSERT_EQ(catcher.Opened.size(), 1u);
    EXPECT_EQ(catcher.Opened[0], QUrl::fromLocalFile(help + QStringLiteral("/user-guide.html")));
    EXPECT_FALSE(answers_.Saw(QStringLiteral("No help address is set.")));
}

TEST_F(MainWindow, HelpWithoutAnAddressOrGuideSaysSo)
{
    // A folder of the guide's name is no page either.
    ASSERT_TRUE(QDir().mkpath(folder_.Path() + QStringLiteral("/help/user-guide.html")));
    File_Catcher catcher;
    Start();
    main()->Tool_Bar->Button("Help")->click();
    pump();
    // No address was handed on, and the user is told instead.
    EXPECT_TRUE(catcher.Opened.empty());
    EXPECT_TRUE(answers_.Saw(QStringLiteral("No help address is set.")));
}

namespace {

// Accepts every connection and never answers.
class Silent_Server {
public:
    Silent_Server()
    {
        // Listens on localhost at a free port chosen by the system; Port() reports it for the news
        // address.
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            // Every pending connection is taken and kept, and nothing is ever written to it, so a
            // client waits until its own time-out.
            while (QTcpSocket* socket = server_.nextPendingConnection())
                held_.push_back(socket); // the server's children
        });
    }
    bool Listening() const { return server_.isListening(); }
    quint16 Port() const { return server_.serverPort(); }
    std::size_t Held() const { return held_.size(); }

private:
    QTcpServer server_;
    std::vector<QTcpSocket*> held_;
};

// Returns the first top-level widget that is a TQOV_Add_Page, or nullptr if none is open.
TQOV_Add_Page* newsWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* page = dynamic_cast<TQOV_Add_Page*>(window))
            return page;
    }
    return nullptr;
}

} // namespace

// The news page is fetched while the host goes on: the main window and its
// buttons work at once, and the time-out still ends a silent fetch.
TEST_F(MainWindow, ASilentNewsServerHoldsUpNeitherTheStartNorTheUser)
{
    Silent_Server server;
    ASSERT_TRUE(server.Listening());
    // The news address points at the silent server, with a time-out of 3 in the host's settings.
    std::ofstream(folder_.File("data/qov.ini"), std::ios::binary)
        << "[" << User_Prefix() << "QOV News]\r\nNews Address=http://127.0.0.1:" << server.Port()
        << "/zip/qdnews.html\r\nTime Out=3\r\n";
    Start();
    EXPECT_TRUE(main()->isVisible());
    TQOV_Add_Page* news = newsWindow();
    ASSERT_NE(news, nullptr);
    EXPECT_TRUE(news->isVisible());
    // Right after Start the fetch is still running while the main window is already shown.
    EXPECT_TRUE(news->Refreshing()) << "the main window is up before the page has come";
    // Waits until the server has accepted a connection, so the fetch has really started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Held() > 0; }, qov_test::kWaitMs));

    main()->Tool_Bar->Button("Plugins")->click();
    EXPECT_TRUE(plugins()->isVisible());
    EXPECT_TRUE(news->Refreshing()) << "the click was handled while the fetch went on";

    // The server never answers, so the fetch has to be ended by the host's time-out within the
    // wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !news->Refreshing(); }, qov_test::kWaitMs));
}

#include "test_main_window.moc"
