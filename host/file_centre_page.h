// The file centre: the host's editor of the database catalogue, a tree of
// countries and regions beside the list of the selected node's database
// files, and the "Lotto" drop-down menu built from the same catalogue, from
// which the user switches the open database.
#pragma once

#include "host/file_centre_host.h"
#include "host/host_part.h"
#include "host/shared/qov_catalogue.h"
#include "host/shared/qov_file_list.h"
#include "framework/ui/window_geometry.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QFileDialog;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

class TQOV_DBase_FileCentre_Page : public QWidget {
public:
    // Pictures of the tree's nodes and the list's rows; the number a row
    // shows is kept in Picture_Role of column 0.
    using Picture = qov_file_list::Picture;
    static constexpr Picture Picture_Node = qov_file_list::Picture_Node;
    static constexpr Picture Picture_Node_Selected = qov_file_list::Picture_Node_Selected;
    static constexpr Picture Picture_File = qov_file_list::Picture_File;
    static constexpr Picture Picture_File_Missing = qov_file_list::Picture_File_Missing;
    static constexpr int Picture_Role = qov_file_list::Picture_Role;
    static constexpr int Window_Width = 581;
    static constexpr int Minimum_Height = 307;

    // Catalogue: the host's catalogue (not owned), which every edit changes.
    TQOV_DBase_FileCentre_Page(TQOV_File_Centre_Host& Host, Lotto_DBase_Catalogue& Catalogue);
    ~TQOV_DBase_FileCentre_Page() override;

    void FillTree();
    void FillList();
    // Adds the catalogue's countries, regions and files to the "Lotto" menu.
    void Build_Lotto_Menu(QMenu& Menu);
    // A file item of the "Lotto" menu was clicked.
    void Switch_Database(const std::string& FileName);

    // Placed at the stored position and height, clear of the Clear_Of
    // window where there is room, then shown; the list's titles are read
    // afresh (a database may have been replaced meanwhile).
    void Show_Page();
    // The frame of a window kept on top (the news), where it is or will be
    // shown; none when empty or an invalid rectangle.
    std::function<QRect()> Clear_Of;
    // The stored geometry; closing the window records it.
    qov_ui::Frame_Geometry Frame{80, 80, Minimum_Height, 0};

    void NewCountry();
    void NewRegion();
    void EditNode();
    void DeleteCountry();
    void DeleteRegion();
    void AddFiles();
    void DeleteFiles();
    void Organize();
    // Ctrl+Down (+1) and Ctrl+Up (-1).
    void MoveFile(int Step);

    // Enable the context menus' items as they open.
    void Update_Tree_Menu();
    void Update_List_Menu();

    QTreeWidget* Tree = nullptr;
    QTreeWidget* List = nullptr;
    QFileDialog* OpenDialog1 = nullptr;
    // "Add Lotto Files" asks through this for the files to add: OpenDialog1
    // unless a test replaces it. An empty list adds nothing.
    std::function<QStringList()> Choose_Files;

    QMenu* Tree_Menu = nullptr;
    QMenu* Country_Menu = nullptr;
    QMenu* Region_Menu = nullptr;
    QAction* New_Country_Item = nullptr;
    QAction* Delete_Country_Item = nullptr;
    QAction* Edit_Country_Item = nullptr;
    QAction* New_Region_Item = nullptr;
    QAction* Delete_Region_Item = nullptr;
    QAction* Edit_Region_Item = nullptr;
    QAction* Organize_Item = nullptr;

    QMenu* List_Menu = nullptr;
    QAction* Add_Files_Item = nullptr;
    QAction* Delete_Files_Item = nullptr;
    QAction* Move_Down_Item = nullptr;
    QAction* Move_Up_Item = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    using Node_Position = qov_file_list::Node_Position;
    Node_Position positionOf(const QTreeWidgetItem* Node) const;
    std::vector<Lotto_Database_File_Framework>* filesOf(const QTreeWidgetItem* Node);
    QTreeWidgetItem* addNode(QTreeWidgetItem* Parent, const std::string& Name);
    void nodeRenamed(QTreeWidgetItem* Node);
    void showInformation(const QString& Text);
    bool confirm(const QString& Text);
    void addFileItems(QMenu& Menu, const std::vector<Lotto_Database_File_Framework>& Files);

    TQOV_File_Centre_Host& host_;
    Lotto_DBase_Catalogue& catalogue_;
    std::vector<QPointer<QMenu>> lottoMenus_; // submenus of the last "Lotto" menu
    bool filling_ = false;                    // the tree is being changed by the code, not the user
};

// The file centre's part of the host: the catalogue read with the settings
// and written with them, the window, the "Lotto" click and menu entries.
class TQOV_File_Centre_Part : public TQOV_Host_Part {
public:
    explicit TQOV_File_Centre_Part(TQOV_File_Centre_Host& Host);
    ~TQOV_File_Centre_Part() override;

    void Create(TQOV_Main_Page& Main) override;
    void Load_Settings(const qov_host::Host_Settings& Settings) override;
    void Save_Settings(qov_host::Host_Settings& Settings) override;
    void First_Show() override;
    void Add_Lotto_Menu_Entries(QMenu& Menu) override;
    bool Lotto_Clicked() override;
    void Close() override;

    // What Create does; the window does not need the main window itself.
    void Create_Windows();
    // Given to the window (TQOV_DBase_FileCentre_Page::Clear_Of).
    std::function<QRect()> Clear_Of;

    TQOV_DBase_FileCentre_Page* Page() const { return page_.get(); }
    Lotto_DBase_Catalogue& Catalogue() { return catalogue_; }

private:
    TQOV_File_Centre_Host& host_;
    Lotto_DBase_Catalogue catalogue_;
    Lotto_DBase_Catalogue base_; // as read or last written, for keeping the download manager's edits
    bool catalogueRead_ = false; // a file that could not be read is never written over
    bool visible_ = false;
    qov_ui::Frame_Geometry frame_{80, 80, TQOV_DBase_FileCentre_Page::Minimum_Height, 0};
    std::unique_ptr<TQOV_DBase_FileCentre_Page> page_;
};
