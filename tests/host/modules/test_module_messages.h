// What the host's tests ask of the test module by message, to its main window.
#pragma once

#include "platform/qov_messages.h"

namespace host_test {

// Shows the module's own message page ("Module Box", one button "&OK"), as a
// command of a module does, and logs "box" before and "box answered <result>"
// after: module code that runs on once the box's loop returns.
inline constexpr uint32_t Test_Show_Box = WM_USER + 0x100;
// Sends the message numbered wParam to the host's manager window (the record's
// Host_Window) and logs "sent <number> db=<title>" after the answer, with the
// title of the host's draws as the module then sees them.
inline constexpr uint32_t Test_Send_To_Host = WM_USER + 0x101;

} // namespace host_test
