// The wizard window: its pages and buttons, Create, Save and Quit, the dialogs.
#include "tests/tools/builder/wizard_support.h"

#include "tools/builder/dates_frames.h"
#include "tools/builder/grid_frames.h"
#include "tools/builder/setup_frames.h"
#include "framework/ui/qt_text.h"
#include "tools/builder/windiv_frames.h"
#include "tests/support/test_waits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using namespace wizard_test;

namespace {

using WizardWindow = WizardTest;

// The title must match exactly, and a fixed size shows as equal minimum and maximum sizes. A new
// window always opens on page 0.
TEST_F(WizardWindow, StartPageShowsTitleLogoAboutAndItsButtons)
{
    EXPECT_EQ(window->windowTitle(), "Q.O.V Lotto Database Builder (v1.0)");
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "the window must not be resizable";
    EXPECT_EQ(window->CurrentPage(), 0);

    // The picture is the program's own JPEG, decoded at start.
    ASSERT_FALSE(window->Logo->pixmap().isNull());
    // A null pixmap would mean the embedded picture failed to decode, so that is asserted before
    // its 240 by 180 size is compared.
    EXPECT_EQ(window->Logo->pixmap().size(), QSize(240, 180));

    QString about = QStringLiteral(
        "About\nThis application enables you to create your own Q.O.V Lotto databases. The best way to get\n"
        "the handle of this is to load existing Q.O.V Lotto databases to see how data have been entered.\n\n"
        "NOTE:\nIf you do decide to load an Q.O.V Database and if that database contains any entries, then you\n"
        "will not be allowed to save any changes. This is to prevent complications that could arise.");
    // The about text is compared whole, line breaks included, and must not be editable.
    EXPECT_EQ(window->AboutText->toPlainText(), about);
    EXPECT_TRUE(window->AboutText->isReadOnly());

    // The start page offers only Create, Load and Quit. Next, Back and Save stay hidden until a
    // game is being built.
    EXPECT_TRUE(window->Button1->isVisible());
    EXPECT_TRUE(window->Button2->isVisible());
    EXPECT_TRUE(window->Button6->isVisible());
    EXPECT_FALSE(window->Button3->isVisible());
    EXPECT_FALSE(window->Button4->isVisible());
    EXPECT_FALSE(window->Button5->isVisible());
    EXPECT_EQ(window->Button1->text(), "&Create");
    EXPECT_EQ(window->Button2->text(), "&Load");
    EXPECT_EQ(window->Button6->text(), "&Quit");
}

TEST_F(WizardWindow, PagesHaveTheirCaptionsAndHeadings)
{
    // One row per page index, in page order: the caption the window keeps for that page, then the
    // text of its heading label.
    const char* const expected[][2] = {
        {"Start", "Q.O.V Lotto DBase Creator"},
        {"Main Setup", "Main Lotto DBase Setup"},
        {"Main Grids", "Main Lotto DBase Grid Setup"},
        {"Main Dates", "Lotto Draw Dates"},
        {"User Setup", "User DBase Setup"},
        {"User Grids", "User DBase Grid Setup"},
        {"WinDiv Check Winn", "Check Winnings Setup"},
        {"WinDiv Payout", "Lotto Payout Information Setup"},
    };
    for (int page = 0; page < TDunmora_Main::kPageCount; ++page) {
        EXPECT_EQ(window->PageCaption(page), expected[page][0]);
        EXPECT_EQ(window->PageHeading(page)->text(), expected[page][1]);
    }
    // The heading the user sees is the current page's.
    Create();
    // Only the current page's heading is visible, so after Create page 1's heading shows and page
    // 0's does not.
    EXPECT_TRUE(window->PageHeading(1)->isVisible());
    EXPECT_FALSE(window->PageHeading(0)->isVisible());
}

TEST_F(WizardWindow, ButtonsFollowThePagesAndStartCannotBeReachedAgain)
{
    Create();
    struct Seen {
        int page;
        bool next, back, save;
    };
    // For each page, whether Next, Back and Save are visible. Page 1 has no Back, and page 7 shows
    // Save instead of Next.
    const Seen forward[] = {
        {1, true, false, false}, {2, true, true, false}, {3, true, true, false}, {4, true, true, false},
        {5, true, true, false},  {6, true, true, false}, {7, false, true, true},
    };
    for (const Seen& s : forward) {
        SCOPED_TRACE(s.page);
        ASSERT_EQ(window->CurrentPage(), s.page);
        EXPECT_EQ(window->Button3->isVisible(), s.next);
        EXPECT_EQ(window->Button4->isVisible(), s.back);
        EXPECT_EQ(window->Button5->isVisible(), s.save);
        EXPECT_TRUE(window->Button6->isVisible());
        EXPECT_FALSE(window->Button1->isVisible());
        EXPECT_FALSE(window->Button2->isVisible());
        // Page 7 has no Next button, so the walk stops there. Clicking it would break the
        // visibility expectation in Click.
        if (s.page < 7)
            Next();
    }
    // Walks back from page 7 to page 1. After each Back the window is on `page`, where Next is
    // always shown and Back only above page 1, so the start page cannot be reached again.
    for (int page = 6; page >= 1; --page) {
        Back();
        SCOPED_TRACE(page);
        EXPECT_TRUE(window->Button3->isVisible());
        EXPECT_EQ(window->Button4->isVisible(), page > 1);
        EXPECT_FALSE(window->Button5->isVisible());
        EXPECT_TRUE(window->Button6->isVisible());
    }
    EXPECT_FALSE(window->Button4->isVisible()) << "page 1 has no way back to the start page";
    EXPECT_EQ(window->CurrentPage(), 1);
}

// With no input, the saved file still holds defaults: kind "Lotto", no number sets or draws, and
// one game with a single zero cost and no divisions.
TEST_F(WizardWindow, DatabaseSavedWithoutEnteringAnything)
{
    Create();
    NextTo(7);
    const QString path = Path(QStringLiteral("empty.qvx"));
    SaveAs(path);
    // Any message box the default answerer acknowledged is recorded in Messages, so an empty list
    // means the save raised no error. The texts are joined into the failure output.
    EXPECT_TRUE(Answerer().Messages.isEmpty()) << Answerer().Messages.join('|').toStdString();
    ASSERT_TRUE(QFile::exists(path));

    auto back = ReadDatabase(path);
    EXPECT_EQ(back->Kind.View(), "Lotto");
    EXPECT_FALSE(back->Has_Sub_Kind);
    EXPECT_EQ(back->Title.View(), "");
    EXPECT_EQ(back->Main_Number_Sets.Length(), 0);
    EXPECT_EQ(back->User_Number_Sets.Length(), 0);
    ASSERT_EQ(back->Games.Length(), 1);
    ASSERT_EQ(back->Games[0].Costs.Length(), 1);
    EXPECT_EQ(back->Games[0].Costs[0].Cost, 0.0);
    EXPECT_EQ(back->Games[0].Divisions.Length(), 0);
    EXPECT_EQ(back->Draws.Length(), 0);
    // The file read back is compared with the window's in-memory database.
    ExpectSameDatabase(window->Database(), *back);
}

TEST_F(WizardWindow, WholeGameDefinedThroughThePagesReadsBack)
{
    Create();
    TypeText(window->MainSetup->DBaseTitle, QStringLiteral("Weekly Lotto"));
    TypeSpin(window->MainSetup->SetCount, 2);
    Click(window->MainSetup->SetupButton);
    ClickRow(window->MainSetup->SetList, 0);
    TypeText(window->MainSetup->SetTitle, QStringLiteral("Main"));
    TypeSpin(window->MainSetup->TotalSelections, 6);
    TypeSpin(window->MainSetup->HighestValue, 49);
    Click(window->MainSetup->AssignButton);
    ClickRow(window->MainSetup->SetList, 1);
    TypeText(window->MainSetup->SetTitle, QStringLiteral("Bonus"));
    TypeSpin(window->MainSetup->TotalSelections, 1);
    TypeSpin(window->MainSetup->HighestValue, 49);
    // Ticking SeparateDraw before Assign is what marks the second set, checked later as
    // Main_Number_Sets[1].Separate_Draw.
    Click(window->MainSetup->SeparateDraw);
    Click(window->MainSetup->AssignButton);

    Next(); // main cards
    Next(); // weekdays
    // Days[0] on the page is stored as Draw_Days[1], so weekday boxes are offset by one from the
    // stored array.
    Click(window->MainDates->Days[0]);
    Click(window->MainDates->AssignButton);
    Next(); // user sets
    Next(); // user cards
    Next(); // divisions
    TypeText(window->Winnings->GameTitle, QStringLiteral("Lotto 6/49"));
    TypeText(window->Winnings->CostEdit, QStringLiteral("3.5"));
    Click(window->Winnings->ApplyButton);
    TypeSpin(window->Winnings->DivisionCount, 2);
    Click(window->Winnings->CreateButton);
    ClickRow(window->Winnings->DivisionList, 0);
    TypeText(window->Winnings->DivisionTitle, QStringLiteral("Jackpot"));
    // The match boxes hold one count per main set. Index 6 in the first box and 0 in the second
    // make the division "6 main, 0 bonus".
    Choose(window->Winnings->MatchBoxes[0], 6);
    Choose(window->Winnings->MatchBoxes[1], 0);
    Click(window->Winnings->AssignButton);
    Next(); // payouts
    // The payout grid has one row per division. Column 0 takes the amount for the single cost.
    EditCell(window->Payouts->PayoutGrid, 0, 0, QStringLiteral("1000000"));
    EditCell(window->Payouts->PayoutGrid, 1, 0, QStringLiteral("0"));
    Click(window->Payouts->AssignButton);

    const QString path = Path(QStringLiteral("weekly.qvx"));
    SaveAs(path);
    EXPECT_TRUE(Answerer().Messages.isEmpty()) << Answerer().Messages.join('|').toStdString();
    auto back = ReadDatabase(path);
    EXPECT_EQ(back->Title.View(), "Weekly Lotto");
    ASSERT_EQ(back->Main_Number_Sets.Length(), 2);
    EXPECT_TRUE(back->Main_Number_Sets[1].Separate_Draw);
    EXPECT_TRUE(back->Draw_Days[1]);
    EXPECT_EQ(back->Games[0].Title.View(), "Lotto 6/49");
    EXPECT_EQ(back->Games[0].Costs[0].Cost, 3.5);
    ASSERT_EQ(back->Games[0].Costs[0].Payouts.Length(), 2);
    EXPECT_EQ(back->Games[0].Costs[0].Payouts[0].Amount, 1000000.0);
    // The second division was created but never assigned.
    EXPECT_EQ(back->Games[0].Divisions[1].Assigned, 0);
    ExpectSameDatabase(window->Database(), *back);
}

TEST_F(WizardWindow, FailedSaveReportsAndKeepsTheGame)
{
    Create();
    TypeText(window->MainSetup->DBaseTitle, QStringLiteral("Kept"));
    NextTo(7);
    // A folder that does not exist makes the write fail. The resulting message names only the
    // file, not its folder.
    SaveAs(Path(QStringLiteral("no such folder/kept.qvx")));

    ASSERT_EQ(Answerer().Messages.size(), 1);
    EXPECT_EQ(Answerer().Messages[0], "Error while Saving to file: kept.qvx");
    // endCalls counts calls to the window's EndProgram hook. Zero here means a failed save leaves
    // the program running on page 7 with Save still usable.
    EXPECT_EQ(endCalls, 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->CurrentPage(), 7);
    EXPECT_TRUE(window->Button5->isEnabled());

    // Saving elsewhere still works, with what the user entered.
    const QString path = Path(QStringLiteral("kept.qvx"));
    SaveAs(path);
    // The count stays at 1, so the second, successful save raised no new message.
    EXPECT_EQ(Answerer().Messages.size(), 1);
    auto back = ReadDatabase(path);
    EXPECT_EQ(back->Title.View(), "Kept");
}

TEST_F(WizardWindow, CancelledDialogsDoNothing)
{
    // An empty name from the open hook stands for a cancelled Open dialog. The window stays on the
    // start page and does not end.
    nextOpenName.clear();
    Click(window->Button2);
    EXPECT_EQ(window->CurrentPage(), 0);
    EXPECT_EQ(endCalls, 0);

    Create();
    NextTo(7);
    nextSaveName.clear();
    Click(window->Button5);
    EXPECT_TRUE(Answerer().Messages.isEmpty());
    // Cancelling Save writes nothing, so the test's temporary folder still has no files.
    EXPECT_TRUE(QDir(Path(QString())).entryList(QDir::Files).isEmpty());
}

TEST_F(WizardWindow, QuitWithoutChangesClosesAtOnce)
{
    // Quitting from the start page closes at once, because nothing has changed.
    Click(window->Button6);
    EXPECT_FALSE(window->isVisible());

    // Stepping through every page stores nothing the user entered.
    window->show();
    Create();
    NextTo(7);
    // Pages were visited but nothing was typed. Because a question box would have been recorded in
    // Messages, an empty list shows no question was asked.
    Back();
    Click(window->Button6);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(Answerer().Messages.isEmpty()) << Answerer().Messages.join('|').toStdString();
}

class Quitting : public WizardTest {
protected:
    // Answers the question about unsaved changes with one of its buttons.
    void AnswerQuestion(QMessageBox::StandardButton choice)
    {
        // The unsaved-changes question is recognised by its Discard button. Any other dialog
        // returns false and falls through to the default answerer.
        Answerer().Handler = [this, choice](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box || !box->button(QMessageBox::Discard))
                return false;
            ++questions;
            question = box->text();
            buttons = box->standardButtons();
            // The chosen button's click settles the question, and the handler returns true so the
            // default answerer leaves the box alone.
            box->button(choice)->click();
            return true;
        };
    }
    // A title and two main sets, then the weekday page.
    void ChangeSomething()
    {
        Create();
        TypeText(window->MainSetup->DBaseTitle, QStringLiteral("Unsaved"));
        TypeSpin(window->MainSetup->SetCount, 2);
        Click(window->MainSetup->SetupButton);
        // The tests rely on ending on page 3, the weekday page, to check that Cancel keeps the
        // user where they were.
        NextTo(3);
    }

    int questions = 0;
    QString question;
    QMessageBox::StandardButtons buttons;
};

TEST_F(Quitting, AfterAChangeCancelKeepsEverything)
{
    ChangeSomething();
    AnswerQuestion(QMessageBox::Cancel);
    Click(window->Button6);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(question, "The database has been changed.\nDo you want to save the changes?");
    EXPECT_EQ(buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->CurrentPage(), 3);
    EXPECT_EQ(window->Database().Title.View(), "Unsaved");
    EXPECT_EQ(window->Database().Main_Number_Sets.Length(), 2);

    // Closing the window asks the same.
    window->close();
    EXPECT_EQ(questions, 2);
    EXPECT_TRUE(window->isVisible());

    // Once Discard is chosen, the next Quit closes the window, and the empty folder shows nothing
    // was written.
    AnswerQuestion(QMessageBox::Discard);
    Click(window->Button6);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(QDir(Path(QString())).entryList(QDir::Files).isEmpty()) << "discarding writes nothing";
}

TEST_F(Quitting, SaveFromTheQuestionWritesTheGameAndThenCloses)
{
    ChangeSomething();
    AnswerQuestion(QMessageBox::Save);
    // Choosing Save in the question opens the save hook. An empty name cancels it, and the window
    // stays open with its changes.
    nextSaveName.clear(); // the save dialog is cancelled: nothing is lost
    Click(window->Button6);
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(window->isVisible());

    // The second Quit asks again. This time the hook returns a path, so the game is written and
    // the window closes.
    nextSaveName = Path(QStringLiteral("kept on quit.qvx"));
    Click(window->Button6);
    EXPECT_EQ(questions, 2);
    EXPECT_FALSE(window->isVisible());
    // nextSaveName still holds the path the hook returned, so it is reused to read the file back.
    auto back = ReadDatabase(nextSaveName);
    EXPECT_EQ(back->Title.View(), "Unsaved");
    EXPECT_EQ(back->Main_Number_Sets.Length(), 2);
    // Saved as the last page saves: one game with one price.
    ASSERT_EQ(back->Games.Length(), 1);
    EXPECT_EQ(back->Games[0].Costs.Length(), 1);
}

TEST_F(Quitting, NothingIsAskedOnceTheChangesAreSaved)
{
    ChangeSomething();
    AnswerQuestion(QMessageBox::Cancel);
    NextTo(7);
    SaveAs(Path(QStringLiteral("saved.qvx")));
    // A successful save clears the modified state, so the later Quit asks nothing.
    ASSERT_FALSE(window->IsModified());
    Click(window->Button6);
    EXPECT_EQ(questions, 0);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(Quitting, ALoadedDatabaseAsksOnlyWhenChanged)
{
    const QString path = Path(QStringLiteral("sample.qvx"));
    // Sample data is written straight to a file so Load opens a database that already has entries.
    WriteDatabase(*SampleDatabase(), path);
    AnswerQuestion(QMessageBox::Cancel);
    Load(path);
    NextTo(7);
    Click(window->Button6);
    // Loading and paging through the pages alone does not count as a change.
    EXPECT_EQ(questions, 0);
    EXPECT_FALSE(window->isVisible());

    window->show();
    // The window was only hidden, so it is still on page 7. Back goes to page 6, where Apply
    // counts as a change and Quit then asks.
    Back();
    Click(window->Winnings->ApplyButton);
    Click(window->Button6);
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(window->isVisible());
}

// Enter presses the focused button, and each page hands the focus to its
// first field, as in any dialog.
TEST_F(WizardWindow, KeyboardEnterAndFirstFields)
{
    // Keys go to the focused widget only once the window is active, so activation is awaited
    // first.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), qov_test::kWaitMs));
    EXPECT_TRUE(window->Button1->hasFocus());
    QTest::keyClick(window->Button1, Qt::Key_Return);
    ASSERT_EQ(window->CurrentPage(), 1);

    TMainFrame_DBase_Setup* setup = window->MainSetup;
    ASSERT_TRUE(setup->DBaseTitle->hasFocus());
    // Typing into whatever has focus proves DBase title holds the focus. The title is stored as it
    // is typed, with no Assign.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Keys"));
    EXPECT_EQ(window->Database().Title.View(), "Keys");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(setup->SetCount->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(setup->SetupButton->hasFocus());
    // Return on the focused Setup button presses it, so one set is created from the default count.
    QTest::keyClick(setup->SetupButton, Qt::Key_Return);
    EXPECT_EQ(window->Database().Main_Number_Sets.Length(), 1);
    EXPECT_EQ(setup->SetList->count(), 1);

    // The keypad's Enter as well; each page then has its first field focused.
    struct Page {
        int index;
        QWidget* first;
    };
    const Page pages[] = {
        {2, window->MainGrids->SetList},    {3, window->MainDates->Days[0]},
        {4, window->UserSetup->SetCount},   {5, window->UserGrids->SetList},
        {6, window->Winnings->GameTitle},   {7, window->Payouts->PayoutGrid},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.index);
        window->Button3->setFocus(Qt::TabFocusReason);
        // Odd page indexes use the keypad Enter and even ones use Return, so both keys are shown
        // to press Next.
        QTest::keyClick(window->Button3, p.index % 2 ? Qt::Key_Enter : Qt::Key_Return);
        ASSERT_EQ(window->CurrentPage(), p.index);
        // On failure the class name of the widget holding focus is printed to help locate it.
        EXPECT_TRUE(p.first->hasFocus()) << QApplication::focusWidget()->metaObject()->className();
    }
    window->Button4->setFocus(Qt::TabFocusReason);
    // Going back also hands focus to the page's first field, here GameTitle on page 6.
    QTest::keyClick(window->Button4, Qt::Key_Return);
    ASSERT_EQ(window->CurrentPage(), 6);
    EXPECT_TRUE(window->Winnings->GameTitle->hasFocus());

    // Enter on a page's own button: the weekdays are stored by their Assign.
    while (window->CurrentPage() > 3)
        Back();
    // Space toggles Days[1]. After Assign it is stored as Draw_Days[2], one index higher as on
    // page 3 earlier.
    QTest::keyClick(window->MainDates->Days[1], Qt::Key_Space);
    window->MainDates->AssignButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->MainDates->AssignButton, Qt::Key_Return);
    EXPECT_TRUE(window->Database().Draw_Days[2]);
}

// The real dialogs, answered from here.
class FileDialogs : public WizardTest {
protected:
    // Puts a file name into the dialog and accepts it; keeps what the dialog offered.
    // The dialog lists its folder in the background and may clear the name
    // meanwhile, so the answer is repeated until the name has stood a while.
    void AnswerWith(const QString& folder, const QString& name)
    {
        // The handler is called on every poll while the dialog is up. Each call moves the dialog
        // one step toward the folder and name, and it accepts only after five calls in a row with
        // nothing to change.
        Answerer().Handler = [this, folder, name](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return false;
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // The first call records the filters, the shown filter, the suffix and the mode as the
            // dialog offered them, before anything is changed.
            if (!answered_) {
                answered_ = true;
                filters = dialog->nameFilters();
                if (auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
                    shownFilter = combo->currentText();
                suffix = dialog->defaultSuffix();
                mode = dialog->acceptMode();
            }
            // The folder is set first. Changing it resets the count, since listing the new folder
            // may disturb the name field.
            if (QDir(dialog->directory()) != QDir(folder)) {
                dialog->setDirectory(folder);
                stable_ = 0;
            } else if (edit && edit->text() != name) {
                // What the user types into the name field (selectFile leaves a focused field alone).
                edit->setText(name);
                stable_ = 0;
            } else if (++stable_ >= 5) {
                stable_ = 0;
                // Queued: accepting may ask a question, which must not block this answer.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            }
            return true;
        };
    }

    // answered_ turns true on the dialog's first poll. stable_ counts consecutive unchanged polls
    // before accepting.
    bool answered_ = false;
    int stable_ = 0;
    QStringList filters;
    QString shownFilter;
    QString suffix;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
};

TEST_F(FileDialogs, SaveDialogShowsTheFilterAndAddsTheExtension)
{
    const QString folder = Path(QString());
    AnswerWith(folder, QStringLiteral("game"));
    // This runs the real QFileDialog rather than the window's SaveDialog hook that the fixture
    // replaces.
    const QString chosen = TDunmora_Main::RunSaveDialog(window.get());
    EXPECT_TRUE(answered_);
    // The name was typed without an extension, and the dialog's default suffix "qvx" turns "game"
    // into "game.qvx".
    EXPECT_EQ(chosen, QDir(folder).filePath(QStringLiteral("game.qvx")));
    // The text shown in the type combo and the filter list are checked separately, since they are
    // read from different places in the dialog.
    EXPECT_EQ(shownFilter, "Q.O.V Database File (*.mtx)");
    EXPECT_EQ(filters, QStringList{QStringLiteral("Q.O.V Database File (*.mtx) (*.qvx)")});
    EXPECT_EQ(suffix, "qvx");
    EXPECT_EQ(mode, QFileDialog::AcceptSave);
}

TEST_F(FileDialogs, SaveDialogAsksBeforeReplacingAFile)
{
    const QString folder = Path(QString());
    QFile existing(QDir(folder).filePath(QStringLiteral("old.qvx")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    AnswerWith(folder, QStringLiteral("old.qvx"));
    // Agree to the question the dialog asks.
    auto fileHandler = Answerer().Handler;
    QString question;
    Answerer().Handler = [fileHandler, &question](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            question = box->text();
            box->button(QMessageBox::Yes)->click();
            return true;
        }
        return fileHandler(modal);
    };
    const QString chosen = TDunmora_Main::RunSaveDialog(window.get());
    // Only checks that the question names the file, not its exact wording.
    EXPECT_TRUE(question.contains(QStringLiteral("old.qvx"))) << question.toStdString();
    EXPECT_EQ(chosen, QDir(folder).filePath(QStringLiteral("old.qvx")));
}

TEST_F(FileDialogs, OpenDialogReturnsTheChosenFile)
{
    const QString folder = Path(QString());
    auto db = SampleDatabase();
    WriteDatabase(*db, QDir(folder).filePath(QStringLiteral("sample.qvx")));
    AnswerWith(folder, QStringLiteral("sample.qvx"));
    // Runs the real open dialog on a folder holding a valid sample file and expects its full path
    // back.
    const QString chosen = TDunmora_Main::RunOpenDialog(window.get());
    EXPECT_EQ(chosen, QDir(folder).filePath(QStringLiteral("sample.qvx")));
    EXPECT_EQ(shownFilter, "Q.O.V Database File (*.mtx)");
    EXPECT_EQ(mode, QFileDialog::AcceptOpen);
}

} // namespace
