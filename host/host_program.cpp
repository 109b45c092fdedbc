#include "host_program.h"

#include "draw_list_page.h"
#include "qov_window.h"

#include <QCoreApplication>

TQOV_Host::TQOV_Host(const qov_host::Host_Options& Options, std::vector<std::unique_ptr<TQOV_Host_Part>> Parts)
    : options_(Options), parts_(std::move(Parts))
{
    std::erase(parts_, nullptr);
    auto drawList = std::make_unique<TQOV_Draw_List_Part>(cells_);
    drawList_ = drawList.get();
    parts_.push_back(std::move(drawList));

    appWindow_.reset(qov_platform::CreateApplicationWindow());
    main_ = std::make_unique<TQOV_Main_Page>(options_);
    manager_ = std::make_unique<TQOV_Module_Manager>(*main_, cells_);
    plugins_ = std::make_unique<TQOV_Plugins_Page>(*manager_, *main_, main_->Settings);
    main_->Attach(manager_.get(), plugins_.get(), &cells_, &parts_);
}

TQOV_Host::~TQOV_Host()
{
    hook_.reset();
    // The parts' windows go before the main window they may refer to.
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it)
        it->reset();
    main_.reset();
    plugins_.reset();
    manager_.reset();
    parts_.clear();
    appWindow_.reset();
    qov_platform::SetApplicationWindow(0);
}

void TQOV_Host::Start(bool Show_Main)
{
    main_->FormCreate();
    plugins_->FormCreate();
    for (const std::unique_ptr<TQOV_Host_Part>& part : parts_)
        part->Create(*main_);

    QCoreApplication::processEvents();
    TQOV_Module_Manager* manager = manager_.get();
    hook_ = std::make_unique<qov_platform::MessageHook>(
        [manager](qov_platform::MessageRecord& message) { return manager->ApplicationHook(message); });
    if (Show_Main)
        main_->show();
}

void TQOV_Host::Restore_From_Second_Start()
{
    if (!main_ || main_->Closed())
        return;
    const WindowHandle window = qov_platform::HandleOf(main_.get());
    if (!main_->isVisible() || main_->isMinimized())
        qov_platform::PostMessage(window, WM_USER, 0, 0);
    qov_platform::BringToFront(window);
}
