/*
 * Thin wrappers over Qt and POSIX: opening an address with the desktop, finding the process
 * owner's login name, and an application-wide wait cursor kept as a single override.
 */
#include "platform/qov_shell.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include <cerrno>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace qov_platform {

bool ShellOpen(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return false;
    // fromUserInput turns a bare path or host name into a file or web address.
    const QUrl url = QUrl::fromUserInput(trimmed);
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

std::optional<std::string> UserName()
{
    // sysconf gives -1 when the system sets no limit, so the buffer starts at 16384 bytes.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    struct passwd entry;
    struct passwd* found = nullptr;
    // ERANGE means the buffer was too small; it doubles until it reaches 1 << 20 bytes, so 16384
    // grows six times to 1048576.
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    // found stays null on any other error or when the user id has no entry.
    if (!found || !found->pw_name || !*found->pw_name)
        return std::nullopt;
    return std::string(found->pw_name);
}

void SetBusyCursor(bool busy)
{
    const QCursor* current = QGuiApplication::overrideCursor();
    if (busy) {
        // At most one override is pushed; a different shape is changed in place, not stacked.
        if (!current)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else if (current->shape() != Qt::WaitCursor)
            QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
        return;
    }
    // Qt stacks overrides, so every one is popped, including any pushed by other code.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

bool IsBusyCursor()
{
    const QCursor* current = QGuiApplication::overrideCursor();
    return current && current->shape() == Qt::WaitCursor;
}

} // namespace qov_platform
