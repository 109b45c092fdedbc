// The host's side of the module protocol, without any window: the module list
// and registration, the tables and the three lists, opening, showing and
// closing modules, the application message hook, the drag-and-drop sizing and
// files dropped on a module. The windows that show modules (the tool bar, the
// "Plugins" menu, the plug-in manager's tree) listen to its signals and read
// its lists; it never reaches into them.
#pragma once

#include "host/shared/plugin_tables.h"
#include "platform/qov_messages.h"

#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TQOV_Lotto;

namespace qov_host {
// What the manager does with a message it routes (the table in the source).
enum class Message_Act;
} // namespace qov_host
class TQOV_Message_Page;
struct QOV_Host_Cells;

// What the module manager needs of the rest of the host (the main window
// provides it).
class TQOV_Module_Host {
public:
    virtual void Report_Error(bool Fatal, const QString& Msg) = 0;
    virtual TQOV_Message_Page* Message_Page() const = 0;
    virtual const std::string& User_Prefix() const = 0;
    virtual const std::string& Program_Folder() const = 0;
    virtual const std::string& Plugin_List_File() const = 0;
    // Kind and sub-kind of the open database, as the lists match them.
    virtual std::string Database_Kind() const = 0;
    virtual std::string Database_Sub_Kind() const = 0;
    virtual TQOV_Lotto* Lotto() const = 0;
    // Modules marked to open automatically open only once this is true.
    virtual bool Host_Visible() const = 0;
    // The message hook's reloads: the plain one keeps the modules open.
    virtual void LoadDatabase() = 0;
    virtual void Reload_Database_With_Restart() = 0;

protected:
    ~TQOV_Module_Host() = default;
};

class TQOV_Module_Manager : public QObject {
    Q_OBJECT

public:
    // One tool button of the button list, at the same position.
    struct Module_Button {
        QString Caption;
        QPixmap Picture; // 32x32; transparent when the module gave none
        bool Enabled = true;
        // The entry it opens and its file: a press while the host's work has
        // emptied the lists is kept by them.
        Plugin_Entry_Index Index{};
        std::string File_Name;
    };
    // One item of the "Plugins" drop-down.
    struct Menu_Item {
        QString Caption;
        bool Enabled = true;
        bool In_Sub = false;
        int Position = 0; // in the module-menu list
    };

    TQOV_Module_Manager(TQOV_Module_Host& Host, QOV_Host_Cells& Cells);
    ~TQOV_Module_Manager() override;

    // The five cells of the manager, in order; a failure is fatal.
    void CreateSharedMaps();
    // All six cells of the host, the draw-database object's last.
    void CloseSharedMaps();
    // The window that sizes the drag-and-drop index array: written into the
    // record and the draw-database object; the array starts with one element.
    void Set_Manager_Window(WindowHandle Window);

    // Module list and registration.
    std::vector<std::string> Paths; // the path list of the module list file
    void RegisterPlugin(const std::string& FileName);
    void RegisterAllPlugins();
    int32_t FindOrAddGroup(const std::string& Name);
    int32_t FindOrAddSub(int32_t Group, const std::string& Name);
    int32_t FindOrAddGroupSet(int32_t Group, const std::string& Kind);
    int32_t FindOrAddSubSet(int32_t Group, int32_t Sub, const std::string& Kind);
    // Appends the module's tool-button picture to the button pictures; an
    // empty picture when there is none, so the new button never shows
    // another module's picture. False when the picture could not be had.
    bool LoadAddonImage(const std::string& FileName);

    // Opening and closing modules.
    void RunPlugin(int32_t Group, int32_t Sub, int32_t Set, int32_t Item);
    void RunSubPlugin(int32_t Group, int32_t Sub, int32_t Set, int32_t Item);
    void Run_Entry(const Plugin_Entry_Index& Index);
    void ActivatePlugin(WindowHandle Window);
    void AutoOpenPlugins();
    void UnloadPlugins();
    bool PluginsCanClose();
    bool PluginCanClose(qov_platform::LibraryHandle Module);
    void ReloadPlugins();
    void RestartPlugins();

    // Whether module code may be below on the stack: an event loop runs
    // inside another (a module's drag, box, menu or file dialog). Closing the
    // modules or reloading the draws then would free what that code returns
    // into.
    static bool Module_Code_Below();
    // Runs Request later, from the application's own loop, when module code
    // may be below or the host's work runs; true when it was put off, false
    // when the caller may go on. Everything that closes the modules or
    // replaces what they hold (the host's close, a switch, a reload or
    // restart, adding or deleting modules) goes through it.
    bool Defer_While_Nested(const std::function<void()>& Request);

    // The host's work that closes the modules or replaces what they hold (a
    // switch, a reload, a restart, adding or deleting modules, the close)
    // runs inside a Host_Work. Its pumps let everything but the user's input
    // through (qov_platform::Process_Events_But_Input), and whatever reaches
    // the host meanwhile (a box the work shows runs a loop of its own) waits
    // for its end: a module's command opens the module only then, a switch
    // or reload runs only then.
    class Host_Work {
    public:
        explicit Host_Work(TQOV_Module_Manager& Manager) : manager_(Manager) { ++manager_.working_; }
        ~Host_Work() { --manager_.working_; }
        Host_Work(const Host_Work&) = delete;
        Host_Work& operator=(const Host_Work&) = delete;

    private:
        TQOV_Module_Manager& manager_;
    };
    bool Host_Working() const { return working_ > 0; }

    // The lists.
    void BuildAddonButtons(const std::string& Kind, const std::string& SubKind);
    void BuildPluginsMenuList(const std::string& Kind, const std::string& SubKind);
    void BuildBackgroundList(const std::string& Kind, const std::string& SubKind);
    const std::vector<Module_Button>& Buttons() const { return buttons_; }
    // A click on the button at Tag (its position in the button list).
    void Run_Button(int Tag);
    // The "Plugins" drop-down's items, read each time it opens, and a click
    // on the item of the module-menu list at Position.
    std::vector<Menu_Item> Menu_Items();
    void Run_Menu_Item(int Position, bool In_Sub);

    // Messages.
    // Sends a notification to every open module's window (wParam 1), as the
    // hook forwards one after the host has acted on it.
    void Tell_Open_Modules(uint32_t Message) { forwardBroadcast(Message); }
    bool ApplicationHook(qov_platform::MessageRecord& Message);
    // What the manager window answers to a message sent or posted to it
    // directly; nothing for messages it does not handle.
    std::optional<qov_platform::LResult> Manager_Window_Message(const qov_platform::MessageRecord& Message,
                                                                bool Posted);
    void DropFilesOnPlugin(WindowHandle Window, const qov_platform::MessageRecord& Message);
    qov_platform::LibraryHandle FindPluginModule(WindowHandle Window);
    // Sizes the drag-and-drop index array; 1 when done, 0 when refused.
    qov_platform::LResult DragDrop_Resize(qov_platform::WParam Count);

    // The plug-in manager's "&Add" once files are chosen, and "&Delete" once
    // confirmed. Both ask the open modules first (a refusal changes nothing
    // and gives false); failures are thrown to the caller, which reports them.
    // Asked for with module code below or while the host works, they are put
    // off until that is over (false now).
    bool Add_Modules(const QStringList& Files);
    bool Delete_Module(const Plugin_Entry_Index& Index);
    void RemovePlugin(const Plugin_Entry_Index& Index);

    qov_host::Plugin_Groups& Groups();
    qov_host::Plugin_Entry_List& Button_List();
    qov_host::Plugin_Entry_List& Menu_List();
    qov_host::Plugin_Entry_List& Background_List();

signals:
    // The button list was rebuilt: Buttons() holds one button per entry.
    void Buttons_Changed();
    // Modules were added or deleted: views of the tables rebuild.
    void Tables_Changed();

private:
    void runEntry(int32_t Group, int32_t Sub, int32_t Set, int32_t Item, bool InSub, const char* Location,
                  bool BusyCursor);
    // A user's command that opens the module at Index (of that file; the
    // entry's when none is given): while the host works it waits, and then
    // opens the module where a list names its file.
    void runCommand(const Plugin_Entry_Index& Index, std::string File = std::string());
    // Runs Request later while Waits() holds; true when it was put off.
    bool deferWhile(bool (TQOV_Module_Manager::*Waits)() const, const std::function<void()>& Request);
    bool mustWait() const { return Module_Code_Below() || Host_Working(); }
    // Visits the entries of the background, button and menu lists in that
    // order until Visit gives false; false then.
    bool forEachListed(const std::function<bool(const Plugin_Entry_Index&)>& Visit);
    // The same for the listed entries whose module is open.
    bool forEachListedOpen(const std::function<bool(const QOV_Plugin_Data_Framework&)>& Visit);
    void perform(qov_host::Message_Act Act, const qov_platform::MessageRecord& Message);
    void forwardBroadcast(uint32_t Message);
    void reloadBeforeForwarding(uint32_t Message);
    void dropData();
    void showInformation(const QString& Text);
    // Where a module's export writes its button picture: a private temporary
    // folder, so pictures do not depend on writing the program folder.
    std::string pictureFile();

    TQOV_Module_Host& host_;
    std::unique_ptr<QTemporaryDir> pictures_;
    QOV_Host_Cells& cells_;
    std::vector<Module_Button> buttons_;
    int working_ = 0; // nested Host_Work scopes
};
