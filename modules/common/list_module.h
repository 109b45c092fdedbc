// The record every list of a module is handed (QOV_List_Module), made in
// one place so no module forgets a piece of it.
#pragma once

#include "modules/list_frame/list_frame.h"

class QWidget;

namespace qov_platform {
class SharedCell;
}

namespace qov_kit {

class Module_Frame;

// The four cells a list reads: a module's own handles or the frame's.
struct List_Cells {
    const qov_platform::SharedCell* DragDrop = nullptr;      // Track_DragDrop, read-write
    const qov_platform::SharedCell* Plugin_Array = nullptr;  // Track_Plugin_Array
    const qov_platform::SharedCell* Addon_Buttons = nullptr; // Track_Addon_Buttons
    const qov_platform::SharedCell* Plugins_Menu = nullptr;  // Track_Plugins_Menu
};

// Main_Window is the module's main window (never offered, the source of what
// is sent); the frame gives the reporter, location and message page, and the
// templates come from the HTML folder of the host's open draw database. The
// frame must outlive the lists.
QOV_List_Module Make_List_Module(Module_Frame& Frame, const QWidget* Main_Window, const List_Cells& Cells);
// The same with the frame's own open cells.
QOV_List_Module Make_List_Module(Module_Frame& Frame, const QWidget* Main_Window);

} // namespace qov_kit
