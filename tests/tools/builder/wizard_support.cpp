/*
 * Supplies the fixture and input helpers for the wizard tests. An AnswererRun polls for the active
 * modal widget every 10 ms. It gives the shared DialogAnswerer's Handler first chance at the
 * modal, otherwise acknowledges message boxes and records their text. A modal that outlasts the
 * deadline is closed and recorded as unanswered, which TearDown reports. Widget helpers drive the
 * window through QTest mouse and key events, so its signals fire as for a user. SetUp replaces the
 * window's open, save and end hooks with the fixture's nextOpenName, nextSaveName and endCalls.
 */
#include "tests/tools/builder/wizard_support.h"

#include "tests/support/qt_test_environment.h"
#include "tests/support/test_waits.h"
#include "framework/ui/qt_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <string>

namespace wizard_test {

namespace {

// A dialog no handler answers is closed after this long, so the test fails instead of hanging.
constexpr int kDialogDeadlineMs = qov_test::kWaitMs;

// Polls on a timer rather than waiting on each dialog, since modal dialogs run their own event
// loop and block the code that opened them.
class AnswererRun : public QObject {
public:
    AnswererRun()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }

private:
    void poll()
    {
        // With no modal up, seen_ is cleared, so a dialog that appears again gets a fresh
        // deadline.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            seen_ = nullptr;
            return;
        }
        // A modal not seen before starts its own deadline.
        if (modal != seen_) {
            seen_ = modal;
            deadline_ = QDeadlineTimer(kDialogDeadlineMs);
        }
        DialogAnswerer& a = Answerer();
        // An expired modal is recorded by class name and closed. A QDialog is rejected so its exec
        // call returns.
        if (deadline_.hasExpired()) {
            a.Unanswered << QString::fromLatin1(modal->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
            return;
        }
        // A Handler returning true has dealt with this poll. The same modal is offered again on
        // the next poll if it is still open.
        if (a.Handler && a.Handler(modal))
            return;
        // By default a message box is recorded and answered with Ok, or else its default button,
        // or rejected if it has neither. Other unhandled modals are left until the deadline.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            a.Messages << box->text();
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            if (!ok)
                ok = box->defaultButton();
            if (ok)
                ok->click();
            else
                box->reject();
            return;
        }
    }

    QTimer timer_;
    QPointer<QWidget> seen_;
    QDeadlineTimer deadline_;
};

// Every test runs with the answerer polling for dialogs; it goes before the
// application does.
AnswererRun* answererRun = nullptr;

qov_test::QtTestOptions options()
{
    qov_test::QtTestOptions o;
    o.Name = "builder_tests";
    o.EnglishLocale = true;
    // The answerer is created in Started and deleted in Stopping, so its timer exists only while
    // the Qt test environment is running.
    o.Started = [] { answererRun = new AnswererRun; };
    o.Stopping = [] {
        delete answererRun;
        answererRun = nullptr;
    };
    return o;
}

// Registering at static initialisation adds the environment before any test runs.
[[maybe_unused]] ::testing::Environment* const kEnvironment = qov_test::AddQtTestEnvironment(options());

QPoint clickPoint(QAbstractButton* button)
{
    // Check boxes and radio buttons react only on their indicator and text.
    QStyleOptionButton option;
    // The style needs the button's own state and text to place the indicator.
    option.initFrom(button);
    option.text = button->text();
    if (qobject_cast<QCheckBox*>(button))
        return button->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, button).center();
    if (qobject_cast<QRadioButton*>(button))
        return button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button).center();
    return button->rect().center();
}

} // namespace

DialogAnswerer& Answerer()
{
    // A single function-local instance is shared by the poller and every test. SetUp and TearDown
    // reset it.
    static DialogAnswerer answerer;
    return answerer;
}

void Click(QAbstractButton* button)
{
    ASSERT_NE(button, nullptr);
    // Visibility is only expected, so the click still happens and the test goes on.
    EXPECT_TRUE(button->isVisible()) << "clicked a button the user cannot see: "
                                     << button->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, clickPoint(button));
}

void TypeText(QLineEdit* edit, const QString& text)
{
    // Ctrl+A then Delete empties the field, so the typed text replaces what was there.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void TypeSpin(QSpinBox* spin, int value)
{
    // Selecting all lets the typed digits replace the old value, and Return commits it. A value
    // outside the spin box's range fails the expectation.
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, QString::number(value));
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(spin->value(), value);
}

void ClickRow(QListWidget* list, int row)
{
    ASSERT_TRUE(list->isVisible());
    ASSERT_LT(row, list->count());
    // Clicks the centre of the item's rectangle in the viewport, as a user would.
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    EXPECT_EQ(list->currentRow(), row);
}

void Choose(QComboBox* combo, int index)
{
    // Home selects index 0, and each Down moves one entry. Index 6 is Home plus six Downs.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), index);
}

void EditCell(QTableWidget* table, int row, int column, const QString& text)
{
    table->setCurrentCell(row, column);
    // F2 opens the cell editor. The last visible line edit in the viewport is taken as that
    // editor.
    QTest::keyClick(table, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : table->viewport()->findChildren<QLineEdit*>()) {
        if (e->isVisible())
            editor = e;
    }
    ASSERT_NE(editor, nullptr) << "no cell editor opened";
    TypeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits through a queued call; the closed editor goes only
    // once deferred deletes run.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A cell with no item reads as empty text.
    EXPECT_EQ(table->item(row, column) ? table->item(row, column)->text() : QString(), text);
}

std::unique_ptr<TQOV_Lotto> ReadDatabase(const QString& path)
{
    // File_Name must be set before loading, because the load reads from it. The location output is
    // not checked.
    auto db = std::make_unique<TQOV_Lotto>();
    db->File_Name = qov_text::ToPath(path);
    std::string location;
    EXPECT_TRUE(db->LoadFromFile(false, location)) << "cannot read back " << path.toStdString();
    return db;
}

void WriteDatabase(TQOV_Lotto& db, const QString& path)
{
    // This sets File_Name on the database passed in, so the caller's object keeps the path.
    db.File_Name = qov_text::ToPath(path);
    std::string location;
    ASSERT_TRUE(db.SaveToFile(location)) << "cannot write " << path.toStdString();
}

std::unique_ptr<TQOV_Lotto> SampleDatabase()
{
    // The sample has two main sets, two draw days, one game with two assigned divisions, one cost
    // with two payouts, and one user set.
    auto db = std::make_unique<TQOV_Lotto>();
    db->Title = "Sample Lotto";
    db->Kind = "Lotto";
    db->Main_Grid_Horizontal = true;
    db->Main_Number_Sets.SetLength(2);
    auto& main = db->Main_Number_Sets[0];
    main.Title = "Main";
    main.Total_Selections = 6;
    main.Highest_Value = 49;
    main.Lowest_Value = 1;
    main.Grid.Columns.Count = 7;
    main.Grid.Rows.Count = 7;
    auto& bonus = db->Main_Number_Sets[1];
    bonus.Title = "Bonus";
    bonus.Total_Selections = 1;
    bonus.Highest_Value = 49;
    bonus.Lowest_Value = 1;
    bonus.Grid.Columns.Count = 7;
    bonus.Grid.Rows.Count = 7;
    db->Draw_Days[4] = true;
    db->Draw_Days[7] = true;
    db->Games.SetLength(1);
    auto& game = db->Games[0];
    game.Title = "Lotto";
    game.Divisions.SetLength(2);
    game.Divisions[0].Title = "Jackpot";
    game.Divisions[0].Matches.SetLength(2);
    game.Divisions[0].Matches[0] = 6;
    game.Divisions[0].Matches[1] = 0;
    game.Divisions[0].Assigned = 1;
    game.Divisions[1].Title = "Five and Bonus";
    game.Divisions[1].Matches.SetLength(2);
    game.Divisions[1].Matches[0] = 5;
    game.Divisions[1].Matches[1] = 1;
    game.Divisions[1].Assigned = 1;
    game.Costs.SetLength(1);
    game.Costs[0].Cost = 1.5;
    game.Costs[0].Payouts.SetLength(2);
    game.Costs[0].Payouts[0].Amount = 1000000;
    game.Costs[0].Payouts[1].Amount = 25000.5;
    db->User_Number_Sets.SetLength(1);
    auto& user = db->User_Number_Sets[0];
    user.Title = "Pick";
    user.Total_Selections = 6;
    user.User_Selections = 6;
    user.Highest_Value = 49;
    user.Lowest_Value = 1;
    user.Grid.Columns.Count = 7;
    user.Grid.Rows.Count = 7;
    return db;
}

void WizardTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    Answerer().Reset();
    endCalls = 0;
    // Each test gets a new window with its dialogs and EndProgram replaced by the fixture's
    // fields. Processing events lets show take effect before the test starts.
    window = std::make_unique<TDunmora_Main>();
    window->OpenDialog = [this] { return nextOpenName; };
    window->SaveDialog = [this] { return nextSaveName; };
    window->EndProgram = [this] { ++endCalls; };
    window->show();
    QApplication::processEvents();
}

void WizardTest::TearDown()
{
    // The window is destroyed before Unanswered is checked, so any dialog raised while it goes is
    // counted too.
    window.reset();
    EXPECT_TRUE(Answerer().Unanswered.isEmpty()) << Answerer().Unanswered.join(QStringLiteral(", ")).toStdString();
    Answerer().Reset();
}

void WizardTest::Create()
{
    Click(window->Button1);
    ASSERT_EQ(window->CurrentPage(), 1);
}

void WizardTest::Load(const QString& path)
{
    nextOpenName = path;
    Click(window->Button2);
}

void WizardTest::Next()
{
    const int page = window->CurrentPage();
    Click(window->Button3);
    // Next and Back assert the page moved by exactly one.
    ASSERT_EQ(window->CurrentPage(), page + 1);
}

void WizardTest::Back()
{
    const int page = window->CurrentPage();
    Click(window->Button4);
    ASSERT_EQ(window->CurrentPage(), page - 1);
}

void WizardTest::NextTo(int page)
{
    while (window->CurrentPage() < page) {
        Next();
        // A failed assertion in Next returns only from Next. Without this check the loop would
        // never end when the page cannot advance.
        if (HasFatalFailure())
            return;
    }
    ASSERT_EQ(window->CurrentPage(), page);
}

void WizardTest::SaveAs(const QString& path)
{
    nextSaveName = path;
    // Save is shown only on page 7, so callers go there first. The save hook then returns this
    // path.
    Click(window->Button5);
}

} // namespace wizard_test
