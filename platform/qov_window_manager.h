// What the program asks of the window manager for its windows, on any
// window system: a window's kind and the actions its title bar offers,
// minimising a window alone, a box that keeps the user's sight, a window kept
// on top that steps aside, and the strip's span of the screen. The X11 half
// lives in qov_x11_window.*; a companion window takes all of it from its
// role (Make_Companion_Window).
#pragma once

#include <cstdint>

class QWidget;

namespace qov_platform {

// The window manager offers the window neither minimise nor maximise: it is
// a tool bar's window to it (openbox gives any other kind both, whatever the
// window's flags ask). For tool windows that go with an owner, whose
// minimise would take the owner with them, and for modal boxes. Kept when
// the window is made again (a new owner).
void Offer_No_Minimise_Or_Maximise(QWidget& Window);

// Every modal window the program shows, its own and its modules' (message
// boxes, file dialogs, questions): offered no minimise, which would hide it
// and its owners while the program waits on it, and when it goes the window
// that was active before it is active again. Called once by each program on
// its application; never by a module's library, which may be freed.
void Watch_Modal_Windows();

// A window with a minimise box that goes with an owner (the plug-in manager,
// the draw list): minimising it takes it alone, where the window manager
// would take its owner and all the owner's windows with it. A window of its
// own to the window manager, it goes below a window the user activates, and
// goes and comes back with the owner's minimise.
void Minimise_Alone(QWidget& Window);

// A window kept on top of the others steps aside (is hidden) while a modal
// window of the program is shown, so nothing the user must answer lies under
// it, and comes back where it was when that one goes. Closed meanwhile, it
// stays closed.
void Step_Aside_For_Modal_Windows(QWidget& Window);
// As Step_Aside_For_Modal_Windows, and no other window of the program lies
// under it either: it moves to the nearest place clear of them all, and is
// hidden while the screen has none.
void Step_Aside_For_Windows(QWidget& Window);

// The window's frame, size kept, moved wholly onto its screen (the whole
// screen, not the work area); a frame larger than the screen keeps its
// corner on it. Exact to the screen's pixel at any scaling.
void Keep_On_Screen(QWidget& Window);

// The client width that makes the window's frame as wide as the primary
// screen's work area, in the program's pixels.
int Work_Area_Client_Width(const QWidget& Window);
// Puts the frame at the top left of the work area, as wide as it and
// Client_Height high in its client area (the host's strip). At a scaling
// other than 1 the screen's pixels are set once the window is framed, which
// the program's own pixels cannot always name.
void Span_Work_Area_Top(QWidget& Window, int Client_Height);

// What a companion window (a window that goes with a module window or the
// host's strip) is to its user; its Qt flags, its kind and its minimise rule
// follow from it.
enum class Companion_Role : uint8_t {
    // Above its owner, closed from its title bar, never minimised alone
    // (summaries, searches, range limits, date picker, the file centres).
    Tool,
    // Above its owner while work runs; nothing to close or minimise.
    Progress,
    // A window of its own that minimises alone and comes back with the
    // strip (the plug-in manager, the draw list).
    Minimisable,
    // Kept on top of the program's windows; steps aside for every modal
    // box and every window it would lie over (the news).
    Kept_On_Top,
};

// Makes Window (not yet shown) the companion its role says, owned by Owner
// when one is given, else by the parent it has.
void Make_Companion_Window(QWidget& Window, Companion_Role Role, QWidget* Owner = nullptr);

} // namespace qov_platform
