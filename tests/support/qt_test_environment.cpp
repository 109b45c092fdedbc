/*
 * A gtest global environment that holds one QApplication for the test program. SetUp picks the
 * offscreen platform unless QT_QPA_PLATFORM is set, optionally exports a fresh owner-only
 * directory as XDG_RUNTIME_DIR, creates the application unless one already exists, applies the
 * options and then calls Started. TearDown calls Stopping, then destroys the application before
 * the runtime directory. AddQtTestEnvironment hands the object to gtest.
 */
#include "tests/support/qt_test_environment.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

namespace qov_test {

namespace {

class QtTestEnvironment : public ::testing::Environment {
public:
    explicit QtTestEnvironment(QtTestOptions options) : options_(std::move(options)) {}

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (options_.PrivateRuntimeDir) {
            runtime_ = std::make_unique<QTemporaryDir>();
            ASSERT_TRUE(runtime_->isValid());
            // Qt refuses a runtime folder that others may enter.
            QFile::setPermissions(runtime_->path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_->path()));
        }
        if (!QApplication::instance()) {
            // QApplication keeps argc and argv for its whole life.
            name_.assign(options_.Name.begin(), options_.Name.end());
            // The name is NUL-terminated and argv_ keeps a trailing null, as argv must.
            name_.push_back('\0');
            argv_[0] = name_.data();
            app_ = std::make_unique<QApplication>(argc_, argv_);
        }
        if (options_.KeepRunningWithoutWindows)
            QApplication::setQuitOnLastWindowClosed(false);
        if (options_.EnglishLocale)
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        if (options_.Started)
            options_.Started();
    }

    void TearDown() override
    {
        if (options_.Stopping)
            options_.Stopping();
        // The application goes first, while the runtime directory it may still use exists.
        app_.reset();
        runtime_.reset();
    }

private:
    QtTestOptions options_;
    std::vector<char> name_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QTemporaryDir> runtime_;
    std::unique_ptr<QApplication> app_;
};

} // namespace

::testing::Environment* AddQtTestEnvironment(QtTestOptions options)
{
    return ::testing::AddGlobalTestEnvironment(new QtTestEnvironment(std::move(options)));
}

} // namespace qov_test
