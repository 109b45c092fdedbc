// Lets the windows repaint while the window thread is busy, and nothing else.
//
// Code that shows its progress holds pointers: a module into its page, its
// count or the host's draws; the host into the database it is replacing and
// the modules it is closing. A nested event loop there would hand the user's
// clicks, timers, queued calls and posted messages to whoever wants them: the
// host could switch or reload the database, a module could open on the
// database about to be freed, or be closed and freed under its own code. This
// delivers only the posted layout and update requests, so the windows stay
// painted and the progress shows, while everything else waits for the event
// loop the code returns to.
#pragma once

namespace qov_platform {

void Paint_Pending();

// What the host's own work lets through: everything but the user's input,
// which waits in Qt's queue until the work is over. Windows map and paint,
// timers run and posted messages arrive; whoever acts on them while the work
// runs must hold what could open, close or reload a module until it is over.
void Process_Events_But_Input();

} // namespace qov_platform
