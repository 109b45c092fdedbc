// The error report every deliverable carries: log record, message page, cursor, fatal end.
#include "tests/host/host_test_support.h"
#include "framework/ui/message_page.h"
#include "host/shared/qov_error_report.h"
#include "platform/qov_shell.h"
#include "platform/qov_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// Counts calls to the End_Process hook. SetUp sets it back to zero, so each test sees only the
// fatal reports it made itself.
int g_ended = 0;
// Installed as End_Process, so a fatal report only raises g_ended and the test program keeps
// running.
void noteEnd()
{
    ++g_ended;
}

// Cuts only at "\r\n" pairs. A tail with no pair gets "<no line end>" appended, so a record
// missing its final line end fails the comparison instead of passing. Example: "a\r\nb" gives
// {"a", "b<no line end>"}, "a\r\n" gives {"a"}, and empty text gives no lines.
std::vector<std::string> splitCrlf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        // Only the two-byte pair is searched, so a lone "\n" or "\r" stays inside its line and
        // shows up as a mismatch.
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at) + "<no line end>");
            break;
        }
        lines.push_back(text.substr(at, end - at));
        // Skips both bytes of the pair.
        at = end + 2;
    }
    return lines;
}

// Wires a fresh reporter to a per-test program folder, a dialog recorder, its own message page and
// the counting end hook.
class ErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page_ = std::make_unique<TQOV_Message_Page>();
        // Points into the data folder of the test's program folder.
        // AMissingLogFolderIsNotCreatedAndTheReportGoesOn replaces it with a path whose folder
        // does not exist.
        reporter_.Log_File = folder_.Path() + QStringLiteral("/data/qov.log");
        // Location and User_Prefix are held by pointer, so assigning location_ between two reports
        // changes the Ref line of the next record without wiring the reporter again.
        reporter_.Location = &location_;
        reporter_.User_Prefix = &prefix_;
        reporter_.Message_Page = page_.get();
        reporter_.End_Process = &noteEnd;
        g_ended = 0;
    }
    // Turns the cursor off even when a test stops midway, so no busy state carries into the next
    // test.
    void TearDown() override { qov_platform::SetBusyCursor(false); }

    host_test::Program_Folder folder_;
    // Records every dialog shown during the test; Dialogs() and Saw() read them back.
    host_test::Dialog_Answerer answers_;
    std::unique_ptr<TQOV_Message_Page> page_;
    QOV_Error_Reporter reporter_;
    std::string location_ = "QOV Main 001003";
    std::string prefix_ = "jane ";
};

} // namespace

TEST_F(ErrorReportTest, TheFirstReportCreatesTheLogWithFiveLinesAndTheNextAppends)
{
    reporter_.Report_Error(false, QStringLiteral("Error while Saving Q.O.V Settings."));
    location_ = "QOV Plugins 002020";
    reporter_.Report_Error(false, QStringLiteral("Error while closing Plugin data."));

    const std::vector<std::string> lines = splitCrlf(folder_.Read_Text("data/qov.log"));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "jane ");
    EXPECT_FALSE(lines[1].empty());
    EXPECT_NE(lines[1].find_first_of("0123456789"), std::string::npos);
    EXPECT_EQ(lines[2], "Error while Saving Q.O.V Settings.");
    EXPECT_EQ(lines[3], "Ref: QOV Main 001003");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "jane ");
    EXPECT_EQ(lines[7], "Error while closing Plugin data.");
    EXPECT_EQ(lines[8], "Ref: QOV Plugins 002020");
    EXPECT_EQ(lines[9], "");
    EXPECT_EQ(g_ended, 0);

    ASSERT_EQ(answers_.Dialogs().size(), 2u);
    EXPECT_EQ(answers_.Dialogs()[0].Title, QStringLiteral("Error"));
    // The dialog text holds message, Ref and contact sentence separated by single blanks, unlike
    // PageText, which joins them with "\r".
    EXPECT_TRUE(answers_.Dialogs()[0].Text.contains(
        QStringLiteral("Error while Saving Q.O.V Settings. Ref: QOV Main 001003 Please contact Q.O.V Developer.")))
        << answers_.Dialogs()[0].Text.toStdString();
}

TEST_F(ErrorReportTest, ThePageTextHasThreeLines)
{
    // Three parts joined by bare "\r", with no separator after the last.
    EXPECT_EQ(QOV_Error_Reporter::PageText(QStringLiteral("Oops."), "QOV Main 001001"),
              QStringLiteral("Oops.\rRef: QOV Main 001001\rPlease contact Q.O.V Developer."));
}

TEST_F(ErrorReportTest, AMissingLogFolderIsNotCreatedAndTheReportGoesOn)
{
    // The "nowhere" folder does not exist. The report must not create it, must still show its
    // dialog, and must still reset the cursor.
    reporter_.Log_File = folder_.Path() + QStringLiteral("/nowhere/qov.log");
    qov_platform::SetBusyCursor(true);
    reporter_.Report_Error(false, QStringLiteral("Error while starting Q.O.V"));
    EXPECT_FALSE(QFileInfo::exists(folder_.Path() + QStringLiteral("/nowhere")));
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Error while starting Q.O.V")));
    EXPECT_FALSE(qov_platform::IsBusyCursor()) << "the cursor is reset all the same";
}

TEST_F(ErrorReportTest, ABusyCursorEndsWithAnyReportAndOnlyAFatalOneEndsTheProcess)
{
    // Busy is set twice, yet one report turns it off. A report forces the cursor off rather than
    // undoing one setting.
    qov_platform::SetBusyCursor(true);
    qov_platform::SetBusyCursor(true);
    reporter_.Report_Error(false, QStringLiteral("x"));
    EXPECT_FALSE(qov_platform::IsBusyCursor());
    EXPECT_EQ(g_ended, 0);
    // A fatal report calls End_Process exactly once, and the log already holds the full record,
    // line end included.
    reporter_.Report_Error(true, QStringLiteral("Error Creating Memmory Map File..."));
    EXPECT_EQ(g_ended, 1);
    EXPECT_NE(folder_.Read_Text("data/qov.log").find("Error Creating Memmory Map File...\r\n"), std::string::npos)
        << "the record is written before the end";
}

// The guard turns the cursor on when built and off when destroyed, stack unwinding included. After
// Release it is off at once and the destructor leaves the cursor alone, so a later
// Set_Busy_Cursor(true) survives the end of the scope.
TEST_F(ErrorReportTest, TheBusyGuardHoldsTheCursorForItsScopeEvenThroughAnException)
{
    {
        QOV_Busy_Cursor busy;
        EXPECT_TRUE(qov_platform::IsBusyCursor());
    }
    EXPECT_FALSE(qov_platform::IsBusyCursor());

    try {
        QOV_Busy_Cursor busy;
        throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
        // By the time the catch block runs, the guard in the try block has already been destroyed.
        EXPECT_FALSE(qov_platform::IsBusyCursor()) << "off before the failure is reported";
    }

    {
        QOV_Busy_Cursor busy;
        // Releasing ends the busy cursor early and hands later settings back to whoever makes
        // them.
        busy.Release();
        EXPECT_FALSE(qov_platform::IsBusyCursor());
        // A released guard leaves a later busy cursor to its own owner.
        QOV_Error_Reporter::Set_Busy_Cursor(true);
    }
    EXPECT_TRUE(qov_platform::IsBusyCursor());
}

// A command that shows the busy cursor calls routines that show it too: the
// inner scopes leave it on for the outer one, which alone ends it; a report
// in between ends it at once.
TEST_F(ErrorReportTest, NestedBusyGuardsLeaveTheCursorToTheOutermost)
{
    {
        // The outer guard keeps the cursor while inner guards come and go, even through an
        // exception.
        QOV_Busy_Cursor outer;
        {
            QOV_Busy_Cursor inner;
            EXPECT_TRUE(qov_platform::IsBusyCursor());
        }
        EXPECT_TRUE(qov_platform::IsBusyCursor()) << "the inner end leaves the outer scope busy";
        try {
            QOV_Busy_Cursor inner;
            throw std::runtime_error("failed");
        } catch (const std::runtime_error&) {
            EXPECT_TRUE(qov_platform::IsBusyCursor());
        }
        // A report forces the cursor off even inside the outer scope. A guard built afterwards
        // turns it on again, and the outer scope's end leaves it off.
        reporter_.Report_Error(false, QStringLiteral("x"));
        EXPECT_FALSE(qov_platform::IsBusyCursor()) << "a report shows its page with the arrow";
        QOV_Busy_Cursor again;
        EXPECT_TRUE(qov_platform::IsBusyCursor());
    }
    EXPECT_FALSE(qov_platform::IsBusyCursor());
    // overrideCursor() returns null only when Qt's override stack is empty, so every push by the
    // guards and reports has been popped.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "nothing left on Qt's cursor stack";
}

// Post_Normal_Cursor decides whether a report also posts WM_NORMAL_CURSOR to the application
// window. It is off for the first report and on for the second.
TEST_F(ErrorReportTest, TheChartCopyAlsoResetsTheHostsCursor)
{
    QWidget app;
    const WindowHandle before = qov_platform::ApplicationWindow();
    qov_platform::SetApplicationWindow(qov_platform::HandleOf(&app));
    int normal = 0;
    auto* dispatch = new qov_platform::MessageDispatcher(&app);
    dispatch->On(WM_NORMAL_CURSOR, [&](const qov_platform::MessageRecord& m) {
        // Any wParam or lParam other than zero adds 100, so wrong parameters show as a count far
        // from 1.
        normal += m.wParam == 0 && m.lParam == 0 ? 1 : 100;
        return qov_platform::LResult(1);
    });

    reporter_.Report_Error(false, QStringLiteral("plain"));
    // The message is posted, not sent, so it reaches the handler only once posted events are
    // delivered.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(normal, 0);
    reporter_.Post_Normal_Cursor = true;
    reporter_.Report_Error(false, QStringLiteral("chart"));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(normal, 1);
    // Restores the earlier application window, since the local widget is destroyed when the test
    // ends.
    qov_platform::SetApplicationWindow(before);
}
