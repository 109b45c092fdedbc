// Lets the windows repaint while the window thread is busy, and nothing else.
//
// Module code that shows its progress holds pointers into its page, its count
// or the host's draws. A nested event loop there would hand the user's clicks,
// timers, queued calls and posted messages to whoever wants them: the host
// could switch or reload the database, or close and free the module, and the
// module would return into freed memory. This delivers only the posted
// layout and update requests, so the windows stay painted and the progress
// shows, while everything else waits for the event loop the code returns to.
#pragma once

namespace qov_kit {

void Paint_Pending();

} // namespace qov_kit
