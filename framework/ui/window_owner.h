// Which window a window belongs to, and what follows it. A tool window's
// owner is its Qt parent: it stays above the owner and goes with it, while
// the object that made it keeps destroying it. The first owner of a window's
// owners is its program's strip (the host's main window), below which the
// program's windows are placed.
#pragma once

class QWidget;

namespace qov_ui {

// Makes Owner the window's owner (none for nullptr), the window staying the
// kind of window it was. The owner must let go of such windows before it
// goes (Release_Owned_Windows).
void Set_Owner(QWidget& Window, QWidget* Owner);
void Release_Owned_Windows(QWidget& Owner);

// The window the window belongs to: its parent's window; none for a window
// of its own.
QWidget* Owner_Of(const QWidget& Window);

// The program's strip: the first owner of the window's owners, while it is
// shown and not minimised; none otherwise.
const QWidget* Strip_Of(const QWidget& Window);

// The window a program names as the owner of the windows that modules make:
// kept on the application window that modules get.
void Set_Module_Owner(QWidget& Application_Window, QWidget* Owner);
QWidget* Module_Owner(const QWidget* Application_Window);

} // namespace qov_ui
