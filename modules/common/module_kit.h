// The module kit: the side of the module protocol every module shares. A
// module is one description (what it registers as, its settings file, the
// cells it opens, ...), its own windows and message handlers behind the small
// Module interface, and one line of export macros (module_exports.h).
//
// The frame drives everything else: the registration, the tool-button
// picture, the opening steps with both version checks, the cells, the window
// settings, the hide-instead-of-close rule, the host's show and close
// messages, the cursor messages, and the shut-down. When the host has sent
// WM_PLUGIN_CLOSE, nothing the module created is left: its windows and with
// them their children, timers, event filters and connections are gone before
// the library is freed. Module code must therefore parent whatever it creates
// to one of its windows (or the frame), and must not register metatypes.
#pragma once

#include "platform/qov_cells.h"
#include "host/shared/qov_error_report.h"
#include "platform/qov_ini.h"
#include "host/shared/qov_plugin_records.h"
#include "platform/qov_window.h"
#include "framework/ui/window_geometry.h"
#include "platform/qov_window_manager.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QWidget;
class TQOV_Message_Page;

namespace qov_kit {

// The section of a module's settings file, after the user prefix.
inline constexpr char Settings_Section[] = "Q.O.V Plugins";

// A summary window keeps its frame beside its module's main window, under
// "Stats Top" and the like. Without stored keys it opens at 70, 70 (below the
// host's strip), as wide as its columns need.
inline constexpr char Summary_Key_Prefix[] = "Stats ";
inline constexpr qov_ui::Frame_Geometry Summary_Default_Geometry{70, 70, 200, 0};

// Makes Window, before it is first shown, a module's companion window of the
// given role: its Qt flags, its kind and minimise rule (Companion_Role). Its
// owner is the module's main window, which the frame gives it (Own_Window),
// or the parent it was made with.
void Make_Companion_Window(QWidget& Window, qov_platform::Companion_Role Role);

enum class Access { Read_Only, Read_Write };

struct Cell_Use {
    std::string_view Name;
    Access Mode;
};

// What Addon_Data does, where a module exports it.
enum class Picture_Export {
    Masked,  // saves the picture; true: its top-left pixel is the transparent colour
    Plain,   // saves the picture; false
    Nothing, // saves nothing; false
};

// One module's row of differences from the common frame.
struct Module_Description {
    // Registration.
    const char* Kind = Plugin_Kind_Addon;
    const char* Caption = "";
    const char* Group = "Lotto";
    const char* Sub_Group = ""; // "" for none
    bool Accepts_Draws = false;
    bool Accepts_Entries = false;

    // Settings file in the module's folder, and the stored geometry's defaults.
    const char* Settings_File = "";
    qov_ui::Frame_Geometry Default_Geometry{70, 70, 381, 517};

    // "Error in Lotto Statistics: " and the like, before the version messages.
    const char* Version_Prefix = "";
    // Checks the statistics record's version with this prefix; null: no check.
    const char* Static_Version_Prefix = nullptr;

    // The cells opened after QOV_Mem_Map (always first, read-only), in order.
    std::vector<Cell_Use> Cells;

    // Posts WM_LOTTOLIST_CHANGED to its main window at the end of Run_QOV_Addon.
    bool Posts_LottoList_Changed = true;

    // The 32x32 tool-button picture Addon_Data saves; null for none.
    QImage (*Picture)() = nullptr;
    Picture_Export Addon_Data = Picture_Export::Masked;

    // Location codes of the frame's routines, the module's tag included.
    const char* Location_Show = "";
    const char* Location_Hide = "";
    const char* Location_Load_Settings = "";
    const char* Location_Save_Settings = "";

    // The chart plug-ins' reports also reset the host's cursor.
    bool Report_Posts_Normal_Cursor = false;

    // The interface version the module accepts.
    const char* Interface_Version = Host_Interface_Version;
};

class Module_Frame;

// What a module supplies: its windows and handlers. One object per opening;
// made in Run_QOV_Addon and destroyed at the shut-down, after its windows.
class Module {
public:
    virtual ~Module() = default;

    // Step 6, after the message page: the windows made before the main window.
    // Hand each to Module_Frame::Own_Window.
    virtual void Create_Companion_Windows(Module_Frame& Frame) {}
    // Step 6: the main window (its creation). The frame owns it.
    virtual std::unique_ptr<QWidget> Create_Main_Window(Module_Frame& Frame) = 0;
    // Step 8, after the cells are open.
    virtual void Prepare(Module_Frame& Frame) {}
    // Step 10, after the window's handle was handed to the host.
    virtual void Set_Up(Module_Frame& Frame) {}
    // The module's own message handlers; they may replace the frame's.
    virtual void Add_Handlers(Module_Frame& Frame, qov_platform::MessageDispatcher& Dispatcher) {}

    // Extra keys of the settings section (the summary window's geometry, say),
    // read with the stored geometry and written with it.
    virtual void Load_Settings(const qov_platform::IniFile& Ini, const std::string& Section) {}
    virtual void Save_Settings(qov_platform::IniFile& Ini, const std::string& Section) {}

    // The main window closes for good: before the frame destroys the
    // companion windows and the message page.
    virtual void Closing(Module_Frame& Frame) {}

    // Addon_CanClose_QOV and DraggedDropped_Files, for modules exporting them.
    virtual bool Can_Close() { return true; }
    virtual void Dropped_Files(const qov_platform::MessageRecord& Message) {}
};

// One open module: the state of the frame and what the module reaches it by.
class Module_Frame {
public:
    Module_Frame(const Module_Description& Description, std::string Folder, std::string User_Prefix);
    ~Module_Frame();
    Module_Frame(const Module_Frame&) = delete;
    Module_Frame& operator=(const Module_Frame&) = delete;

    const Module_Description& Description() const { return description_; }
    const std::string& Folder() const { return folder_; }
    const std::string& User_Prefix() const { return userPrefix_; }
    // Folder + "/" + the settings file name.
    const std::string& Settings_File() const { return settingsFile_; }
    std::string Section() const { return userPrefix_ + Settings_Section; }

    // The module's location string; every working routine stores its code first.
    std::string Location;

    void Report_Error(bool Fatal, const QString& Msg);
    // How fatal reports end the process (tests replace it).
    QOV_Error_Reporter& Reporter() { return reporter_; }

    TQOV_Message_Page* Message_Page() const { return messagePage_.get(); }
    QWidget* Main_Window() const { return mainWindow_.get(); }

    // A window of the module that goes with it: closed when visible, then
    // destroyed, in reverse order of handing over, when the main window closes.
    // One without a parent is owned (stacked) by the main window.
    QWidget* Own_Window(std::unique_ptr<QWidget> Window);

    bool May_Close() const { return mayClose_; }
    const qov_ui::Frame_Geometry& Stored_Geometry() const { return stored_; }

    // The cells of the description, open from Open_Shared_Maps to
    // Close_Shared_Maps. Null for a cell that is not open; Write is null for a
    // read-only cell as well.
    template <typename T>
    const T* Read(std::string_view Name) const
    {
        const qov_platform::SharedCell* cell = findCell(Name);
        return cell ? cell->As<T>() : nullptr;
    }
    template <typename T>
    T* Write(std::string_view Name)
    {
        const qov_platform::SharedCell* cell = findCell(Name, Access::Read_Write);
        return cell ? cell->As<T>() : nullptr;
    }

    // The open cell itself, for frames that read it at each use; null when
    // it is not open.
    const qov_platform::SharedCell* Cell(std::string_view Name) const { return findCell(Name); }

    // The host's draw-database object, through QOV_Mem_Map.
    template <typename Lotto>
    Lotto* Host_Lotto() const
    {
        Lotto* const* slot = Read<Lotto*>(qov_cell::QOV_Mem_Map);
        return slot ? *slot : nullptr;
    }

    void Open_Shared_Maps();
    void Close_Shared_Maps();
    void Load_Page_Settings();
    void Save_Page_Settings();
    // A failed save of the module's own files needs no box when the host has
    // said at its start that settings will not be kept, and the module's
    // folder still cannot be written.
    bool Settings_Loss_Told() const;

    // WM_PLUGIN_SHOW: shows a hidden main window at the stored geometry (its
    // frame), restores a minimised one where the user left it, and raises it.
    void Show_Main_Window();
    // WM_PLUGIN_CLOSE: lets the main window close and closes it, then shuts
    // the module down: on return the frame, the windows and the Module object
    // are gone, so it is the last thing a handler does.
    void Close_For_Good();

private:
    friend class Frame_Runner;
    class Window_Watcher;
    struct Open_Cell {
        std::string_view Name;
        Access Mode;
        qov_platform::SharedCell Cell;
    };

    const qov_platform::SharedCell* findCell(std::string_view name, Access needed = Access::Read_Only) const;
    void applyGeometry();
    void storeGeometry();
    void formClose();

    const Module_Description& description_;
    std::string folder_, userPrefix_, settingsFile_;
    QOV_Error_Reporter reporter_;
    std::unique_ptr<TQOV_Message_Page> messagePage_;
    std::vector<std::unique_ptr<QWidget>> companions_;
    std::unique_ptr<QWidget> mainWindow_;
    std::vector<Open_Cell> cells_;
    qov_ui::Frame_Geometry stored_;
    bool frameStored_ = false; // stored_ is a frame the window had, not the default
    bool mayClose_ = false;
    bool closed_ = false;
    bool shutDownPending_ = false;
};

// The message boxes of Run_QOV_Addon (error icon, one OK button; "\r" breaks
// a line). Tests replace the function; the previous one is returned.
using Message_Box_Function = void (*)(const QString& Text);
Message_Box_Function Set_Message_Box(Message_Box_Function Function);
void Show_Message_Box(const QString& Text);
// What the kit shows when no test replaced it.
void Default_Message_Box(const QString& Text);

// The settings' "Visible" key; any failure gives false.
bool Read_Visible_Setting(const Module_Description& Description, const std::string& Folder,
                          const std::string& User_Prefix);

// The export bodies; module_exports.h defines the exports with them.
using Describe_Function = const Module_Description& (*)(const std::string& Folder);
using Make_Function = std::unique_ptr<Module> (*)();

bool Plugin_Data(Describe_Function Describe, Plugin_Data_Description* Info, const char* Folder,
                 const char* User_Prefix);
bool Addon_Data(Describe_Function Describe, const char* Bitmap_Path);
bool Run_QOV_Addon(Describe_Function Describe, Make_Function Make, WindowHandle App_Window, WindowHandle* Window,
                   const char* Folder, const char* User_Prefix, const char* Version);
bool Addon_CanClose_QOV();
bool DraggedDropped_Files(const qov_platform::MessageRecord* Msg);

// The frame of the open module, or null.
Module_Frame* Current_Frame();
Module* Current_Module();
// Closes whatever of the module is still open (library unload).
void Shut_Down();

// The folder of the library this kit is linked into.
std::string Library_Folder();

} // namespace qov_kit
