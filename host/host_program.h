// The host as a whole: its windows created in their fixed order, the cells,
// the application window that modules adopt, and the message hook. The
// program's entry makes one of these; tests make their own.
#pragma once

#include "host_cells.h"
#include "host_extensions.h"
#include "plugins_page.h"
#include "main_page.h"

#include <memory>

class QWidget;

namespace qov_platform {
class MessageHook;
}

class TQOV_Host {
public:
    // Extensions: the file centre and news window, or null for none yet.
    TQOV_Host(const qov_host::Host_Options& Options, std::unique_ptr<TQOV_Host_Extensions> Extensions = nullptr);
    ~TQOV_Host();
    TQOV_Host(const TQOV_Host&) = delete;
    TQOV_Host& operator=(const TQOV_Host&) = delete;

    // The windows exist from construction; Start runs their creation in
    // order: main window, plug-in manager, file centre, news window; pending
    // messages; the message hook. Show_Main: show the main window at once
    // (the program does; the message loop would).
    void Start(bool Show_Main = true);

    // A later start asked this one to come to the front.
    void Restore_From_Second_Start();

    TQOV_Main_Page* Main() const { return main_.get(); }
    TQOV_Plugins_Page* Plugins() const { return plugins_.get(); }
    QWidget* Application_Window() const { return appWindow_.get(); }
    QOV_Host_Cells& Cells() { return cells_; }

private:
    qov_host::Host_Options options_;
    QOV_Host_Cells cells_;
    std::unique_ptr<TQOV_Host_Extensions> extensions_;
    std::unique_ptr<QWidget> appWindow_;
    std::unique_ptr<TQOV_Plugins_Page> plugins_;
    std::unique_ptr<TQOV_Main_Page> main_;
    std::unique_ptr<qov_platform::MessageHook> hook_;
};
