// Windows that must be painted as soon as they show, in the real host on a
// real desktop (Xvfb with openbox, started for this program): the box Qt's
// own file dialog raises over itself in the editor's Open.
#include "tests/desktop/suite_desktop.h"
#include "tests/desktop/x_desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

using namespace desktop_test;

namespace {

constexpr int kTimeoutMs = 30000;


class PaintedWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Suite_Desktop() || !Suite_Desktop()->Ready())
            GTEST_SKIP() << (Suite_Desktop() ? Suite_Desktop()->Why().toStdString() : std::string("no desktop"));
        ASSERT_TRUE(folder_.isValid());
        program_ = folder_.path() + QStringLiteral("/program");
        ASSERT_TRUE(Copy_Program_Folder(program_));
    }
    void TearDown() override
    {
        if (host_.state() != QProcess::NotRunning) {
            host_.kill();
            host_.waitForFinished(kTimeoutMs);
        }
    }
    X_Desktop& desk() { return *Suite_Desktop(); }

    // The host on the bundled game with the editor opening at its start.
    void startWithEditor()
    {
        const passwd* user = ::getpwuid(::getuid());
        QFile ini(program_ + QStringLiteral("/Plugins/Tessaly.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[" + QByteArray(user ? user->pw_name : "") + " Q.O.V Plugins]\nVisible=1\nTop=150\nLeft=60\n");
        ini.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), desk().Display());
        host_.setProcessEnvironment(env);
        host_.setProgram(program_ + QStringLiteral("/QOV"));
        host_.setWorkingDirectory(QDir::tempPath());
        host_.start();
        ASSERT_TRUE(host_.waitForStarted(kTimeoutMs));
    }

    // Shown windows of exactly this title.
    std::vector<X_Window> shown(const QString& Title)
    {
        std::vector<X_Window> found;
        const std::optional<QByteArray> out =
            desk().Tool(QStringLiteral("xdotool"),
                        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                         QStringLiteral("^%1$").arg(QRegularExpression::escape(Title))});
        for (const QByteArray& line : out.value_or(QByteArray()).split('\n')) {
            bool ok = false;
            const X_Window id = line.trimmed().toULong(&ok);
            if (ok && id != 0 && desk().Mapped(id))
                found.push_back(id);
        }
        return found;
    }

    // Some pixel of the client area (below the title bar, inside the
    // borders) is not black.
    bool painted(X_Window Window)
    {
        const std::optional<QRect> frame = desk().Frame(Window);
        if (!frame)
            return false;
        const std::optional<QByteArray> pixels = desk().Pixels(frame->adjusted(4, 24, -4, -4));
        return pixels && std::any_of(pixels->begin(), pixels->end(), [](char c) { return c != 0; });
    }

    QTemporaryDir folder_;
    QString program_;
    QProcess host_;
};

// The editor's Open with a name that does not exist, typed and entered at
// once, three times: Qt's "File not found" box over the dialog is painted
// each time as soon as it shows.
TEST_F(PaintedWindows, TheOpenDialogsFileNotFoundBoxIsPaintedOnceShown)
{
    startWithEditor();
    const std::optional<X_Window> editor = desk().Wait_For_Window(QStringLiteral("User Database Builder"));
    ASSERT_TRUE(editor) << host_.readAllStandardError().toStdString();
    ASSERT_TRUE(desk().Settled_Frame(*editor));
    ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(*editor),
                                QStringLiteral("key"), QStringLiteral("ctrl+l")}));
    const QString title = QStringLiteral("Load Q.O.V File (*.qd5)");
    const std::optional<X_Window> dialog = desk().Wait_For_Window(title);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(desk().Settled_Frame(*dialog));
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        // The name field has the focus: the dialog opens with it there and
        // gets it back when the box goes.
        ASSERT_TRUE(Wait_Until([&] { return desk().Active() == *dialog; }, kTimeoutMs));
        ASSERT_TRUE(desk().Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")}));
        ASSERT_TRUE(desk().Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("1"),
                                    QStringLiteral("missing%1.qd5").arg(round)}));
        ASSERT_TRUE(desk().Xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        X_Window box = 0;
        ASSERT_TRUE(Wait_Until(
            [&] {
                for (X_Window w : shown(title))
                    if (w != *dialog && desk().Frame(w))
                        box = w;
                return box != 0;
            },
            kTimeoutMs))
            << "no box came";
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(Wait_Until([&] { return painted(box); }, 5000))
            << "the box is still black after " << timer.elapsed() << " ms";
        ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(box),
                                    QStringLiteral("key"), QStringLiteral("Return")}));
        ASSERT_TRUE(Wait_Until([&] { return !desk().Mapped(box); }, kTimeoutMs)) << "the box was answered";
    }
    ASSERT_TRUE(desk().Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(*dialog),
                                QStringLiteral("key"), QStringLiteral("Escape")}));
    EXPECT_TRUE(Wait_Until([&] { return !desk().Mapped(*dialog); }, kTimeoutMs));
}

} // namespace
