// The real programs on a real desktop: Xvfb with openbox, started by the
// suite. What is checked here only a window manager shows: where frames
// stand over restarts and after minimising, whose transient a tool window is,
// and the stacking after the main window is activated.
#include "tests/desktop/host_run.h"
#include "tests/desktop/suite_desktop.h"
#include "tests/desktop/x_desktop.h"

#include "framework/user_dbase.h"
#include "platform/qov_ini.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

using namespace desktop_test;

namespace {

constexpr int kTimeoutMs = 30000;


std::string userPrefix()
{
    const passwd* user = ::getpwuid(::getuid());
    return std::string(user ? user->pw_name : "") + " ";
}

class Desktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Suite_Desktop() || !Suite_Desktop()->Ready())
            GTEST_SKIP() << (Suite_Desktop() ? Suite_Desktop()->Why().toStdString() : std::string("no real desktop"));
        ASSERT_TRUE(folder_.isValid());
        program_ = folder_.path() + QStringLiteral("/program");
        ASSERT_TRUE(Copy_Program_Folder(program_));
    }

    X_Desktop& desk() { return *Suite_Desktop(); }
    std::string file(const char* relative) const { return (program_ + QLatin1Char('/') + QLatin1String(relative)).toStdString(); }

    // Writes keys into a settings section of the user's.
    void settings(const char* relative, const std::string& section, const std::vector<std::pair<std::string, int>>& keys)
    {
        qov_platform::IniFile ini(file(relative));
        for (const auto& [key, value] : keys)
            ini.WriteInteger(userPrefix() + section, key, value);
        ASSERT_TRUE(ini.UpdateFile());
    }

    QRect stored(const char* relative, const std::string& section)
    {
        const qov_platform::IniFile ini(file(relative));
        const std::string s = userPrefix() + section;
        return QRect(ini.ReadInteger(s, "Left", -1), ini.ReadInteger(s, "Top", -1), ini.ReadInteger(s, "Width", -1),
                     ini.ReadInteger(s, "Height", -1));
    }

    QTemporaryDir folder_;
    QString program_;
};

const char kStatistics[] = "Plugins/Lotto_Statistics.ini";
const QString kMainTitle = QStringLiteral("Q.O.V - Sample Lotto 6/49 (sample data)");
const QString kStatisticsTitle = QStringLiteral("Lotto Statistics");
const QString kSummaryTitle = QStringLiteral("Lotto Statistics Summary");

// The draw list's last menu entry, "Statistics Summary", on the Statistics window whose frame is given.
bool openSummary(X_Desktop& desk, const QRect& statistics)
{
    const QString x = QString::number(statistics.left() + 400), y = QString::number(statistics.top() + 380);
    if (!desk.Xdotool({QStringLiteral("mousemove"), x, y, QStringLiteral("click"), QStringLiteral("3")}))
        return false;
    Sleep_Ms(500);
    return desk.Xdotool({QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Return")});
}

// The window manager's close, as the user's alt+F4. The key goes to the
// active window, so it waits until the activation has taken.
bool closeWindow(X_Desktop& desk, X_Window window)
{
    return desk.Xdotool({QStringLiteral("windowactivate"), QString::number(window)}) &&
           Wait_Until([&] { return desk.Active() == window; }, kTimeoutMs) &&
           desk.Xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")}) &&
           Wait_Until([&] { return !desk.Mapped(window); }, kTimeoutMs);
}

// The window manager handles each client's requests in order: once a move
// asked after a request has landed, that request was handled as well.
bool handledBefore(X_Desktop& desk, X_Window window)
{
    const std::optional<QRect> before = desk.Frame(window);
    if (!before)
        return false;
    const QPoint to = before->topLeft() + QPoint(9, 7);
    return desk.Xdotool({QStringLiteral("windowmove"), QString::number(window), QString::number(to.x()),
                         QString::number(to.y())}) &&
           Wait_Until([&] {
               const std::optional<QRect> now = desk.Frame(window);
               return now && now->topLeft() != before->topLeft();
           }, 5000);
}

} // namespace

TEST_F(Desktop, AModuleWindowsFrameStaysPutOverFiveStarts)
{
    settings(kStatistics, "Q.O.V Plugins", {{"Visible", 1}, {"Top", 150}, {"Left", 60}});
    std::vector<QRect> frames;
    for (int start = 0; start < 5; ++start) {
        Host_Run qov(program_, desk().Display());
        ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
        const std::optional<X_Window> window = desk().Wait_For_Window(kStatisticsTitle);
        ASSERT_TRUE(window) << "start " << start;
        const std::optional<QRect> frame = desk().Settled_Frame(*window);
        ASSERT_TRUE(frame) << "start " << start;
        frames.push_back(*frame);
        ASSERT_TRUE(qov.Close()) << "start " << start;
        EXPECT_EQ(stored(kStatistics, "Q.O.V Plugins"), *frame) << "the keys keep the frame, start " << start;
    }
    EXPECT_EQ(frames.front().topLeft(), QPoint(60, 150)) << "the stored corner is the frame's";
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], frames.front()) << "start " << i;
}

TEST_F(Desktop, AModuleWindowsDefaultPlaceIsBelowTheHostsStrip)
{
    settings(kStatistics, "Q.O.V Plugins", {{"Visible", 1}}); // the default Top of 70
    Host_Run qov(program_, desk().Display());
    ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
    const std::optional<X_Window> main = desk().Wait_For_Window(QStringLiteral("Q.O.V - Sample Lotto 6/49 (sample data)"));
    const std::optional<X_Window> window = desk().Wait_For_Window(kStatisticsTitle);
    ASSERT_TRUE(main && window);
    const std::optional<QRect> strip = desk().Settled_Frame(*main);
    const std::optional<QRect> frame = desk().Settled_Frame(*window);
    ASSERT_TRUE(strip && frame);
    ASSERT_GT(strip->bottom(), 70) << "the default lies under the strip";
    EXPECT_EQ(frame->top(), strip->bottom() + 1) << "the title bar just below the strip";
    EXPECT_EQ(frame->left(), 70);
    ASSERT_TRUE(qov.Close());
    EXPECT_EQ(stored(kStatistics, "Q.O.V Plugins"), *frame) << "the keys keep where it was shown";
}

TEST_F(Desktop, MinimiseAndRestoreKeepWhereTheUserPutTheWindow)
{
    settings(kStatistics, "Q.O.V Plugins", {{"Visible", 1}, {"Top", 150}, {"Left", 60}});
    Host_Run qov(program_, desk().Display());
    ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
    const std::optional<X_Window> window = desk().Wait_For_Window(kStatisticsTitle);
    ASSERT_TRUE(window);
    ASSERT_TRUE(desk().Settled_Frame(*window));

    // The user moves and widens it, as with the window manager.
    const QString id = QString::number(*window);
    ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowmove"), id, QStringLiteral("301"), QStringLiteral("220")}));
    ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowsize"), id, QStringLiteral("850"), QStringLiteral("460")}));
    const std::optional<QRect> moved = desk().Settled_Frame(*window);
    ASSERT_TRUE(moved);
    ASSERT_NE(moved->topLeft(), QPoint(60, 150));

    ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowminimize"), id}));
    ASSERT_TRUE(Wait_Until([&] { return !desk().Mapped(*window); }, kTimeoutMs)) << "minimised";
    ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowactivate"), id}));
    ASSERT_TRUE(Wait_Until([&] { return desk().Mapped(*window); }, kTimeoutMs)) << "restored";
    const std::optional<QRect> restored = desk().Settled_Frame(*window);
    ASSERT_TRUE(restored);
    EXPECT_EQ(*restored, *moved);

    ASSERT_TRUE(qov.Close());
    EXPECT_EQ(stored(kStatistics, "Q.O.V Plugins"), *moved);
}

TEST_F(Desktop, ClosedByTheUserAndOpenedFromItsButtonItComesBackWhereItWas)
{
    settings(kStatistics, "Q.O.V Plugins", {{"Visible", 1}, {"Top", 150}, {"Left", 60}});
    Host_Run qov(program_, desk().Display());
    ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
    const std::optional<X_Window> main = desk().Wait_For_Window(QStringLiteral("Q.O.V - Sample Lotto 6/49 (sample data)"));
    const std::optional<X_Window> window = desk().Wait_For_Window(kStatisticsTitle);
    ASSERT_TRUE(main && window);
    const std::optional<QRect> strip = desk().Settled_Frame(*main);
    ASSERT_TRUE(strip);
    const QString id = QString::number(*window);
    // Wholly on the screen: a show fits a frame that is not.
    ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowmove"), id, QStringLiteral("151"), QStringLiteral("260")}));
    const std::optional<QRect> moved = desk().Settled_Frame(*window);
    ASSERT_TRUE(moved);

    // The window manager's close only hides a module's window.
    ASSERT_TRUE(closeWindow(desk(), *window));
    // Its tool button: the second of the module row (the ticket checker's
    // sub-group buttons come first), under the built-in row.
    const int button_x = strip->left() + 1 + 55 + 27, button_y = strip->top() + 20 + 52 + 26;
    ASSERT_TRUE(desk().Xdotool({QStringLiteral("mousemove"), QString::number(button_x), QString::number(button_y),
                                QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(Wait_Until([&] { return desk().Mapped(*window); }, kTimeoutMs)) << "shown again";
    const std::optional<QRect> again = desk().Settled_Frame(*window);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *moved);
    ASSERT_TRUE(qov.Close());
    EXPECT_EQ(stored(kStatistics, "Q.O.V Plugins"), *moved);
}

TEST_F(Desktop, ToolWindowsStayAboveTheirOwners)
{
    // Room beside all of them for the news, which lies over none.
    X_Desktop wide;
    if (!wide.Start(QSize(1920, 1080)))
        GTEST_SKIP() << wide.Why().toStdString();
    settings("data/qov.ini", "Q.O.V Plugins", {{"Visible", 1}});
    settings("data/qov.ini", "Lotto Database FileCentre", {{"Visible", 1}});
    settings("data/qov.ini", "Q.O.V Draw List", {{"Visible", 1}, {"Left", 700}});
    settings(kStatistics, "Q.O.V Plugins", {{"Visible", 1}, {"Top", 300}, {"Left", 400}});
    settings("Plugins/Lotto_Prellis.ini", "Q.O.V Plugins", {{"Visible", 1}});
    Host_Run qov(program_, wide.Display());
    ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();

    const std::optional<X_Window> main =
        wide.Wait_For_Window(QStringLiteral("Q.O.V - Sample Lotto 6/49 (sample data)"));
    ASSERT_TRUE(main);
    const std::optional<QRect> strip = wide.Settled_Frame(*main);
    ASSERT_TRUE(strip);
    struct Tool_Window {
        QString Title;
        bool Host;  // placed by the host below its strip
        bool Alone; // minimised alone: transient for no window, stacked as one of its own
    };
    const std::vector<Tool_Window> hostTools{{QStringLiteral("Q.O.V Plugins / Addons"), true, true},
                                             {QStringLiteral("Lotto Database File Centre"), true, false},
                                             {QStringLiteral("Q.O.V News"), true, false},
                                             {QStringLiteral("Draw List"), true, true},
                                             {QStringLiteral("Check Winnings"), false, false}};
    std::vector<X_Window> tools;
    for (const Tool_Window& t : hostTools) {
        const std::optional<X_Window> w = wide.Wait_For_Window(t.Title);
        ASSERT_TRUE(w) << t.Title.toStdString();
        if (t.Alone) {
            EXPECT_TRUE(Wait_Until([&] { return wide.Transient_For(*w) == 0; }, 5000))
                << t.Title.toStdString() << " is a window of its own";
        } else {
            EXPECT_EQ(wide.Transient_For(*w), *main) << t.Title.toStdString() << " is owned by the main window";
        }
        if (t.Host) {
            const std::optional<QRect> frame = wide.Settled_Frame(*w);
            ASSERT_TRUE(frame);
            EXPECT_GE(frame->top(), strip->bottom() + 1) << t.Title.toStdString() << " opens below the strip";
        }
        tools.push_back(*w);
    }

    // A module's companion window: the statistics summary, from the draw list's menu.
    const std::optional<X_Window> statistics = wide.Wait_For_Window(kStatisticsTitle);
    ASSERT_TRUE(statistics);
    const std::optional<QRect> frame = wide.Settled_Frame(*statistics);
    ASSERT_TRUE(frame);
    // In front first, as the user's click brings it: the host's tool windows may lie over it.
    ASSERT_TRUE(
        wide.Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(*statistics)}));
    ASSERT_TRUE(openSummary(wide, *frame));
    const std::optional<X_Window> summary = wide.Wait_For_Window(kSummaryTitle);
    ASSERT_TRUE(summary) << "the draw list's \"Statistics Summary\"";
    EXPECT_EQ(wide.Transient_For(*summary), *statistics) << "owned by the module's main window";

    // A click on the strip raises it; its tool windows stay above it.
    ASSERT_TRUE(wide.Xdotool({QStringLiteral("mousemove"), QString::number(strip->left() + 600),
                              QString::number(strip->top() + 40), QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(wide.Xdotool({QStringLiteral("windowactivate"), QString::number(*main)}));
    Sleep_Ms(500);
    const std::vector<X_Window> order = wide.Stacking();
    const auto at = [&](X_Window w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    ASSERT_LT(at(*main), static_cast<long>(order.size()));
    for (std::size_t i = 0; i < tools.size(); ++i) {
        if (!hostTools[i].Alone) {
            EXPECT_GT(at(tools[i]), at(*main)) << hostTools[i].Title.toStdString() << " stays above the main window";
        }
    }

    EXPECT_TRUE(qov.Close());
}

// The news window goes with the host: the window manager offers neither to
// minimise it (which would take the host's strip with it) nor to maximise it.
TEST_F(Desktop, TheNewsWindowsTitleBarOffersNoMinimiseOrMaximise)
{
    Host_Run qov(program_, desk().Display());
    ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
    const std::optional<X_Window> news = desk().Wait_For_Window(QStringLiteral("Q.O.V News"));
    ASSERT_TRUE(news);
    ASSERT_TRUE(desk().Settled_Frame(*news));
    const std::optional<QByteArray> actions = desk().Tool(
        QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(*news), QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
    ASSERT_TRUE(actions);
    ASSERT_TRUE(actions->contains("_NET_WM_ACTION_MOVE")) << actions->toStdString();
    EXPECT_FALSE(actions->contains("_NET_WM_ACTION_MINIMIZE")) << actions->toStdString();
    EXPECT_FALSE(actions->contains("_NET_WM_ACTION_MAXIMIZE")) << actions->toStdString();
    EXPECT_TRUE(qov.Close());
}

// Placed before it is shown, the news window's frame stands where its keys
// say; what is saved at the close is that frame, so it stays put.
TEST_F(Desktop, TheNewsWindowStaysPutOverThreeStarts)
{
    const QString title = QStringLiteral("Q.O.V News");
    std::vector<QRect> frames;
    for (int start = 0; start < 3; ++start) {
        Host_Run qov(program_, desk().Display());
        ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
        const std::optional<X_Window> news = desk().Wait_For_Window(title);
        ASSERT_TRUE(news) << "start " << start;
        const std::optional<QRect> frame = desk().Settled_Frame(*news);
        ASSERT_TRUE(frame) << "start " << start;
        frames.push_back(*frame);
        ASSERT_TRUE(qov.Close()) << "start " << start;
        EXPECT_EQ(stored("data/qov.ini", "QOV News").topLeft(), frame->topLeft()) << "the keys keep the frame";
    }
    EXPECT_EQ(frames.front().topLeft(), QPoint(190, 185)) << "the default corner is the frame's";
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], frames.front()) << "start " << i;
}

// Windows that go with another one offer no minimise, which would take their
// owner (the strip, or a module's window) with them, nor maximise; asked to
// minimise all the same, they leave the strip where it is.
TEST_F(Desktop, CompanionWindowsOfferNoMinimiseAndTakeNothingAway)
{
    settings("data/qov.ini", "Lotto Database FileCentre", {{"Visible", 1}});
    settings("Plugins/Lotto_Prellis.ini", "Q.O.V Plugins", {{"Visible", 1}});
    settings("Plugins/Tessaly.ini", "Q.O.V Plugins", {{"Visible", 1}});
    settings(kStatistics, "Q.O.V Plugins", {{"Visible", 1}, {"Top", 300}, {"Left", 400}});
    Host_Run qov(program_, desk().Display());
    ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
    const std::optional<X_Window> main = desk().Wait_For_Window(QStringLiteral("Q.O.V - Sample Lotto 6/49 (sample data)"));
    ASSERT_TRUE(main);
    struct Companion {
        QString Title;
        bool Shown_At_Start;
    };
    const Companion companions[] = {
        {QStringLiteral("Lotto Database File Centre"), true},
        {QStringLiteral("Check Winnings"), true},
        {kSummaryTitle, false},
        {QStringLiteral("Range Limits"), false},
        {QStringLiteral("User Database Statistics Summary"), false},
        {QStringLiteral("Matrix Offset Decoder"), false},
        {QStringLiteral("Combination Search"), false},
    };
    for (const Companion& c : companions) {
        const std::string what = c.Title.toStdString();
        if (!c.Shown_At_Start)
            ASSERT_TRUE(qov.Show(c.Title)) << what;
        const std::optional<X_Window> window = desk().Wait_For_Window(c.Title);
        ASSERT_TRUE(window) << what;
        ASSERT_TRUE(desk().Settled_Frame(*window)) << what;
        const std::optional<QByteArray> actions = desk().Tool(
            QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(*window), QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
        ASSERT_TRUE(actions) << what;
        EXPECT_TRUE(actions->contains("_NET_WM_ACTION_MOVE")) << what << ": " << actions->toStdString();
        EXPECT_FALSE(actions->contains("_NET_WM_ACTION_MINIMIZE")) << what << ": " << actions->toStdString();
        EXPECT_FALSE(actions->contains("_NET_WM_ACTION_MAXIMIZE_HORZ")) << what << ": " << actions->toStdString();

        ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowminimize"), QString::number(*window)})) << what;
        Sleep_Ms(300);
        EXPECT_TRUE(desk().Mapped(*main)) << "minimising " << what << " leaves the strip";
        EXPECT_TRUE(desk().Mapped(*window)) << what << " stays";
    }
    EXPECT_TRUE(qov.Close());
}

// The strip lies across the top of the screen, its frame exactly as wide as
// the work area, at the first start and after.
TEST_F(Desktop, TheStripsFrameIsAsWideAsTheScreen)
{
    for (int start = 0; start < 2; ++start) {
        Host_Run qov(program_, desk().Display());
        ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
        const std::optional<X_Window> main = desk().Wait_For_Window(kMainTitle);
        ASSERT_TRUE(main);
        const std::optional<QRect> strip = desk().Settled_Frame(*main);
        const std::optional<QRect> area = desk().Work_Area();
        ASSERT_TRUE(strip && area);
        EXPECT_EQ(strip->left(), area->left()) << "start " << start;
        EXPECT_EQ(strip->width(), area->width()) << "start " << start;
        EXPECT_EQ(strip->top(), area->top()) << "start " << start;
        ASSERT_TRUE(qov.Close());
    }
}

// Every message box is painted as soon as it is shown: the first of a
// program and those after it, with an owner and without one, and with the
// owner gone, as at the host's close.
TEST_F(Desktop, AMessageBoxIsPaintedOnceShownAndNeverStaysBlack)
{
    const QStringList variants[] = {{}, {QStringLiteral("--owned")}, {QStringLiteral("--owned"), QStringLiteral("--hide-main")}};
    for (const QStringList& variant : variants) {
        SCOPED_TRACE(variant.join(QLatin1Char(' ')).toStdString());
        QProcess boxes;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), desk().Display());
        boxes.setProcessEnvironment(env);
        const int count = 5;
        boxes.start(QStringLiteral(QOV_MESSAGE_BOXES), QStringList(variant) << QStringLiteral("--boxes=%1").arg(count));
        ASSERT_TRUE(boxes.waitForStarted(kTimeoutMs));
        for (int n = 1; n <= count; ++n) {
            const std::optional<X_Window> box = desk().Wait_For_Window(QStringLiteral("Box %1").arg(n));
            ASSERT_TRUE(box) << "box " << n;
            QElapsedTimer shown;
            shown.start();
            const auto painted = [&] {
                const std::optional<QRect> frame = desk().Frame(*box);
                if (!frame)
                    return false;
                // The client area: below the title bar, inside the borders.
                const std::optional<QByteArray> pixels = desk().Pixels(frame->adjusted(4, 24, -4, -4));
                return pixels && std::any_of(pixels->begin(), pixels->end(), [](char c) { return c != 0; });
            };
            EXPECT_TRUE(Wait_Until(painted, kTimeoutMs))
                << "box " << n << " still black after " << shown.elapsed() << " ms";
            ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(*box),
                                        QStringLiteral("key"), QStringLiteral("Return")}))
                << "box " << n;
            ASSERT_TRUE(Wait_Until([&] { return !desk().Mapped(*box); }, kTimeoutMs)) << "box " << n << " answered";
        }
        EXPECT_TRUE(boxes.waitForFinished(kTimeoutMs));
    }
}

TEST_F(Desktop, ASummaryWindowsFrameStaysPutOverFiveShowsAndItsModulesWindowOwnsIt)
{
    struct Case {
        const char* Settings;
        QString Main_Title, Summary_Title;
        std::function<bool(X_Desktop&, const QRect&)> Open;
    };
    const Case cases[] = {
        {kStatistics, kStatisticsTitle, kSummaryTitle, &openSummary},
        {"Plugins/Tessaly.ini", QStringLiteral("User Database Builder"),
         QStringLiteral("User Database Statistics Summary"),
         [](X_Desktop& desk, const QRect& main) {
             // "Statistics Summary" of the file button's menu.
             const auto click = [&](int x, int y) {
                 return desk.Xdotool({QStringLiteral("mousemove"), QString::number(main.left() + x),
                                      QString::number(main.top() + y), QStringLiteral("click"), QStringLiteral("1")});
             };
             if (!click(72, 43))
                 return false;
             Sleep_Ms(500);
             return click(93, 207);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Main_Title.toStdString());
        settings(c.Settings, "Q.O.V Plugins",
                 {{"Visible", 1}, {"Top", 150}, {"Left", 60}, {"Stats Top", 260}, {"Stats Left", 520}});
        Host_Run qov(program_, desk().Display());
        ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
        const std::optional<X_Window> main = desk().Wait_For_Window(c.Main_Title);
        ASSERT_TRUE(main);
        const std::optional<QRect> frame = desk().Settled_Frame(*main);
        ASSERT_TRUE(frame);

        std::vector<QRect> frames;
        for (int show = 0; show < 5; ++show) {
            ASSERT_TRUE(c.Open(desk(), *frame)) << "show " << show;
            const std::optional<X_Window> summary = desk().Wait_For_Window(c.Summary_Title);
            ASSERT_TRUE(summary) << "show " << show;
            EXPECT_EQ(desk().Transient_For(*summary), *main) << "owned by the module's window, show " << show;
            const std::optional<QRect> shown = desk().Settled_Frame(*summary);
            ASSERT_TRUE(shown) << "show " << show;
            frames.push_back(*shown);
            ASSERT_TRUE(closeWindow(desk(), *summary)) << "show " << show;
        }
        EXPECT_EQ(frames.front().topLeft(), QPoint(520, 260)) << "the stored corner is the frame's";
        for (std::size_t i = 1; i < frames.size(); ++i)
            EXPECT_EQ(frames[i], frames.front()) << "show " << i;

        // Moved by the user and still shown when the program closes.
        ASSERT_TRUE(c.Open(desk(), *frame));
        const std::optional<X_Window> summary = desk().Wait_For_Window(c.Summary_Title);
        ASSERT_TRUE(summary);
        ASSERT_TRUE(desk().Settled_Frame(*summary));
        ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowmove"), QString::number(*summary), QStringLiteral("610"),
                                    QStringLiteral("330")}));
        const std::optional<QRect> moved = desk().Settled_Frame(*summary);
        ASSERT_TRUE(moved);
        ASSERT_NE(*moved, frames.front());

        ASSERT_TRUE(qov.Close());
        const qov_platform::IniFile ini(file(c.Settings));
        const std::string section = userPrefix() + "Q.O.V Plugins";
        EXPECT_EQ(QRect(ini.ReadInteger(section, "Stats Left", -1), ini.ReadInteger(section, "Stats Top", -1),
                        ini.ReadInteger(section, "Stats Width", -1), ini.ReadInteger(section, "Stats Height", -1)),
                  *moved)
            << "the keys keep the frame";
        settings(c.Settings, "Q.O.V Plugins", {{"Visible", 0}});
    }
}

TEST_F(Desktop, TheRangeLimitsWindowOpensOnStatisticsAndStaysAboveItAtAClick)
{
    settings(kStatistics, "Q.O.V Plugins", {{"Visible", 1}, {"Top", 150}, {"Left", 60}});
    Host_Run qov(program_, desk().Display());
    ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
    const std::optional<X_Window> statistics = desk().Wait_For_Window(kStatisticsTitle);
    ASSERT_TRUE(statistics);
    const std::optional<QRect> frame = desk().Settled_Frame(*statistics);
    ASSERT_TRUE(frame);
    const auto click = [&](int x, int y, const char* button) {
        return desk().Xdotool({QStringLiteral("mousemove"), QString::number(frame->left() + x),
                               QString::number(frame->top() + y), QStringLiteral("click"),
                               QString::fromLatin1(button)});
    };
    // The "Combinations" tab, its second size, then "Set Range Limits" from the list's menu.
    ASSERT_TRUE(click(880, 283, "1"));
    Sleep_Ms(300);
    ASSERT_TRUE(click(1065, 313, "1"));
    Sleep_Ms(500);
    ASSERT_TRUE(desk().Xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")}));
    Sleep_Ms(1000);
    ASSERT_TRUE(click(900, 390, "3"));
    Sleep_Ms(500);
    ASSERT_TRUE(desk().Xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")}));
    const std::optional<X_Window> limits = desk().Wait_For_Window(QStringLiteral("Combinations Range Limits"));
    ASSERT_TRUE(limits) << "\"Set Range Limits\" of the combinations list";
    EXPECT_EQ(desk().Transient_For(*limits), *statistics) << "owned by the Statistics window";
    const std::optional<QRect> placed = desk().Settled_Frame(*limits);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->topLeft(), frame->topLeft()) << "opens on the Statistics window's corner";

    // A click in Statistics, on the draw list, activates it; its tool window stays above.
    ASSERT_TRUE(click(700, 380, "1"));
    Sleep_Ms(500);
    EXPECT_TRUE(desk().Mapped(*limits));
    const std::vector<X_Window> order = desk().Stacking();
    const auto at = [&](X_Window w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    ASSERT_LT(at(*statistics), static_cast<long>(order.size()));
    EXPECT_GT(at(*limits), at(*statistics)) << "above the Statistics window";

    // Closed and opened again, it comes back to the same place.
    X_Window shownLimits = *limits;
    for (int again = 1; again <= 3; ++again) {
        ASSERT_TRUE(closeWindow(desk(), shownLimits)) << again;
        ASSERT_TRUE(click(900, 390, "3"));
        Sleep_Ms(500);
        ASSERT_TRUE(desk().Xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")}));
        const std::optional<X_Window> reopened = desk().Wait_For_Window(QStringLiteral("Combinations Range Limits"));
        ASSERT_TRUE(reopened) << again;
        shownLimits = *reopened;
        const std::optional<QRect> shown = desk().Settled_Frame(*reopened);
        ASSERT_TRUE(shown) << again;
        EXPECT_EQ(*shown, *placed) << "opening " << again + 1;
    }
    EXPECT_TRUE(qov.Close());
}

TEST_F(Desktop, EverySearchTabOfStatisticsIsSelectableByAMouseClick)
{
    settings(kStatistics, "Q.O.V Plugins", {{"Visible", 1}, {"Top", 150}, {"Left", 60}});
    Host_Run qov(program_, desk().Display());
    ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
    const std::optional<X_Window> window = desk().Wait_For_Window(kStatisticsTitle);
    ASSERT_TRUE(window);
    const std::optional<QRect> frame = desk().Settled_Frame(*window);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowactivate"), QString::number(*window)}));

    // The search pages, right of the draw list: three lines of tabs, the page below.
    const QRect tabLines(frame->left() + 726, frame->top() + 237, 362, 54);
    const QRect page(frame->left() + 726, frame->top() + 294, 362, 168);
    struct Look {
        QByteArray Tabs, Page;
        bool operator==(const Look&) const = default;
    };
    const auto look = [&]() -> std::optional<Look> {
        const std::optional<QByteArray> tabs = desk().Pixels(tabLines), shown = desk().Pixels(page);
        if (!tabs || !shown)
            return std::nullopt;
        return Look{*tabs, *shown};
    };
    std::optional<Look> last = look();
    if (!last)
        GTEST_SKIP() << "the screen's pixels cannot be read";

    std::vector<Look> tabs{*last};
    // Along each line every 40 pixels: the narrowest tab is twice as wide.
    for (const int line : {246, 265, 283}) {
        for (int x = 734; x < 1086; x += 40) {
            ASSERT_TRUE(desk().Xdotool({QStringLiteral("mousemove"), QString::number(frame->left() + x),
                                        QString::number(frame->top() + line), QStringLiteral("click"),
                                        QStringLiteral("1")}));
            // Another tab repaints; the current one stays as it is.
            std::optional<Look> now;
            Wait_Until([&] { return (now = look()) && now->Tabs != last->Tabs; }, 200);
            ASSERT_TRUE(now);
            Sleep_Ms(50);
            now = look(); // the whole repaint
            ASSERT_TRUE(now);
            if (now->Tabs != last->Tabs) {
                EXPECT_NE(now->Page, last->Page) << "the page changes with the tab, at " << x << "," << line;
                if (std::find_if(tabs.begin(), tabs.end(), [&](const Look& l) { return l.Tabs == now->Tabs; }) ==
                    tabs.end())
                    tabs.push_back(*now);
            }
            last = now;
        }
    }
    // "Machines & Sets", "Even / Odd", both "Sum Limits", "Offset Limits" and
    // "Combinations": the sample lotto has no second combinations tab.
    EXPECT_EQ(tabs.size(), 6u) << "every tab was reached by a click";
    EXPECT_TRUE(qov.Close());
}

TEST_F(Desktop, TheBuilderOpensWithItsFrameCentredOnTheDesktop)
{
    QProcess builder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), desk().Display());
    builder.setProcessEnvironment(env);
    builder.start(program_ + QStringLiteral("/Dunmora"), {});
    ASSERT_TRUE(builder.waitForStarted(kTimeoutMs));
    const std::optional<X_Window> window = desk().Wait_For_Window(QStringLiteral("Q.O.V Lotto Database Builder (v1.0)"));
    ASSERT_TRUE(window);
    const std::optional<QRect> frame = desk().Settled_Frame(*window);
    ASSERT_TRUE(frame);

    // "_NET_WORKAREA(CARDINAL) = x, y, width, height"
    const std::optional<QByteArray> area =
        desk().Tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
    ASSERT_TRUE(area);
    const QList<QByteArray> values = area->mid(area->indexOf('=') + 1).split(',');
    ASSERT_GE(values.size(), 4);
    const QRect work(values[0].trimmed().toInt(), values[1].trimmed().toInt(), values[2].trimmed().toInt(),
                     values[3].trimmed().toInt());
    EXPECT_LE(std::abs(frame->center().x() - work.center().x()), 1) << "frame " << frame->x() << "," << frame->y();
    EXPECT_LE(std::abs(frame->center().y() - work.center().y()), 1) << "frame " << frame->x() << "," << frame->y();

    builder.terminate(); // nothing changed: it ends without asking
    if (!builder.waitForFinished(kTimeoutMs))
        builder.kill();
    builder.waitForFinished(kTimeoutMs);
}

TEST_F(Desktop, ABallGraphHintIsStillShownTwoSecondsAfterTheMouseStoppedOnABar)
{
    settings(kStatistics, "Q.O.V Plugins", {{"Visible", 1}, {"Top", 300}, {"Left", 400}});
    Host_Run qov(program_, desk().Display());
    ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
    const std::optional<X_Window> window = desk().Wait_For_Window(kStatisticsTitle);
    ASSERT_TRUE(window);
    const std::optional<QRect> frame = desk().Settled_Frame(*window);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowactivate"), QString::number(*window)}));
    // Onto a bar of the first graph tab (the right part of the graph), then
    // a little along it, as a hand does, and still.
    const int x = frame->left() + 700, y = frame->top() + 200;
    ASSERT_TRUE(desk().Xdotool({QStringLiteral("mousemove"), QString::number(x - 30), QString::number(y)}));
    Sleep_Ms(200);
    ASSERT_TRUE(desk().Xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y)}));
    ASSERT_TRUE(Wait_Until([&] { return desk().Shown_Tool_Tips() > 0; }, kTimeoutMs)) << "the bar's hint appears";
    Sleep_Ms(2000);
    EXPECT_GT(desk().Shown_Tool_Tips(), 0) << "still shown 2 s after the mouse stopped";
    EXPECT_TRUE(qov.Close());
}

namespace {

// A window of the suite and how it is opened: by its module's settings, or
// through the host (as its menu command shows it).
struct Suite_Window {
    QString Title;
    const char* Settings = nullptr; // a module's main window, opened at the start
    bool Companion = false;          // shown after the start
};

std::vector<Suite_Window> suiteWindows()
{
    return {
        {kStatisticsTitle, kStatistics},
        {QStringLiteral("User Database Builder"), "Plugins/Tessaly.ini"},
        {QStringLiteral("Lotto Orbels"), "Plugins/Orbels.ini"},
        {QStringLiteral("Lotto Calvory"), "Plugins/Calvory.ini"},
        {QStringLiteral("Lotto Ambrit (Quarvel)"), "Plugins/Lotto_Ambrit.ini"},
        {kSummaryTitle, nullptr, true},
        {QStringLiteral("User Database Statistics Summary"), nullptr, true},
        {QStringLiteral("User Database Statistics Summary (Wheels)"), nullptr, true},
        {QStringLiteral("Matrix Offset Decoder"), nullptr, true},
        {QStringLiteral("Combination Search"), nullptr, true},
        {QStringLiteral("Winning Divisions  (Quarvel)"), nullptr, true},
    };
}

std::string text(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// Where a frame may stand: wholly on the work area and below the strip when
// it fits there, wholly on the area when it fits there, else its corner on it.
// At a fractional scaling an edge may land a pixel or two over, as the
// screen's size and the frame's margins in the program's pixels are rounded
// (1366 / 1.25 = 1092.8).
void expectPlaced(QRect frame, const QRect& area, const QRect& strip, const std::string& what, int slack)
{
    if (frame.right() > area.right() && frame.right() <= area.right() + slack)
        frame.setRight(area.right());
    if (frame.bottom() > area.bottom() && frame.bottom() <= area.bottom() + slack)
        frame.setBottom(area.bottom());
    const QRect below(area.left(), strip.bottom() + 1, area.width(), area.bottom() - strip.bottom());
    if (frame.width() <= below.width() && frame.height() <= below.height())
        EXPECT_TRUE(below.contains(frame)) << what << " " << text(frame) << " lies below the strip, on " << text(below);
    else if (frame.width() <= area.width() && frame.height() <= area.height())
        EXPECT_TRUE(area.contains(frame)) << what << " " << text(frame) << " lies on " << text(area);
    else
        EXPECT_TRUE(area.contains(frame.topLeft())) << what << " " << text(frame) << " starts on " << text(area);
}

} // namespace

// Every window of the suite on a screen of its own: placed below the strip
// and on the screen at the start, read back as it was saved at each restart.
// The keys hold the program's pixels: the screen's divided by the scaling.
class Every_Window : public Desktop {
protected:
    void Check(const QSize& screen, const QString& scale)
    {
        const double factor = scale.isEmpty() ? 1.0 : scale.toDouble();
        const int slack = factor == 1.0 ? 0 : 2;
        const auto inProgram = [factor](const QRect& r) {
            return QRect(qRound(r.x() / factor), qRound(r.y() / factor), qRound(r.width() / factor),
                         qRound(r.height() / factor));
        };
        const auto near = [slack](const QRect& a, const QRect& b) {
            return std::abs(a.left() - b.left()) <= slack && std::abs(a.top() - b.top()) <= slack &&
                   std::abs(a.width() - b.width()) <= slack && std::abs(a.height() - b.height()) <= slack;
        };
        X_Desktop small;
        if (!small.Start(screen))
            GTEST_SKIP() << small.Why().toStdString();
        // Over the strip, off the right edge and wider than the screen, as
        // settings from a larger screen leave them.
        settings(kStatistics, "Q.O.V Plugins", {{"Visible", 1}, {"Top", 70}, {"Left", 100}, {"Width", 1386}});
        for (const Suite_Window& w : suiteWindows()) {
            if (w.Settings && std::string(w.Settings) != kStatistics)
                settings(w.Settings, "Q.O.V Plugins", {{"Visible", 1}, {"Left", screen.width() - 200}});
        }

        std::map<QString, QRect> first, last;
        for (int start = 0; start < 3; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            Host_Run qov(program_, small.Display(), scale);
            ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
            const std::optional<X_Window> main = small.Wait_For_Window(kMainTitle);
            ASSERT_TRUE(main);
            const std::optional<QRect> strip = small.Settled_Frame(*main);
            const std::optional<QRect> area = small.Work_Area();
            ASSERT_TRUE(strip && area);
            std::map<QString, QRect> shown;
            for (const Suite_Window& w : suiteWindows()) {
                const std::string what = w.Title.toStdString();
                if (w.Companion) {
                    ASSERT_TRUE(qov.Show(w.Title));
                }
                const std::optional<X_Window> window = small.Wait_For_Window(w.Title);
                ASSERT_TRUE(window) << what;
                const std::optional<QRect> frame = small.Settled_Frame(*window);
                ASSERT_TRUE(frame) << what;
                expectPlaced(*frame, *area, *strip, what, slack);
                shown[w.Title] = *frame;
                // The first fit may round a pixel; from then on nothing moves or grows.
                if (start == 1) {
                    EXPECT_TRUE(near(*frame, first[w.Title])) << what << " " << text(*frame) << " comes back as "
                                                               << text(first[w.Title]);
                }
                if (start == 2) {
                    EXPECT_EQ(text(*frame), text(last[w.Title])) << what << " comes back as it was";
                }
            }
            ASSERT_TRUE(qov.Close());
            for (const Suite_Window& w : suiteWindows()) {
                if (w.Settings) {
                    EXPECT_TRUE(near(stored(w.Settings, "Q.O.V Plugins"), inProgram(shown[w.Title])))
                        << w.Title.toStdString() << ": the keys " << text(stored(w.Settings, "Q.O.V Plugins"))
                        << " keep the frame " << text(inProgram(shown[w.Title]));
                }
            }
            if (start == 0)
                first = shown;
            last = shown;
        }
    }
};

TEST_F(Every_Window, OnA1024By768ScreenOpensBelowTheStripAndWhollyOnTheScreen)
{
    Check(QSize(1024, 768), QString());
}

TEST_F(Every_Window, AtA125ScalingOn1366By768OpensOnTheScreenAndComesBackAsSaved)
{
    Check(QSize(1366, 768), QStringLiteral("1.25"));
}

TEST_F(Every_Window, AtA15ScalingKeepsItsSavedSizeOverRestarts)
{
    Check(QSize(1280, 900), QStringLiteral("1.5"));
}

// A box the program waits on offers no minimise; asked to minimise all the
// same, it stays on the screen with the strip it belongs to.
TEST_F(Desktop, AModalBoxOffersNoMinimiseAndAMinimiseLeavesItAndTheStripShown)
{
    // Without the shipped guide "Help" answers in a box instead of a browser.
    ASSERT_TRUE(QFile::remove(program_ + QStringLiteral("/help/user-guide.html")));
    Host_Run qov(program_, desk().Display(), QString(), true);
    ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
    const std::optional<X_Window> main = desk().Wait_For_Window(kMainTitle);
    ASSERT_TRUE(main);
    // Without a help address or guide "Help" tells so in the host's message page.
    ASSERT_TRUE(qov.Press(QStringLiteral("Help")));
    const std::optional<X_Window> box = desk().Wait_For_Window(QStringLiteral("Information"));
    ASSERT_TRUE(box);
    ASSERT_TRUE(desk().Settled_Frame(*box));
    const QByteArray actions = desk().Allowed_Actions(*box);
    ASSERT_TRUE(actions.contains("_NET_WM_ACTION_MOVE")) << actions.toStdString();
    EXPECT_FALSE(actions.contains("_NET_WM_ACTION_MINIMIZE")) << actions.toStdString();

    ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowminimize"), QString::number(*box)}));
    ASSERT_TRUE(handledBefore(desk(), *box));
    EXPECT_TRUE(desk().Mapped(*box)) << "the box stays";
    EXPECT_TRUE(desk().Mapped(*main)) << "the strip stays";

    ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(*box),
                                QStringLiteral("key"), QStringLiteral("Return")}));
    EXPECT_TRUE(Wait_Until([&] { return !desk().Mapped(*box); }, 5000)) << "answered";
    EXPECT_TRUE(qov.Close());
}

// The file centre's file dialog opens below the strip, offers no minimise,
// and when it goes the file centre has the keyboard again, not the strip.
TEST_F(Desktop, AfterItsFileDialogTheFileCentreIsActiveAgain)
{
    settings("data/qov.ini", "Lotto Database FileCentre", {{"Visible", 1}});
    Host_Run qov(program_, desk().Display(), QString(), true);
    ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
    const std::optional<X_Window> main = desk().Wait_For_Window(kMainTitle);
    const std::optional<X_Window> centre = desk().Wait_For_Window(QStringLiteral("Lotto Database File Centre"));
    ASSERT_TRUE(main && centre);
    const std::optional<QRect> strip = desk().Settled_Frame(*main);
    ASSERT_TRUE(strip);
    ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(*centre)}));
    ASSERT_TRUE(Wait_Until([&] { return desk().Active() == *centre; }, 5000));

    ASSERT_TRUE(qov.Press(QStringLiteral("Add Lotto Files")));
    const std::optional<X_Window> dialog = desk().Wait_For_Window(QStringLiteral("Add Lotto Database Files (*.mtx)"));
    ASSERT_TRUE(dialog);
    const std::optional<QRect> frame = desk().Settled_Frame(*dialog);
    ASSERT_TRUE(frame);
    EXPECT_GE(frame->top(), strip->bottom() + 1) << "its title bar below the strip, at " << frame->top();
    EXPECT_FALSE(desk().Allowed_Actions(*dialog).contains("_NET_WM_ACTION_MINIMIZE"));

    ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(*dialog),
                                QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(Wait_Until([&] { return !desk().Mapped(*dialog); }, 5000)) << "cancelled";
    EXPECT_TRUE(Wait_Until([&] { return desk().Active() == *centre; }, 5000))
        << "active: " << desk().Active() << ", the strip is " << *main;
    EXPECT_TRUE(qov.Close());
}

// The plug-in manager and the draw list keep their minimise box; it takes
// that window alone. The strip's minimise still takes them with it.
TEST_F(Desktop, MinimisingThePluginManagerOrTheDrawListTakesThatWindowAlone)
{
    settings("data/qov.ini", "Q.O.V Plugins", {{"Visible", 1}});
    settings("data/qov.ini", "Lotto Database FileCentre", {{"Visible", 1}});
    settings("data/qov.ini", "Q.O.V Draw List", {{"Visible", 1}, {"Left", 700}});
    Host_Run qov(program_, desk().Display());
    ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
    const std::optional<X_Window> main = desk().Wait_For_Window(kMainTitle);
    const std::optional<X_Window> centre = desk().Wait_For_Window(QStringLiteral("Lotto Database File Centre"));
    const std::optional<X_Window> news = desk().Wait_For_Window(QStringLiteral("Q.O.V News"));
    ASSERT_TRUE(main && centre && news);

    std::vector<X_Window> alone;
    for (const QString& title : {QStringLiteral("Q.O.V Plugins / Addons"), QStringLiteral("Draw List")}) {
        const std::string what = title.toStdString();
        const std::optional<X_Window> window = desk().Wait_For_Window(title);
        ASSERT_TRUE(window) << what;
        ASSERT_TRUE(desk().Settled_Frame(*window)) << what;
        EXPECT_TRUE(desk().Allowed_Actions(*window).contains("_NET_WM_ACTION_MINIMIZE")) << what << " keeps its box";
        ASSERT_TRUE(Wait_Until([&] { return desk().Transient_For(*window) == 0; }, 5000)) << what;

        ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowminimize"), QString::number(*window)})) << what;
        ASSERT_TRUE(Wait_Until([&] { return !desk().Mapped(*window); }, 5000)) << what << " minimised";
        EXPECT_TRUE(desk().Mapped(*main)) << "minimising " << what << " leaves the strip";
        EXPECT_TRUE(desk().Mapped(*centre)) << "minimising " << what << " leaves the file centre";
        EXPECT_TRUE(desk().Mapped(*news)) << "minimising " << what << " leaves the news";
        ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowactivate"), QString::number(*window)})) << what;
        ASSERT_TRUE(Wait_Until([&] { return desk().Mapped(*window); }, 5000)) << what << " restored";
        alone.push_back(*window);
    }

    ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowminimize"), QString::number(*main)}));
    EXPECT_TRUE(Wait_Until([&] { return !desk().Mapped(alone[0]) && !desk().Mapped(alone[1]); }, 5000))
        << "they go with the strip";
    ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowactivate"), QString::number(*main)}));
    EXPECT_TRUE(Wait_Until([&] { return desk().Mapped(alone[0]) && desk().Mapped(alone[1]); }, 5000))
        << "and come back with it";
    EXPECT_TRUE(qov.Close());
}

// At a scaling of 1.5 the program's pixels name only every other screen
// pixel: the strip's frame still spans the work area exactly, and the news
// window dragged past the screen's edges comes back flush with them.
TEST_F(Desktop, AtA15ScalingTheStripSpansTheScreenAndTheNewsComesBackFlushWithItsEdges)
{
    X_Desktop large;
    if (!large.Start(QSize(1920, 1350)))
        GTEST_SKIP() << large.Why().toStdString();
    Host_Run qov(program_, large.Display(), QStringLiteral("1.5"));
    ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
    const std::optional<X_Window> main = large.Wait_For_Window(kMainTitle);
    const std::optional<X_Window> news = large.Wait_For_Window(QStringLiteral("Q.O.V News"));
    ASSERT_TRUE(main && news);
    const std::optional<QRect> area = large.Work_Area();
    ASSERT_TRUE(area);
    std::optional<QRect> strip;
    EXPECT_TRUE(Wait_Until([&] {
        strip = large.Settled_Frame(*main);
        return strip && strip->left() == area->left() && strip->width() == area->width();
    }, 5000)) << "the strip's frame " << (strip ? text(*strip) : std::string()) << " on " << text(*area);
    EXPECT_EQ(strip ? strip->top() : -1, area->top());

    const std::optional<QRect> frame = large.Settled_Frame(*news);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(large.Xdotool({QStringLiteral("windowmove"), QString::number(*news),
                               QString::number(1920 - frame->width() / 2), QString::number(1350 - frame->height() / 2)}));
    std::optional<QRect> back;
    EXPECT_TRUE(Wait_Until([&] {
        back = large.Frame(*news);
        return back && back->right() == 1919 && back->bottom() == 1349;
    }, 5000)) << "the news frame " << (back ? text(*back) : std::string());
    EXPECT_TRUE(qov.Close());
}

namespace {

// Where "QOV-TEST at <name> x y w h" says the widget stands.
std::optional<QRect> locatedAt(const QByteArray& Answer)
{
    const QList<QByteArray> words = Answer.split(' ');
    if (words.size() != 7 || words[1] != "at")
        return std::nullopt;
    return QRect(words[3].toInt(), words[4].toInt(), words[5].toInt(), words[6].toInt());
}

bool moveMouse(X_Desktop& desk, int x, int y)
{
    return desk.Xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
}

} // namespace

// The host's strip closed from outside (the test channel's close, as a task
// bar, the window manager's close button or the end of a session asks for
// it) while the user drags rows of the editor's list: the editor's code waits
// below the drag's loop, so the host closes only once the rows are dropped,
// and then as usual, with a clean end.
TEST_F(Desktop, ACloseAskedForDuringADragOfTheEditorsRowsWaitsForTheDrop)
{
    // A saved list of the sample game, last opened in the editor, so its
    // reopen menu offers it and the editor has nothing unsaved at the close.
    std::string location;
    TQOV_User_Lotto_DBase list_file(file("Databases/default.qvx"), location);
    ASSERT_GT(list_file.Number_Sets.Length(), 0);
    for (int i = 0; i < 40; ++i) {
        const int32_t e = list_file.Entries.Length();
        list_file.Entries.SetLength(e + 1);
        DynArray<DynArray<uint8_t>>& numbers = list_file.Entries[e].Numbers;
        numbers.SetLength(list_file.Number_Sets.Length());
        for (int32_t set = 0; set < numbers.Length(); ++set) {
            const Lotto_Numbers_Framework& shape = list_file.Number_Sets[set];
            numbers[set].SetLength(shape.User_Selections);
            for (int32_t n = 0; n < shape.User_Selections; ++n)
                numbers[set][n] = static_cast<uint8_t>(shape.Lowest_Value + (i + n) % 2 + 2 * n);
        }
    }
    ASSERT_TRUE(list_file.SaveToFile(file("rows.qd5"), location));
    {
        qov_platform::IniFile ini(file("Plugins/Tessaly.ini"));
        ini.WriteString(userPrefix() + "Q.O.V Plugins", "Fast Load 1", file("rows.qd5"));
        ASSERT_TRUE(ini.UpdateFile());
    }

    // The news window out of the way of the editor's list.
    settings("data/qov.ini", "QOV News", {{"Left", 700}, {"Top", 600}});

    Host_Run qov(program_, desk().Display());
    ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
    ASSERT_EQ(qov.Ask("press Builder").toStdString(), "QOV-TEST pressed Builder");
    ASSERT_EQ(qov.Ask("press rows.qd5").toStdString(), "QOV-TEST pressed rows.qd5");
    // Where the list stands once the window manager has framed and placed it.
    std::optional<QRect> list, again;
    ASSERT_TRUE(Wait_Until(
        [&] {
            list = again;
            again = locatedAt(qov.Ask("locate ListView1"));
            return list && again && *list == *again;
        },
        kTimeoutMs))
        << "the editor's list shows";
    const int x = list->left() + 40, y = list->top() + 60;
    ASSERT_LT(y + 60, list->bottom());

    // Pressed on a row and moved past the start distance: the drag runs.
    ASSERT_TRUE(moveMouse(desk(), x, y));
    ASSERT_TRUE(desk().Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    for (int step = 1; step <= 4; ++step)
        ASSERT_TRUE(moveMouse(desk(), x + 5 * step, y + 12 * step));
    // Two round trips of the channel: the moves before them are handled.
    ASSERT_TRUE(locatedAt(qov.Ask("locate ListView1")));
    ASSERT_TRUE(moveMouse(desk(), x + 25, y + 62));
    ASSERT_TRUE(locatedAt(qov.Ask("locate ListView1")));

    // The close writes nothing until it is done; the answer to the command
    // after it comes once it was handled: the host still runs, and the
    // editor's list with it.
    const QByteArray after = qov.Ask("close\nlocate ListView1");
    EXPECT_TRUE(locatedAt(after)) << "closed under the drag: " << after.toStdString();

    ASSERT_TRUE(desk().Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    QByteArray line;
    while (qov.Next_Line(&line) && line != "QOV-TEST closed") {
    }
    EXPECT_EQ(line.toStdString(), "QOV-TEST closed") << "closed once the rows were dropped\n"
                                                     << qov.Errors().toStdString();
    EXPECT_EQ(qov.Finish(), 0);
    const std::string errors = qov.Errors().toStdString();
    EXPECT_EQ(errors.find("AddressSanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("QOV-TEST dialog"), std::string::npos) << "nothing to ask at the close: " << errors;
}

// The plug-in manager and the draw list minimise alone and are windows of
// their own for it: a module window the user activates comes above them,
// where the window manager would otherwise keep them over the whole program.
TEST_F(Desktop, AModuleWindowTheUserActivatesComesAboveThePluginManagerAndTheDrawList)
{
    settings("data/qov.ini", "Q.O.V Plugins", {{"Visible", 1}, {"Left", 300}, {"Top", 200}});
    settings("data/qov.ini", "Q.O.V Draw List", {{"Visible", 1}, {"Left", 350}, {"Top", 250}});
    settings(kStatistics, "Q.O.V Plugins", {{"Visible", 1}, {"Top", 180}, {"Left", 250}});
    Host_Run qov(program_, desk().Display());
    ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
    const std::optional<X_Window> main = desk().Wait_For_Window(kMainTitle);
    const std::optional<X_Window> statistics = desk().Wait_For_Window(kStatisticsTitle);
    ASSERT_TRUE(main && statistics);
    std::vector<std::pair<QString, X_Window>> alone;
    for (const QString& title : {QStringLiteral("Q.O.V Plugins / Addons"), QStringLiteral("Draw List")}) {
        const std::optional<X_Window> w = desk().Wait_For_Window(title);
        ASSERT_TRUE(w) << title.toStdString();
        ASSERT_TRUE(desk().Settled_Frame(*w)) << title.toStdString();
        alone.emplace_back(title, *w);
    }
    const std::optional<QRect> frame = desk().Settled_Frame(*statistics);
    ASSERT_TRUE(frame);

    for (const auto& [title, window] : alone) {
        const std::string what = title.toStdString();
        // The user brings the tool window up, then clicks Statistics.
        ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)}));
        ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                    QString::number(*statistics)}));
        const auto above = [&] {
            const std::vector<X_Window> order = desk().Stacking();
            const auto at = [&](X_Window w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
            return at(*statistics) < static_cast<long>(order.size()) && at(window) < static_cast<long>(order.size()) &&
                   at(*statistics) > at(window);
        };
        EXPECT_TRUE(Wait_Until(above, 5000)) << "Statistics, activated, comes above " << what;
    }

    // Minimised with the strip, they come back with its restore.
    ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowminimize"), QString::number(*main)}));
    EXPECT_TRUE(Wait_Until([&] { return !desk().Mapped(alone[0].second) && !desk().Mapped(alone[1].second); }, 5000));
    ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowactivate"), QString::number(*main)}));
    EXPECT_TRUE(Wait_Until([&] { return desk().Mapped(alone[0].second) && desk().Mapped(alone[1].second); }, 5000));
    EXPECT_TRUE(qov.Close());
}

// At a whole scaling of 2 the frame's margins are screen pixels, not the
// program's: the strip's frame spans the work area exactly all the same.
TEST_F(Desktop, AtA2ScalingTheStripSpansTheScreenExactly)
{
    X_Desktop large;
    if (!large.Start(QSize(2560, 1440)))
        GTEST_SKIP() << large.Why().toStdString();
    Host_Run qov(program_, large.Display(), QStringLiteral("2"));
    ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
    const std::optional<X_Window> main = large.Wait_For_Window(kMainTitle);
    ASSERT_TRUE(main);
    const std::optional<QRect> area = large.Work_Area();
    ASSERT_TRUE(area);
    std::optional<QRect> strip;
    EXPECT_TRUE(Wait_Until([&] {
        strip = large.Settled_Frame(*main);
        return strip && strip->left() == area->left() && strip->width() == area->width();
    }, 5000)) << "the strip's frame " << (strip ? text(*strip) : std::string()) << " on " << text(*area);
    EXPECT_EQ(strip ? strip->top() : -1, area->top());
    EXPECT_TRUE(qov.Close());
}

// A window that waits on a box never loses sight of it: a minimise of the
// strip, which takes the box along, is undone while the box is up, and a
// click on a window the box blocks brings the box up over it.
TEST_F(Desktop, AWindowThatWaitsOnABoxNeverLosesSightOfIt)
{
    settings(kStatistics, "Q.O.V Plugins", {{"Visible", 1}, {"Top", 180}, {"Left", 60}});
    Host_Run qov(program_, desk().Display(), QString(), true);
    ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
    const std::optional<X_Window> main = desk().Wait_For_Window(kMainTitle);
    const std::optional<X_Window> statistics = desk().Wait_For_Window(kStatisticsTitle);
    ASSERT_TRUE(main && statistics);
    const std::optional<QRect> frame = desk().Settled_Frame(*statistics);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(qov.Press(QStringLiteral("Help")));
    const std::optional<X_Window> box = desk().Wait_For_Window(QStringLiteral("Information"));
    ASSERT_TRUE(box);
    ASSERT_TRUE(desk().Settled_Frame(*box));

    ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowminimize"), QString::number(*main)}));
    ASSERT_TRUE(handledBefore(desk(), *statistics));
    EXPECT_TRUE(Wait_Until([&] { return desk().Mapped(*main) && desk().Mapped(*box); }, 5000))
        << "the strip's minimise is undone while its box is up; strip " << desk().Mapped(*main) << ", box "
        << desk().Mapped(*box);

    // A click on Statistics, which the box blocks.
    const QPoint inside = frame->center();
    ASSERT_TRUE(desk().Xdotool({QStringLiteral("mousemove"), QString::number(inside.x()), QString::number(inside.y()),
                                QStringLiteral("click"), QStringLiteral("1")}));
    const auto boxUp = [&] {
        const std::vector<X_Window> order = desk().Stacking();
        const auto at = [&](X_Window w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
        return desk().Mapped(*box) && desk().Active() == *box && at(*box) < static_cast<long>(order.size()) &&
               at(*box) > at(*statistics);
    };
    EXPECT_TRUE(Wait_Until(boxUp, 5000)) << "the box comes up over the window clicked, active";

    ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(*box),
                                QStringLiteral("key"), QStringLiteral("Return")}));
    EXPECT_TRUE(Wait_Until([&] { return !desk().Mapped(*box); }, 5000)) << "answered";
    // With the box gone a minimise is the user's again.
    ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowminimize"), QString::number(*main)}));
    EXPECT_TRUE(Wait_Until([&] { return !desk().Mapped(*main); }, 5000)) << "the strip minimises";
    EXPECT_TRUE(qov.Close());
}

// A box keeps the desktop and the layer of what it blocks: sent to another
// desktop (a pager's or the window menu's "Send to desktop") or put above or
// below the others ("Layer"), it comes back, so the program is never left
// blocked by a box the user cannot see.
TEST_F(Desktop, ABoxKeepsTheDesktopAndLayerOfWhatItBlocks)
{
    settings(kStatistics, "Q.O.V Plugins", {{"Visible", 1}, {"Top", 180}, {"Left", 60}});
    Host_Run qov(program_, desk().Display(), QString(), true);
    ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
    const std::optional<X_Window> main = desk().Wait_For_Window(kMainTitle);
    const std::optional<X_Window> statistics = desk().Wait_For_Window(kStatisticsTitle);
    ASSERT_TRUE(main && statistics);
    ASSERT_TRUE(desk().Settled_Frame(*statistics));
    if (!desk().Tool(QStringLiteral("wmctrl"), {QStringLiteral("-m")}))
        GTEST_SKIP() << "wmctrl is missing";
    ASSERT_TRUE(qov.Press(QStringLiteral("Help")));
    const std::optional<X_Window> box = desk().Wait_For_Window(QStringLiteral("Information"));
    ASSERT_TRUE(box);
    ASSERT_TRUE(desk().Settled_Frame(*box));
    const auto property = [&](X_Window w, const char* name) {
        return QString::fromLatin1(desk()
                                       .Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w),
                                                                      QString::fromLatin1(name)})
                                       .value_or(QByteArray()));
    };
    const auto desktopOf = [&](X_Window w) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("= (\\d+)")).match(property(w, "_NET_WM_DESKTOP"));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    const int home = desktopOf(*main);
    ASSERT_GE(home, 0);

    const QString id = QString::number(*box);
    ASSERT_TRUE(desk().Tool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"), id,
                                                      QStringLiteral("-t"), QString::number(home + 1)}));
    ASSERT_TRUE(handledBefore(desk(), *statistics));
    EXPECT_TRUE(Wait_Until([&] { return desktopOf(*box) == home && desk().Mapped(*box); }, 5000))
        << "the box comes back to the strip's desktop " << home << "; it is on " << desktopOf(*box);

    for (const char* layer : {"add,below", "add,above"}) {
        ASSERT_TRUE(desk().Tool(QStringLiteral("wmctrl"),
                                {QStringLiteral("-i"), QStringLiteral("-r"), id, QStringLiteral("-b"),
                                 QString::fromLatin1(layer)}));
        ASSERT_TRUE(handledBefore(desk(), *statistics));
        EXPECT_TRUE(Wait_Until([&] {
            const QString state = property(*box, "_NET_WM_STATE");
            return !state.contains(QStringLiteral("_NET_WM_STATE_BELOW")) &&
                   !state.contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
        }, 5000)) << layer << ": " << property(*box, "_NET_WM_STATE").toStdString();
    }

    ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id,
                                QStringLiteral("key"), QStringLiteral("Return")}));
    EXPECT_TRUE(Wait_Until([&] { return !desk().Mapped(*box); }, 5000)) << "answered";
    EXPECT_TRUE(qov.Close());
}

// At a first start (no frames stored) the module windows the user opens one
// after another each open clear of the others while the screen has room, not
// each on the one before.
TEST_F(Desktop, AtAFirstStartModuleWindowsOpenClearOfEachOther)
{
    X_Desktop wide; // room for the three side by side
    if (!wide.Start(QSize(1920, 1080)))
        GTEST_SKIP() << wide.Why().toStdString();
    // The strip's buttons, each named as its window.
    const QString modules[] = {QStringLiteral("Lotto Calvory"), QStringLiteral("Lotto Ambrit (Quarvel)"),
                               QStringLiteral("Lotto Orbels")};
    Host_Run qov(program_, wide.Display());
    ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
    const std::optional<X_Window> main = wide.Wait_For_Window(kMainTitle);
    ASSERT_TRUE(main);
    const std::optional<QRect> strip = wide.Settled_Frame(*main);
    ASSERT_TRUE(strip);
    std::vector<std::pair<QString, QRect>> frames;
    for (const QString& title : modules) {
        ASSERT_TRUE(qov.Press(title));
        const std::optional<X_Window> w = wide.Wait_For_Window(title);
        ASSERT_TRUE(w) << title.toStdString();
        const std::optional<QRect> frame = wide.Settled_Frame(*w);
        ASSERT_TRUE(frame) << title.toStdString();
        EXPECT_GT(frame->top(), strip->bottom()) << title.toStdString() << " below the strip";
        frames.emplace_back(title, *frame);
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        for (std::size_t j = i + 1; j < frames.size(); ++j)
            EXPECT_FALSE(frames[i].second.intersects(frames[j].second))
                << frames[i].first.toStdString() << " " << text(frames[i].second) << " and "
                << frames[j].first.toStdString() << " " << text(frames[j].second);
    }
    EXPECT_TRUE(qov.Close());
}

// The close the news window's title bar offers is not ignored: it hides the
// news until the host's next start, which shows it again.
TEST_F(Desktop, TheNewsWindowsTitleBarCloseHidesItUntilTheNextStart)
{
    const QString title = QStringLiteral("Q.O.V News");
    {
        Host_Run qov(program_, desk().Display());
        ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
        const std::optional<X_Window> main = desk().Wait_For_Window(kMainTitle);
        const std::optional<X_Window> news = desk().Wait_For_Window(title);
        ASSERT_TRUE(main && news);
        ASSERT_TRUE(desk().Settled_Frame(*news));
        EXPECT_TRUE(closeWindow(desk(), *news)) << "the window manager's close hides the news";
        EXPECT_TRUE(desk().Mapped(*main)) << "the host goes on";
        ASSERT_TRUE(qov.Close());
    }
    Host_Run again(program_, desk().Display());
    ASSERT_TRUE(again.Start_And_Wait()) << again.Errors().toStdString();
    EXPECT_TRUE(desk().Wait_For_Window(title)) << "back at the next start";
    EXPECT_TRUE(again.Close());
}

// The news window, kept on top, steps aside for what the user opens: where
// Statistics first opens, and on a small screen where no place is clear.
TEST_F(Desktop, NothingTheUserOpensLiesUnderTheNewsWindow)
{
    const QString title = QStringLiteral("Q.O.V News");
    for (const QSize screen : {QSize(1280, 900), QSize(1024, 600)}) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        X_Desktop own;
        X_Desktop* d = &desk();
        if (screen != QSize(1280, 900)) {
            if (!own.Start(screen))
                GTEST_SKIP() << own.Why().toStdString();
            d = &own;
        }
        Host_Run qov(program_, d->Display());
        ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
        // Shown at the start where it covers nothing; on the small screen
        // it may have no such place.
        const std::optional<X_Window> news = d->Wait_For_Window(title, screen == QSize(1280, 900) ? 60000 : 5000);
        if (screen == QSize(1280, 900)) {
            ASSERT_TRUE(news);
            ASSERT_TRUE(d->Settled_Frame(*news));
        }
        // "Statistics" on the strip, as a newcomer's first click.
        ASSERT_TRUE(qov.Press(QStringLiteral("Statistics")));
        const std::optional<X_Window> statistics = d->Wait_For_Window(kStatisticsTitle);
        ASSERT_TRUE(statistics);
        const std::optional<QRect> frame = d->Settled_Frame(*statistics);
        ASSERT_TRUE(frame);
        std::optional<QRect> over;
        EXPECT_TRUE(Wait_Until(
            [&] {
                const std::optional<X_Window> shown = d->Find(title);
                over = shown ? d->Settled_Frame(*shown, 2000) : std::nullopt;
                return !shown || (over && !over->intersects(*frame));
            },
            10000))
            << "the news " << (over ? text(*over) : std::string()) << " over Statistics " << text(*frame);
        ASSERT_TRUE(qov.Close());
    }
}
