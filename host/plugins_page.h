// The plug-in manager's window: every registered module in a tree, "&Add" and
// "&Delete". It is a view over the module manager (module_manager.h), which
// does the protocol work; the protocol methods here forward to it, so callers
// keep the names they know.
#pragma once

#include "host/host_settings.h"
#include "host/module_manager.h"

#include <QPixmap>
#include <QWidget>

#include <string>

class QFileDialog;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TQOV_Plugins_Page : public QWidget {
public:
    // Tree pictures.
    enum { Picture_Folder = 0, Picture_Folder_Open = 1, Picture_Module = 2, Picture_Module_Missing = 3 };
    // Tags of the "Plugins" menu items.
    enum { Tag_Group_Entry = 1, Tag_Sub_Entry = 2 };

    // Host: the message page for the confirmation. Settings: where the window's
    // geometry is kept between showings. Both not owned.
    TQOV_Plugins_Page(TQOV_Module_Manager& Manager, TQOV_Module_Host& Host, qov_host::Host_Settings& Settings);
    ~TQOV_Plugins_Page() override;

    TQOV_Module_Manager& Manager() const { return manager_; }

    // The creation handler: the tree, then this window as the one that sizes
    // the drag-and-drop index array.
    void FormCreate();

    // Fills the "Plugins" drop-down from the module-menu list.
    void BuildPluginsMenu(QMenu& Menu);
    void BuildPluginTree();

    // "&Add" and "&Delete".
    void AddClicked();
    void DeleteClicked();

    QTreeWidget* Tree = nullptr;
    QPushButton* Add_Button = nullptr;
    QPushButton* Delete_Button = nullptr;
    QFileDialog* OpenDialog1 = nullptr;

    // The protocol, done by the manager.
    void CreateSharedMaps() { manager_.CreateSharedMaps(); }
    void CloseSharedMaps() { manager_.CloseSharedMaps(); }
    void RegisterPlugin(const std::string& FileName) { manager_.RegisterPlugin(FileName); }
    void RegisterAllPlugins() { manager_.RegisterAllPlugins(); }
    bool LoadAddonImage(const std::string& FileName) { return manager_.LoadAddonImage(FileName); }
    void RunPlugin(int32_t Group, int32_t Sub, int32_t Set, int32_t Item) { manager_.RunPlugin(Group, Sub, Set, Item); }
    void RunSubPlugin(int32_t Group, int32_t Sub, int32_t Set, int32_t Item)
    {
        manager_.RunSubPlugin(Group, Sub, Set, Item);
    }
    void ActivatePlugin(WindowHandle Window) { manager_.ActivatePlugin(Window); }
    void AutoOpenPlugins() { manager_.AutoOpenPlugins(); }
    void UnloadPlugins() { manager_.UnloadPlugins(); }
    bool PluginsCanClose() { return manager_.PluginsCanClose(); }
    bool PluginCanClose(qov_platform::LibraryHandle Module) { return manager_.PluginCanClose(Module); }
    void ReloadPlugins() { manager_.ReloadPlugins(); }
    void RestartPlugins() { manager_.RestartPlugins(); }
    void BuildAddonButtons(const std::string& Kind, const std::string& SubKind)
    {
        manager_.BuildAddonButtons(Kind, SubKind);
    }
    void BuildPluginsMenuList(const std::string& Kind, const std::string& SubKind)
    {
        manager_.BuildPluginsMenuList(Kind, SubKind);
    }
    void BuildBackgroundList(const std::string& Kind, const std::string& SubKind)
    {
        manager_.BuildBackgroundList(Kind, SubKind);
    }
    void DropFilesOnPlugin(WindowHandle Window, const qov_platform::MessageRecord& Message)
    {
        manager_.DropFilesOnPlugin(Window, Message);
    }
    qov_platform::LibraryHandle FindPluginModule(WindowHandle Window) { return manager_.FindPluginModule(Window); }
    void RemovePlugin(const Plugin_Entry_Index& Index) { manager_.RemovePlugin(Index); }
    qov_host::Plugin_Groups& Groups() { return manager_.Groups(); }
    qov_host::Plugin_Entry_List& Button_List() { return manager_.Button_List(); }
    qov_host::Plugin_Entry_List& Menu_List() { return manager_.Menu_List(); }
    qov_host::Plugin_Entry_List& Background_List() { return manager_.Background_List(); }

    // Placed before every show.
    void setVisible(bool Visible) override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void selectionChanged(QTreeWidgetItem* Item);

    TQOV_Module_Manager& manager_;
    TQOV_Module_Host& host_;
    qov_host::Host_Settings& settings_;
    QPixmap pictures_[4];
};
