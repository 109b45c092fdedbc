#include "host/news_page.h"

#include "platform/qov_pending_paint.h"
#include "platform/qov_shell.h"
#include "framework/ui/qt_text.h"
#include "framework/ui/window_geometry.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

QVariant TQOV_News_Browser::loadResource(int type, const QUrl& name)
{
    const QUrl url = document()->baseUrl().resolved(name);
    if (!url.isLocalFile())
        return QVariant();
    return QTextBrowser::loadResource(type, url);
}

// ---------------------------------------------------------------------------

TQOV_Add_Page::TQOV_Add_Page(TQOV_File_Centre_Host& Host)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      host_(Host)
{
    setObjectName(QStringLiteral("TQOV_Add_Page"));
    setWindowTitle(QStringLiteral("Q.O.V News"));
    setMinimumSize(Minimum_Width, Minimum_Height);
    resize(Minimum_Width, Minimum_Height);

    Browser = new TQOV_News_Browser(this);
    Browser->setObjectName(QStringLiteral("WebBrowser1"));
    Browser->setOpenLinks(false);
    Browser->setOpenExternalLinks(false);
    connect(Browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { linkClicked(link); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Browser);

    Open_Link = [](const QUrl& url) { qov_platform::ShellOpen(url.toString()); };

    // No minimise or maximise: minimising it would take its owner, the
    // host's strip, with it. Kept on top, it must not hide what the user is
    // asked.
    qov_ui::Offer_No_Minimise_Or_Maximise(*this);
    qov_ui::Step_Aside_For_Modal_Windows(*this);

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

bool TQOV_Add_Page::showFile(const QString& File, const QUrl& Base)
{
    QFile file(File);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    const QString html = decoder.isValid() ? QString(decoder(bytes)) : QString::fromUtf8(bytes);
    Browser->document()->setBaseUrl(Base);
    Browser->setHtml(html);
    shown_ = Base;
    return true;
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
        if (shown_.isEmpty())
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
        if (Ok && showFile(Downloaded_Copy(), QUrl(Address)))
            return;
        // The local page shown while waiting stays as the user left it.
        if (shown_ != localPageUrl())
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
        showFile(Local_Page(), localPageUrl());
}

void TQOV_Add_Page::linkClicked(const QUrl& Link)
{
    const QUrl target = shown_.resolved(Link);
    // A mark on the page itself scrolls there.
    if (target.adjusted(QUrl::RemoveFragment) == shown_.adjusted(QUrl::RemoveFragment) && target.hasFragment()) {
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
    qov_ui::Keep_On_Screen(*this);
}

void TQOV_Add_Page::closeEvent(QCloseEvent* event)
{
    // It goes with the host, not before.
    const QWidget* main = host_.Main_Window();
    if (!closeAllowed_ && main && main->isVisible()) {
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
