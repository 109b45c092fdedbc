// A control channel for running the real program under test, switched on only
// by the environment variable QOV_TEST_CONTROL=1. With it the program:
//   - answers every dialog it shows with its first button (a file dialog is
//     cancelled) and writes "QOV-TEST dialog <caption>: <text>" to stderr;
//   - writes "QOV-TEST ready <caption>" to stdout once the main window has
//     been shown, "QOV-TEST restored" when a later start brought it back, and
//     "QOV-TEST closed" when it has closed, "QOV-TEST close kept <title>"
//     when the desktop's close of a window waits for a modal box to go;
//   - reads commands from stdin, one per line: "close", "hide", "minimize",
//     "press <caption>", which clicks the first button or command of a shown
//     window with that caption that a user could press (enabled and visible,
//     a command in a menu he can open or on a shown widget), then writes
//     "QOV-TEST pressed <caption>" to stdout (or "QOV-TEST missing <caption>"
//     when there is none),
//     "show <title>", which shows and raises the windows of that title
//     (as their menu commands do), and "locate <object name>", which writes
//     "QOV-TEST at <name> <x> <y> <width> <height>" (where the first shown
//     widget of that name stands on the screen) or "QOV-TEST missing <name>".
//   A command is carried out when it is read, so a "close" that the host
//   puts off (a module's drag, box or menu is under way) is followed by the
//   answers of later commands before "QOV-TEST closed".
// Without the variable none of this exists.
#pragma once

class TQOV_Host;

namespace qov_host {

bool Test_Control_Wanted();
// Dialogs are answered from here on; call before the host is started.
void Install_Test_Control();
// The traces and commands that need the host's windows.
void Attach_Test_Control(TQOV_Host& Host);
void Test_Trace(const char* Line);

} // namespace qov_host
