/*
 * Builds the host in a fixed order: a view of the main window that the file centre and news parts
 * share, the ordered list of parts, and then the main window, module manager and plug-in page.
 * Start runs each window's creation step, then installs the message hook that forwards to the
 * manager. The destructor removes the hook first, then the parts, then the windows.
 * Restore_From_Second_Start brings a running host to the front when a later start asks for it.
 */
#include "host/host_program.h"

#include "host/draw_list_page.h"
#include "host/file_centre_host.h"
#include "host/file_centre_page.h"
#include "host/news_page.h"
#include "platform/qov_window.h"

#include <QCoreApplication>

namespace {

// The file centre's and news window's view of the main window.
class Main_Page_Centre_Host : public TQOV_File_Centre_Host {
public:
    TQOV_Main_Page* Main = nullptr;

    QWidget* Main_Window() const override { return Main; }
    TQOV_Message_Page* Message_Page() const override { return Main->Message_Page(); }
    void Report_Error(bool Fatal, const QString& Msg) override { Main->Report_Error(Fatal, Msg); }
    std::string& Location() override { return qov_host::QOV_Location; }
    std::string Program_Folder() const override { return Main->Program_Folder(); }
    std::string Catalogue_File() const override { return Main->Catalogue_File(); }
    std::string Database_File_Name() const override
    {
        // An empty name stands for no loaded draw database.
        return Main->Lotto() ? Main->Lotto()->File_Name.Str() : std::string();
    }
    bool Modules_Can_Close() override { return Main->Manager()->PluginsCanClose(); }
    bool Switch_Database(const std::string& FileName) override { return Main->Switch_Database(FileName); }
};

} // namespace

TQOV_Host::TQOV_Host(const qov_host::Host_Options& Options, std::vector<std::unique_ptr<TQOV_Host_Part>> Parts)
    : options_(Options)
{
    // The reference is taken before the move so both parts can be given the view; centreHost_
    // keeps the object alive after the parts are gone.
    auto centreHost = std::make_unique<Main_Page_Centre_Host>();
    Main_Page_Centre_Host& view = *centreHost;
    centreHost_ = std::move(centreHost);
    if (Options.Centre_Parts) {
        auto centre = std::make_unique<TQOV_File_Centre_Part>(view);
        auto news = std::make_unique<TQOV_News_Part>(view);
        // The news window is kept on top: the file centre opens clear of it.
        centre->Clear_Of = [part = news.get()] { return part->Page() ? part->Page()->Frame_To_Show() : QRect(); };
        parts_.push_back(std::move(centre));
        parts_.push_back(std::move(news));
    }
    // Null entries in Parts are skipped.
    for (std::unique_ptr<TQOV_Host_Part>& part : Parts)
        if (part)
            parts_.push_back(std::move(part));
    // drawList_ keeps a raw pointer; the part itself is owned by parts_.
    auto drawList = std::make_unique<TQOV_Draw_List_Part>(cells_);
    drawList_ = drawList.get();
    parts_.push_back(std::move(drawList));

    appWindow_.reset(qov_platform::CreateApplicationWindow());
    main_ = std::make_unique<TQOV_Main_Page>(options_);
    view.Main = main_.get();
    manager_ = std::make_unique<TQOV_Module_Manager>(*main_, cells_);
    plugins_ = std::make_unique<TQOV_Plugins_Page>(*manager_, *main_, main_->Settings);
    main_->Attach(manager_.get(), plugins_.get(), &cells_, &parts_);
}

TQOV_Host::~TQOV_Host()
{
    // The hook's lambda holds a raw manager pointer, so the hook goes before the manager does.
    hook_.reset();
    // The parts' windows go before the main window they may refer to.
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it)
        it->reset();
    main_.reset();
    plugins_.reset();
    manager_.reset();
    parts_.clear();
    centreHost_.reset();
    appWindow_.reset();
    qov_platform::SetApplicationWindow(0);
}

void TQOV_Host::Start(bool Show_Main)
{
    main_->FormCreate();
    plugins_->FormCreate();
    for (const std::unique_ptr<TQOV_Host_Part>& part : parts_)
        part->Create(*main_);

    // Pending events are handled before the hook exists, so the hook sees only later messages.
    QCoreApplication::processEvents();
    TQOV_Module_Manager* manager = manager_.get();
    hook_ = std::make_unique<qov_platform::MessageHook>(
        [manager](qov_platform::MessageRecord& message) { return manager->ApplicationHook(message); });
    if (Show_Main)
        main_->show();
}

void TQOV_Host::Restore_From_Second_Start()
{
    // A main window that is gone or closed for good is left alone.
    if (!main_ || main_->Closed())
        return;
    const WindowHandle window = qov_platform::HandleOf(main_.get());
    // WM_USER is posted only when the window is hidden or minimized; it is brought to the front in
    // either case.
    if (!main_->isVisible() || main_->isMinimized())
        qov_platform::PostMessage(window, WM_USER, 0, 0);
    qov_platform::BringToFront(window);
}
