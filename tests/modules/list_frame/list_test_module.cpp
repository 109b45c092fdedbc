// A module for the list frame's tests: its window holds one list frame over
// rows numbered 1..Rows (12 unless "test_module.ini" says otherwise), which
// sends entries from the cell QOV_Mem_Map_UDBase. It registers from
// "test_module.ini" in its folder, as the host suite's test module does, and
// appends what it receives to "events.log" in the folder above its own.
#include "modules/list_frame/list_frame.h"
#include "platform/qov_cells.h"
#include "platform/qov_ini.h"
#include "host/shared/qov_plugin_records.h"
#include "platform/qov_window.h"

#include <QCloseEvent>
#include <QFile>
#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>
#include <string>

namespace {

// Defaults used when test_module.ini or one of its keys is missing.
struct Registration {
    std::string Kind = "Addon", Caption = "List Module", Group = "Lotto";
    bool Accepts_Draws = false, Accepts_Entries = true;
    int Rows = 12;
};

// Each field falls back to its default, so a missing file gives the defaults unchanged.
Registration readRegistration(const std::string& folder)
{
    Registration r;
    const qov_platform::IniFile ini(folder + "/test_module.ini");
    r.Kind = ini.ReadString("Module", "Kind", r.Kind);
    r.Caption = ini.ReadString("Module", "Caption", r.Caption);
    r.Group = ini.ReadString("Module", "Group", r.Group);
    r.Accepts_Draws = ini.ReadBool("Module", "Accepts_Draws", r.Accepts_Draws);
    r.Accepts_Entries = ini.ReadBool("Module", "Accepts_Entries", r.Accepts_Entries);
    r.Rows = ini.ReadInteger("Module", "Rows", r.Rows);
    return r;
}

class Numbers_Model : public TQOV_List_Model {
public:
    explicit Numbers_Model(int rows) : rows_(rows) {}
    int Source_Row_Count() const override { return rows_; }
    int Column_Count() const override { return 2; }
    QString Column_Caption(int Column) const override
    {
        return Column == 0 ? QStringLiteral("Seq.") : QStringLiteral("Value");
    }
    // Row numbers run from 1 to n, one above the source row.
    int64_t Row_Number(int SourceRow) const override { return SourceRow + 1; }
    QString Cell_Text(int SourceRow, int Column) const override
    {
        // Column 1 shows (n * 7) mod 13 for row number n: row 1 shows 7, row 2 shows 1, and row 13
        // shows 0.
        return Column == 0 ? TQOV_List_Model::Cell_Text(SourceRow, Column)
                           : QString::number((SourceRow + 1) * 7 % 13);
    }

private:
    int rows_;
};

// Everything one opening owns; Run_QOV_Addon creates it, closeModule destroys it, and g_state is
// null in between.
struct State {
    std::string Folder;
    Registration Reg;
    QWidget* Window = nullptr;
    bool May_Close = false;
    qov_platform::SharedCell Plugin_Array, Buttons, Menu, DragDrop;
};
State* g_state = nullptr;
// Plugin_Data gives the host c_str pointers into this object, so it must outlive the call; the
// next Plugin_Data call replaces the strings behind those pointers.
Registration g_registered;

void logEvent(const std::string& what)
{
    // Nothing is logged while no module is open, since the folder and caption come from the state.
    if (!g_state)
        return;
    QFile log(QString::fromStdString(g_state->Folder + "/../events.log"));
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(QByteArray::fromStdString(g_state->Reg.Caption + ": " + what + "\n"));
}

class ModuleWindow : public QWidget {
public:
    ModuleWindow() { setAttribute(Qt::WA_QuitOnClose, false); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Until closeModule sets May_Close, the user's close only hides the window, so the module
        // stays open and the host's show can bring it back.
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
    // g_state is cleared before the state is deleted, so a handler or logEvent reached during the
    // teardown finds no state; a second call does nothing.
    State* state = g_state;
    if (!state)
        return;
    state->May_Close = true;
    delete state->Window; // before the host frees the library
    g_state = nullptr;
    delete state;
}

} // namespace

QOV_MODULE_EXPORT bool Plugin_Data(Plugin_Data_Description* Info, const char* Folder, const char*)
{
    // A null folder is read as empty.
    g_registered = readRegistration(Folder ? Folder : "");
    Info->Kind = g_registered.Kind.c_str();
    Info->Caption = g_registered.Caption.c_str();
    Info->Group = g_registered.Group.c_str();
    Info->Has_Sub = 0;
    Info->Sub_Group = "";
    Info->Auto_Open = 0;
    Info->Accepts_Draws = g_registered.Accepts_Draws ? 1 : 0;
    Info->Accepts_Entries = g_registered.Accepts_Entries ? 1 : 0;
    return false;
}

QOV_MODULE_EXPORT bool Run_QOV_Addon(WindowHandle AppWindow, qov_platform::LibraryHandle, WindowHandle* Window,
                                     const char* Folder, const char*, const char* Version)
{
    // A version other than the host interface's is refused before anything is created, and *Window
    // is left untouched.
    if (std::strcmp(Version ? Version : "", Host_Interface_Version) != 0)
        return false;
    // Running again while open tears down the previous window and cells first.
    closeModule();
    g_state = new State();
    g_state->Folder = Folder ? Folder : "";
    g_state->Reg = readRegistration(g_state->Folder);
    qov_platform::SetApplicationWindow(AppWindow);
    // Each cell is opened with the size of the record the host keeps in it.
    g_state->Plugin_Array.Open(qov_cell::Track_Plugin_Array, sizeof(DynArray<QOV_Plugin_Framework>));
    g_state->Buttons.Open(qov_cell::Track_Addon_Buttons, sizeof(DynArray<Plugin_Entry_Index>));
    g_state->Menu.Open(qov_cell::Track_Plugins_Menu, sizeof(DynArray<Plugin_Entry_Index>));
    g_state->DragDrop.Open(qov_cell::Track_DragDrop, sizeof(DragDrop_Framework));

    auto* window = new ModuleWindow();
    window->setWindowTitle(QString::fromStdString(g_state->Reg.Caption));
    g_state->Window = window;

    QOV_List_Module module;
    module.Main_Window = qov_platform::HandleOf(window);
    module.Application_Window = AppWindow;
    module.DragDrop = &g_state->DragDrop;
    module.Plugin_Array = &g_state->Plugin_Array;
    module.Addon_Buttons = &g_state->Buttons;
    module.Plugins_Menu = &g_state->Menu;
    QOV_List_Kind kind;
    kind.Kind = DragDrop_Kind_Entries;
    kind.Source_Name = "QOV_Mem_Map_UDBase";
    auto* layout = new QVBoxLayout(window);
    // The list frame is parented to the window, so it goes when the window is deleted.
    layout->addWidget(new TQOV_List_Frame(module, kind, new Numbers_Model(g_state->Reg.Rows), window));

    // The dispatcher is a child of the window, so its handlers stop once closeModule deletes the
    // window.
    auto* dispatcher = new qov_platform::MessageDispatcher(window);
    dispatcher->On(WM_PLUGIN_SHOW, [](const qov_platform::MessageRecord&) -> qov_platform::LResult {
        if (g_state && g_state->Window)
            g_state->Window->show();
        return 1;
    });
    dispatcher->On(WM_PLUGIN_CLOSE, [](const qov_platform::MessageRecord&) -> qov_platform::LResult {
        closeModule();
        return 1;
    });
    dispatcher->On(WM_DROP_DATA, [](const qov_platform::MessageRecord&) -> qov_platform::LResult {
        logEvent("drop");
        return 1;
    });

    *Window = qov_platform::HandleOf(window);
    // The handle is given out before the window is shown and the run is logged.
    window->show();
    logEvent("run");
    return true;
}

QOV_MODULE_EXPORT bool Addon_Data(const char* BitmapPath)
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(40, 160, 90));
    // A null path is passed on as an empty file name.
    return image.save(QString::fromLocal8Bit(BitmapPath ? BitmapPath : ""), "BMP");
}

QOV_MODULE_EXPORT bool Addon_CanClose_QOV()
{
    // The module never objects to being closed.
    return true;
}
