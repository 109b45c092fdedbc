// One QApplication for a whole test program, made before the first test and
// destroyed after the last, while the program's static objects that Qt still
// uses on exit are alive.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace qov_test {

struct QtTestOptions {
    std::string Name = "qov_tests"; // the program name Qt sees
    // A fresh, owner-only XDG_RUNTIME_DIR, so single-instance locks and sockets
    // of the tests cannot meet those of a running program.
    bool PrivateRuntimeDir = false;
    // Numbers and dates as the tests spell them, whatever the user's locale.
    bool EnglishLocale = false;
    // Windows closed by the tests do not end the event loop.
    bool KeepRunningWithoutWindows = false;
    // Run once the application exists (a fatal failure in it stops the
    // program's tests), and before it goes.
    std::function<void()> Started;
    std::function<void()> Stopping;
};

// Registers the environment with gtest; call it while static objects are made.
// The platform is offscreen unless QT_QPA_PLATFORM says otherwise.
::testing::Environment* AddQtTestEnvironment(QtTestOptions options);

} // namespace qov_test
