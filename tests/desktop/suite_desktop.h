// What every desktop test program shares: one desktop (Xvfb and openbox)
// started before its first case and stopped after its last, and a copy of
// the program folder for each case.
#pragma once

#include "tests/desktop/x_desktop.h"

#include <QString>

namespace desktop_test {

// The program's desktop; none before the first case or after the last.
X_Desktop* Suite_Desktop();

// Copies From with everything below it to To; false when anything failed.
bool Copy_Folder(const QString& From, const QString& To);

// A copy of the built program folder at To, its programs still executable.
bool Copy_Program_Folder(const QString& To);

} // namespace desktop_test
