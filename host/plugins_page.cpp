#include "plugins_page.h"

#include "host_cells.h"
#include "lotto.h"
#include "main_page.h"
#include "message_page.h"
#include "qov_dropfiles.h"
#include "qov_window.h"
#include "qt_text.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <climits>
#include <cstring>
#include <stdexcept>

using qov_host::QOV_Location;
using qov_platform::LibraryHandle;

namespace {

constexpr int kRolePosition = Qt::UserRole;      // module nodes: group, sub, set, item, in-sub
constexpr int kRolePicture = Qt::UserRole + 1;   // the node's picture index

QString fileNameOnly(const std::string& path)
{
    return QFileInfo(qov_text::FromPath(path)).fileName();
}

QPixmap treePicture(int which)
{
    QStyle* style = QApplication::style();
    switch (which) {
    case TQOV_Plugins_Page::Picture_Folder:
        return style->standardIcon(QStyle::SP_DirClosedIcon).pixmap(16, 16);
    case TQOV_Plugins_Page::Picture_Folder_Open:
        return style->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16, 16);
    case TQOV_Plugins_Page::Picture_Module:
        return style->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16);
    default:
        return style->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16);
    }
}

QList<int> positionOf(const Plugin_Entry_Index& index)
{
    return {index.Group, index.Sub, index.Set, index.Item, index.In_Sub ? 1 : 0};
}

Plugin_Entry_Index indexOf(const QVariant& value)
{
    const QList<int> v = value.value<QList<int>>();
    if (v.size() != 5)
        return Plugin_Entry_Index{-1, -1, -1, -1, false};
    return Plugin_Entry_Index{v[0], v[1], v[2], v[3], v[4] != 0};
}

// The target of a "Send To" as the sending module left it.
Plugin_Entry_Index copyTarget(const DragDrop_Framework& record)
{
    Plugin_Entry_Index target{};
    std::memcpy(&target, &record.Target, sizeof target);
    uint8_t inSub = 0;
    std::memcpy(&inSub, &record.Target.In_Sub, 1);
    target.In_Sub = inSub != 0;
    return target;
}

} // namespace

TQOV_Plugins_Page::TQOV_Plugins_Page(TQOV_Main_Page* Main, QOV_Host_Cells* Cells)
    : QWidget(nullptr, Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      main_(Main), cells_(Cells)
{
    setObjectName(QStringLiteral("TQOV_Plugins_Page"));
    setWindowTitle(QStringLiteral("Q.O.V Plugins / Addons"));
    setMinimumSize(266, 400);
    setAttribute(Qt::WA_QuitOnClose, false);

    for (int i = 0; i < 4; ++i)
        pictures_[i] = treePicture(i);

    Tree = new QTreeWidget(this);
    Tree->setObjectName(QStringLiteral("TreeView1"));
    Tree->setHeaderHidden(true);
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree->setMouseTracking(true);
    Tree->setAttribute(Qt::WA_Hover);
    connect(Tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { selectionChanged(current); });

    Add_Button = new QPushButton(QStringLiteral("&Add"), this);
    Delete_Button = new QPushButton(QStringLiteral("&Delete"), this);
    Delete_Button->setEnabled(false);
    connect(Add_Button, &QPushButton::clicked, this, [this] { AddClicked(); });
    connect(Delete_Button, &QPushButton::clicked, this, [this] { DeleteClicked(); });

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(Add_Button);
    buttons->addWidget(Delete_Button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Tree, 1);
    layout->addLayout(buttons);

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog, true);
    OpenDialog1->setFileMode(QFileDialog::ExistingFiles);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setDefaultSuffix(QStringLiteral("so"));
    OpenDialog1->setNameFilters({QStringLiteral("Q.O.V interface Files (*.qvp *.so)"),
                                 QStringLiteral("Q.O.V interface Package (*.qvp)"),
                                 QStringLiteral("Q.O.V interface File (*.so)")});
}

TQOV_Plugins_Page::~TQOV_Plugins_Page() = default;

qov_host::Plugin_Groups& TQOV_Plugins_Page::Groups()
{
    return cells_->Groups();
}
qov_host::Plugin_Entry_List& TQOV_Plugins_Page::Button_List()
{
    return cells_->Button_List();
}
qov_host::Plugin_Entry_List& TQOV_Plugins_Page::Menu_List()
{
    return cells_->Menu_List();
}
qov_host::Plugin_Entry_List& TQOV_Plugins_Page::Background_List()
{
    return cells_->Background_List();
}

// ---------------------------------------------------------------------------
// Creation, cells

void TQOV_Plugins_Page::FormCreate()
{
    BuildPluginTree();
    DragDrop_Framework& record = cells_->DragDrop_Record();
    record.Host_Window = qov_platform::HandleOf(this);
    if (TQOV_Lotto* lotto = main_->Lotto())
        lotto->Plugins_Window = qov_platform::HandleOf(this);
    record.Indices.SetLength(1);
}

void TQOV_Plugins_Page::CreateSharedMaps()
{
    const bool created = cells_->Plugin_Array.Open(qov_cell::Track_Plugin_Array, sizeof(qov_host::Plugin_Groups)) &&
                         cells_->BackGround.Open(qov_cell::Track_BackGround_Plugins, sizeof(qov_host::Plugin_Entry_List)) &&
                         cells_->Addon_Buttons.Open(qov_cell::Track_Addon_Buttons, sizeof(qov_host::Plugin_Entry_List)) &&
                         cells_->Plugins_Menu.Open(qov_cell::Track_Plugins_Menu, sizeof(qov_host::Plugin_Entry_List)) &&
                         cells_->DragDrop.Open(qov_cell::Track_DragDrop, sizeof(DragDrop_Framework));
    if (!created)
        main_->Report_Error(true, QStringLiteral("Error Creating Memmory Map File..."));
}

void TQOV_Plugins_Page::CloseSharedMaps()
{
    QOV_Host_Cells::Release<DragDrop_Framework>(cells_->DragDrop);
    QOV_Host_Cells::Release<qov_host::Plugin_Entry_List>(cells_->Plugins_Menu);
    QOV_Host_Cells::Release<qov_host::Plugin_Entry_List>(cells_->Addon_Buttons);
    QOV_Host_Cells::Release<qov_host::Plugin_Groups>(cells_->Plugin_Array);
    QOV_Host_Cells::Release<qov_host::Plugin_Entry_List>(cells_->BackGround);
    cells_->Mem_Map.Close();
}

// ---------------------------------------------------------------------------
// Registration

int32_t TQOV_Plugins_Page::FindOrAddGroup(const std::string& Name)
{
    QOV_Location = "QOV Plugins 002006";
    return qov_host::FindOrAddGroup(Groups(), Name);
}

int32_t TQOV_Plugins_Page::FindOrAddSub(int32_t Group, const std::string& Name)
{
    QOV_Location = "QOV Plugins 002007";
    return qov_host::FindOrAddSub(Groups(), Group, Name);
}

int32_t TQOV_Plugins_Page::FindOrAddGroupSet(int32_t Group, const std::string& Kind)
{
    QOV_Location = "QOV Plugins 002008";
    return qov_host::FindOrAddGroupSet(Groups(), Group, Kind);
}

int32_t TQOV_Plugins_Page::FindOrAddSubSet(int32_t Group, int32_t Sub, const std::string& Kind)
{
    QOV_Location = "QOV Plugins 002009";
    return qov_host::FindOrAddSubSet(Groups(), Group, Sub, Kind);
}

void TQOV_Plugins_Page::RegisterPlugin(const std::string& FileName)
{
    QOV_Location = "QOV Plugins 002005";
    const LibraryHandle library = qov_platform::LoadLibrary(FileName);
    if (library == 0) {
        main_->Report_Error(false, QStringLiteral("Q.O.V Plugin not found:\r") + qov_text::FromPath(FileName));
        return;
    }
    try {
        auto plugin_data = reinterpret_cast<Plugin_Data_Function>(
            qov_platform::GetProcAddress(library, Export_Plugin_Data));
        if (!plugin_data) {
            main_->Report_Error(false,
                                QStringLiteral("Function not found in Q.O.V Plugin:\r") + qov_text::FromPath(FileName));
        } else {
            Plugin_Data_Description info{};
            const std::string folder = qov_host::Folder_Of(FileName);
            plugin_data(&info, folder.c_str(), main_->User_Prefix().c_str());
            // The texts are copied while the library is still loaded.
            qov_host::File_Plugin(Groups(), FileName, info);
        }
    } catch (...) {
        main_->Report_Error(false, QStringLiteral("Q.O.V Plugin not found:\r") + qov_text::FromPath(FileName));
    }
    qov_platform::FreeLibrary(library);
}

void TQOV_Plugins_Page::RegisterAllPlugins()
{
    const std::vector<std::string> paths = Paths;
    for (const std::string& path : paths) {
        if (QFileInfo::exists(qov_text::FromPath(path)))
            RegisterPlugin(path);
    }
}

std::string TQOV_Plugins_Page::pictureFile() const
{
    return main_->Program_Folder() + "/data/addon.bmp";
}

bool TQOV_Plugins_Page::LoadAddonImage(const std::string& FileName)
{
    QOV_Location = "QOV Plugins 002017";
    QPixmap picture;
    bool loaded = false;
    const LibraryHandle library = qov_platform::LoadLibrary(FileName);
    if (library == 0) {
        main_->Report_Error(false, QStringLiteral("Q.O.V Addon not found:\r") + qov_text::FromPath(FileName));
    } else {
        auto addon_data =
            reinterpret_cast<Addon_Data_Function>(qov_platform::GetProcAddress(library, Export_Addon_Data));
        if (!addon_data) {
            main_->Report_Error(false,
                                QStringLiteral("Function not found in Q.O.V Addon:\r") + qov_text::FromPath(FileName));
        } else {
            const std::string path = pictureFile();
            const QString qpath = qov_text::FromPath(path);
            QFile::remove(qpath); // a picture left by an earlier module must not stand in for this one
            bool transparent = false;
            try {
                transparent = addon_data(path.c_str());
            } catch (...) {
                transparent = false;
            }
            QImage image(qpath, "BMP");
            QFile::remove(qpath);
            if (!image.isNull()) {
                picture = QPixmap::fromImage(image);
                if (transparent)
                    picture.setMask(QBitmap::fromImage(image.createMaskFromColor(image.pixel(0, 0), Qt::MaskInColor)));
                loaded = true;
            } else {
                main_->Report_Error(false, QStringLiteral("Error while implementing Q.O.V Addons."));
            }
        }
        qov_platform::FreeLibrary(library);
    }
    if (!loaded) {
        picture = QPixmap(32, 32);
        picture.fill(Qt::transparent);
    }
    main_->Image_List.append(picture);
    return loaded;
}

// ---------------------------------------------------------------------------
// Opening and closing modules

void TQOV_Plugins_Page::showInformation(const QString& Text)
{
    main_->Message_Page()->ShowPage(Text, QStringLiteral("Information"), 2, QList<int>{1},
                                    QStringList{QStringLiteral("&OK")});
}

void TQOV_Plugins_Page::RunPlugin(int32_t Group, int32_t Sub, int32_t Set, int32_t Item)
{
    runEntry(Group, Sub, Set, Item, false, "QOV Plugins 002018", true);
}

void TQOV_Plugins_Page::RunSubPlugin(int32_t Group, int32_t Sub, int32_t Set, int32_t Item)
{
    runEntry(Group, Sub, Set, Item, true, "QOV Plugins 002019", false);
}

void TQOV_Plugins_Page::Run_Entry(const Plugin_Entry_Index& Index)
{
    if (Index.In_Sub)
        RunSubPlugin(Index.Group, Index.Sub, Index.Set, Index.Item);
    else
        RunPlugin(Index.Group, Index.Sub, Index.Set, Index.Item);
}

void TQOV_Plugins_Page::runEntry(int32_t Group, int32_t Sub, int32_t Set, int32_t Item, bool InSub,
                                 const char* Location, bool BusyCursor)
{
    QOV_Location = Location;
    if (BusyCursor)
        TQOV_Main_Page::Set_Busy_Cursor(true);

    QOV_Plugin_Data_Framework* entry = qov_host::Find_Entry(Groups(), Group, Sub, Set, Item, InSub);
    if (!entry) {
        // A position that names no module (a stale list or a module's bad target).
    } else if (entry->Module != 0) {
        ActivatePlugin(entry->Window);
    } else {
        const std::string file = entry->File_Name.Str();
        const LibraryHandle library = qov_platform::LoadLibrary(file);
        if (library == 0) {
            showInformation(QStringLiteral("Error with Calling \r") + fileNameOnly(file));
        } else {
            try {
                auto run = reinterpret_cast<Run_QOV_Addon_Function>(
                    qov_platform::GetProcAddress(library, Export_Run_QOV_Addon));
                if (!run) {
                    showInformation(QStringLiteral("Function not in \r") + fileNameOnly(file));
                    qov_platform::FreeLibrary(library);
                } else {
                    entry->Module = library;
                    const std::string folder = qov_host::Folder_Of(file);
                    WindowHandle window = 0;
                    const bool opened = run(qov_platform::ApplicationWindow(), library, &window, folder.c_str(),
                                            main_->User_Prefix().c_str(), Host_Interface_Version);
                    // The tables may have been rebuilt while the module ran; find the entry again.
                    entry = qov_host::Find_Entry(Groups(), Group, Sub, Set, Item, InSub);
                    if (entry && entry->Module == library)
                        entry->Window = window;
                    if (!opened) {
                        // The library stays loaded and the entry counts as open until the modules are closed.
                        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Q.O.V"),
                                        QStringLiteral("Error While sending data to: \n") + fileNameOnly(file),
                                        QMessageBox::Ok, this);
                        box.exec();
                    }
                }
            } catch (...) {
                qov_platform::FreeLibrary(library);
                entry = qov_host::Find_Entry(Groups(), Group, Sub, Set, Item, InSub);
                if (entry && entry->Module == library) {
                    entry->Module = 0;
                    entry->Window = 0;
                }
            }
        }
    }

    if (BusyCursor)
        TQOV_Main_Page::Set_Busy_Cursor(false);
}

void TQOV_Plugins_Page::ActivatePlugin(WindowHandle Window)
{
    // A refused module has no window: nothing is sent.
    if (!qov_platform::IsWindow(Window))
        return;
    qov_platform::SendMessage(Window, WM_PLUGIN_SHOW, 0, 0);
    qov_platform::BringToFront(Window);
}

void TQOV_Plugins_Page::AutoOpenPlugins()
{
    for (qov_host::Plugin_Entry_List* list : {&Background_List(), &Button_List(), &Menu_List()}) {
        // Opening a module may change the lists; each step reads them afresh.
        for (int32_t i = 0; i < list->Length(); ++i) {
            const Plugin_Entry_Index index = (*list)[i];
            const QOV_Plugin_Data_Framework* entry = qov_host::Find_Entry(Groups(), index);
            if (entry && entry->Auto_Open && entry->Enabled)
                Run_Entry(index);
        }
    }
}

void TQOV_Plugins_Page::UnloadPlugins()
{
    QOV_Location = "QOV Plugins 002020";
    auto close = [this](const Plugin_Entry_Index& index) {
        QOV_Plugin_Data_Framework* entry = qov_host::Find_Entry(Groups(), index);
        if (!entry || entry->Module == 0)
            return;
        const LibraryHandle library = entry->Module;
        qov_platform::SendMessage(entry->Window, WM_PLUGIN_CLOSE, 0, 0);
        // Whatever the module left for deferred deletion runs its code: it
        // must go before the library does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        entry = qov_host::Find_Entry(Groups(), index);
        if (qov_platform::FreeLibrary(library) && entry && entry->Module == library) {
            entry->Module = 0;
            entry->Window = 0;
        }
    };
    try {
        for (qov_host::Plugin_Entry_List* list : {&Menu_List(), &Button_List(), &Background_List()}) {
            for (int32_t i = list->Length() - 1; i >= 0; --i) {
                if (i < list->Length())
                    close((*list)[i]);
            }
        }
        // A "Send To" may have opened a module that no list names; it is
        // closed as well, or it would outlive its entry.
        std::vector<Plugin_Entry_Index> others;
        qov_host::For_Each_Plugin(Groups(), [&](QOV_Plugin_Data_Framework& entry, const Plugin_Entry_Index& index) {
            if (entry.Module != 0)
                others.push_back(index);
        });
        for (auto it = others.rbegin(); it != others.rend(); ++it)
            close(*it);
    } catch (...) {
        Menu_List().Clear();
        Button_List().Clear();
        Background_List().Clear();
        main_->Report_Error(false, QStringLiteral("Error while closing Plugin data."));
        return;
    }
    Menu_List().Clear();
    Button_List().Clear();
    Background_List().Clear();
}

bool TQOV_Plugins_Page::PluginsCanClose()
{
    for (qov_host::Plugin_Entry_List* list : {&Background_List(), &Button_List(), &Menu_List()}) {
        for (int32_t i = 0; i < list->Length(); ++i) {
            const QOV_Plugin_Data_Framework* entry = qov_host::Find_Entry(Groups(), (*list)[i]);
            if (entry && entry->Module != 0 && !PluginCanClose(entry->Module))
                return false;
        }
    }
    return true;
}

bool TQOV_Plugins_Page::PluginCanClose(LibraryHandle Module)
{
    QOV_Location = "QOV Plugins 002022";
    auto can_close = reinterpret_cast<Addon_CanClose_QOV_Function>(
        qov_platform::GetProcAddress(Module, Export_Addon_CanClose_QOV));
    if (!can_close)
        return true;
    return can_close();
}

void TQOV_Plugins_Page::ReloadPlugins()
{
    QOV_Location = "QOV Plugins 002014";
    try {
        qov_host::Load_Plugin_Paths(Groups(), Paths, main_->Plugin_List_File(), QOV_Location);
        RegisterAllPlugins();
        QCoreApplication::processEvents();
        const std::string kind = main_->Database_Kind();
        const std::string subKind = main_->Database_Sub_Kind();
        BuildAddonButtons(kind, subKind);
        BuildPluginsMenuList(kind, subKind);
        BuildBackgroundList(kind, subKind);
        if (main_->isVisible())
            AutoOpenPlugins();
    } catch (...) {
        main_->Report_Error(false, QStringLiteral("Error while implementing Q.O.V Addons."));
    }
}

void TQOV_Plugins_Page::RestartPlugins()
{
    QOV_Location = "QOV Plugins 002015";
    try {
        UnloadPlugins();
        ReloadPlugins();
        QCoreApplication::processEvents();
    } catch (...) {
        main_->Report_Error(false, QStringLiteral("Error while implementing Q.O.V Addons."));
    }
}

// ---------------------------------------------------------------------------
// Lists, buttons, menu, tree

void TQOV_Plugins_Page::addButton(const Plugin_Entry_Index& Index, const QOV_Plugin_Data_Framework& Entry)
{
    qov_host::Plugin_Entry_List& list = Button_List();
    const int tag = list.Length();
    const std::string file = Entry.File_Name.Str();
    const QString caption = qov_text::FromLatin1(Entry.Caption.View());
    const bool enabled = Entry.Enabled;
    list.Append(Index);
    LoadAddonImage(file);
    TQOV_Tool_Button* button = main_->Tool_Bar->Add_Button(caption, tag, main_->Image_List.last());
    button->setEnabled(enabled);
    connect(button, &QToolButton::clicked, this, [this, tag] {
        qov_host::Plugin_Entry_List& buttons = Button_List();
        if (buttons.InRange(tag))
            Run_Entry(buttons[tag]);
    });
}

void TQOV_Plugins_Page::BuildAddonButtons(const std::string& Kind, const std::string& SubKind)
{
    QOV_Location = "QOV Plugins 002016";
    Button_List().Clear();
    main_->Hide_Tool_Bar();
    // The tool bar comes back whatever happens below: without it the user could
    // not reach the plug-in manager to remove a faulty module.
    struct ShowAgain {
        TQOV_Main_Page* main;
        ~ShowAgain() { main->Show_Tool_Bar(); }
    } showAgain{main_};

    main_->Tool_Bar->Free_Module_Buttons();
    while (main_->Image_List.size() > main_->Builtin_Image_Count)
        main_->Image_List.removeLast();

    qov_host::Plugin_Entry_List order;
    qov_host::Build_Button_List(Groups(), Kind, SubKind, order);
    for (int32_t i = 0; i < order.Length(); ++i) {
        const Plugin_Entry_Index index = order[i];
        // Copied: loading the picture runs module code.
        QOV_Plugin_Data_Framework* found = qov_host::Find_Entry(Groups(), index);
        if (!found)
            continue;
        const QOV_Plugin_Data_Framework entry = *found;
        addButton(index, entry);
    }
}

void TQOV_Plugins_Page::BuildPluginsMenuList(const std::string& Kind, const std::string& SubKind)
{
    QOV_Location = "QOV Plugins 002022";
    qov_host::Build_Kind_List(Groups(), Plugin_Kind_Plugin, Kind, SubKind, Menu_List());
}

void TQOV_Plugins_Page::BuildBackgroundList(const std::string& Kind, const std::string& SubKind)
{
    qov_host::Build_Kind_List(Groups(), Plugin_Kind_BackGround, Kind, SubKind, Background_List());
}

void TQOV_Plugins_Page::BuildPluginsMenu(QMenu& Menu)
{
    QOV_Location = "QOV Plugins 002024";
    Menu.clear();
    const qov_host::Plugin_Entry_List& list = Menu_List();
    for (int32_t i = 0; i < list.Length(); ++i) {
        const QOV_Plugin_Data_Framework* entry = qov_host::Find_Entry(Groups(), list[i]);
        if (!entry)
            continue;
        QAction* item = Menu.addAction(qov_text::FromLatin1(entry->Caption.View()));
        item->setData(list[i].In_Sub ? Tag_Sub_Entry : Tag_Group_Entry);
        item->setEnabled(entry->Enabled);
        connect(item, &QAction::triggered, this, [this, i, tag = item->data().toInt()] {
            QOV_Location = "QOV Plugins 002026";
            try {
                QCoreApplication::processEvents();
                qov_host::Plugin_Entry_List& menu = Menu_List();
                if (!menu.InRange(i))
                    return;
                const Plugin_Entry_Index index = menu[i];
                if (tag == Tag_Sub_Entry)
                    RunSubPlugin(index.Group, index.Sub, index.Set, index.Item);
                else
                    RunPlugin(index.Group, index.Sub, index.Set, index.Item);
            } catch (...) {
                main_->Report_Error(false, QStringLiteral("Error while executing Plugin."));
            }
        });
    }
}

void TQOV_Plugins_Page::BuildPluginTree()
{
    QOV_Location = "QOV Plugins 002003";
    try {
        Tree->clear();
        Delete_Button->setEnabled(false);
        QIcon folder;
        folder.addPixmap(pictures_[Picture_Folder], QIcon::Normal);
        folder.addPixmap(pictures_[Picture_Folder_Open], QIcon::Selected);
        const QLocale locale;

        auto addSet = [&](QTreeWidgetItem* parent, const QOV_Addons_Set& set, int32_t g, int32_t u, int32_t s,
                          bool inSub) {
            QString label = qov_text::FromLatin1(set.Name.View());
            if (set.Items.Length() > 0)
                label += QStringLiteral(" (") + locale.toString(set.Items.Length()) + QStringLiteral(")");
            auto* setNode = new QTreeWidgetItem(parent, QStringList{label});
            setNode->setIcon(0, folder);
            setNode->setData(0, kRolePicture, Picture_Folder);
            for (int32_t i = 0; i < set.Items.Length(); ++i) {
                const QOV_Plugin_Data_Framework& entry = set.Items[i];
                const bool exists = QFileInfo::exists(qov_text::FromPath(entry.File_Name.View()));
                const int picture = exists ? Picture_Module : Picture_Module_Missing;
                auto* node = new QTreeWidgetItem(setNode, QStringList{qov_text::FromLatin1(entry.Caption.View())});
                node->setIcon(0, QIcon(pictures_[picture]));
                node->setData(0, kRolePicture, picture);
                node->setData(0, kRolePosition,
                              QVariant::fromValue(positionOf(Plugin_Entry_Index{g, inSub ? u : -1, s, i, inSub})));
            }
        };

        const qov_host::Plugin_Groups& groups = Groups();
        for (int32_t g = 0; g < groups.Length(); ++g) {
            const QOV_Plugin_Framework& group = groups[g];
            auto* groupNode = new QTreeWidgetItem(Tree, QStringList{qov_text::FromLatin1(group.Name.View())});
            groupNode->setIcon(0, folder);
            groupNode->setData(0, kRolePicture, Picture_Folder);
            for (int32_t s = 0; s < group.Addons.Length(); ++s)
                addSet(groupNode, group.Addons[s], g, -1, s, false);
            for (int32_t u = 0; u < group.Subs.Length(); ++u) {
                const QOV_Sub_Addons& sub = group.Subs[u];
                auto* subNode = new QTreeWidgetItem(groupNode, QStringList{qov_text::FromLatin1(sub.Name.View())});
                subNode->setIcon(0, folder);
                subNode->setData(0, kRolePicture, Picture_Folder);
                for (int32_t s = 0; s < sub.Sets.Length(); ++s)
                    addSet(subNode, sub.Sets[s], g, u, s, true);
            }
        }
    } catch (...) {
        main_->Report_Error(false, QStringLiteral("Error while Listing Q.O.V Plugins."));
    }
}

void TQOV_Plugins_Page::selectionChanged(QTreeWidgetItem* Item)
{
    if (!Item) {
        Delete_Button->setEnabled(false);
        return;
    }
    Item->setExpanded(true);
    const int picture = Item->data(0, kRolePicture).toInt();
    Delete_Button->setEnabled(picture == Picture_Module || picture == Picture_Module_Missing);
}

// ---------------------------------------------------------------------------
// Showing and closing the manager

void TQOV_Plugins_Page::showEvent(QShowEvent* event)
{
    QOV_Location = "QOV Plugins 002002";
    const qov_host::Host_Settings& s = main_->Settings;
    move(s.Plugins_Left, s.Plugins_Top);
    resize(std::max(s.Plugins_Width, minimumWidth()), std::max(s.Plugins_Height, minimumHeight()));
    QWidget::showEvent(event);
    QCoreApplication::processEvents();
}

void TQOV_Plugins_Page::closeEvent(QCloseEvent* event)
{
    QOV_Location = "QOV Plugins 002001";
    qov_host::Host_Settings& s = main_->Settings;
    const QRect frame = frameGeometry();
    s.Plugins_Top = frame.top();
    s.Plugins_Left = frame.left();
    s.Plugins_Width = width();
    s.Plugins_Height = height();
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------
// "&Add" and "&Delete"

void TQOV_Plugins_Page::AddClicked()
{
    QOV_Location = "QOV Plugins 002004";
    try {
        OpenDialog1->setDirectory(QDir::currentPath());
        OpenDialog1->selectNameFilter(OpenDialog1->nameFilters().first());
        if (OpenDialog1->exec() != QDialog::Accepted)
            return;
        const QStringList chosen = OpenDialog1->selectedFiles();
        if (chosen.isEmpty())
            return;
        // Closing the modules would drop their unsaved work: every open module
        // is asked first, and one refusal abandons the add.
        if (!PluginsCanClose())
            return;
        UnloadPlugins();
        for (qsizetype i = chosen.size() - 1; i >= 0; --i) {
            if (QFileInfo::exists(chosen[i]))
                RegisterPlugin(qov_text::ToPath(QFileInfo(chosen[i]).absoluteFilePath()));
        }
        BuildPluginTree();
        qov_host::Save_Plugin_Paths(Groups(), main_->Plugin_List_File(), QOV_Location);
        ReloadPlugins();
        QCoreApplication::processEvents();
        qov_platform::PostMessage(qov_platform::ApplicationWindow(), WM_PLUGINS_RELOADED, 0, 0);
    } catch (...) {
        main_->Report_Error(false, QStringLiteral("Error while implementing Q.O.V Addons."));
    }
}

void TQOV_Plugins_Page::DeleteClicked()
{
    QOV_Location = "QOV Plugins 002012";
    QTreeWidgetItem* node = Tree->currentItem();
    if (!node)
        return;
    const QString text = node->text(0);
    try {
        const int picture = node->data(0, kRolePicture).toInt();
        if (picture != Picture_Module && picture != Picture_Module_Missing)
            return;
        const int answer = main_->Message_Page()->ShowPage(
            QStringLiteral("Are you sure you want to delete: ") + text, QStringLiteral("Confirmation"), 3,
            QList<int>{6, 7}, QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")});
        if (answer != 6)
            return;
        // As with adding: ask the open modules before closing them.
        if (!PluginsCanClose())
            return;
        RemovePlugin(indexOf(node->data(0, kRolePosition)));
        node = nullptr; // the tree is rebuilt below
        qov_host::Save_Plugin_Paths(Groups(), main_->Plugin_List_File(), QOV_Location);
        ReloadPlugins();
        BuildPluginTree();
        QCoreApplication::processEvents();
        qov_platform::PostMessage(qov_platform::ApplicationWindow(), WM_PLUGINS_RELOADED, 0, 0);
    } catch (...) {
        main_->Report_Error(false, QStringLiteral("Error while deleting Q.O.V Plugin: ") + text);
    }
}

void TQOV_Plugins_Page::RemovePlugin(const Plugin_Entry_Index& Index)
{
    QOV_Location = "QOV Plugins 002013";
    UnloadPlugins();
    qov_host::Plugin_Groups& groups = Groups();
    if (!qov_host::Find_Entry(groups, Index))
        throw std::out_of_range("no module at that position");
    QOV_Plugin_Framework& group = groups[Index.Group];
    DynArray<QOV_Addons_Set>& sets = Index.In_Sub ? group.Subs[Index.Sub].Sets : group.Addons;
    sets[Index.Set].Items.Delete(Index.Item);
}

// ---------------------------------------------------------------------------
// Messages

qov_platform::LResult TQOV_Plugins_Page::DragDrop_Resize(qov_platform::WParam Count)
{
    // The count comes from a module: one that cannot be an array length is refused.
    if (Count > static_cast<qov_platform::WParam>(INT32_MAX))
        return 0;
    try {
        cells_->DragDrop_Record().Indices.SetLength(static_cast<int32_t>(Count));
    } catch (...) {
        return 0;
    }
    return 1;
}

void TQOV_Plugins_Page::dropData()
{
    const Plugin_Entry_Index target = copyTarget(cells_->DragDrop_Record());
    Run_Entry(target);
    // The target may have refused to open: no window, nothing sent.
    if (const QOV_Plugin_Data_Framework* entry = qov_host::Find_Entry(Groups(), target)) {
        if (entry->Module != 0 && qov_platform::IsWindow(entry->Window))
            qov_platform::SendMessage(entry->Window, WM_DROP_DATA, 0, 0);
    }
}

void TQOV_Plugins_Page::reloadBeforeForwarding(uint32_t Message)
{
    if (Message >= WM_DATABASE_CHANGED_1 && Message <= WM_DATABASE_CHANGED_3)
        main_->LoadDatabase();
    else if (Message == WM_RESTART_DATABASE)
        main_->Reload_Database_With_Restart();
}

void TQOV_Plugins_Page::forwardBroadcast(uint32_t Message)
{
    // The windows first: a module handling its copy may post more, never
    // change which modules are open.
    std::vector<WindowHandle> windows;
    for (qov_host::Plugin_Entry_List* list : {&Background_List(), &Button_List(), &Menu_List()}) {
        for (int32_t i = 0; i < list->Length(); ++i) {
            const QOV_Plugin_Data_Framework* entry = qov_host::Find_Entry(Groups(), (*list)[i]);
            if (entry && entry->Module != 0)
                windows.push_back(entry->Window);
        }
    }
    for (WindowHandle window : windows)
        qov_platform::SendMessage(window, Message, 1, 0);
}

LibraryHandle TQOV_Plugins_Page::FindPluginModule(WindowHandle Window)
{
    if (Window == 0)
        return 0;
    for (qov_host::Plugin_Entry_List* list : {&Background_List(), &Button_List(), &Menu_List()}) {
        for (int32_t i = 0; i < list->Length(); ++i) {
            const QOV_Plugin_Data_Framework* entry = qov_host::Find_Entry(Groups(), (*list)[i]);
            if (entry && entry->Module != 0 && entry->Window == Window)
                return entry->Module;
        }
    }
    return 0;
}

void TQOV_Plugins_Page::DropFilesOnPlugin(WindowHandle Window, const qov_platform::MessageRecord& Message)
{
    QOV_Location = "QOV Plugins 002023";
    const LibraryHandle module = FindPluginModule(Window);
    if (module == 0)
        return;
    auto dropped = reinterpret_cast<DraggedDropped_Files_Function>(
        qov_platform::GetProcAddress(module, Export_DraggedDropped_Files));
    if (!dropped)
        return;
    try {
        dropped(&Message);
    } catch (...) {
        main_->Report_Error(true, QStringLiteral("Error while Dropping Files."));
    }
}

bool TQOV_Plugins_Page::ApplicationHook(qov_platform::MessageRecord& Message)
{
    QOV_Location = "QOV Plugins 002021";
    const uint32_t number = Message.Message;
    switch (number) {
    case WM_BUSY_CURSOR:
        TQOV_Main_Page::Set_Busy_Cursor(true);
        return true;
    case WM_NORMAL_CURSOR:
        TQOV_Main_Page::Set_Busy_Cursor(false);
        return true;
    case WM_RELOAD_DATABASE:
        main_->LoadDatabase();
        return true;
    case WM_DROP_DATA:
        dropData();
        return true;
    default:
        break;
    }
    if (!qov_platform::IsBroadcastMessage(number) && number != WM_DROPFILES)
        return false;

    reloadBeforeForwarding(number);
    if (number == WM_DROPFILES) {
        // The window the files were dropped on, as the drop named it: the
        // pointer may have moved on since.
        const WindowHandle target = Message.Window;
        qov_platform::BringToFront(target);
        DropFilesOnPlugin(target, Message);
    }
    if (Message.wParam == 0)
        forwardBroadcast(number);
    return false;
}

bool TQOV_Plugins_Page::event(QEvent* event)
{
    qov_platform::MessageEvent* message = qov_platform::AsMessage(event);
    if (!message)
        return QWidget::event(event);

    const qov_platform::MessageRecord record = message->Record;
    const uint32_t number = record.Message;
    // A posted message has passed the hook already; acting on it again here
    // would reload and forward twice.
    const bool sent = !message->Posted;
    switch (number) {
    case WM_DRAGDROP_RESIZE:
        message->Result = DragDrop_Resize(record.wParam);
        return true;
    case WM_PLUGIN_SHOW:
    case WM_PLUGIN_CLOSE:
        message->Result = 1;
        return true;
    case WM_RELOAD_DATABASE:
        if (sent)
            main_->LoadDatabase();
        message->Result = 1;
        return true;
    case WM_DROP_DATA:
        if (sent)
            dropData();
        message->Result = 1;
        return true;
    case WM_BUSY_CURSOR:
    case WM_NORMAL_CURSOR:
        if (sent)
            TQOV_Main_Page::Set_Busy_Cursor(number == WM_BUSY_CURSOR);
        message->Result = 1;
        return true;
    case WM_LOTTOLIST_CHANGED:
    case WM_HOST_CLOSING:
    case WM_DATABASE_CHANGED_1:
    case WM_DATABASE_CHANGED_2:
    case WM_DATABASE_CHANGED_3:
    case WM_PLUGINS_RELOADED:
    case WM_RESTART_DATABASE:
        if (sent) {
            reloadBeforeForwarding(number);
            if (record.wParam == 0)
                forwardBroadcast(number);
        }
        message->Result = 1;
        return true;
    default:
        return QWidget::event(event);
    }
}
