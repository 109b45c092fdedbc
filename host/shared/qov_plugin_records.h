// The records the host shares with its modules: what a module tells the host
// when it is registered, the host's module tables and lists (read by modules
// through their cells to build "Send To" menus), the drag-and-drop record, and
// the signatures of the functions a module exports. Every deliverable compiles
// these declarations; qov_plugin_layout.cpp pins their 64-bit layout.
#pragma once

#include "platform/qov_library.h"
#include "platform/qov_messages.h"
#include "framework/shared_layout.h"

#include <cstdint>

// The host hands this to Run_QOV_Addon; a module refuses any other value.
inline constexpr char Host_Interface_Version[] = "0.39";

// The kinds of module a registration names.
inline constexpr char Plugin_Kind_Addon[] = "Addon";           // a tool button
inline constexpr char Plugin_Kind_Plugin[] = "Plugin";         // an entry of the "Plugins" menu
inline constexpr char Plugin_Kind_BackGround[] = "BackGround"; // neither
// A group or sub-group with this name matches every database kind.
inline constexpr char Plugin_Group_All[] = "All";

// Filled by a module's Plugin_Data. The texts are the module's own and valid
// only while its library is loaded. The flag bytes are bytes, not bool: a
// module may write any value and the host reads non-zero as set.
struct Plugin_Data_Description {
    const char* Kind;      // "Addon", "Plugin" or "BackGround"
    const char* Caption;   // for buttons, menus and the plug-in manager's tree
    const char* Group;     // such as "Lotto" or "Other"
    uint8_t Has_Sub;       // the module also names a sub-group; only this byte counts
    uint8_t Has_Sub_Unused[3];
    const char* Sub_Group; // read only when Has_Sub
    uint8_t Auto_Open;     // open after the module list is read
    uint8_t Accepts_Draws;
    uint8_t Accepts_Entries;
    uint8_t Reserved;      // copied into the module table unread
};

// One module of the tables.
struct QOV_Plugin_Data_Framework {
    DynString File_Name; // full path of the module file
    DynString Caption;
    bool Enabled;        // always true
    bool Auto_Open;
    bool Accepts_Draws;
    bool Accepts_Entries;
    uint8_t Reserved;
    qov_platform::LibraryHandle Module; // while loaded, else 0
    WindowHandle Window;                // written by the module in Run_QOV_Addon, 0 when not loaded
};

// One kind of module within a group or sub-group.
struct QOV_Addons_Set {
    DynString Name; // the kind, as first registered
    DynArray<QOV_Plugin_Data_Framework> Items;
};

struct QOV_Sub_Addons {
    DynString Name;
    DynArray<QOV_Addons_Set> Sets;
};

// One group; the host's tables are an array of these in the cell Track_Plugin_Array.
struct QOV_Plugin_Framework {
    DynString Name; // as first registered
    DynArray<QOV_Addons_Set> Addons; // the group's own sets
    bool Has_Subs;  // set once any module of the group names a sub-group
    DynArray<QOV_Sub_Addons> Subs;
};

// The position of one module in the tables. The button, menu and background
// lists and the target of a "Send To" are made of these.
struct Plugin_Entry_Index {
    int32_t Group;
    int32_t Sub;  // -1 for a module filed directly under its group
    int32_t Set;
    int32_t Item;
    bool In_Sub;
};

inline constexpr int32_t DragDrop_Kind_Draws = 1;   // draws of the draw database in the cell Source_Name
inline constexpr int32_t DragDrop_Kind_Entries = 2; // entries of the user database in the cell Source_Name
inline constexpr int32_t DragDrop_Kind_File = 3;    // Source_Name is a file name

// The record in the cell Track_DragDrop.
struct DragDrop_Framework {
    WindowHandle Host_Window;   // the host's plug-in manager: the window that sizes Indices
    WindowHandle Source_Window; // main window of the sending module
    Plugin_Entry_Index Target;  // for "Send To": copied from the host's button or menu list
    int32_t Kind;               // DragDrop_Kind_*
    const char* Source_Name;    // owned by the sender: a cell name or a file name
    DynArray<int32_t> Indices;  // selected rows; the host sizes it, the sender fills it
};

// The functions a module exports, by name, as the host calls them.
inline constexpr char Export_Plugin_Data[] = "Plugin_Data";
inline constexpr char Export_Addon_Data[] = "Addon_Data";
inline constexpr char Export_Run_QOV_Addon[] = "Run_QOV_Addon";
inline constexpr char Export_Addon_CanClose_QOV[] = "Addon_CanClose_QOV";
inline constexpr char Export_DraggedDropped_Files[] = "DraggedDropped_Files";

extern "C" {
// Fills Info; the result (the module's saved visibility) is ignored.
typedef bool (*Plugin_Data_Function)(Plugin_Data_Description* Info, const char* Folder, const char* UserPrefix);
// Saves the 32x32 tool-button picture; true when its top-left pixel is the transparent colour.
typedef bool (*Addon_Data_Function)(const char* BitmapPath);
// Opens the module; it writes its main window's handle through Window.
typedef bool (*Run_QOV_Addon_Function)(WindowHandle AppWindow, qov_platform::LibraryHandle Module,
                                       WindowHandle* Window, const char* Folder, const char* UserPrefix,
                                       const char* Version);
// True when the module may be closed now.
typedef bool (*Addon_CanClose_QOV_Function)();
// Files dropped from the desktop on the module's main window.
typedef bool (*DraggedDropped_Files_Function)(const qov_platform::MessageRecord* Msg);
}

// Marks a module's exported function: C names, visible although the module is
// built with hidden symbols.
#define QOV_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
