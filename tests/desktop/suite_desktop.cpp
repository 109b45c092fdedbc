/*
 * Brings up one desktop shared by the whole test program through a gtest global environment,
 * making a QCoreApplication first when none exists. Suite_Desktop() returns it only between SetUp
 * and TearDown. The copy helpers give each case its own copy of the built program folder.
 */
#include "tests/desktop/suite_desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace desktop_test {

namespace {

X_Desktop* g_desktop = nullptr;

class Desktop_Environment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            // Static, because QCoreApplication keeps argc and argv by reference for its whole
            // life.
            static int argc = 1;
            static char name[] = "desktop_tests";
            static char* argv[] = {name, nullptr};
            app_ = std::make_unique<QCoreApplication>(argc, argv);
        }
        desktop_ = std::make_unique<X_Desktop>();
        desktop_->Start();
        g_desktop = desktop_.get();
    }
    void TearDown() override
    {
        g_desktop = nullptr;
        desktop_.reset(); // stops openbox and Xvfb by their process ids
        app_.reset();     // before the program's static objects go
    }

private:
    std::unique_ptr<QCoreApplication> app_;
    std::unique_ptr<X_Desktop> desktop_;
};

// Registered during static initialisation; gtest takes ownership and runs SetUp before the first
// test.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Desktop_Environment);

} // namespace

X_Desktop* Suite_Desktop()
{
    return g_desktop;
}

bool Copy_Folder(const QString& From, const QString& To)
{
    QDirIterator it(From, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = To + QLatin1Char('/') + QDir(From).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(path, target)) {
            return false;
        }
    }
    return true;
}

bool Copy_Program_Folder(const QString& To)
{
    const QString from = QStringLiteral(QOV_PROGRAM_DIR);
    return Copy_Folder(from, To) &&
           QFile::setPermissions(To + QStringLiteral("/QOV"), QFile::permissions(from + QStringLiteral("/QOV")));
}

} // namespace desktop_test
