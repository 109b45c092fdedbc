// Where the database catalogue, the file centre and the news window join the
// host. The main window calls these at the points where those windows take
// part; this base does nothing, so until they exist the host reads and writes
// no catalogue and the "Lotto" button and menu stay empty.
#pragma once

#include "host_settings.h"

#include <optional>

class QMenu;
class TQOV_Main_Page;

class TQOV_Host_Extensions {
public:
    virtual ~TQOV_Host_Extensions() = default;

    // After the plug-in manager: the file centre, then the news window.
    virtual void Create_Windows(TQOV_Main_Page& Main) {}

    // At the end of LoadSettings and SaveSettings, whether or not the settings
    // themselves were read or written.
    virtual void Load_Catalogue() {}
    virtual void Save_Catalogue() {}

    // "Lotto": the click shows the file centre; the drop-down is rebuilt each
    // time it opens.
    virtual void Show_File_Centre() {}
    virtual void Build_Database_Menu(QMenu& Menu) {}

    // SaveSettings: the file centre's present visibility (none while there is
    // no window, so the stored value stands), then closing it, which records
    // its geometry in Settings.
    virtual std::optional<bool> File_Centre_Visible() const { return std::nullopt; }
    virtual void Close_File_Centre(qov_host::Host_Settings& Settings) {}
    // The news window's present position, written back at close.
    virtual void Record_News_Position(qov_host::Host_Settings& Settings) {}

    // First showing of the main window.
    virtual void Fill_File_Centre_Tree() {}
    virtual void Show_News() {}

    // After a database switch or a reload with restart.
    virtual void Refresh_News_If_Visible() {}

    // The host closes: the windows go.
    virtual void Free_Windows() {}
};
