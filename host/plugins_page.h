// The plug-in manager: the window that shows every registered module in a tree
// and adds or deletes module files, and the host's side of the module
// protocol: registration, opening, showing and closing modules, the button,
// menu and background lists, the message hook and the drag-and-drop sizing.
#pragma once

#include "plugin_tables.h"
#include "qov_messages.h"

#include <QPixmap>
#include <QWidget>

#include <string>
#include <vector>

class QFileDialog;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TQOV_Main_Page;
struct QOV_Host_Cells;

class TQOV_Plugins_Page : public QWidget {
public:
    // Tree pictures.
    enum { Picture_Folder = 0, Picture_Folder_Open = 1, Picture_Module = 2, Picture_Module_Missing = 3 };
    // Tags of the "Plugins" menu items.
    enum { Tag_Group_Entry = 1, Tag_Sub_Entry = 2 };

    TQOV_Plugins_Page(TQOV_Main_Page* Main, QOV_Host_Cells* Cells);
    ~TQOV_Plugins_Page() override;

    // The creation handler: the tree, then this window in the drag-and-drop
    // record and in the draw-database object.
    void FormCreate();

    // The five cells of the manager, in order; a failure is fatal.
    void CreateSharedMaps();
    // All six cells of the host, the draw-database object's last.
    void CloseSharedMaps();

    // Module list and registration.
    std::vector<std::string> Paths; // the path list of the module list file
    void RegisterPlugin(const std::string& FileName);
    void RegisterAllPlugins();
    int32_t FindOrAddGroup(const std::string& Name);
    int32_t FindOrAddSub(int32_t Group, const std::string& Name);
    int32_t FindOrAddGroupSet(int32_t Group, const std::string& Kind);
    int32_t FindOrAddSubSet(int32_t Group, int32_t Sub, const std::string& Kind);
    // Adds the module's tool-button picture to the main window's image list;
    // an empty picture when there is none, so the new button never shows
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

    // The lists and what shows them.
    void BuildAddonButtons(const std::string& Kind, const std::string& SubKind);
    void BuildPluginsMenuList(const std::string& Kind, const std::string& SubKind);
    void BuildBackgroundList(const std::string& Kind, const std::string& SubKind);
    void BuildPluginsMenu(QMenu& Menu);
    void BuildPluginTree();

    // Messages.
    bool ApplicationHook(qov_platform::MessageRecord& Message);
    void DropFilesOnPlugin(WindowHandle Window, const qov_platform::MessageRecord& Message);
    qov_platform::LibraryHandle FindPluginModule(WindowHandle Window);
    // Sizes the drag-and-drop index array; 1 when done, 0 when refused.
    qov_platform::LResult DragDrop_Resize(qov_platform::WParam Count);

    // "&Add" and "&Delete".
    void AddClicked();
    void DeleteClicked();
    void RemovePlugin(const Plugin_Entry_Index& Index);

    QTreeWidget* Tree = nullptr;
    QPushButton* Add_Button = nullptr;
    QPushButton* Delete_Button = nullptr;
    QFileDialog* OpenDialog1 = nullptr;

    qov_host::Plugin_Groups& Groups();
    qov_host::Plugin_Entry_List& Button_List();
    qov_host::Plugin_Entry_List& Menu_List();
    qov_host::Plugin_Entry_List& Background_List();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void runEntry(int32_t Group, int32_t Sub, int32_t Set, int32_t Item, bool InSub, const char* Location,
                  bool BusyCursor);
    void forwardBroadcast(uint32_t Message);
    void reloadBeforeForwarding(uint32_t Message);
    void dropData();
    void addButton(const Plugin_Entry_Index& Index, const QOV_Plugin_Data_Framework& Entry);
    void selectionChanged(QTreeWidgetItem* Item);
    void showInformation(const QString& Text);
    std::string pictureFile() const;

    TQOV_Main_Page* main_;
    QOV_Host_Cells* cells_;
    QPixmap pictures_[4];
};
