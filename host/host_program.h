// The host as a whole: its windows created in their fixed order, the cells,
// the application window that modules adopt, the host parts and the message
// hook. The program's entry makes one of these; tests make their own.
#pragma once

#include "host/desktop_close.h"
#include "host/host_cells.h"
#include "host/host_part.h"
#include "host/main_page.h"
#include "host/module_manager.h"
#include "host/plugins_page.h"

#include <memory>
#include <vector>

class QWidget;
class TQOV_Draw_List_Part;
class TQOV_File_Centre_Host;

namespace qov_platform {
class MessageHook;
}

class TQOV_Host {
public:
    // The file centre and the news window come first, then Parts (further
    // parts, in the order their steps run); the draw-list window's part is
    // appended last, so its "Lotto" menu entry ends the menu.
    TQOV_Host(const qov_host::Host_Options& Options, std::vector<std::unique_ptr<TQOV_Host_Part>> Parts = {});
    ~TQOV_Host();
    TQOV_Host(const TQOV_Host&) = delete;
    TQOV_Host& operator=(const TQOV_Host&) = delete;

    // The windows exist from construction; Start runs their creation in
    // order: main window, plug-in manager, then each part; pending
    // messages; the message hook. Show_Main: show the main window at once
    // (the program does; the message loop would).
    void Start(bool Show_Main = true);

    // A later start asked this one to come to the front.
    void Restore_From_Second_Start();

    TQOV_Main_Page* Main() const { return main_.get(); }
    TQOV_Module_Manager* Manager() const { return manager_.get(); }
    TQOV_Plugins_Page* Plugins() const { return plugins_.get(); }
    TQOV_Draw_List_Part* Draw_List() const { return drawList_; }
    QWidget* Application_Window() const { return appWindow_.get(); }
    QOV_Host_Cells& Cells() { return cells_; }
    // Keeps the desktop's closes that a modal window would make Qt drop.
    TQOV_Desktop_Close& Desktop_Close() { return desktopClose_; }

private:
    qov_host::Host_Options options_;
    QOV_Host_Cells cells_;
    // What the file centre and news window reach of the main window; it
    // outlives the parts.
    std::unique_ptr<TQOV_File_Centre_Host> centreHost_;
    TQOV_Main_Page::Part_List parts_;
    TQOV_Draw_List_Part* drawList_ = nullptr; // the last of parts_
    std::unique_ptr<QWidget> appWindow_;
    std::unique_ptr<TQOV_Main_Page> main_;
    std::unique_ptr<TQOV_Module_Manager> manager_;
    std::unique_ptr<TQOV_Plugins_Page> plugins_;
    std::unique_ptr<qov_platform::MessageHook> hook_;
    TQOV_Desktop_Close desktopClose_;
};
