#include "host/news_page.h"

#include "platform/qov_pending_paint.h"
#include "platform/qov_shell.h"
#include "framework/ui/qt_text.h"
#include "framework/ui/window_geometry.h"
#include "framework/ui/window_owner.h"
#include "platform/qov_window_manager.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

TQOV_Add_Page::TQOV_Add_Page(TQOV_File_Centre_Host& Host)
    : host_(Host)
{
    setObjectName(QStringLiteral("TQOV_Add_Page"));
    setWindowTitle(QStringLiteral("Q.O.V News"));
    setMinimumSize(Minimum_Width, Minimum_Height);
    resize(Minimum_Width, Minimum_Height);

    Browser = new QOV_Local_Browser(this);
    Browser->setObjectName(QStringLiteral("WebBrowser1"));
    connect(Browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { linkClicked(link); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Browser);

    Open_Link = [](const QUrl& url) { qov_platform::ShellOpen(url.toString()); };

    // No minimise or maximise: minimising it would take its owner, the
    // host's strip, with it.
    qov_platform::Make_Companion_Window(*this, qov_platform::Companion_Role::Kept_On_Top);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Keep_On_Screen(); });
    Timer1->start();
}

TQOV_Add_Page::~TQOV_Add_Page() = default;

QString TQOV_Add_Page::Downloaded_Copy() const
{
    return qov_text::FromPath(host_.Program_Folder()) + QStringLiteral("/data/qov_news2.qdn");
}

QString TQOV_Add_Page::Local_Page() const
{
    return qov_text::FromPath(host_.Program_Folder()) + QStringLiteral("/data/qov_news.qdn");
}

void TQOV_Add_Page::Show_Page()
{
    // Placed before it is shown, at its stored corner and present size.
    if (!isVisible())
        qov_ui::Open_At(*this, Frame.Rect().topLeft());
    shownOnce_ = true;
    show();
    // Paint only: a close or switch delivered here would free what First_Show uses next.
    qov_platform::Paint_Pending();
}

QRect TQOV_Add_Page::Frame_To_Show() const
{
    if (shownOnce_)
        return qov_ui::Frame_Of(*this).Rect();
    return QRect(Frame.Rect().topLeft(), size().grownBy(qov_ui::Frame_Margins(*this)));
}

void TQOV_Add_Page::Refresh()
{
    try {
        if (Refreshing())
            return;
        const QString address =
            QString::fromUtf8(News_Address.data(), static_cast<qsizetype>(News_Address.size())).trimmed();
        if (address.isEmpty()) {
            showLocalPage();
            return;
        }
        // Meanwhile the local page: a silent server may keep the live one
        // away for the whole time-out, and the window is not left blank.
        if (Shown().isEmpty())
            showLocalPage();
        qov_download::Download_Options options;
        options.Time_Out_Ms = std::max(1, Time_Out_Seconds) * 1000;
        options.Max_Bytes = qov_download::News_Page_Limit;
        // The start and the user never wait on the network: the page comes when it comes.
        fetch_ = std::make_unique<qov_download::Transfer>(address, Downloaded_Copy(), options,
                                                          [this, address](bool ok) { fetched(ok, address); });
    } catch (...) {
    }
}

bool TQOV_Add_Page::Refreshing() const
{
    return fetch_ && fetch_->Running();
}

void TQOV_Add_Page::fetched(bool Ok, const QString& Address)
{
    try {
        // The fetched copy, read as the page at its address.
        if (Ok && Browser->Show_File(Downloaded_Copy(), QUrl(Address)))
            return;
        // The local page shown while waiting stays as the user left it.
        if (Shown() != localPageUrl())
            showLocalPage();
    } catch (...) {
    }
}

QUrl TQOV_Add_Page::localPageUrl() const
{
    return QUrl::fromLocalFile(QFileInfo(Local_Page()).absoluteFilePath());
}

void TQOV_Add_Page::showLocalPage()
{
    // Without one the browser keeps what it shows.
    if (QFileInfo(Local_Page()).isFile())
        Browser->Show_File(Local_Page(), localPageUrl());
}

void TQOV_Add_Page::linkClicked(const QUrl& Link)
{
    const QUrl target = Shown().resolved(Link);
    // A mark on the page itself scrolls there.
    if (target.adjusted(QUrl::RemoveFragment) == Shown().adjusted(QUrl::RemoveFragment) && target.hasFragment()) {
        Browser->scrollToAnchor(target.fragment());
        return;
    }
    if (Open_Link)
        Open_Link(target);
}

void TQOV_Add_Page::Keep_On_Screen()
{
    // Within the whole primary screen, its size kept; a window larger than
    // the screen keeps its corner on it.
    qov_platform::Keep_On_Screen(*this);
}

void TQOV_Add_Page::closeEvent(QCloseEvent* event)
{
    // It goes with the host, not before; the close its title bar offers
    // (which the window manager always draws) hides it until the host's
    // next start.
    const QWidget* main = host_.Main_Window();
    if (!closeAllowed_ && !event->spontaneous() && main && main->isVisible()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------

TQOV_News_Part::TQOV_News_Part(TQOV_File_Centre_Host& Host) : host_(Host) {}

TQOV_News_Part::~TQOV_News_Part() = default;

void TQOV_News_Part::Create(TQOV_Main_Page& Main)
{
    Create_Windows();
}

void TQOV_News_Part::Create_Windows()
{
    if (page_)
        return;
    page_ = std::make_unique<TQOV_Add_Page>(host_);
    qov_ui::Set_Owner(*page_, host_.Main_Window());
    applySettings();
}

void TQOV_News_Part::applySettings()
{
    page_->News_Address = settings_.News_Address;
    page_->Time_Out_Seconds = settings_.News_Time_Out;
    page_->Frame = settings_.News.Frame;
}

void TQOV_News_Part::Load_Settings(const qov_host::Host_Settings& Settings)
{
    settings_ = Settings;
    if (page_)
        applySettings();
}

void TQOV_News_Part::Save_Settings(qov_host::Host_Settings& Settings)
{
    if (!page_)
        return;
    // Also while it stands aside for a modal box: where it was last shown.
    if (page_->Shown_Once())
        page_->Frame = qov_ui::Frame_Of(*page_);
    Settings.News.Frame = page_->Frame;
}

void TQOV_News_Part::First_Show()
{
    Create_Windows();
    page_->Show_Page();
    page_->Refresh();
}

void TQOV_News_Part::Database_Loaded(Load_Reason Reason)
{
    if (page_ && page_->isVisible() && (Reason == Load_Reason::Switch || Reason == Load_Reason::Restart))
        page_->Refresh();
}

void TQOV_News_Part::Close()
{
    if (!page_)
        return;
    page_->Allow_Close();
    page_->close();
    page_.reset();
}
