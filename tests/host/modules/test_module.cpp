// A small module for the host's tests, built in several variants. What it
// registers as comes from "test_module.ini" in its folder, so one library
// copied into several folders stands for several modules. Every call and
// message it receives is appended, prefixed with its caption, to
// "events.log" in the folder above its own, so tests see the order across
// modules.
//
// Variants (compile definitions):
//   QOV_TEST_EXPECTED_VERSION  the interface version it accepts (default "0.39")
//   QOV_TEST_NO_CANCLOSE       no Addon_CanClose_QOV export
//   QOV_TEST_REFUSE_CLOSE      Addon_CanClose_QOV answers false
//   QOV_TEST_NO_PLUGIN_DATA    no Plugin_Data export
#include "lotto.h"
#include "qov_cells.h"
#include "qov_dropfiles.h"
#include "qov_ini.h"
#include "qov_plugin_records.h"
#include "qov_window.h"

#include <QCloseEvent>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QWidget>

#include <cstring>
#include <dlfcn.h>
#include <string>

#ifndef QOV_TEST_EXPECTED_VERSION
#define QOV_TEST_EXPECTED_VERSION "0.39"
#endif

namespace {

struct Registration {
    std::string Kind = "Addon", Caption = "Test Module", Group = "Lotto", Sub_Group;
    bool Auto_Open = false, Accepts_Draws = false, Accepts_Entries = true;
    bool Picture = true;
#ifdef QOV_TEST_REFUSE_CLOSE
    bool Can_Close = false;
#else
    bool Can_Close = true;
#endif
};

Registration readRegistration(const std::string& folder)
{
    Registration r;
    const qov_platform::IniFile ini(folder + "/test_module.ini");
    r.Kind = ini.ReadString("Module", "Kind", r.Kind);
    r.Caption = ini.ReadString("Module", "Caption", r.Caption);
    r.Group = ini.ReadString("Module", "Group", r.Group);
    r.Sub_Group = ini.ReadString("Module", "Sub_Group", "");
    r.Auto_Open = ini.ReadBool("Module", "Auto_Open", r.Auto_Open);
    r.Accepts_Draws = ini.ReadBool("Module", "Accepts_Draws", r.Accepts_Draws);
    r.Accepts_Entries = ini.ReadBool("Module", "Accepts_Entries", r.Accepts_Entries);
    r.Picture = ini.ReadBool("Module", "Picture", r.Picture);
    r.Can_Close = ini.ReadBool("Module", "CanClose", r.Can_Close);
    return r;
}

// The module's state; set up afresh by every Run_QOV_Addon (a library that uses
// Qt may stay mapped after it is freed).
struct State {
    std::string Folder;
    Registration Reg;
    QWidget* Window = nullptr;
    bool May_Close = false;
    qov_platform::SharedCell Mem_Map, DragDrop, Buttons;
};
State* g_state = nullptr;
// What Plugin_Data hands out: valid while the library is loaded.
Registration g_registered;

void logEvent(const std::string& folder, const std::string& caption, const std::string& what)
{
    QFile log(QString::fromStdString(folder + "/../events.log"));
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(QByteArray::fromStdString(caption + ": " + what + "\n"));
}

void logEvent(const std::string& what)
{
    if (g_state)
        logEvent(g_state->Folder, g_state->Reg.Caption, what);
}

std::string hex(uint32_t v)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", v);
    return buffer;
}

class ModuleWindow : public QWidget {
public:
    ModuleWindow() : QWidget(nullptr) { setAttribute(Qt::WA_QuitOnClose, false); }

protected:
    // The user's close only hides; the host's WM_PLUGIN_CLOSE really closes.
    void closeEvent(QCloseEvent* event) override
    {
        if (g_state && !g_state->May_Close) {
            event->ignore();
            hide();
            return;
        }
        event->accept();
    }
};

void closeModule()
{
    State* state = g_state;
    if (!state)
        return;
    state->May_Close = true;
    QWidget* window = state->Window;
    state->Window = nullptr;
    if (window) {
        window->close();
        delete window; // before the host frees the library
    }
    g_state = nullptr;
    delete state;
}

void onDropData()
{
    auto* record = g_state->DragDrop.As<DragDrop_Framework>();
    if (!record) {
        logEvent("drop without record");
        return;
    }
    std::string line = "drop kind=" + std::to_string(record->Kind) + " source=" +
                       (record->Source_Name ? record->Source_Name : "") + " indices=";
    for (int32_t i = 0; i < record->Indices.Length(); ++i)
        line += (i ? "," : "") + std::to_string(record->Indices[i]);
    logEvent(line);
}

} // namespace

#ifndef QOV_TEST_NO_PLUGIN_DATA
QOV_MODULE_EXPORT bool Plugin_Data(Plugin_Data_Description* Info, const char* Folder, const char* UserPrefix)
{
    g_registered = readRegistration(Folder ? Folder : "");
    Info->Kind = g_registered.Kind.c_str();
    Info->Caption = g_registered.Caption.c_str();
    Info->Group = g_registered.Group.c_str();
    Info->Has_Sub = g_registered.Sub_Group.empty() ? 0 : 1;
    Info->Sub_Group = g_registered.Sub_Group.c_str();
    Info->Auto_Open = g_registered.Auto_Open ? 1 : 0;
    Info->Accepts_Draws = g_registered.Accepts_Draws ? 1 : 0;
    Info->Accepts_Entries = g_registered.Accepts_Entries ? 1 : 0;
    Info->Reserved = 0x5A;
    logEvent(Folder ? Folder : "", g_registered.Caption, std::string("plugin_data prefix=") + (UserPrefix ? UserPrefix : ""));
    return g_registered.Auto_Open;
}
#endif

QOV_MODULE_EXPORT bool Addon_Data(const char* BitmapPath)
{
    const std::string path = BitmapPath ? BitmapPath : "";
    // The library is loaded afresh for this call: its registration comes from
    // the file next to it.
    Dl_info self{};
    std::string folder;
    if (::dladdr(reinterpret_cast<void*>(&Addon_Data), &self) && self.dli_fname) {
        folder = self.dli_fname;
        folder = folder.substr(0, folder.find_last_of('/'));
    }
    const Registration reg = readRegistration(folder);
    logEvent(folder, reg.Caption, "addon_data");
    if (!reg.Picture)
        return false;
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(20, 120, 200));
    image.setPixel(0, 0, qRgb(255, 0, 255));
    image.setPixel(31, 31, qRgb(255, 0, 255));
    return image.save(QString::fromLocal8Bit(path.c_str()), "BMP");
}

QOV_MODULE_EXPORT bool Run_QOV_Addon(WindowHandle AppWindow, qov_platform::LibraryHandle, WindowHandle* Window,
                                     const char* Folder, const char* UserPrefix, const char* Version)
{
    const std::string folder = Folder ? Folder : "";
    const Registration reg = readRegistration(folder);
    if (std::strcmp(Version ? Version : "", QOV_TEST_EXPECTED_VERSION) != 0) {
        logEvent(folder, reg.Caption, std::string("refused ") + (Version ? Version : ""));
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                        QStringLiteral("Error in Test Module: QOV Version does not match\n" QOV_TEST_EXPECTED_VERSION
                                       " :: ") + QString::fromLatin1(Version ? Version : ""),
                        QMessageBox::Ok);
        box.exec();
        return false;
    }
    closeModule();
    g_state = new State();
    g_state->Folder = folder;
    g_state->Reg = reg;
    qov_platform::SetApplicationWindow(AppWindow);

    auto* window = new ModuleWindow();
    window->setWindowTitle(QString::fromStdString(reg.Caption));
    g_state->Window = window;
    qov_platform::AcceptDroppedFiles(window);

    auto* dispatcher = new qov_platform::MessageDispatcher(window);
    dispatcher->On(WM_PLUGIN_SHOW, [](const qov_platform::MessageRecord&) -> qov_platform::LResult {
        logEvent("show");
        if (g_state && g_state->Window)
            g_state->Window->show();
        return 1;
    });
    dispatcher->On(WM_PLUGIN_CLOSE, [](const qov_platform::MessageRecord&) -> qov_platform::LResult {
        logEvent("close");
        closeModule();
        return 1;
    });
    dispatcher->On(WM_DROP_DATA, [](const qov_platform::MessageRecord&) -> qov_platform::LResult {
        onDropData();
        return 1;
    });
    dispatcher->OnRange(WM_BROADCAST_FIRST, WM_BROADCAST_LAST, [](const qov_platform::MessageRecord& m) -> qov_platform::LResult {
        logEvent("msg " + hex(m.Message) + " w=" + std::to_string(m.wParam));
        return 1;
    });
    dispatcher->On(WM_BUSY_CURSOR, [](const qov_platform::MessageRecord&) -> qov_platform::LResult {
        logEvent("busy");
        return 1;
    });

    if (!g_state->Mem_Map.Open(qov_cell::QOV_Mem_Map, sizeof(void*)) ||
        !g_state->DragDrop.Open(qov_cell::Track_DragDrop, sizeof(DragDrop_Framework)) ||
        !g_state->Buttons.Open(qov_cell::Track_Addon_Buttons, sizeof(DynArray<Plugin_Entry_Index>))) {
        logEvent("cells missing");
    }
    std::string title;
    if (auto* slot = g_state->Mem_Map.As<TQOV_Lotto*>(); slot && *slot)
        title = (*slot)->Title.Str();
    int32_t buttons = -1;
    if (auto* list = g_state->Buttons.As<DynArray<Plugin_Entry_Index>>())
        buttons = list->Length();

    *Window = qov_platform::HandleOf(window);
    g_state->May_Close = false;
    window->show();
    logEvent(std::string("run ") + Version + " prefix=" + (UserPrefix ? UserPrefix : "") + " db=" + title +
             " buttons=" + std::to_string(buttons));
    qov_platform::PostMessage(qov_platform::HandleOf(window), WM_LOTTOLIST_CHANGED, 0, 0);
    return true;
}

#ifndef QOV_TEST_NO_CANCLOSE
QOV_MODULE_EXPORT bool Addon_CanClose_QOV()
{
    logEvent("canclose");
    // Read again, so a test can change its mind while it is open.
    return g_state ? readRegistration(g_state->Folder).Can_Close : true;
}
#endif

QOV_MODULE_EXPORT bool DraggedDropped_Files(const qov_platform::MessageRecord* Msg)
{
    std::string names;
    const uint32_t count = qov_platform::DroppedFileCount(Msg->wParam);
    for (uint32_t i = 0; i < count; ++i) {
        const std::optional<std::string> name = qov_platform::DroppedFileName(Msg->wParam, i);
        names += (i ? "," : "") + name.value_or("?");
    }
    logEvent("dropfiles window=" + std::string(Msg->Window == qov_platform::HandleOf(g_state ? g_state->Window : nullptr) ? "own" : "other") +
             " " + names);
    return true;
}
