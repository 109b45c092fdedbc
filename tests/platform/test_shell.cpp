// Shell open, the user's name and the busy cursor.
#include "platform/qov_shell.h"
#include "tests/support/test_waits.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

using namespace qov_platform;

namespace {

// setUrlHandler calls the slot by its name, "open", so the method must be a slot, which is why
// Q_OBJECT is used and test_shell.moc is included.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> Opened;
public slots:
    void open(const QUrl& url) { Opened.push_back(url); }
};

TEST(ShellOpen, HandsAddressesToTheDesktopAndIgnoresEmptyOnes)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    // A null or blank address returns false and never reaches a handler.
    EXPECT_FALSE(ShellOpen(QString()));
    EXPECT_FALSE(ShellOpen(QStringLiteral("   ")));
    EXPECT_TRUE(catcher.Opened.empty()) << "an empty address does nothing";
    EXPECT_TRUE(ShellOpen(QStringLiteral("https://example.org/help")));
    // A plain path is handed over as a file URL, with its blanks and dots kept.
    EXPECT_TRUE(ShellOpen(QStringLiteral("/tmp/Q.O.V help.html")));
    // The handlers are removed before the assertions, so a failing test does not leave them
    // installed for other tests.
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.Opened.size(), 2u);
    EXPECT_EQ(catcher.Opened[0], QUrl("https://example.org/help"));
    EXPECT_EQ(catcher.Opened[1], QUrl::fromLocalFile("/tmp/Q.O.V help.html"));
}

TEST(UserName, IsTheLoginNameOfTheProcessOwner)
{
    QProcess id;
    id.start("id", {"-un"});
    ASSERT_TRUE(id.waitForFinished(qov_test::kWaitMs));
    // The expected name is the output of "id -un", trimmed of its newline.
    const std::string expected = id.readAllStandardOutput().trimmed().toStdString();
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(UserName(), std::optional<std::string>(expected));
}

TEST(BusyCursor, OneOffEndsAnyNumberOfOns)
{
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    SetBusyCursor(false); // nothing to end
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Three ons are ended by a single off, which leaves no override cursor at all.
    SetBusyCursor(true);
    SetBusyCursor(true);
    SetBusyCursor(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_TRUE(IsBusyCursor());
    SetBusyCursor(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(IsBusyCursor());

    // Whatever cursor was set over the application, off gives the arrow.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    SetBusyCursor(true);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    SetBusyCursor(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace

#include "test_shell.moc"
