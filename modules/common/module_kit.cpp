#include "modules/common/module_kit.h"

#include "framework/ui/message_page.h"
#include "platform/qov_cells.h"
#include "platform/qov_shell.h"
#include "framework/stats_record.h"
#include "framework/ui/window_geometry.h"
#include "framework/ui/window_owner.h"
#include "host/shared/settings_folder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMessageBox>
#include <QWidget>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace qov_kit {

namespace {

// One set per loaded module: every module links its own copy of the kit.
std::unique_ptr<Module_Frame> g_frame;
std::unique_ptr<Module> g_module;
Message_Box_Function g_messageBox = &Default_Message_Box;

// Whatever is still open when the library is unmapped without WM_PLUGIN_CLOSE.
struct Unload_Guard {
    ~Unload_Guard()
    {
        if (QCoreApplication::instance())
            Shut_Down();
    }
} g_unloadGuard;

QString fromBytes(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

const void* libraryBase()
{
    Dl_info self{};
    if (::dladdr(reinterpret_cast<const void*>(&libraryBase), &self) == 0)
        return nullptr;
    return self.dli_fbase;
}

// Objects whose class this library defines: their virtual table lies in it.
bool madeByThisLibrary(const QObject* object)
{
    const void* base = libraryBase();
    const void* vtable = *reinterpret_cast<const void* const*>(object);
    Dl_info info{};
    return base && ::dladdr(vtable, &info) != 0 && info.dli_fbase == base;
}

// Top-level widgets of the module's classes that the module forgot: they
// would run its code after the library is gone.
void removeLeftovers()
{
    if (!qApp)
        return;
    std::vector<QPointer<QWidget>> leftovers;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (madeByThisLibrary(widget))
            leftovers.emplace_back(widget);
    }
    for (const QPointer<QWidget>& widget : leftovers)
        delete widget.data();
}

bool checkStaticVersion(const Module_Description& d)
{
    qov_platform::SharedCell cell;
    // Opening creates the cell empty when no producer holds it.
    if (!cell.Open(qov_cell::Static_QOV_Version, 4)) {
        Show_Message_Box(QStringLiteral("Error Creating Memmory Map File..."));
        return false;
    }
    const auto* page = static_cast<const unsigned char*>(cell.Data());
    const std::size_t length = std::min<std::size_t>(page[0], cell.Size() - 1);
    const std::string found(reinterpret_cast<const char*>(page + 1), length);
    cell.Close();
    if (found == ::Static_Data_Version)
        return true;
    Show_Message_Box(QString::fromLatin1(d.Static_Version_Prefix) +
                     QStringLiteral("Static QOV Version does not match\r") +
                     QString::fromLatin1(found.substr(0, 10).c_str()) + QStringLiteral(" :: ") +
                     QString::fromLatin1(::Static_Data_Version.data(), qsizetype(::Static_Data_Version.size())));
    return false;
}

// The main window's keys, in the order a new file shows them.
constexpr qov_ui::Geometry_Key kGeometryKeys[] = {qov_ui::Geometry_Key::Visible, qov_ui::Geometry_Key::Height,
                                                  qov_ui::Geometry_Key::Width, qov_ui::Geometry_Key::Top,
                                                  qov_ui::Geometry_Key::Left};

} // namespace

// The main window's show, hide and close, as the frame answers them.
class Module_Frame::Window_Watcher : public QObject {
public:
    Window_Watcher(Module_Frame& frame, QWidget* window) : QObject(window), frame_(frame), window_(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            // The stored geometry was applied before the show; a restore
            // from the task bar shows the window where the user left it.
            if (!event->spontaneous())
                frame_.Location = frame_.description_.Location_Show;
            break;
        case QEvent::Hide:
            if (!event->spontaneous() && !frame_.closed_) {
                frame_.Location = frame_.description_.Location_Hide;
                frame_.storeGeometry();
            }
            break;
        case QEvent::Close:
            // The user's close only hides; WM_PLUGIN_CLOSE really closes.
            if (!frame_.mayClose_) {
                event->ignore();
                window_->hide();
                return true;
            }
            frame_.formClose();
            break;
        default:
            break;
        }
        return false;
    }

private:
    Module_Frame& frame_;
    QWidget* window_; // not owned: the parent
};

Module_Frame::Module_Frame(const Module_Description& Description, std::string Folder, std::string User_Prefix)
    : description_(Description), folder_(std::move(Folder)), userPrefix_(std::move(User_Prefix))
{
    settingsFile_ = folder_ + "/" + description_.Settings_File;
    stored_ = description_.Default_Geometry;
    reporter_.Log_File = fromBytes(folder_ + "/qov.log");
    reporter_.Location = &Location;
    reporter_.User_Prefix = &userPrefix_;
    reporter_.Post_Normal_Cursor = description_.Report_Posts_Normal_Cursor;
}

Module_Frame::~Module_Frame()
{
    // A frame that never closed for good (a failed opening, an unload without
    // WM_PLUGIN_CLOSE) saves nothing but still lets go of everything.
    closed_ = true;
    Close_Shared_Maps();
    while (!companions_.empty())
        companions_.pop_back();
    reporter_.Message_Page = nullptr;
    messagePage_.reset();
    mainWindow_.reset();
}

void Module_Frame::Report_Error(bool Fatal, const QString& Msg)
{
    reporter_.Report_Error(Fatal, Msg);
}

void Make_Companion_Window(QWidget& Window, qov_platform::Companion_Role Role)
{
    qov_platform::Make_Companion_Window(Window, Role);
}

QWidget* Module_Frame::Own_Window(std::unique_ptr<QWidget> Window)
{
    if (!Window)
        return nullptr;
    Window->setAttribute(Qt::WA_QuitOnClose, false);
    // Windows made after the main window are owned by it from the start.
    if (mainWindow_ && !Window->parentWidget())
        qov_ui::Set_Owner(*Window, mainWindow_.get());
    companions_.push_back(std::move(Window));
    return companions_.back().get();
}

const qov_platform::SharedCell* Module_Frame::findCell(std::string_view name, Access needed) const
{
    for (const Open_Cell& open : cells_) {
        if (open.Name == name && open.Cell.IsOpen())
            return needed == Access::Read_Write && open.Mode != Access::Read_Write ? nullptr : &open.Cell;
    }
    return nullptr;
}

void Module_Frame::Open_Shared_Maps()
{
    Close_Shared_Maps();
    std::vector<Cell_Use> wanted{{qov_cell::QOV_Mem_Map, Access::Read_Only}};
    wanted.insert(wanted.end(), description_.Cells.begin(), description_.Cells.end());
    cells_.reserve(wanted.size());
    for (const Cell_Use& use : wanted) {
        cells_.push_back(Open_Cell{use.Name, use.Mode, {}});
        if (!cells_.back().Cell.Open(use.Name, 4))
            Report_Error(true, QStringLiteral("Error Creating Memmory Map File..."));
    }
}

void Module_Frame::Close_Shared_Maps()
{
    while (!cells_.empty())
        cells_.pop_back(); // the reverse order of opening
}

void Module_Frame::Load_Page_Settings()
{
    Location = description_.Location_Load_Settings;
    try {
        const qov_platform::IniFile ini(settingsFile_);
        if (!ini.Readable()) {
            Report_Error(false, QStringLiteral("Error while Loading Q.O.V Settings."));
            return;
        }
        const std::string section = Section();
        // "Visible" is read on its own, before the module opens.
        stored_ = qov_ui::Read_Window_Geometry(ini, section, kGeometryKeys, {description_.Default_Geometry}).Frame;
        frameStored_ = ini.ValueExists(section, qov_ui::Key_Name(qov_ui::Geometry_Key::Top)) &&
                       ini.ValueExists(section, qov_ui::Key_Name(qov_ui::Geometry_Key::Left));
        if (g_module)
            g_module->Load_Settings(ini, section);
    } catch (...) {
        Report_Error(false, QStringLiteral("Error while Loading Q.O.V Settings."));
    }
}

void Module_Frame::Save_Page_Settings()
{
    Location = description_.Location_Save_Settings;
    try {
        qov_platform::IniFile ini(settingsFile_);
        const std::string section = Section();
        bool written = true;
        if (mainWindow_) {
            // The frame, as the user sees it: what the next show puts back.
            const qov_ui::Frame_Geometry g = mainWindow_->isVisible() ? qov_ui::Frame_Of(*mainWindow_) : stored_;
            written = qov_ui::Write_Window_Geometry(ini, section, kGeometryKeys,
                                                    {g, mainWindow_->isVisible()});
        }
        if (g_module)
            g_module->Save_Settings(ini, section);
        if ((!ini.UpdateFile() || !written) && !Settings_Loss_Told())
            Report_Error(false, QStringLiteral("Error while Saving Q.O.V Settings."));
    } catch (...) {
        Report_Error(false, QStringLiteral("Error while Saving Q.O.V Settings."));
    }
}

bool Module_Frame::Settings_Loss_Told() const
{
    return qov_settings_folder::Loss_Told(fromBytes(folder_));
}

void Module_Frame::applyGeometry()
{
    // The window's own limits win over the stored size; it never opens under
    // the host's tool-bar strip, where the default Top of 70 lies, nor off
    // the screen. With no frame of its own yet it leaves the windows shown
    // already clear.
    if (frameStored_)
        qov_ui::Place_Frame(*mainWindow_, stored_);
    else
        qov_ui::Place_New_Frame(*mainWindow_, stored_);
}

void Module_Frame::storeGeometry()
{
    stored_ = qov_ui::Frame_Of(*mainWindow_);
    frameStored_ = true;
}

void Module_Frame::formClose()
{
    if (closed_)
        return;
    Save_Page_Settings();
    closed_ = true;
    Close_Shared_Maps();
    if (g_module)
        g_module->Closing(*this);
    while (!companions_.empty()) {
        std::unique_ptr<QWidget> window = std::move(companions_.back());
        companions_.pop_back();
        if (window->isVisible())
            window->close();
    }
    reporter_.Message_Page = nullptr;
    messagePage_.reset();
}

void Module_Frame::Show_Main_Window()
{
    if (!mainWindow_)
        return;
    if (!mainWindow_->isVisible()) {
        applyGeometry();
        mainWindow_->show();
    } else if (mainWindow_->isMinimized()) {
        // Minimised: back where the user left it, as the task bar would.
        mainWindow_->showNormal();
    }
    mainWindow_->raise();
    mainWindow_->activateWindow();
}

void Module_Frame::Close_For_Good()
{
    mayClose_ = true;
    if (mainWindow_)
        mainWindow_->close();
    // The host frees the library once this message is answered: nothing of
    // the module may stay. This object goes with it.
    Shut_Down();
}

// The steps of Run_QOV_Addon that need the frame's inside.
class Frame_Runner {
public:
    static void Create(Module_Frame& frame, Module& module)
    {
        frame.messagePage_ = std::make_unique<TQOV_Message_Page>();
        frame.messagePage_->setAttribute(Qt::WA_QuitOnClose, false);
        frame.reporter_.Message_Page = frame.messagePage_.get();
        module.Create_Companion_Windows(frame);
        frame.mainWindow_ = module.Create_Main_Window(frame);
        if (!frame.mainWindow_)
            throw std::runtime_error("no main window");
        QWidget* window = frame.mainWindow_.get();
        window->setAttribute(Qt::WA_QuitOnClose, false);
        // The host's main window owns the module's main window, and that one
        // the module's other windows, so the window manager keeps each above
        // its owner. The frame still destroys them all before the library goes.
        qov_ui::Set_Owner(*window, qov_ui::Module_Owner(qov_platform::WidgetOf(qov_platform::ApplicationWindow())));
        qov_ui::Set_Owner(*frame.messagePage_, window);
        for (const std::unique_ptr<QWidget>& companion : frame.companions_) {
            if (!companion->parentWidget())
                qov_ui::Set_Owner(*companion, window);
        }
        frame.Load_Page_Settings();
        new Module_Frame::Window_Watcher(frame, window);

        auto* dispatcher = new qov_platform::MessageDispatcher(window);
        dispatcher->On(WM_PLUGIN_SHOW, [](const qov_platform::MessageRecord&) -> qov_platform::LResult {
            if (Module_Frame* f = Current_Frame())
                f->Show_Main_Window();
            return 1;
        });
        dispatcher->On(WM_PLUGIN_CLOSE, [](const qov_platform::MessageRecord&) -> qov_platform::LResult {
            if (Module_Frame* f = Current_Frame())
                f->Close_For_Good();
            return 1;
        });
        dispatcher->On(WM_BUSY_CURSOR, [](const qov_platform::MessageRecord&) -> qov_platform::LResult {
            QOV_Error_Reporter::Set_Busy_Cursor(true);
            return 1;
        });
        dispatcher->On(WM_NORMAL_CURSOR, [](const qov_platform::MessageRecord&) -> qov_platform::LResult {
            QOV_Error_Reporter::Set_Busy_Cursor(false);
            return 1;
        });
        module.Add_Handlers(frame, *dispatcher);
    }
};

Message_Box_Function Set_Message_Box(Message_Box_Function Function)
{
    const Message_Box_Function previous = g_messageBox;
    g_messageBox = Function ? Function : &Default_Message_Box;
    return previous;
}

void Show_Message_Box(const QString& Text)
{
    g_messageBox(Text);
}

void Default_Message_Box(const QString& Text)
{
    // The texts break lines with a carriage return, which a Qt label shows as a blank.
    QString shown = Text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), shown, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool Read_Visible_Setting(const Module_Description& Description, const std::string& Folder,
                          const std::string& User_Prefix)
{
    try {
        const qov_platform::IniFile ini(Folder + "/" + Description.Settings_File);
        return ini.Readable() &&
               ini.ReadBool(User_Prefix + Settings_Section, qov_ui::Key_Name(qov_ui::Geometry_Key::Visible), false);
    } catch (...) {
        return false;
    }
}

bool Plugin_Data(Describe_Function Describe, Plugin_Data_Description* Info, const char* Folder,
                 const char* User_Prefix)
{
    const std::string folder = Folder ? Folder : "";
    const std::string prefix = User_Prefix ? User_Prefix : "";
    bool visible = false;
    try {
        const Module_Description& d = Describe(folder);
        visible = Read_Visible_Setting(d, folder, prefix);
        if (Info) {
            Info->Kind = d.Kind;
            Info->Caption = d.Caption;
            Info->Group = d.Group;
            const bool hasSub = d.Sub_Group && d.Sub_Group[0] != '\0';
            Info->Has_Sub = hasSub ? 1 : 0;
            Info->Sub_Group = hasSub ? d.Sub_Group : "";
            Info->Auto_Open = visible ? 1 : 0;
            Info->Accepts_Draws = d.Accepts_Draws ? 1 : 0;
            Info->Accepts_Entries = d.Accepts_Entries ? 1 : 0;
            Info->Reserved = 0;
        }
    } catch (...) {
        return false;
    }
    return visible;
}

bool Addon_Data(Describe_Function Describe, const char* Bitmap_Path)
{
    // The library is loaded for this call alone: no window, no settings, no cell.
    try {
        const Module_Description& d = Describe(Library_Folder());
        if (d.Addon_Data == Picture_Export::Nothing || !d.Picture || !Bitmap_Path)
            return false;
        const QImage picture = d.Picture();
        if (picture.isNull() || !picture.save(QFile::decodeName(Bitmap_Path), "BMP"))
            return false;
        return d.Addon_Data == Picture_Export::Masked;
    } catch (...) {
        return false;
    }
}

bool Run_QOV_Addon(Describe_Function Describe, Make_Function Make, WindowHandle App_Window, WindowHandle* Window,
                   const char* Folder, const char* User_Prefix, const char* Version)
{
    const std::string folder = Folder ? Folder : "";
    const std::string prefix = User_Prefix ? User_Prefix : "";
    const std::string version = Version ? Version : "";
    const Module_Description* d = nullptr;
    try {
        d = &Describe(folder);
    } catch (const std::exception& e) {
        Show_Message_Box(QStringLiteral("Error in Plugin_QOV: ") + QString::fromLocal8Bit(e.what()));
        return false;
    }

    if (version != d->Interface_Version) {
        Show_Message_Box(QString::fromLatin1(d->Version_Prefix) + QStringLiteral("QOV Version does not match\r") +
                         QString::fromLatin1(d->Interface_Version) + QStringLiteral(" :: ") +
                         QString::fromLatin1(version.c_str()));
        return false;
    }
    if (d->Static_Version_Prefix && !checkStaticVersion(*d))
        return false;

    Shut_Down(); // what an earlier opening left, should the host open twice
    bool written = false;
    QString failure;
    try {
        g_frame = std::make_unique<Module_Frame>(*d, folder, prefix);
        g_module = Make();
        if (!g_module)
            throw std::runtime_error("no module");
        Module_Frame& frame = *g_frame;
        qov_platform::SetApplicationWindow(App_Window);
        Frame_Runner::Create(frame, *g_module);
        frame.Open_Shared_Maps();
        g_module->Prepare(frame);
        if (Window) {
            *Window = qov_platform::HandleOf(frame.Main_Window());
            written = true;
        }
        g_module->Set_Up(frame);
        frame.Show_Main_Window();
        if (d->Posts_LottoList_Changed)
            qov_platform::PostMessage(qov_platform::HandleOf(frame.Main_Window()), WM_LOTTOLIST_CHANGED, 0, 0);
        return true;
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = QStringLiteral("Unknown error.");
    }
    // The host must never keep the handle of a window that is about to go;
    // and a half-made module must not see messages while the box is up.
    if (written && Window)
        *Window = 0;
    Shut_Down();
    Show_Message_Box(QStringLiteral("Error in Plugin_QOV: ") + failure);
    return false;
}

bool Addon_CanClose_QOV()
{
    try {
        return g_module ? g_module->Can_Close() : true;
    } catch (...) {
        return true;
    }
}

bool DraggedDropped_Files(const qov_platform::MessageRecord* Msg)
{
    if (!Msg || !g_module)
        return false;
    g_module->Dropped_Files(*Msg);
    return true;
}

Module_Frame* Current_Frame()
{
    return g_frame.get();
}

Module* Current_Module()
{
    return g_module.get();
}

void Shut_Down()
{
    // Windows first (they may use the module's data), then the module.
    std::unique_ptr<Module_Frame> frame = std::move(g_frame);
    std::unique_ptr<Module> module = std::move(g_module);
    frame.reset();
    module.reset();
    removeLeftovers();
}

std::string Library_Folder()
{
    Dl_info self{};
    if (::dladdr(reinterpret_cast<const void*>(&Library_Folder), &self) == 0 || !self.dli_fname)
        return std::string();
    const std::string file = self.dli_fname;
    const std::size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

} // namespace qov_kit
