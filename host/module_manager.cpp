#include "host/module_manager.h"

#include "host/host_cells.h"
#include "host/host_location.h"
#include "framework/lotto.h"
#include "framework/ui/message_page.h"
#include "host/shared/qov_error_report.h"
#include "platform/qov_pending_paint.h"
#include "platform/qov_window.h"
#include "framework/ui/qt_text.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QImage>
#include <QMessageBox>
#include <QMetaType>
#include <QPixmapCache>

#include <climits>
#include <cstring>
#include <stdexcept>

using qov_host::QOV_Location;
using qov_platform::LibraryHandle;

// The hook sees every posted message first; the manager window answers those
// sent (or posted) to it.
namespace qov_host {
enum class Message_Act {
    Busy_Cursor,
    Normal_Cursor,
    Reload_Database,
    Drop_Data,
    Notify,          // reloaded for where needed, then forwarded to the modules
    Drag_Drop_Resize,
    Acknowledge,     // answered 1, nothing done
};
} // namespace qov_host

using qov_host::Message_Act;

namespace {

QString fileNameOnly(const std::string& path)
{
    return QFileInfo(qov_text::FromPath(path)).fileName();
}

void setBusyCursor(bool Busy)
{
    QOV_Error_Reporter::Set_Busy_Cursor(Busy);
}

struct Message_Rule {
    uint32_t Message;
    Message_Act Act;
};

constexpr Message_Rule kMessageRules[] = {
    {WM_BUSY_CURSOR, Message_Act::Busy_Cursor},
    {WM_NORMAL_CURSOR, Message_Act::Normal_Cursor},
    {WM_RELOAD_DATABASE, Message_Act::Reload_Database},
    {WM_DROP_DATA, Message_Act::Drop_Data},
    {WM_DRAGDROP_RESIZE, Message_Act::Drag_Drop_Resize},
    {WM_PLUGIN_SHOW, Message_Act::Acknowledge},
    {WM_PLUGIN_CLOSE, Message_Act::Acknowledge},
    {WM_LOTTOLIST_CHANGED, Message_Act::Notify},
    {WM_HOST_CLOSING, Message_Act::Notify},
    {WM_DATABASE_CHANGED_1, Message_Act::Notify},
    {WM_DATABASE_CHANGED_2, Message_Act::Notify},
    {WM_DATABASE_CHANGED_3, Message_Act::Notify},
    {WM_PLUGINS_RELOADED, Message_Act::Notify},
    {WM_RESTART_DATABASE, Message_Act::Notify},
};

const Message_Rule* ruleFor(uint32_t message)
{
    for (const Message_Rule& rule : kMessageRules) {
        if (rule.Message == message)
            return &rule;
    }
    return nullptr;
}

// The posted messages that reload the draws or close the modules.
bool reloads(uint32_t message)
{
    return message == WM_RELOAD_DATABASE || message == WM_RESTART_DATABASE ||
           (message >= WM_DATABASE_CHANGED_1 && message <= WM_DATABASE_CHANGED_3);
}

// How often a put-off request looks whether the nested loop has ended.
constexpr int kDeferRetryMs = 50;

// The acts the hook consumes: a module asks the host itself.
bool isHostCommand(Message_Act act)
{
    return act == Message_Act::Busy_Cursor || act == Message_Act::Normal_Cursor ||
           act == Message_Act::Reload_Database || act == Message_Act::Drop_Data;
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

TQOV_Module_Manager::TQOV_Module_Manager(TQOV_Module_Host& Host, QOV_Host_Cells& Cells) : host_(Host), cells_(Cells)
{
    // Qt keeps the type record of the first binary that puts one of these
    // enums into item data (check boxes, alignments); were that a module,
    // the record would point into it once it is unloaded. The host's go first.
    QMetaType::fromType<Qt::CheckState>().id();
    QMetaType::fromType<Qt::Alignment>().id();
}

TQOV_Module_Manager::~TQOV_Module_Manager() = default;

qov_host::Plugin_Groups& TQOV_Module_Manager::Groups()
{
    return cells_.Groups();
}
qov_host::Plugin_Entry_List& TQOV_Module_Manager::Button_List()
{
    return cells_.Button_List();
}
qov_host::Plugin_Entry_List& TQOV_Module_Manager::Menu_List()
{
    return cells_.Menu_List();
}
qov_host::Plugin_Entry_List& TQOV_Module_Manager::Background_List()
{
    return cells_.Background_List();
}

// ---------------------------------------------------------------------------
// Creation, cells

void TQOV_Module_Manager::CreateSharedMaps()
{
    const bool created = cells_.Plugin_Array.Open(qov_cell::Track_Plugin_Array, sizeof(qov_host::Plugin_Groups)) &&
                         cells_.BackGround.Open(qov_cell::Track_BackGround_Plugins, sizeof(qov_host::Plugin_Entry_List)) &&
                         cells_.Addon_Buttons.Open(qov_cell::Track_Addon_Buttons, sizeof(qov_host::Plugin_Entry_List)) &&
                         cells_.Plugins_Menu.Open(qov_cell::Track_Plugins_Menu, sizeof(qov_host::Plugin_Entry_List)) &&
                         cells_.DragDrop.Open(qov_cell::Track_DragDrop, sizeof(DragDrop_Framework));
    if (!created)
        host_.Report_Error(true, QStringLiteral("Error Creating Memmory Map File..."));
}

void TQOV_Module_Manager::Set_Manager_Window(WindowHandle Window)
{
    DragDrop_Framework& record = cells_.DragDrop_Record();
    record.Host_Window = Window;
    if (TQOV_Lotto* lotto = host_.Lotto())
        lotto->Plugins_Window = Window;
    record.Indices.SetLength(1);
}

void TQOV_Module_Manager::CloseSharedMaps()
{
    QOV_Host_Cells::Release<DragDrop_Framework>(cells_.DragDrop);
    QOV_Host_Cells::Release<qov_host::Plugin_Entry_List>(cells_.Plugins_Menu);
    QOV_Host_Cells::Release<qov_host::Plugin_Entry_List>(cells_.Addon_Buttons);
    QOV_Host_Cells::Release<qov_host::Plugin_Groups>(cells_.Plugin_Array);
    QOV_Host_Cells::Release<qov_host::Plugin_Entry_List>(cells_.BackGround);
    cells_.Mem_Map.Close();
}

// ---------------------------------------------------------------------------
// Registration

int32_t TQOV_Module_Manager::FindOrAddGroup(const std::string& Name)
{
    QOV_Location = "QOV Plugins 002006";
    return qov_host::FindOrAddGroup(Groups(), Name);
}

int32_t TQOV_Module_Manager::FindOrAddSub(int32_t Group, const std::string& Name)
{
    QOV_Location = "QOV Plugins 002007";
    return qov_host::FindOrAddSub(Groups(), Group, Name);
}

int32_t TQOV_Module_Manager::FindOrAddGroupSet(int32_t Group, const std::string& Kind)
{
    QOV_Location = "QOV Plugins 002008";
    return qov_host::FindOrAddGroupSet(Groups(), Group, Kind);
}

int32_t TQOV_Module_Manager::FindOrAddSubSet(int32_t Group, int32_t Sub, const std::string& Kind)
{
    QOV_Location = "QOV Plugins 002009";
    return qov_host::FindOrAddSubSet(Groups(), Group, Sub, Kind);
}

void TQOV_Module_Manager::RegisterPlugin(const std::string& FileName)
{
    QOV_Location = "QOV Plugins 002005";
    const LibraryHandle library = qov_platform::LoadLibrary(FileName);
    if (library == 0) {
        host_.Report_Error(false, QStringLiteral("Q.O.V Plugin not found:\r") + qov_text::FromPath(FileName));
        return;
    }
    try {
        auto plugin_data = reinterpret_cast<Plugin_Data_Function>(
            qov_platform::GetProcAddress(library, Export_Plugin_Data));
        if (!plugin_data) {
            host_.Report_Error(false,
                                QStringLiteral("Function not found in Q.O.V Plugin:\r") + qov_text::FromPath(FileName));
        } else {
            Plugin_Data_Description info{};
            const std::string folder = qov_host::Folder_Of(FileName);
            plugin_data(&info, folder.c_str(), host_.User_Prefix().c_str());
            // The texts are copied while the library is still loaded.
            qov_host::File_Plugin(Groups(), FileName, info);
        }
    } catch (...) {
        host_.Report_Error(false, QStringLiteral("Q.O.V Plugin not found:\r") + qov_text::FromPath(FileName));
    }
    qov_platform::FreeLibrary(library);
}

void TQOV_Module_Manager::RegisterAllPlugins()
{
    const std::vector<std::string> paths = Paths;
    for (const std::string& path : paths) {
        if (QFileInfo::exists(qov_text::FromPath(path)))
            RegisterPlugin(path);
    }
}

std::string TQOV_Module_Manager::pictureFile()
{
    if (!pictures_ || !pictures_->isValid())
        pictures_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/qov-pictures-XXXXXX"));
    if (!pictures_->isValid())
        return host_.Program_Folder() + "/data/addon.bmp";
    return qov_text::ToPath(pictures_->filePath(QStringLiteral("addon.bmp")));
}

bool TQOV_Module_Manager::LoadAddonImage(const std::string& FileName)
{
    QOV_Location = "QOV Plugins 002017";
    QPixmap picture;
    bool loaded = false;
    const LibraryHandle library = qov_platform::LoadLibrary(FileName);
    if (library == 0) {
        host_.Report_Error(false, QStringLiteral("Q.O.V Addon not found:\r") + qov_text::FromPath(FileName));
    } else {
        auto addon_data =
            reinterpret_cast<Addon_Data_Function>(qov_platform::GetProcAddress(library, Export_Addon_Data));
        if (!addon_data) {
            host_.Report_Error(false,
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
                host_.Report_Error(false, QStringLiteral("Error while implementing Q.O.V Addons."));
            }
        }
        qov_platform::FreeLibrary(library);
    }
    if (!loaded) {
        picture = QPixmap(32, 32);
        picture.fill(Qt::transparent);
    }
    buttons_.back().Picture = picture;
    return loaded;
}

// ---------------------------------------------------------------------------
// Opening and closing modules

void TQOV_Module_Manager::showInformation(const QString& Text)
{
    host_.Message_Page()->ShowPage(Text, QStringLiteral("Information"), 2, QList<int>{1},
                                    QStringList{QStringLiteral("&OK")});
}

void TQOV_Module_Manager::RunPlugin(int32_t Group, int32_t Sub, int32_t Set, int32_t Item)
{
    runEntry(Group, Sub, Set, Item, false, "QOV Plugins 002018", true);
}

void TQOV_Module_Manager::RunSubPlugin(int32_t Group, int32_t Sub, int32_t Set, int32_t Item)
{
    runEntry(Group, Sub, Set, Item, true, "QOV Plugins 002019", false);
}

void TQOV_Module_Manager::Run_Entry(const Plugin_Entry_Index& Index)
{
    if (Index.In_Sub)
        RunSubPlugin(Index.Group, Index.Sub, Index.Set, Index.Item);
    else
        RunPlugin(Index.Group, Index.Sub, Index.Set, Index.Item);
}

void TQOV_Module_Manager::runEntry(int32_t Group, int32_t Sub, int32_t Set, int32_t Item, bool InSub,
                                 const char* Location, bool BusyCursor)
{
    QOV_Location = Location;
    if (BusyCursor)
        setBusyCursor(true);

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
                    // The module writes its window into a local, not into the
                    // entry: the tables live in cell memory and are rebuilt
                    // (moved) when the module's opening runs a posted restart,
                    // so the entry's address may be gone when it returns.
                    WindowHandle window = 0;
                    const bool opened = run(qov_platform::ApplicationWindow(), library, &window, folder.c_str(),
                                            host_.User_Prefix().c_str(), Host_Interface_Version);
                    entry = qov_host::Find_Entry(Groups(), Group, Sub, Set, Item, InSub);
                    // A module that failed may have destroyed the window it
                    // wrote: only a successful open leaves a handle behind.
                    if (entry && entry->Module == library)
                        entry->Window = opened ? window : 0;
                    if (!opened) {
                        // The library stays loaded and the entry counts as open until the modules are closed.
                        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Q.O.V"),
                                        QStringLiteral("Error While sending data to: \n") + fileNameOnly(file),
                                        QMessageBox::Ok);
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
        setBusyCursor(false);
}

void TQOV_Module_Manager::ActivatePlugin(WindowHandle Window)
{
    // A refused module has no window: nothing is sent.
    if (!qov_platform::IsWindow(Window))
        return;
    qov_platform::SendMessage(Window, WM_PLUGIN_SHOW, 0, 0);
    qov_platform::BringToFront(Window);
}

bool TQOV_Module_Manager::forEachListed(const std::function<bool(const Plugin_Entry_Index&)>& Visit)
{
    for (qov_host::Plugin_Entry_List* list : {&Background_List(), &Button_List(), &Menu_List()}) {
        // A visit may change the lists; each step reads them afresh.
        for (int32_t i = 0; i < list->Length(); ++i) {
            const Plugin_Entry_Index index = (*list)[i];
            if (!Visit(index))
                return false;
        }
    }
    return true;
}

bool TQOV_Module_Manager::forEachListedOpen(const std::function<bool(const QOV_Plugin_Data_Framework&)>& Visit)
{
    return forEachListed([&](const Plugin_Entry_Index& index) {
        const QOV_Plugin_Data_Framework* entry = qov_host::Find_Entry(Groups(), index);
        return !entry || entry->Module == 0 || Visit(*entry);
    });
}

void TQOV_Module_Manager::AutoOpenPlugins()
{
    forEachListed([this](const Plugin_Entry_Index& index) {
        const QOV_Plugin_Data_Framework* entry = qov_host::Find_Entry(Groups(), index);
        if (entry && entry->Auto_Open && entry->Enabled)
            Run_Entry(index);
        return true;
    });
}

void TQOV_Module_Manager::UnloadPlugins()
{
    QOV_Location = "QOV Plugins 002020";
    // A module's close may show a box: nothing opens while the others close.
    const Host_Work work(*this);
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
        // The style caches its pixmaps by palette, and the closed windows'
        // palettes are gone: their entries would only fill the cache to its
        // limit (10 MB) over a few hundred openings.
        QPixmapCache::clear();
    } catch (...) {
        Menu_List().Clear();
        Button_List().Clear();
        Background_List().Clear();
        host_.Report_Error(false, QStringLiteral("Error while closing Plugin data."));
        return;
    }
    Menu_List().Clear();
    Button_List().Clear();
    Background_List().Clear();
}

bool TQOV_Module_Manager::PluginsCanClose()
{
    return forEachListedOpen(
        [this](const QOV_Plugin_Data_Framework& entry) { return PluginCanClose(entry.Module); });
}

bool TQOV_Module_Manager::PluginCanClose(LibraryHandle Module)
{
    QOV_Location = "QOV Plugins 002022";
    auto can_close = reinterpret_cast<Addon_CanClose_QOV_Function>(
        qov_platform::GetProcAddress(Module, Export_Addon_CanClose_QOV));
    if (!can_close)
        return true;
    return can_close();
}

void TQOV_Module_Manager::ReloadPlugins()
{
    QOV_Location = "QOV Plugins 002014";
    const Host_Work work(*this);
    try {
        qov_host::Load_Plugin_Paths(Groups(), Paths, host_.Plugin_List_File(), QOV_Location);
        RegisterAllPlugins();
        qov_platform::Process_Events_But_Input();
        const std::string kind = host_.Database_Kind();
        const std::string subKind = host_.Database_Sub_Kind();
        BuildAddonButtons(kind, subKind);
        BuildPluginsMenuList(kind, subKind);
        BuildBackgroundList(kind, subKind);
        if (host_.Host_Visible())
            AutoOpenPlugins();
    } catch (...) {
        host_.Report_Error(false, QStringLiteral("Error while implementing Q.O.V Addons."));
    }
}

void TQOV_Module_Manager::RestartPlugins()
{
    QOV_Location = "QOV Plugins 002015";
    const Host_Work work(*this);
    try {
        UnloadPlugins();
        ReloadPlugins();
        qov_platform::Process_Events_But_Input();
    } catch (...) {
        host_.Report_Error(false, QStringLiteral("Error while implementing Q.O.V Addons."));
    }
}

// ---------------------------------------------------------------------------
// ---------------------------------------------------------------------------
// Lists, buttons, menu, tree

void TQOV_Module_Manager::BuildAddonButtons(const std::string& Kind, const std::string& SubKind)
{
    QOV_Location = "QOV Plugins 002016";
    Button_List().Clear();
    buttons_.clear();
    // The tool bar is rebuilt whatever happens below: without it the user
    // could not reach the plug-in manager to remove a faulty module.
    struct Announce {
        TQOV_Module_Manager* manager;
        ~Announce() { emit manager->Buttons_Changed(); }
    } announce{this};

    qov_host::Plugin_Entry_List order;
    qov_host::Build_Button_List(Groups(), Kind, SubKind, order);
    for (int32_t i = 0; i < order.Length(); ++i) {
        const Plugin_Entry_Index index = order[i];
        // Copied: loading the picture runs module code.
        const QOV_Plugin_Data_Framework* found = qov_host::Find_Entry(Groups(), index);
        if (!found)
            continue;
        const QOV_Plugin_Data_Framework entry = *found;
        const std::string file = entry.File_Name.Str();
        Button_List().Append(index);
        buttons_.push_back(
            Module_Button{qov_text::FromLatin1(entry.Caption.View()), QPixmap(), entry.Enabled, index, file});
        LoadAddonImage(file);
    }
}

void TQOV_Module_Manager::Run_Button(int Tag)
{
    qov_host::Plugin_Entry_List& list = Button_List();
    if (list.InRange(Tag))
        runCommand(list[Tag]);
    else if (Host_Working() && Tag >= 0 && Tag < static_cast<int>(buttons_.size()))
        // The work has emptied the lists (a switch closing the modules) and
        // the buttons still show: the press waits for the lists it rebuilds.
        runCommand(buttons_[Tag].Index, buttons_[Tag].File_Name);
}

void TQOV_Module_Manager::runCommand(const Plugin_Entry_Index& Index, std::string File)
{
    if (!Host_Working()) {
        Run_Entry(Index);
        return;
    }
    if (File.empty()) {
        const QOV_Plugin_Data_Framework* pressed = qov_host::Find_Entry(Groups(), Index);
        if (!pressed)
            return;
        File = pressed->File_Name.Str();
    }
    deferWhile(&TQOV_Module_Manager::Host_Working, [this, Index, file = std::move(File)] {
        // The work may have rebuilt the tables (another game, a module added
        // or deleted): the module is opened where a list names its file now.
        std::optional<Plugin_Entry_Index> found;
        forEachListed([&](const Plugin_Entry_Index& i) {
            const QOV_Plugin_Data_Framework* entry = qov_host::Find_Entry(Groups(), i);
            if (!entry || entry->File_Name.View() != file)
                return true;
            const bool same = i.Group == Index.Group && i.Sub == Index.Sub && i.Set == Index.Set &&
                              i.Item == Index.Item && i.In_Sub == Index.In_Sub;
            if (!found || same)
                found = i;
            return !same;
        });
        if (found)
            Run_Entry(*found);
    });
}

std::vector<TQOV_Module_Manager::Menu_Item> TQOV_Module_Manager::Menu_Items()
{
    QOV_Location = "QOV Plugins 002024";
    std::vector<Menu_Item> items;
    const qov_host::Plugin_Entry_List& list = Menu_List();
    for (int32_t i = 0; i < list.Length(); ++i) {
        const QOV_Plugin_Data_Framework* entry = qov_host::Find_Entry(Groups(), list[i]);
        if (entry)
            items.push_back(
                Menu_Item{qov_text::FromLatin1(entry->Caption.View()), entry->Enabled, list[i].In_Sub, i});
    }
    return items;
}

void TQOV_Module_Manager::Run_Menu_Item(int Position, bool In_Sub)
{
    QOV_Location = "QOV Plugins 002026";
    try {
        qov_platform::Paint_Pending();
        qov_host::Plugin_Entry_List& menu = Menu_List();
        if (!menu.InRange(Position))
            return;
        Plugin_Entry_Index index = menu[Position];
        index.In_Sub = In_Sub;
        runCommand(index);
    } catch (...) {
        host_.Report_Error(false, QStringLiteral("Error while executing Plugin."));
    }
}

void TQOV_Module_Manager::BuildPluginsMenuList(const std::string& Kind, const std::string& SubKind)
{
    QOV_Location = "QOV Plugins 002022";
    qov_host::Build_Kind_List(Groups(), Plugin_Kind_Plugin, Kind, SubKind, Menu_List());
}

void TQOV_Module_Manager::BuildBackgroundList(const std::string& Kind, const std::string& SubKind)
{
    qov_host::Build_Kind_List(Groups(), Plugin_Kind_BackGround, Kind, SubKind, Background_List());
}

bool TQOV_Module_Manager::Add_Modules(const QStringList& Files)
{
    QOV_Location = "QOV Plugins 002004";
    if (Defer_While_Nested([this, Files] { Add_Modules(Files); }))
        return false;
    const Host_Work work(*this);
    // Closing the modules would drop their unsaved work: every open module
    // is asked first, and one refusal abandons the add.
    if (!PluginsCanClose())
        return false;
    UnloadPlugins();
    for (qsizetype i = Files.size() - 1; i >= 0; --i) {
        if (QFileInfo::exists(Files[i]))
            RegisterPlugin(qov_text::ToPath(QFileInfo(Files[i]).absoluteFilePath()));
    }
    emit Tables_Changed();
    qov_host::Save_Plugin_Paths(Groups(), host_.Plugin_List_File(), QOV_Location);
    ReloadPlugins();
    qov_platform::Paint_Pending();
    qov_platform::PostMessage(qov_platform::ApplicationWindow(), WM_PLUGINS_RELOADED, 0, 0);
    return true;
}

bool TQOV_Module_Manager::Delete_Module(const Plugin_Entry_Index& Index)
{
    QOV_Location = "QOV Plugins 002012";
    if (Defer_While_Nested([this, Index] { Delete_Module(Index); }))
        return false;
    const Host_Work work(*this);
    // As with adding: ask the open modules before closing them.
    if (!PluginsCanClose())
        return false;
    RemovePlugin(Index);
    qov_host::Save_Plugin_Paths(Groups(), host_.Plugin_List_File(), QOV_Location);
    ReloadPlugins();
    emit Tables_Changed();
    qov_platform::Paint_Pending();
    qov_platform::PostMessage(qov_platform::ApplicationWindow(), WM_PLUGINS_RELOADED, 0, 0);
    return true;
}

void TQOV_Module_Manager::RemovePlugin(const Plugin_Entry_Index& Index)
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

qov_platform::LResult TQOV_Module_Manager::DragDrop_Resize(qov_platform::WParam Count)
{
    // The count comes from a module: one that cannot be an array length is refused.
    if (Count > static_cast<qov_platform::WParam>(INT32_MAX))
        return 0;
    try {
        cells_.DragDrop_Record().Indices.SetLength(static_cast<int32_t>(Count));
    } catch (...) {
        return 0;
    }
    return 1;
}

void TQOV_Module_Manager::dropData()
{
    // The target opens once the host's work is over, from the record as it is then.
    if (deferWhile(&TQOV_Module_Manager::Host_Working, [this] { dropData(); }))
        return;
    const Plugin_Entry_Index target = copyTarget(cells_.DragDrop_Record());
    Run_Entry(target);
    // The target may have refused to open: no window, nothing sent.
    if (const QOV_Plugin_Data_Framework* entry = qov_host::Find_Entry(Groups(), target)) {
        if (entry->Module != 0 && qov_platform::IsWindow(entry->Window))
            qov_platform::SendMessage(entry->Window, WM_DROP_DATA, 0, 0);
    }
}

void TQOV_Module_Manager::reloadBeforeForwarding(uint32_t Message)
{
    if (Message >= WM_DATABASE_CHANGED_1 && Message <= WM_DATABASE_CHANGED_3)
        host_.LoadDatabase();
    else if (Message == WM_RESTART_DATABASE)
        host_.Reload_Database_With_Restart();
}

void TQOV_Module_Manager::forwardBroadcast(uint32_t Message)
{
    // The windows first: a module handling its copy may post more, never
    // change which modules are open.
    std::vector<WindowHandle> windows;
    forEachListedOpen([&](const QOV_Plugin_Data_Framework& entry) {
        windows.push_back(entry.Window);
        return true;
    });
    for (WindowHandle window : windows)
        qov_platform::SendMessage(window, Message, 1, 0);
}

LibraryHandle TQOV_Module_Manager::FindPluginModule(WindowHandle Window)
{
    if (Window == 0)
        return 0;
    LibraryHandle found = 0;
    forEachListedOpen([&](const QOV_Plugin_Data_Framework& entry) {
        if (entry.Window == Window)
            found = entry.Module;
        return found == 0;
    });
    return found;
}

void TQOV_Module_Manager::DropFilesOnPlugin(WindowHandle Window, const qov_platform::MessageRecord& Message)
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
        host_.Report_Error(true, QStringLiteral("Error while Dropping Files."));
    }
}

void TQOV_Module_Manager::perform(Message_Act Act, const qov_platform::MessageRecord& Message)
{
    switch (Act) {
    case Message_Act::Busy_Cursor:
        setBusyCursor(true);
        break;
    case Message_Act::Normal_Cursor:
        setBusyCursor(false);
        break;
    case Message_Act::Reload_Database:
        host_.LoadDatabase();
        break;
    case Message_Act::Drop_Data:
        dropData();
        break;
    case Message_Act::Notify:
        reloadBeforeForwarding(Message.Message);
        if (Message.wParam == 0)
            forwardBroadcast(Message.Message);
        break;
    case Message_Act::Drag_Drop_Resize:
    case Message_Act::Acknowledge:
        break;
    }
}

bool TQOV_Module_Manager::Module_Code_Below()
{
    // The application's own loop is level 1.
    return QThread::currentThread()->loopLevel() > 1;
}

bool TQOV_Module_Manager::Defer_While_Nested(const std::function<void()>& Request)
{
    return deferWhile(&TQOV_Module_Manager::mustWait, Request);
}

bool TQOV_Module_Manager::deferWhile(bool (TQOV_Module_Manager::*Waits)() const,
                                     const std::function<void()>& Request)
{
    if (!(this->*Waits)())
        return false;
    QTimer::singleShot(kDeferRetryMs, this, [this, Waits, Request] {
        if (!deferWhile(Waits, Request))
            Request();
    });
    return true;
}

bool TQOV_Module_Manager::ApplicationHook(qov_platform::MessageRecord& Message)
{
    QOV_Location = "QOV Plugins 002021";
    const uint32_t number = Message.Message;
    if (reloads(number) && mustWait()) {
        // Posted again once the nested loop or the host's work is over, and
        // handled then.
        const qov_platform::MessageRecord later = Message;
        Defer_While_Nested([later] {
            qov_platform::PostMessage(later.Window, later.Message, later.wParam, later.lParam);
        });
        return true;
    }
    const Message_Rule* rule = ruleFor(number);
    if (rule && isHostCommand(rule->Act)) {
        perform(rule->Act, Message);
        return true;
    }
    if (number == WM_DROPFILES) {
        // The window the files were dropped on, as the drop named it: the
        // pointer may have moved on since.
        const WindowHandle target = Message.Window;
        qov_platform::BringToFront(target);
        DropFilesOnPlugin(target, Message);
        if (Message.wParam == 0)
            forwardBroadcast(number);
        return false;
    }
    // Every notification number is forwarded, also those the host has no
    // rule of its own for.
    if (qov_platform::IsBroadcastMessage(number))
        perform(Message_Act::Notify, Message);
    return false;
}


std::optional<qov_platform::LResult> TQOV_Module_Manager::Manager_Window_Message(
    const qov_platform::MessageRecord& Message, bool Posted)
{
    const Message_Rule* rule = ruleFor(Message.Message);
    if (!rule)
        return std::nullopt;
    if (rule->Act == Message_Act::Drag_Drop_Resize)
        return DragDrop_Resize(Message.wParam);
    if (!Posted && reloads(Message.Message)) {
        // Sent: the sender's code waits below for the answer, and a restart
        // would free its library under it. The hook does it from the loop.
        qov_platform::PostMessage(qov_platform::ApplicationWindow(), Message.Message, Message.wParam,
                                  Message.lParam);
        return 1;
    }
    // A posted message has passed the hook already; acting on it again here
    // would reload and forward twice.
    if (!Posted)
        perform(rule->Act, Message);
    return 1;
}
