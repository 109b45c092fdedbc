// Module windows on a small screen: a window whose least size does not fit
// below the host's strip keeps the strip clear and scrolls its content, and
// on a large screen it is as it always was.
#include "tests/desktop/host_run.h"
#include "tests/desktop/suite_desktop.h"
#include "tests/desktop/x_desktop.h"

#include "platform/qov_ini.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <string>

using namespace desktop_test;

namespace {

// Bound in milliseconds for each Wait_Until below; the paging loop keeps clicking for at most this
// long.
constexpr int kTimeoutMs = 30000;
const QString kMainTitle = QStringLiteral("Q.O.V - Sample Lotto 6/49 (sample data)");

// Settings is an ini path relative to the copied program folder, Title is the exact window title
// searched on the desktop, and Client_Height is the lower bound the large-screen test checks the
// frame height against.
struct Module_Window {
    const char* Settings;
    const char* Title;
    int Client_Height; // its least client height, more than 1024 x 600 has room for below the strip
};

// Lets gtest print a case by its window title instead of raw bytes.
void PrintTo(const Module_Window& Window, std::ostream* Out)
{
    *Out << Window.Title;
}

// Each entry runs both tests below, once on each screen size.
const Module_Window kWindows[] = {
    {"Plugins/Lotto_Statistics.ini", "Lotto Statistics", 460},
    {"Plugins/Tessaly.ini", "User Database Builder", 533},
};

// Formats a rect for failure output, e.g. QRect(0, 30, 1024, 570) gives "0,30 1024x570".
std::string text(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// Trimmed first because the host's answer can end in a newline, which would otherwise stick to the
// height word. A reply such as "QOV-TEST missing qov_content_scroll_down" has three words and
// gives nullopt, so the result doubles as a test of whether the widget exists.
std::optional<QRect> locatedAt(const QByteArray& Answer)
{
    const QList<QByteArray> words = Answer.trimmed().split(' ');
    if (words.size() != 7 || words[1] != "at")
        return std::nullopt;
    return QRect(words[3].toInt(), words[4].toInt(), words[5].toInt(), words[6].toInt());
}

class Small_Screen : public ::testing::TestWithParam<Module_Window> {
protected:
    // Skips when the shared desktop is absent, then works on a private copy of the program so the
    // ini written below touches only that copy.
    void SetUp() override
    {
        if (!Suite_Desktop() || !Suite_Desktop()->Ready())
            GTEST_SKIP() << (Suite_Desktop() ? Suite_Desktop()->Why().toStdString() : std::string("no real desktop"));
        ASSERT_TRUE(folder_.isValid());
        program_ = folder_.path() + QStringLiteral("/program");
        ASSERT_TRUE(Copy_Program_Folder(program_));
        // Opened at the start, at its default place.
        const passwd* user = ::getpwuid(::getuid());
        qov_platform::IniFile ini((program_ + QLatin1Char('/') + QLatin1String(GetParam().Settings)).toStdString());
        // The section is keyed by the login name from getpwuid, falling back to an empty name when
        // there is no entry.
        ini.WriteInteger(std::string(user ? user->pw_name : "") + " Q.O.V Plugins", "Visible", 1);
        ASSERT_TRUE(ini.UpdateFile());
    }

    QTemporaryDir folder_;
    QString program_;
};

TEST_P(Small_Screen, At1024By600TheFrameLiesBelowTheStripAndTheContentScrollsToItsLastControl)
{
    // A private desktop at 1024x600, separate from the suite's, so the screen size is under the
    // test's control.
    X_Desktop small;
    if (!small.Start(QSize(1024, 600)))
        GTEST_SKIP() << small.Why().toStdString();
    const QString title = QString::fromLatin1(GetParam().Title);
    Host_Run qov(program_, small.Display());
    ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
    const std::optional<X_Window> main = small.Wait_For_Window(kMainTitle);
    ASSERT_TRUE(main);
    const std::optional<X_Window> window = small.Wait_For_Window(title);
    ASSERT_TRUE(window);
    // Settled frames are compared, so the window manager's placement has finished before the
    // positions are judged.
    const std::optional<QRect> strip = small.Settled_Frame(*main);
    const std::optional<QRect> frame = small.Settled_Frame(*window);
    const std::optional<QRect> area = small.Work_Area();
    ASSERT_TRUE(strip && frame && area);
    EXPECT_GT(frame->top(), strip->bottom()) << text(*frame) << " leaves the strip " << text(*strip) << " clear";
    EXPECT_TRUE(area->contains(*frame)) << text(*frame) << " lies on " << text(*area);

    const std::optional<QRect> bar = locatedAt(qov.Ask("locate qov_content_scroll_down"));
    ASSERT_TRUE(bar) << "its content scrolls down";
    EXPECT_FALSE(locatedAt(qov.Ask("locate qov_content_scroll_across"))) << "and needs no scrolling across";
    const std::optional<QRect> seen = locatedAt(qov.Ask("locate qov_content_scroll"));
    ASSERT_TRUE(seen);
    // ProgressBar1 is asked for afresh on every call because scrolling moves it; seen, the visible
    // part of the scroll area, stays fixed.
    const auto inSight = [&] {
        const std::optional<QRect> last = locatedAt(qov.Ask("locate ProgressBar1"));
        return last && seen->contains(*last);
    };
    EXPECT_FALSE(inSight()) << "the bottom row lies below the window's edge";
    // Clicks in the bar's track below its handle, as the user pages down.
    const QString x = QString::number(bar->center().x());
    // Keeps clear of the bar's lower end by one bar width plus 4 pixels, e.g. a bar at y 40 and
    // 500 high (bottom 539) and 16 wide gives y 519.
    const QString y = QString::number(bar->bottom() - bar->width() - 4);
    ASSERT_TRUE(small.Xdotool({QStringLiteral("mousemove"), x, y}));
    // One click per poll, with Wait_Until's 50 ms pause between, so the content pages down step by
    // step until the last control is inside the visible area.
    EXPECT_TRUE(Wait_Until(
        [&] {
            small.Xdotool({QStringLiteral("click"), QStringLiteral("1")});
            return inSight();
        },
        kTimeoutMs))
        << "scrolled to its end, the last control is in sight";
    EXPECT_TRUE(qov.Close());
}

TEST_P(Small_Screen, At1920By1080TheWindowHasItsFullSizeAndNoScrollBars)
{
    X_Desktop wide;
    if (!wide.Start(QSize(1920, 1080)))
        GTEST_SKIP() << wide.Why().toStdString();
    const QString title = QString::fromLatin1(GetParam().Title);
    Host_Run qov(program_, wide.Display());
    ASSERT_TRUE(qov.Start_And_Wait()) << qov.Errors().toStdString();
    const std::optional<X_Window> main = wide.Wait_For_Window(kMainTitle);
    const std::optional<X_Window> window = wide.Wait_For_Window(title);
    ASSERT_TRUE(main && window);
    const std::optional<QRect> strip = wide.Settled_Frame(*main);
    const std::optional<QRect> frame = wide.Settled_Frame(*window);
    ASSERT_TRUE(strip && frame);
    // On the large screen too, the module window must start below the strip.
    EXPECT_GT(frame->top(), strip->bottom());
    const std::optional<QRect> last = locatedAt(qov.Ask("locate ProgressBar1"));
    ASSERT_TRUE(last);
    EXPECT_TRUE(frame->contains(*last)) << "the last control lies in the frame";
    // The frame includes the window manager's decorations, so it is at least as tall as the least
    // client height.
    EXPECT_GE(frame->height(), GetParam().Client_Height);
    // Exact replies: the host names widgets it cannot find as missing.
    EXPECT_EQ(qov.Ask("locate qov_content_scroll_down").trimmed(),
              QByteArray("QOV-TEST missing qov_content_scroll_down"));
    EXPECT_EQ(qov.Ask("locate qov_content_scroll_across").trimmed(),
              QByteArray("QOV-TEST missing qov_content_scroll_across"));
    EXPECT_TRUE(qov.Close());
}

INSTANTIATE_TEST_SUITE_P(ModuleWindows, Small_Screen, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Module_Window>& info) {
                             // Case names come from the index: the first entry is Statistics and
                             // every other one is Editor.
                             return info.index == 0 ? std::string("Statistics") : std::string("Editor");
                         });

} // namespace
