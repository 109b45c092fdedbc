#include "framework/ui/file_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

bool waitUntil(const std::function<bool()>& test)
{
    QElapsedTimer timer;
    timer.start();
    while (!test()) {
        if (timer.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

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
    QTest::qWait(300); // the folder's listing comes in the background
    QTest::keyClicks(name, QStringLiteral("beta.q"));
    ASSERT_TRUE(waitUntil([&] { return popup->isVisible(); })) << "the pop-up opened";
    QTest::keyClicks(popup, QStringLiteral("d5"));
    QTest::keyClick(popup, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedFiles().value(0), folder.filePath(QStringLiteral("beta.qd5")));
    QCoreApplication::processEvents();
    EXPECT_FALSE(popup->isVisible()) << "the pop-up went with the dialog";
}
