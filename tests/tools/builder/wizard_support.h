// Driving the builder's window as a user does: clicks, typing, answered
// message boxes, and the shared field-by-field comparison of two databases.
#pragma once

#include "tools/builder/dunmora_main.h"
#include "framework/lotto.h"
#include "tests/support/lotto_fixtures.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTableWidget;

namespace wizard_test {

// Answers every modal dialog within milliseconds, so no test can hang on one:
// a message box is closed with its OK (or default) button and its text kept;
// a test may claim a dialog first through Handler. A dialog that is still
// open after the deadline is rejected and noted as unanswered.
struct DialogAnswerer {
    QStringList Messages;
    QStringList Unanswered;
    // Returns true when it took care of the dialog.
    std::function<bool(QWidget*)> Handler;

    void Reset()
    {
        Messages.clear();
        Unanswered.clear();
        Handler = nullptr;
    }
};
DialogAnswerer& Answerer();

void Click(QAbstractButton* button);
void TypeText(QLineEdit* edit, const QString& text);
void TypeSpin(QSpinBox* spin, int value);
void ClickRow(QListWidget* list, int row);
void Choose(QComboBox* combo, int index);
// Opens the cell's editor with F2, replaces its text and commits with Enter.
void EditCell(QTableWidget* table, int row, int column, const QString& text);

// Everything a database file holds, compared under the same flags its reader
// honours.
using qov_test::ExpectSameDatabase;

std::unique_ptr<TQOV_Lotto> ReadDatabase(const QString& path);
void WriteDatabase(TQOV_Lotto& db, const QString& path);

// A 6-of-49 game with a bonus ball, a user set, one game of two divisions.
std::unique_ptr<TQOV_Lotto> SampleDatabase();

class WizardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString Path(const QString& name) const { return dir_.filePath(name); }
    void Create();
    void Load(const QString& path);
    void Next();
    void Back();
    void NextTo(int page);
    void SaveAs(const QString& path);

    std::unique_ptr<TDunmora_Main> window;
    QString nextOpenName;
    QString nextSaveName;
    int endCalls = 0;

private:
    QTemporaryDir dir_;
};

} // namespace wizard_test
