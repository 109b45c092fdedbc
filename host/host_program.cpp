#include "host_program.h"

#include "host_extensions.h"
#include "plugins_page.h"
#include "qov_window.h"

#include <QCoreApplication>

TQOV_Host::TQOV_Host(const qov_host::Host_Options& Options, std::unique_ptr<TQOV_Host_Extensions> Extensions)
    : options_(Options), extensions_(std::move(Extensions))
{
    if (!extensions_)
        extensions_ = std::make_unique<TQOV_Host_Extensions>();
    appWindow_.reset(qov_platform::CreateApplicationWindow());
    main_ = std::make_unique<TQOV_Main_Page>(options_);
    plugins_ = std::make_unique<TQOV_Plugins_Page>(main_.get(), &cells_);
    main_->Attach(plugins_.get(), &cells_, extensions_.get());
}

TQOV_Host::~TQOV_Host()
{
    hook_.reset();
    main_.reset();
    plugins_.reset();
    extensions_.reset();
    appWindow_.reset();
    qov_platform::SetApplicationWindow(0);
}

void TQOV_Host::Start(bool Show_Main)
{
    main_->FormCreate();
    plugins_->FormCreate();
    extensions_->Create_Windows(*main_);

    QCoreApplication::processEvents();
    TQOV_Plugins_Page* plugins = plugins_.get();
    hook_ = std::make_unique<qov_platform::MessageHook>(
        [plugins](qov_platform::MessageRecord& message) { return plugins->ApplicationHook(message); });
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
