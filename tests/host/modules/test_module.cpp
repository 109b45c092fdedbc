// A small module for the host's tests, built on the module kit in several
// variants. What it registers as comes from "test_module.ini" in its folder,
// so one library copied into several folders stands for several modules.
// Every call and message it receives is appended, prefixed with its caption,
// to "events.log" in the folder above its own, so tests see the order across
// modules.
//
// Variants (compile definitions):
//   QOV_TEST_EXPECTED_VERSION  the interface version it accepts (default "0.39")
//   QOV_TEST_NO_CANCLOSE       no Addon_CanClose_QOV export
//   QOV_TEST_REFUSE_CLOSE      Addon_CanClose_QOV answers false
//   QOV_TEST_NO_PLUGIN_DATA    no Plugin_Data export
//
// It also answers the test messages of test_module_messages.h.
#include "tests/host/modules/test_module_messages.h"

#include "framework/lotto.h"
#include "framework/ui/message_page.h"
#include "modules/common/module_exports.h"
#include "platform/qov_dropfiles.h"
#include "platform/qov_ini.h"

#include <QFile>
#include <QImage>
#include <QWidget>

#include <cstdio>
#include <string>

#ifndef QOV_TEST_EXPECTED_VERSION
#define QOV_TEST_EXPECTED_VERSION "0.39"
#endif

namespace {

// These defaults apply when test_module.ini or one of its keys is absent; the Can_Close default
// follows the refuse-close variant.
struct Registration {
    std::string Folder;
    std::string Kind = "Addon", Caption = "Test Module", Group = "Lotto", Sub_Group;
    bool Auto_Open = false, Accepts_Draws = false, Accepts_Entries = true;
    bool Picture = true;
#ifdef QOV_TEST_REFUSE_CLOSE
    bool Can_Close = false;
#else
    bool Can_Close = true;
#endif
};

// Each read starts from the defaults, so a folder with no ini file gives a module captioned "Test
// Module" in group Lotto. Sub_Group falls back to empty.
Registration readRegistration(const std::string& folder)
{
    Registration r;
    r.Folder = folder;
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

// The picture is a 32x32 blue square whose top-left and bottom-right pixels are set to a different
// colour.
QImage picture()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(20, 120, 200));
    image.setPixel(0, 0, qRgb(255, 0, 255));
    image.setPixel(31, 31, qRgb(255, 0, 255));
    return image;
}

// The registration and the description made from it, read once per library
// copy: the description's texts must stay put while the module is open.
Registration g_registration;
qov_kit::Module_Description g_description;
bool g_described = false;

const qov_kit::Module_Description& describe(const std::string& folder)
{
    // Later calls return the first description even when they pass a different folder, so
    // whichever call comes first fixes the registration for this library copy.
    if (g_described)
        return g_description;
    g_registration = readRegistration(folder);
    qov_kit::Module_Description& d = g_description;
    d.Kind = g_registration.Kind.c_str();
    d.Caption = g_registration.Caption.c_str();
    d.Group = g_registration.Group.c_str();
    d.Sub_Group = g_registration.Sub_Group.c_str();
    d.Accepts_Draws = g_registration.Accepts_Draws;
    d.Accepts_Entries = g_registration.Accepts_Entries;
    d.Settings_File = "test_module_settings.ini";
    d.Version_Prefix = "Error in Test Module: ";
    d.Cells = {{qov_cell::Track_Addon_Buttons, qov_kit::Access::Read_Only},
               {qov_cell::Track_DragDrop, qov_kit::Access::Read_Write}};
    d.Picture = &picture;
    // With Picture off, Addon_Data exports no picture.
    d.Addon_Data = g_registration.Picture ? qov_kit::Picture_Export::Masked : qov_kit::Picture_Export::Nothing;
    d.Interface_Version = QOV_TEST_EXPECTED_VERSION;
    g_described = true;
    return g_description;
}

void logEvent(const std::string& folder, const std::string& caption, const std::string& what)
{
    // The log lives in the parent of the module's own folder, so the lines of every module copy
    // land in one file in call order. A failed open drops the line without any report.
    QFile log(QString::fromStdString(folder + "/../events.log"));
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(QByteArray::fromStdString(caption + ": " + what + "\n"));
}

void logEvent(const std::string& what)
{
    // This uses the registration that describe filled in; before describe has run, the folder is
    // empty and the caption is the default.
    logEvent(g_registration.Folder, g_registration.Caption, what);
}

// The value is formatted as uppercase hex with a 0x prefix, so 1024 gives "0x400". Sixteen bytes
// are enough for any 32-bit value plus the terminator.
std::string hex(uint32_t v)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", v);
    return buffer;
}

using qov_platform::LResult;
using qov_platform::MessageRecord;

class Test_Module : public qov_kit::Module {
public:
    std::unique_ptr<QWidget> Create_Main_Window(qov_kit::Module_Frame& Frame) override
    {
        auto window = std::make_unique<QWidget>();
        window->setWindowTitle(QString::fromStdString(g_registration.Caption));
        qov_platform::AcceptDroppedFiles(window.get());
        return window;
    }

    void Add_Handlers(qov_kit::Module_Frame& Frame, qov_platform::MessageDispatcher& Dispatcher) override
    {
        Dispatcher.On(WM_PLUGIN_SHOW, [&Frame](const MessageRecord&) -> LResult {
            logEvent("show");
            Frame.Show_Main_Window();
            return 1;
        });
        Dispatcher.On(WM_PLUGIN_CLOSE, [&Frame](const MessageRecord&) -> LResult {
            logEvent("close");
            Frame.Close_For_Good();
            return 1;
        });
        Dispatcher.On(WM_DROP_DATA, [&Frame](const MessageRecord&) -> LResult {
            logDrop(Frame);
            return 1;
        });
        // A single handler covers the whole broadcast range and logs each message's number and
        // wParam, for example "msg 0x400 w=3".
        Dispatcher.OnRange(WM_BROADCAST_FIRST, WM_BROADCAST_LAST, [](const MessageRecord& m) -> LResult {
            logEvent("msg " + hex(m.Message) + " w=" + std::to_string(m.wParam));
            return 1;
        });
        Dispatcher.On(WM_BUSY_CURSOR, [](const MessageRecord&) -> LResult {
            logEvent("busy");
            return 1;
        });
        Dispatcher.On(host_test::Test_Show_Box, [&Frame](const MessageRecord&) -> LResult {
            logEvent("box");
            // The "box" and "box answered" lines surround the page, so the log shows that the page
            // returned and which result it gave.
            const int result = Frame.Message_Page()->ShowPage(QStringLiteral("A box of the module's own"),
                                                              QStringLiteral("Module Box"), 2, QList<int>{1},
                                                              QStringList{QStringLiteral("&OK")});
            logEvent("box answered " + std::to_string(result));
            return 1;
        });
        Dispatcher.On(host_test::Test_Send_To_Host, [&Frame](const MessageRecord& m) -> LResult {
            // The message number to send arrives in wParam. Without a drag-drop record, the target
            // window is 0.
            const auto* record = Frame.Read<DragDrop_Framework>(qov_cell::Track_DragDrop);
            const uint32_t number = static_cast<uint32_t>(m.wParam);
            qov_platform::SendMessage(record ? record->Host_Window : 0, number, 0, 0);
            const TQOV_Lotto* lotto = Frame.Host_Lotto<TQOV_Lotto>();
            // The host database's title is logged alongside, and it is empty when no lotto is
            // available.
            logEvent("sent " + hex(number) + " db=" + (lotto ? lotto->Title.Str() : std::string()));
            return 1;
        });
    }

    // Logs one "run" line with the version, the user prefix, the database title and the button
    // count. A count of -1 means the button cell could not be read, which is distinct from an
    // empty list.
    void Set_Up(qov_kit::Module_Frame& Frame) override
    {
        std::string title;
        if (const TQOV_Lotto* lotto = Frame.Host_Lotto<TQOV_Lotto>())
            title = lotto->Title.Str();
        int32_t buttons = -1;
        if (const auto* list = Frame.Read<DynArray<Plugin_Entry_Index>>(qov_cell::Track_Addon_Buttons))
            buttons = list->Length();
        logEvent(std::string("run ") + QOV_TEST_EXPECTED_VERSION + " prefix=" + Frame.User_Prefix() + " db=" + title +
                 " buttons=" + std::to_string(buttons));
    }

    bool Can_Close() override
    {
        logEvent("canclose");
        // Read again, so a test can change its mind while it is open.
        return readRegistration(g_registration.Folder).Can_Close;
    }

    void Dropped_Files(const MessageRecord& Msg) override
    {
        std::string names;
        // The names are joined with commas, and a name that cannot be read is shown as "?".
        const uint32_t count = qov_platform::DroppedFileCount(Msg.wParam);
        for (uint32_t i = 0; i < count; ++i)
            names += (i ? "," : "") + qov_platform::DroppedFileName(Msg.wParam, i).value_or("?");
        const qov_kit::Module_Frame* frame = qov_kit::Current_Frame();
        // The drop is logged as "own" when it targets this module's main window, and as "other"
        // when it targets another window or when there is no current frame.
        const bool own = frame && Msg.Window == qov_platform::HandleOf(frame->Main_Window());
        logEvent("dropfiles window=" + std::string(own ? "own" : "other") + " " + names);
    }

private:
    static void logDrop(qov_kit::Module_Frame& Frame)
    {
        const auto* record = Frame.Read<DragDrop_Framework>(qov_cell::Track_DragDrop);
        // Without a record, only a marker line is logged.
        if (!record) {
            logEvent("drop without record");
            return;
        }
        // A null Source_Name is logged as empty.
        std::string line = "drop kind=" + std::to_string(record->Kind) + " source=" +
                           (record->Source_Name ? record->Source_Name : "") + " indices=";
        for (int32_t i = 0; i < record->Indices.Length(); ++i)
            line += (i ? "," : "") + std::to_string(record->Indices[i]);
        logEvent(line);
    }
};

std::unique_ptr<qov_kit::Module> make()
{
    return std::make_unique<Test_Module>();
}

} // namespace

// The exports log their calls, so the kit's bodies are called by hand here.
#ifndef QOV_TEST_NO_PLUGIN_DATA
QOV_MODULE_EXPORT bool Plugin_Data(Plugin_Data_Description* Info, const char* Folder, const char* UserPrefix)
{
    // The kit fills Info from the description first, and the lines below then overwrite Auto_Open
    // and Reserved.
    qov_kit::Plugin_Data(&describe, Info, Folder, UserPrefix);
    // The tests choose Auto_Open, whatever the module's saved visibility.
    Info->Auto_Open = g_registration.Auto_Open ? 1 : 0;
    Info->Reserved = 0x5A; // the host copies it unread
    // The line is logged under the Folder argument, or under an empty folder when that argument is
    // null.
    logEvent(Folder ? Folder : "", g_registration.Caption,
             std::string("plugin_data prefix=") + (UserPrefix ? UserPrefix : ""));
    // The return value mirrors the registered Auto_Open.
    return g_registration.Auto_Open;
}
#endif

QOV_MODULE_EXPORT bool Addon_Data(const char* BitmapPath)
{
    // Addon_Data receives no folder, so the registration is read from the library's own folder,
    // unless an earlier call has already described it.
    describe(qov_kit::Library_Folder());
    logEvent(g_registration.Folder, g_registration.Caption, "addon_data");
    return qov_kit::Addon_Data(&describe, BitmapPath);
}

QOV_MODULE_EXPORT bool Run_QOV_Addon(WindowHandle AppWindow, qov_platform::LibraryHandle, WindowHandle* Window,
                                     const char* Folder, const char* UserPrefix, const char* Version)
{
    const std::string version = Version ? Version : "";
    describe(Folder ? Folder : "");
    // A mismatching version is logged as "refused <version>", but the call still goes on to the
    // kit.
    if (version != QOV_TEST_EXPECTED_VERSION)
        logEvent("refused " + version);
    return qov_kit::Run_QOV_Addon(&describe, &make, AppWindow, Window, Folder, UserPrefix, Version);
}

#ifndef QOV_TEST_NO_CANCLOSE
QOV_MODULE_CAN_CLOSE()
#endif

QOV_MODULE_DROPPED_FILES()
