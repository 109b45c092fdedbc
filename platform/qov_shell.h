// The shell, the user and the cursor.
#pragma once

#include <QString>

#include <optional>
#include <string>

namespace qov_platform {

// Opens an address or file with the desktop's default handler; an empty
// address does nothing. False when nothing was opened.
bool ShellOpen(const QString& address);

// The login name of the user who owns the process; none when the system has
// no account for the process's user id.
std::optional<std::string> UserName();

// The hourglass for the whole application, or back to the normal arrow. There
// is no count: one call with false ends any number of calls with true.
void SetBusyCursor(bool busy);
bool IsBusyCursor();

} // namespace qov_platform
