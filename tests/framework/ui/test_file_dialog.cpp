#include "framework/ui/file_dialog.h"
#include "file_dialog_probe.h"
#include "tests/support/test_waits.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

} // namespace

TEST(FileDialog, EnterWithTheCompletersPopUpOpenClosesBothTogether)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"alpha.qd5", "beta.qd5"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFileDialog dialog(nullptr, QStringLiteral("Open"), folder.path());
    qov_ui::Prepare_File_Dialog(dialog);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.open();
    QLineEdit* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(name->completer(), nullptr);
    QAbstractItemView* popup = name->completer()->popup();

    // The user types a name; the completer offers the file.
    // The folder's listing comes in the background.
    ASSERT_TRUE(qov_test::Wait_Until([&] { return qov_test::Listed_File_Names(dialog).find("beta.qd5") != std::string::npos; }));
    QTest::keyClicks(name, QStringLiteral("beta.q"));
    ASSERT_TRUE(qov_test::Wait_Until([&] { return popup->isVisible(); })) << "the pop-up opened";
    QTest::keyClicks(popup, QStringLiteral("d5"));
    QTest::keyClick(popup, Qt::Key_Return);
    ASSERT_TRUE(qov_test::Wait_Until([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedFiles().value(0), folder.filePath(QStringLiteral("beta.qd5")));
    QCoreApplication::processEvents();
    EXPECT_FALSE(popup->isVisible()) << "the pop-up went with the dialog";
}

namespace {

// Two folders whose paths are equally long, and a text that shares the
// characters of a buffer (as a module's literal does) instead of copying them.
class SharedFolderText : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(first_.isValid());
        ASSERT_TRUE(second_.isValid());
        ASSERT_EQ(first_.path().size(), second_.path().size());
        buffer_ = first_.path();
        buffer_.detach();
    }

    QString Shared() const { return QString::fromRawData(buffer_.constData(), buffer_.size()); }
    // What a freed module's memory would hold now: the other folder's path.
    void Overwrite() { std::copy(second_.path().cbegin(), second_.path().cend(), buffer_.data()); }

    // The folder a dialog made without one opens in: Qt's last visited folder.
    static QString Next_Dialogs_Folder()
    {
        QFileDialog next;
        next.setOption(QFileDialog::DontUseNativeDialog, true);
        return next.directory().absolutePath();
    }

    static void Open_And_Cancel(QFileDialog& Dialog)
    {
        Dialog.open();
        QCoreApplication::processEvents();
        Dialog.reject();
    }

    QTemporaryDir first_, second_;
    QString buffer_;
};

} // namespace

TEST_F(SharedFolderText, AFolderGivenThroughTheSetUpIsQtsOwnCopy)
{
    {
        QFileDialog dialog;
        qov_ui::Prepare_File_Dialog(dialog);
        qov_ui::Set_Dialog_Folder(dialog, Shared());
        EXPECT_EQ(dialog.directory().absolutePath().toStdString(), first_.path().toStdString());
    }
    Overwrite();
    EXPECT_EQ(Next_Dialogs_Folder().toStdString(), first_.path().toStdString());
}

TEST_F(SharedFolderText, ADialogThatEndsLeavesNothingOfItsCallersTextBehind)
{
    {
        QFileDialog dialog;
        qov_ui::Prepare_File_Dialog(dialog);
        // Given to Qt directly, past the set-up's folder helper.
        dialog.setDirectory(Shared());
        Open_And_Cancel(dialog);
        EXPECT_EQ(dialog.directory().absolutePath().toStdString(), first_.path().toStdString());
    }
    Overwrite();
    EXPECT_EQ(Next_Dialogs_Folder().toStdString(), first_.path().toStdString());
}

TEST(FileDialog, TheFolderIsAbsoluteAndDotIsTheCurrentFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    QFileDialog dialog;
    qov_ui::Prepare_File_Dialog(dialog);
    qov_ui::Set_Dialog_Folder(dialog, QStringLiteral("."));
    EXPECT_EQ(dialog.directory().absolutePath().toStdString(), QDir(folder.path()).absolutePath().toStdString());
    QDir::setCurrent(previous);
}

// The filters as the program writes them: each caption once, as written, in
// the filter box, and the files of its patterns in the list.
TEST(FileDialog, FiltersShowTheirCaptionsOnceAndListTheFilesOfTheirPatterns)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"a.qd5", "b.qd4", "c.qd3", "d.qvw", "e.txt"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char* filters;
        const char* shown;  // the filter box's lines
        const char* listed; // the files of the last filter
    };
    const Case cases[] = {
        {"Q.O.V File (*.qd5)|*.qd5|QD4 File (*.qd4)|*.qd4|QD3 File (*.qd3)|*.qd3|"
         "All Files (*.qd5, *.qd4, *.qd3)|*.qd5;*.qd4;*.qd3",
         "Q.O.V File (*.qd5) | QD4 File (*.qd4) | QD3 File (*.qd3) | All Files (*.qd5, *.qd4, *.qd3)",
         "a.qd5 b.qd4 c.qd3"},
        // Patterns split by commas too; a caption naming other patterns than it filters.
        {"All Files (*.qvw, *.qd5)|*.qvw,*.qd5", "All Files (*.qvw, *.qd5)", "a.qd5 d.qvw"},
        {"Q.O.V Database File (*.mtx)|*.qvw", "Q.O.V Database File (*.mtx)", "d.qvw"},
        {"Text File (*.txt)|*.txt", "Text File (*.txt)", "e.txt"},
        // A caption without patterns shows every file.
        {"Everything", "Everything", "a.qd5 b.qd4 c.qd3 d.qvw e.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filters);
        QFileDialog dialog(nullptr, QStringLiteral("Open"), folder.path());
        qov_ui::Prepare_File_Dialog(dialog);
        qov_ui::Set_File_Filters(dialog, QString::fromLatin1(c.filters));
        EXPECT_EQ(qov_test::Filter_Box_Lines(dialog), c.shown);
        dialog.selectNameFilter(dialog.nameFilters().last());
        dialog.show();
        qov_test::Wait_Until([&] { return qov_test::Listed_File_Names(dialog) == c.listed; });
        EXPECT_EQ(qov_test::Listed_File_Names(dialog), c.listed);
        dialog.reject();
    }
}
