// A window or service that belongs to the host besides the main window and the
// module manager: the file centre, the news window, the draw-list window. The
// main window keeps them in one ordered list and calls each step on every
// part, in list order, at the point where the host reaches that step.
//
// The order at start-up: Load_Settings and Database_Loaded(Start_Up) come
// within the main window's creation, so before Create; then Create, and
// First_Show when the main window is first shown.
#pragma once

#include "host/host_settings.h"

class QMenu;
class TQOV_Main_Page;

class TQOV_Host_Part {
public:
    // Why the draw database was loaded.
    enum class Load_Reason {
        Start_Up,      // the first load, during the main window's creation
        Reload,        // the same file again, modules kept open
        Restart,       // the same file again, modules restarted
        Switch,        // another file, modules restarted
    };

    virtual ~TQOV_Host_Part() = default;

    // After the main window and the module manager exist, in list order.
    virtual void Create(TQOV_Main_Page& Main) {}

    // At the end of the host's LoadSettings, whether or not the file was read
    // (the settings then hold their defaults).
    virtual void Load_Settings(const qov_host::Host_Settings& Settings) {}
    // In the host's SaveSettings, before the file is written: the part stores
    // its present geometry and visibility in Settings, then writes any file of
    // its own.
    virtual void Save_Settings(qov_host::Host_Settings& Settings) {}

    // The main window's first showing, after the settings are applied.
    virtual void First_Show() {}

    // After every successful load of the draw database, before any module
    // hears of it (a restart opens the modules after this step). After a
    // Switch the main window's Lotto() is a new object: keep no pointer into
    // the old one.
    virtual void Database_Loaded(Load_Reason Reason) {}

    // The "Lotto" drop-down is rebuilt each time it opens: every part adds its
    // entries, in list order (the draw-list window's part comes last).
    virtual void Add_Lotto_Menu_Entries(QMenu& Menu) {}
    // A click on the "Lotto" button itself. True when this part took it; the
    // first part that does ends the search.
    virtual bool Lotto_Clicked() { return false; }

    // The host closes: the part's windows go. Called once, after
    // Save_Settings, in reverse list order.
    virtual void Close() {}
};
