// A small module built with the kit for the kit's own tests: a main window
// with the statistics add-on's limits (fixed height 460, width at least 791),
// a summary window whose geometry rides on the settings hooks, and a timer,
// an application event filter and a connection that must all go with it.
// With KIT_TEST_STATIC_CHECK it also checks the statistics record's version.
// Its calls and message boxes are appended to "events.log" in the folder
// above its own, prefixed with "Kit Module: ".
#include "framework/lotto.h"
#include "modules/common/module_exports.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <stdexcept>

namespace {

// Set from the folder the host passes to describe, and replaced on every call; logEvent builds the
// log's path from whichever folder came last.
std::string g_folder;

// Appends one line and lets the QFile destructor close the file; if the file cannot be opened, the
// event is dropped without any report.
void logEvent(const std::string& what)
{
    QFile log(QFile::decodeName((g_folder + "/../events.log").c_str()));
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(QByteArray::fromStdString("Kit Module: " + what + "\n"));
}

// Every box is logged ("\r" as "|") and then shown as the kit shows it.
void logBox(const QString& text)
{
    QString flat = text;
    flat.replace(QLatin1Char('\r'), QLatin1Char('|'));
    logEvent("box " + flat.toStdString());
    qov_kit::Default_Message_Box(text);
}
// Runs during the library's static initialisation, so logBox is in place before the host calls any
// export, and even a version refusal's box reaches the log.
const qov_kit::Message_Box_Function kShownBefore = qov_kit::Set_Message_Box(&logBox);

// Served as the add-on picture; the tests read back a 32 by 32 image of this colour.
QImage picture()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    return image;
}

qov_kit::Module_Description makeDescription()
{
    qov_kit::Module_Description d;
    d.Kind = Plugin_Kind_Addon;
    d.Caption = "Kit Module";
    d.Group = "Lotto";
    d.Accepts_Draws = true;
    d.Settings_File = "Kit_Module.ini";
    d.Version_Prefix = "Error in Kit Module: ";
    // Each cell with the access the module asks for; the set-up log line shows the read-write
    // drag-drop cell as "rw" and the read-only buttons cell as "ro".
    d.Cells = {{qov_cell::Track_Plugin_Array, qov_kit::Access::Read_Only},
               {qov_cell::Track_Addon_Buttons, qov_kit::Access::Read_Only},
               {qov_cell::Track_Plugins_Menu, qov_kit::Access::Read_Only},
               {qov_cell::Track_DragDrop, qov_kit::Access::Read_Write}};
#ifdef KIT_TEST_STATIC_CHECK
    // Only the checked build asks for the statistics record, and a refusal from that check carries
    // this prefix instead of the module's own.
    d.Static_Version_Prefix = "Error in Kit Analysis: ";
    d.Cells.push_back({qov_cell::Static_QOV_Mem_Map, qov_kit::Access::Read_Only});
#endif
    d.Picture = &picture;
    d.Addon_Data = qov_kit::Picture_Export::Masked;
    d.Location_Show = "QOV Kit 004001";
    d.Location_Hide = "QOV Kit 004002";
    d.Location_Save_Settings = "QOV Kit 004003";
    d.Location_Load_Settings = "QOV Kit 004004";
    return d;
}

const qov_kit::Module_Description& describe(const std::string& folder)
{
    static const qov_kit::Module_Description description = makeDescription();
    g_folder = folder;
    return description;
}

class Filter : public QObject {
public:
    using QObject::QObject;
    int Seen = 0;

protected:
    // Counts every event and returns false, so each event still reaches its receiver.
    bool eventFilter(QObject*, QEvent*) override
    {
        ++Seen;
        return false;
    }
};

class Kit_Module : public qov_kit::Module {
public:
    void Create_Companion_Windows(qov_kit::Module_Frame& Frame) override
    {
        auto summary = std::make_unique<QWidget>();
        summary->setWindowTitle(QStringLiteral("Kit Summary"));
        // The frame takes ownership and hands back a raw pointer, so summary_ is valid only while
        // the frame keeps that window.
        summary_ = Frame.Own_Window(std::move(summary));
    }

    std::unique_ptr<QWidget> Create_Main_Window(qov_kit::Module_Frame& Frame) override
    {
        auto window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("Kit Module"));
        // The tests see these limits: any stored or default width is raised to at least 791, and
        // the height is always 460.
        window->setMinimumWidth(791);
        window->setFixedHeight(460);
        // The timer, the filter and the connection are all tied to the window, so deleting the
        // window removes them; the census tests check that none of them outlives the module.
        auto* timer = new QTimer(window.get());
        QObject::connect(timer, &QTimer::timeout, window.get(), [] {});
        timer->start(5);
        qApp->installEventFilter(new Filter(window.get()));
        QObject::connect(qApp, &QApplication::focusChanged, window.get(), [](QWidget*, QWidget*) {});
        return window;
    }

    void Add_Handlers(qov_kit::Module_Frame&, qov_platform::MessageDispatcher& Dispatcher) override
    {
        Dispatcher.OnRange(WM_BROADCAST_FIRST, WM_BROADCAST_LAST, [](const qov_platform::MessageRecord& m) {
            // "msg 0x", up to eight hex digits, " w=" and up to ten decimal digits make at most 27
            // characters, so 32 holds any message and wParam with the terminator.
            char text[32];
            std::snprintf(text, sizeof text, "msg 0x%X w=%u", m.Message, static_cast<unsigned>(m.wParam));
            logEvent(text);
            return qov_platform::LResult(1);
        });
    }

    void Load_Settings(const qov_platform::IniFile& Ini, const std::string& Section) override
    {
        // Works through summary_, so Create_Companion_Windows must have run first; missing keys
        // give 70, 70 and 470 by 200.
        summary_->move(Ini.ReadInteger(Section, "Stats Left", 70), Ini.ReadInteger(Section, "Stats Top", 70));
        summary_->resize(Ini.ReadInteger(Section, "Stats Width", 470), Ini.ReadInteger(Section, "Stats Height", 200));
    }

    void Save_Settings(qov_platform::IniFile& Ini, const std::string& Section) override
    {
        Ini.WriteInteger(Section, "Stats Height", summary_->height());
        Ini.WriteInteger(Section, "Stats Width", summary_->width());
        Ini.WriteInteger(Section, "Stats Top", summary_->y());
        Ini.WriteInteger(Section, "Stats Left", summary_->x());
    }

    void Set_Up(qov_kit::Module_Frame& Frame) override
    {
        // An empty file named fail_setup in the module's folder is enough to make set-up throw,
        // which is how the tests fail after the window was handed over.
        if (QFile::exists(QFile::decodeName((Frame.Folder() + "/fail_setup").c_str())))
            throw std::runtime_error("set-up failed");
        const TQOV_Lotto* lotto = Frame.Host_Lotto<TQOV_Lotto>();
        // Write gives non-null only for a cell opened with write access, so the line records the
        // access each cell got.
        logEvent("set_up db=" + (lotto ? lotto->Title.Str() : std::string("none")) +
                 " dragdrop=" + (Frame.Write<DragDrop_Framework>(qov_cell::Track_DragDrop) ? "rw" : "none") +
                 " buttons=" + (Frame.Write<int>(qov_cell::Track_Addon_Buttons) ? "rw" : "ro"));
    }

    void Closing(qov_kit::Module_Frame&) override { logEvent("closing"); }

private:
    QWidget* summary_ = nullptr; // owned by the frame
};

std::unique_ptr<qov_kit::Module> make()
{
    return std::make_unique<Kit_Module>();
}

} // namespace

QOV_MODULE(describe, make)
QOV_MODULE_ADDON_DATA(describe)
