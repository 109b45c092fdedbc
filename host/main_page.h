// The host's main window: a slim window at the top of the screen holding the
// tool bar ("Lotto", "Plugins", "Help", "Exit", then one button per tool-bar
// module). It owns the draw-database object, the settings and the progress
// window, and it decides when the host may close.
#pragma once

#include "host/database_watch.h"
#include "host/host_location.h"
#include "host/host_part.h"
#include "host/host_settings.h"
#include "host/module_manager.h"
#include "host/shared/qov_error_report.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class TQOV_Lotto;
class TQOV_Message_Page;
class TQOV_Plugins_Page;
class TQOV_Splash_Screen;
struct QOV_Host_Cells;

namespace qov_platform {
class MessageDispatcher;
}

namespace qov_host {

struct Host_Options {
    QString Program_Folder;      // the folder of the program file
    int Progress_Pause_Ms = 1000; // each of the progress window's pauses
    // The file centre and the news window; tests of the part mechanism alone
    // leave them out.
    bool Centre_Parts = true;
    // How long the open database's file must stand unchanged after another
    // program wrote it before it is read again.
    int Database_Settle_Ms = TQOV_Database_Watch::Default_Settle_Ms;
};

} // namespace qov_host

class TQOV_Tool_Button : public QToolButton {
public:
    using QToolButton::QToolButton;
    int Tag = 0;
    bool Ends_Row = false;
};

// Buttons in rows: each button follows the previous one, a button that ends
// its row sends the next to a new row, and a full row wraps.
class TQOV_Tool_Bar : public QWidget {
public:
    static constexpr int Button_Width = 55;
    static constexpr int Button_Height = 52;
    // A drop-down button's arrow stands beside its 55 pixels, so the caption keeps its room.
    static constexpr int Drop_Down_Width = 14;
    static constexpr int Builtin_Tag = 777; // buttons that stay when module buttons are rebuilt
    // A caption wider than the button less this margin is drawn cut short.
    static constexpr int Caption_Margin = 6;
    static constexpr double Minimum_Caption_Points = 6.5;

    explicit TQOV_Tool_Bar(QWidget* parent);

    TQOV_Tool_Button* Add_Button(const QString& Caption, int Tag, const QPixmap& Picture);
    // The caption's font, smaller where that keeps the caption whole.
    static void Fit_Caption(QToolButton& Button);
    void Set_Drop_Down(TQOV_Tool_Button* Button, QMenu* Menu);
    // Frees every button whose tag is not 777, from the last to the first.
    void Free_Module_Buttons();
    const QList<TQOV_Tool_Button*>& Buttons() const { return buttons_; }
    TQOV_Tool_Button* Button(const QString& Caption) const;

    int Height_For(int width) const;
    void Lay_Out();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<TQOV_Tool_Button*> buttons_;
};

class TQOV_Main_Page : public QWidget, public TQOV_Module_Host {
    Q_OBJECT

public:
    using Part_List = std::vector<std::unique_ptr<TQOV_Host_Part>>;

    explicit TQOV_Main_Page(const qov_host::Host_Options& Options);
    ~TQOV_Main_Page() override;

    // The other parts of the host, known before the creation handler runs;
    // none owned. The main window listens to the manager's list changes.
    void Attach(TQOV_Module_Manager* Manager, TQOV_Plugins_Page* Plugins, QOV_Host_Cells* Cells,
                const Part_List* Parts);

    // The creation handler: message page, user prefix, cells, database
    // object, settings, first load. A failure here ends the process.
    void FormCreate();

    // Loads the open database's file again into the same object; modules
    // stay open unless the progress window is shown. A failure is fatal.
    void LoadDatabase() override;
    void LoadSettings();
    void SaveSettings();
    void ApplySettings();
    // Asks the open modules, then loads the open database again with the
    // progress window, restarting every module.
    void Reload_Database_With_Restart() override;
    // Switches to another database file. The open modules are asked first
    // (a refusal changes nothing). The file is loaded into a new object; when
    // that fails it is reported (not fatal) and the open database, its
    // modules and the settings stay as they were. Only a good file replaces
    // the open one: the modules are closed, the new object is published in
    // QOV_Mem_Map (so Lotto() changes), the caption and Settings.File_Name
    // follow, the modules restart and the parts hear Database_Loaded(Switch).
    // True when FileName is the open database afterwards (also when it
    // already was).
    bool Switch_Database(const std::string& FileName);

    void Report_Error(bool Fatal, const QString& Msg) override;
    // How fatal reports end the process (tests replace it).
    QOV_Error_Reporter& Reporter() { return reporter_; }
    static void Set_Busy_Cursor(bool Busy);

    // WM_USER: un-minimise and show.
    void Restore_Application();

    // The tool-bar image list: the built-in pictures come first.
    QList<QPixmap> Image_List;
    int Builtin_Image_Count = 0;
    TQOV_Tool_Bar* Tool_Bar = nullptr;
    void Hide_Tool_Bar();
    void Show_Tool_Bar();

    // Kind and sub-kind of the open database, as the module lists match them.
    std::string Database_Kind() const override;
    std::string Database_Sub_Kind() const override;

    TQOV_Lotto* Lotto() const override { return lotto_.get(); }
    TQOV_Message_Page* Message_Page() const override { return messagePage_; }
    TQOV_Splash_Screen* Splash() const { return splash_.get(); }
    TQOV_Plugins_Page* Plugins() const { return plugins_; }
    TQOV_Module_Manager* Manager() const { return manager_; }
    QMenu* Lotto_Menu() const { return lottoMenu_; }
    const std::string& User_Prefix() const override { return userPrefix_; }
    const std::string& Program_Folder() const override { return programFolder_; }
    const std::string& Settings_File() const { return settingsFile_; }
    const std::string& Plugin_List_File() const override { return pluginListFile_; }
    const std::string& Catalogue_File() const { return catalogueFile_; }
    qov_host::Host_Settings Settings;
    bool Database_Ready = false;
    bool Last_Close_Answer = false;
    bool First_Shown() const { return firstShown_; }
    bool Closed() const { return closed_; }
    bool Host_Visible() const override { return isVisible(); }

signals:
    // The main window has closed for good (the program ends then).
    void Closed_For_Good();
    // The first showing has applied the settings.
    void First_Show_Done();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    using Load_Reason = TQOV_Host_Part::Load_Reason;

    // The open database's file was rewritten by another program and has
    // settled: read again with the modules kept open when its number sets
    // are the same, with a module restart (the modules asked first) when
    // not; a file that cannot be read keeps the open draws and is reported
    // once for that state of the file.
    void databaseChangedOnDisk(const qov_host::File_Stamp& Stamp);
    // The reload with restart; once the modules agreed, only while
    // Still_Wanted (when given) holds.
    void reloadWithRestart(const std::function<bool()>& Still_Wanted);
    void buildToolBar();
    void rebuildModuleButtons();
    void fitToToolBar();
    void closeForGood();
    // Puts a switch, reload or the close off while module code may be below
    // or the host works; true then.
    bool deferredWhileNested(const std::function<void()>& Request);
    // The first showing's steps, once the window is on the screen.
    void firstShow();
    void pause();
    void showProgress();
    void loadDatabase(Load_Reason Reason);
    // What follows a good load of the host's object: caption, the parts,
    // with the progress window shown the module restart, then Database_Ready.
    void finishLoad(Load_Reason Reason);
    // Names the draws whose numbers their sets cannot hold, once per load.
    void noticeFaultyDraws();
    template <typename Step>
    void forEachPart(Step step) const;

    qov_host::Host_Options options_;
    TQOV_Module_Manager* manager_ = nullptr;
    TQOV_Plugins_Page* plugins_ = nullptr;
    QOV_Host_Cells* cells_ = nullptr;
    const Part_List* parts_ = nullptr;
    std::unique_ptr<TQOV_Lotto> lotto_;
    TQOV_Message_Page* messagePage_ = nullptr;
    std::unique_ptr<TQOV_Splash_Screen> splash_;
    qov_platform::MessageDispatcher* dispatcher_ = nullptr;
    QOV_Error_Reporter reporter_;
    std::string userPrefix_;
    std::string programFolder_;
    std::string settingsFile_;
    std::string pluginListFile_;
    std::string catalogueFile_;
    QMenu* lottoMenu_ = nullptr;
    QMenu* pluginsMenu_ = nullptr;
    bool showSeen_ = false;
    bool firstShown_ = false; // the first showing's steps have run
    bool closed_ = false;
    // The data folder could not be written at start, and the user was told so.
    bool dataUnwritable_ = false;
    TQOV_Database_Watch* watch_ = nullptr;
    // The open file's state when it was last read, and the last state the
    // watch handed on (read, refused by a module or reported).
    qov_host::File_Stamp loadedStamp_;
    qov_host::File_Stamp handledStamp_;
};
