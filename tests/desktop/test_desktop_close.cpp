// The desktop's close of the host's strip (a task bar's close, the title-bar
// button) while one of the editor's boxes or its file dialog waits: the close
// is kept and carried out once the box is answered, with the editor's own
// question first and a clean end after. Alt+F4 is not tried: Qt hands the
// activation of a blocked window on to its box, so the key reaches the box.
#include "tests/desktop/host_run.h"
#include "tests/desktop/suite_desktop.h"
#include "tests/desktop/x_desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace desktop_test;

namespace {

constexpr int kTimeoutMs = 30000;


const QString kMainTitle = QStringLiteral("Q.O.V - Sample Lotto 6/49 (sample data)");

// How the desktop closes the strip.
enum class Close_By {
    Task_Bar,         // _NET_CLOSE_WINDOW, as wmctrl -c and task bars send it
    Title_Bar_Button, // a click on openbox's close button
};

bool closeFromDesktop(X_Desktop& desk, X_Window window, Close_By how)
{
    if (how == Close_By::Task_Bar)
        return desk
            .Tool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), QString::number(window)})
            .has_value();
    const std::optional<QRect> frame = desk.Settled_Frame(window);
    if (!frame)
        return false;
    // openbox's close button is the last of the title bar, at its right end.
    const int x = frame->right() - 10, y = frame->top() + 10;
    return desk.Xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y)}) &&
           desk.Xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

// Where "QOV-TEST at <name> x y w h" says the widget stands.
std::optional<QRect> locatedAt(const QByteArray& Answer)
{
    const QList<QByteArray> words = Answer.split(' ');
    if (words.size() != 7 || words[1] != "at")
        return std::nullopt;
    return QRect(words[3].toInt(), words[4].toInt(), words[5].toInt(), words[6].toInt());
}

// Two quick picks, a click on the first row, then Delete: the question waits.
bool askToDelete(Host_Run& qov, X_Desktop& desk)
{
    for (int i = 0; i < 2; ++i) {
        if (qov.Ask("press Q.O.V Quick Pick") != "QOV-TEST pressed Q.O.V Quick Pick")
            return false;
    }
    std::optional<QRect> list, again;
    if (!Wait_Until(
            [&] {
                list = again;
                again = locatedAt(qov.Ask("locate ListView1"));
                return list && again && *list == *again;
            },
            kTimeoutMs))
        return false;
    if (!desk.Xdotool(
            {QStringLiteral("mousemove"), QString::number(list->left() + 40), QString::number(list->top() + 30)}) ||
        !desk.Xdotool({QStringLiteral("click"), QStringLiteral("1")}))
        return false;
    // Two round trips of the channel: the click before them is handled.
    for (int i = 0; i < 2; ++i) {
        if (!locatedAt(qov.Ask("locate ListView1")))
            return false;
    }
    qov.Send("press Delete Entrie(s)");
    return true;
}

bool askForAFile(Host_Run& qov, X_Desktop&)
{
    qov.Send("press Load QD5 DBase");
    return true;
}

struct Close_Case {
    const char* Name;
    // Brings up the box, whose title follows.
    bool (*Setup)(Host_Run&, X_Desktop&);
    QString Box;
    // What the test answers in it, and whether the editor then asks to save.
    QByteArray Answer;
    bool Asks_To_Save;
    Close_By How;
};

// Named in the test's name and output by its case name.
void PrintTo(const Close_Case& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class Desktop_Close : public ::testing::TestWithParam<Close_Case> {
protected:
    void SetUp() override
    {
        if (!Suite_Desktop() || !Suite_Desktop()->Ready())
            GTEST_SKIP() << (Suite_Desktop() ? Suite_Desktop()->Why().toStdString() : std::string("no real desktop"));
        if (!Suite_Desktop()->Tool(QStringLiteral("wmctrl"), {QStringLiteral("-m")}))
            GTEST_SKIP() << "wmctrl is missing";
        ASSERT_TRUE(folder_.isValid());
        program_ = folder_.path() + QStringLiteral("/program");
        ASSERT_TRUE(Copy_Program_Folder(program_));
    }

    QTemporaryDir folder_;
    QString program_;
};

} // namespace

TEST_P(Desktop_Close, WhileABoxWaitsIsKeptAndCarriedOutOnceItIsAnswered)
{
    const Close_Case& c = GetParam();
    X_Desktop& desk = *Suite_Desktop();
    // The test answers the boxes, as a user does.
    Host_Run qov(program_, desk.Display(), QString(), true);
    ASSERT_TRUE(qov.Start_And_Wait()) << qov.Transcript().toStdString();
    const std::optional<X_Window> strip = desk.Wait_For_Window(kMainTitle);
    ASSERT_TRUE(strip) << "the strip shows";
    qov.Send("press Builder");
    ASSERT_TRUE(qov.Wait_For_Line("QOV-TEST pressed Builder")) << qov.Transcript().toStdString();
    ASSERT_TRUE(c.Setup(qov, desk)) << qov.Transcript().toStdString();
    ASSERT_TRUE(desk.Wait_For_Window(c.Box)) << c.Box.toStdString() << " shows\n" << qov.Transcript().toStdString();

    ASSERT_TRUE(closeFromDesktop(desk, *strip, c.How));
    ASSERT_TRUE(qov.Wait_For_Line("QOV-TEST close kept " + kMainTitle.toUtf8())) << "the close reached the host\n"
                                                                                 << qov.Transcript().toStdString();
    EXPECT_TRUE(qov.Running()) << "the host waits for the box";
    EXPECT_TRUE(desk.Find(c.Box)) << "the box still waits";

    qov.Send("press " + c.Answer);
    if (c.Asks_To_Save) {
        // The close goes on as any other: the editor asks about its unsaved list.
        ASSERT_TRUE(desk.Wait_For_Window(QStringLiteral("Confirm Save"))) << "the editor is asked at the close\n"
                                                                          << qov.Transcript().toStdString();
        qov.Send("press No");
    }
    EXPECT_TRUE(qov.Wait_For_Line("QOV-TEST closed")) << "closed once the box was answered\n"
                                                      << qov.Transcript().toStdString();
    EXPECT_EQ(qov.Finish(), 0);
    const std::string transcript = qov.Transcript().toStdString();
    EXPECT_EQ(transcript.find("AddressSanitizer"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("runtime error"), std::string::npos) << transcript;
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, Desktop_Close,
    ::testing::Values(Close_Case{"Confirm_Deletion_Task_Bar", askToDelete, QStringLiteral("Confirm Deletion"), "Yes",
                                 true, Close_By::Task_Bar},
                      Close_Case{"Open_Dialog_Title_Bar", askForAFile, QStringLiteral("Load Q.O.V File (*.qd5)"),
                                 "Cancel", false, Close_By::Title_Bar_Button}),
    [](const ::testing::TestParamInfo<Close_Case>& info) { return std::string(info.param.Name); });
