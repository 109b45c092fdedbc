#include "host/main_page.h"

#include "host/host_cells.h"
#include "host/shared/qov_unpack_staging.h"
#include "framework/lotto.h"
#include "framework/lotto_load.h"
#include "framework/set_numbers.h"
#include "framework/ui/message_page.h"
#include "host/plugins_page.h"
#include "host/shared/settings_folder.h"
#include "platform/qov_pending_paint.h"
#include "platform/qov_shell.h"
#include "platform/qov_window.h"
#include "framework/ui/qt_text.h"
#include "host/splash_screen.h"
#include "framework/ui/window_geometry.h"
#include "framework/ui/window_owner.h"
#include "platform/qov_window_manager.h"

#include <QPointer>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>

namespace qov_host {
std::string QOV_Location;
}

using qov_host::QOV_Location;

namespace {

constexpr int kCaptionLimit = 48;

// Whether Other holds the same number sets (and is for the same modules) as
// Open: then the open modules can go on with the new draws.
bool sameNumberSets(const TQOV_Lotto& Open, const TQOV_Lotto& Other)
{
    const auto sameSets = [](const DynArray<Lotto_Numbers_Framework>& a, const DynArray<Lotto_Numbers_Framework>& b) {
        if (a.Length() != b.Length())
            return false;
        for (int32_t i = 0; i < a.Length(); ++i) {
            const Lotto_Numbers_Framework& x = a[i];
            const Lotto_Numbers_Framework& y = b[i];
            if (!(x.Title == y.Title) || x.Total_Selections != y.Total_Selections ||
                x.User_Selections != y.User_Selections || x.Highest_Value != y.Highest_Value ||
                x.Lowest_Value != y.Lowest_Value || x.Separate_Draw != y.Separate_Draw || x.Multiplier != y.Multiplier)
                return false;
        }
        return true;
    };
    return Open.Kind == Other.Kind && Open.Has_Sub_Kind == Other.Has_Sub_Kind && Open.Sub_Kind == Other.Sub_Kind &&
           sameSets(Open.Main_Number_Sets, Other.Main_Number_Sets) &&
           sameSets(Open.User_Number_Sets, Other.User_Number_Sets);
}
constexpr int kStatusLimit = 55;

// Every built-in picture fills the whole 32x32 square: a style that has only
// a smaller picture for one of them would otherwise put that button's
// picture and caption out of line with the others.
QPixmap standardPicture(QStyle::StandardPixmap which)
{
    const QPixmap picture = QApplication::style()->standardIcon(which).pixmap(32, 32);
    if (picture.size() == QSize(32, 32) || picture.isNull())
        return picture;
    return picture.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// ---------------------------------------------------------------------------
// Tool bar

TQOV_Tool_Bar::TQOV_Tool_Bar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ToolBar1"));
}

void TQOV_Tool_Bar::Fit_Caption(QToolButton& Button)
{
    // The style cuts a caption as wide as the button ("Sta…ics"): a smaller
    // font keeps a word such as "Statistics" whole, down to a readable size.
    QFont font = Button.parentWidget() ? Button.parentWidget()->font() : Button.font();
    const QString caption = Button.text();
    while (font.pointSizeF() > Minimum_Caption_Points &&
           QFontMetricsF(font).horizontalAdvance(caption) > Button_Width - Caption_Margin)
        font.setPointSizeF(std::max(Minimum_Caption_Points, font.pointSizeF() - 0.5));
    Button.setFont(font);
}

TQOV_Tool_Button* TQOV_Tool_Bar::Add_Button(const QString& Caption, int Tag, const QPixmap& Picture)
{
    auto* button = new TQOV_Tool_Button(this);
    button->Tag = Tag;
    button->setText(Caption);
    Fit_Caption(*button);
    button->setToolTip(Caption);
    button->setIcon(QIcon(Picture));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFixedSize(Button_Width, Button_Height);
    buttons_.append(button);
    button->show();
    Lay_Out();
    return button;
}

void TQOV_Tool_Bar::Set_Drop_Down(TQOV_Tool_Button* Button, QMenu* Menu)
{
    Button->setMenu(Menu);
    Button->setPopupMode(QToolButton::MenuButtonPopup);
    Button->setFixedSize(Button_Width + Drop_Down_Width, Button_Height);
    Lay_Out();
}

void TQOV_Tool_Bar::Free_Module_Buttons()
{
    for (int i = static_cast<int>(buttons_.size()) - 1; i >= 0; --i) {
        if (buttons_[i]->Tag != Builtin_Tag) {
            // Deferred: a module button may be freed from its own click.
            buttons_[i]->hide();
            buttons_[i]->deleteLater();
            buttons_.removeAt(i);
        }
    }
    Lay_Out();
}

TQOV_Tool_Button* TQOV_Tool_Bar::Button(const QString& Caption) const
{
    for (TQOV_Tool_Button* button : buttons_) {
        if (button->text() == Caption)
            return button;
    }
    return nullptr;
}

int TQOV_Tool_Bar::Height_For(int width) const
{
    int x = 0, rows = buttons_.isEmpty() ? 0 : 1;
    for (int i = 0; i < buttons_.size(); ++i) {
        const int w = buttons_[i]->width();
        if (x > 0 && x + w > width) {
            x = 0;
            ++rows;
        }
        x += w;
        if (buttons_[i]->Ends_Row && i + 1 < buttons_.size()) {
            x = 0;
            ++rows;
        }
    }
    return rows * Button_Height;
}

void TQOV_Tool_Bar::Lay_Out()
{
    int x = 0, y = 0;
    for (TQOV_Tool_Button* button : buttons_) {
        const int w = button->width();
        if (x > 0 && x + w > width()) {
            x = 0;
            y += Button_Height;
        }
        button->move(x, y);
        x += w;
        if (button->Ends_Row) {
            x = 0;
            y += Button_Height;
        }
    }
}

void TQOV_Tool_Bar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Lay_Out();
}

// ---------------------------------------------------------------------------
// Main window

namespace {

// How long the first showing waits for the window to reach the screen.
constexpr int First_Show_Wait_Ms = 3000;

// Calls its step once, at the window's first exposure or when fired, then goes.
class Exposure_Waiter : public QObject {
public:
    Exposure_Waiter(QWindow* Window, std::function<void()> Step) : QObject(Window), step_(std::move(Step))
    {
        Window->installEventFilter(this);
        // A window that is never exposed (shown minimised) still gets its step.
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this] { Fire(); });
        timer->start(First_Show_Wait_Ms);
    }

    void Fire()
    {
        if (!step_)
            return;
        const std::function<void()> step = std::move(step_);
        step_ = nullptr;
        deleteLater();
        step();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            Fire();
        return false;
    }

private:
    std::function<void()> step_;
};

} // namespace

TQOV_Main_Page::TQOV_Main_Page(const qov_host::Host_Options& Options)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      options_(Options)
{
    setObjectName(QStringLiteral("TQOV_Main_Page"));
    setWindowTitle(QStringLiteral("Q.O.V"));
    Tool_Bar = new TQOV_Tool_Bar(this);
    buildToolBar();
    dispatcher_ = new qov_platform::MessageDispatcher(this);
    dispatcher_->On(WM_USER, [this](const qov_platform::MessageRecord&) -> qov_platform::LResult {
        Restore_Application();
        return 1;
    });
    watch_ = new TQOV_Database_Watch([this](const qov_host::File_Stamp& Stamp) { databaseChangedOnDisk(Stamp); }, this);
    watch_->Set_Settle_Ms(options_.Database_Settle_Ms);
    // Modules' windows stay above this one.
    if (QWidget* app = qov_platform::WidgetOf(qov_platform::ApplicationWindow()))
        qov_ui::Set_Module_Owner(*app, this);
}

TQOV_Main_Page::~TQOV_Main_Page()
{
    if (QWidget* app = qov_platform::WidgetOf(qov_platform::ApplicationWindow())) {
        if (qov_ui::Module_Owner(app) == this)
            qov_ui::Set_Module_Owner(*app, nullptr);
    }
    // The windows it only stacks belong to others, who destroy them.
    qov_ui::Release_Owned_Windows(*this);
}

void TQOV_Main_Page::Attach(TQOV_Module_Manager* Manager, TQOV_Plugins_Page* Plugins, QOV_Host_Cells* Cells,
                            const Part_List* Parts)
{
    manager_ = Manager;
    plugins_ = Plugins;
    if (plugins_)
        qov_ui::Set_Owner(*plugins_, this);
    cells_ = Cells;
    parts_ = Parts;
    if (manager_)
        connect(manager_, &TQOV_Module_Manager::Buttons_Changed, this, [this] { rebuildModuleButtons(); });
}

template <typename Step>
void TQOV_Main_Page::forEachPart(Step step) const
{
    if (!parts_)
        return;
    for (const std::unique_ptr<TQOV_Host_Part>& part : *parts_)
        step(*part);
}

void TQOV_Main_Page::rebuildModuleButtons()
{
    Hide_Tool_Bar();
    Tool_Bar->Free_Module_Buttons();
    while (Image_List.size() > Builtin_Image_Count)
        Image_List.removeLast();
    const std::vector<TQOV_Module_Manager::Module_Button>& buttons = manager_->Buttons();
    for (int tag = 0; tag < static_cast<int>(buttons.size()); ++tag) {
        Image_List.append(buttons[tag].Picture);
        TQOV_Tool_Button* button = Tool_Bar->Add_Button(buttons[tag].Caption, tag, Image_List.last());
        button->setEnabled(buttons[tag].Enabled);
        connect(button, &QToolButton::clicked, this, [this, tag] { manager_->Run_Button(tag); });
    }
    Show_Tool_Bar();
}

void TQOV_Main_Page::buildToolBar()
{
    Image_List.append(standardPicture(QStyle::SP_DriveHDIcon));
    Image_List.append(standardPicture(QStyle::SP_FileDialogDetailedView));
    Image_List.append(standardPicture(QStyle::SP_DialogHelpButton));
    Image_List.append(standardPicture(QStyle::SP_DialogCloseButton));

    TQOV_Tool_Button* lotto = Tool_Bar->Add_Button(QStringLiteral("Lotto"), TQOV_Tool_Bar::Builtin_Tag, Image_List[0]);
    lottoMenu_ = new QMenu(lotto);
    Tool_Bar->Set_Drop_Down(lotto, lottoMenu_);
    connect(lotto, &QToolButton::clicked, this, [this] {
        if (!parts_)
            return;
        // The first part that takes the click ends the search.
        for (const std::unique_ptr<TQOV_Host_Part>& part : *parts_) {
            if (part->Lotto_Clicked())
                return;
        }
    });
    connect(lottoMenu_, &QMenu::aboutToShow, this, [this] {
        lottoMenu_->clear();
        forEachPart([this](TQOV_Host_Part& part) { part.Add_Lotto_Menu_Entries(*lottoMenu_); });
    });

    TQOV_Tool_Button* plugins =
        Tool_Bar->Add_Button(QStringLiteral("Plugins"), TQOV_Tool_Bar::Builtin_Tag, Image_List[1]);
    pluginsMenu_ = new QMenu(plugins);
    Tool_Bar->Set_Drop_Down(plugins, pluginsMenu_);
    connect(plugins, &QToolButton::clicked, this, [this] {
        qov_platform::Paint_Pending();
        if (plugins_) {
            plugins_->show();
            plugins_->raise();
        }
    });
    connect(pluginsMenu_, &QMenu::aboutToShow, this, [this] {
        if (plugins_)
            plugins_->BuildPluginsMenu(*pluginsMenu_);
    });

    TQOV_Tool_Button* help = Tool_Bar->Add_Button(QStringLiteral("Help"), TQOV_Tool_Bar::Builtin_Tag, Image_List[2]);
    connect(help, &QToolButton::clicked, this, [this] {
        if (!Settings.Host_Help_Address.empty()) {
            qov_platform::ShellOpen(qov_text::FromPath(Settings.Host_Help_Address));
            return;
        }
        // Without an address of his own the player gets the guide shipped in
        // the program folder.
        const QString guide = qov_text::FromPath(programFolder_) + QStringLiteral("/help/user-guide.html");
        if (QFileInfo(guide).isFile() && qov_platform::ShellOpen(QUrl::fromLocalFile(guide).toString()))
            return;
        // A click that did nothing would look like a fault.
        if (messagePage_)
            messagePage_->ShowPage(QStringLiteral("No help address is set. It is the key \"Help Address\" of the "
                                                  "section \"") +
                                       qov_text::FromPath(userPrefix_) + QString::fromLatin1(qov_host::Section_Help) +
                                       QStringLiteral("\" in data/qov.ini."),
                                   QStringLiteral("Information"), TQOV_Message_Page::IconInformation, QList<int>{1},
                                   QStringList{QStringLiteral("&OK")});
    });

    TQOV_Tool_Button* exit = Tool_Bar->Add_Button(QStringLiteral("Exit"), TQOV_Tool_Bar::Builtin_Tag, Image_List[3]);
    exit->Ends_Row = true;
    connect(exit, &QToolButton::clicked, this, [this] { close(); });
}

void TQOV_Main_Page::fitToToolBar()
{
    // At the top of the screen, its frame as wide as it, as high as the tool
    // bar. The frame is known once the window is shown; the first show fits
    // it again.
    const int width = qov_platform::Work_Area_Client_Width(*this);
    const int height = std::max(Tool_Bar->Height_For(width), TQOV_Tool_Bar::Button_Height);
    Tool_Bar->setGeometry(0, 0, width, height);
    qov_platform::Span_Work_Area_Top(*this, height);
}

void TQOV_Main_Page::Hide_Tool_Bar()
{
    Tool_Bar->hide();
}

void TQOV_Main_Page::Show_Tool_Bar()
{
    Tool_Bar->Lay_Out();
    Tool_Bar->show();
    fitToToolBar();
}

std::string TQOV_Main_Page::Database_Kind() const
{
    return lotto_ ? lotto_->Kind.Str() : std::string();
}

std::string TQOV_Main_Page::Database_Sub_Kind() const
{
    return lotto_ && lotto_->Has_Sub_Kind ? lotto_->Sub_Kind.Str() : std::string();
}

void TQOV_Main_Page::Report_Error(bool Fatal, const QString& Msg)
{
    reporter_.Report_Error(Fatal, Msg);
}

void TQOV_Main_Page::Set_Busy_Cursor(bool Busy)
{
    QOV_Error_Reporter::Set_Busy_Cursor(Busy);
}

void TQOV_Main_Page::FormCreate()
{
    QOV_Location = "QOV Main 001001";
    try {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        QApplication::setStartDragDistance(15);
        Builtin_Image_Count = static_cast<int>(Image_List.size());

        messagePage_ = new TQOV_Message_Page(this);
        programFolder_ = qov_text::ToPath(QDir::cleanPath(options_.Program_Folder));
        reporter_.Log_File = qov_text::FromPath(programFolder_) + QStringLiteral("/data/qov.log");
        reporter_.Location = &QOV_Location;
        reporter_.User_Prefix = &userPrefix_;
        reporter_.Message_Page = messagePage_;

        try {
            QOV_Location = "QOV Main 001002";
            const std::optional<std::string> user = qov_platform::UserName();
            if (!user)
                throw std::runtime_error("no user name");
            userPrefix_ = *user + " ";
        } catch (...) {
            Report_Error(false, QStringLiteral("Error while obtaining user name."));
        }

        if (!cells_->Mem_Map.Open(qov_cell::QOV_Mem_Map, sizeof(TQOV_Lotto*)))
            Report_Error(true, QStringLiteral("Error Creating Memmory Map File..."));
        manager_->CreateSharedMaps();
        // Held for the host's whole life, so the draw-list record and its
        // array stay the host's whichever module opens and closes the cell.
        if (!cells_->LottoList.Open(qov_cell::QOV_LottoList_Map, sizeof(LottoList_Map_Framework)))
            Report_Error(true, QStringLiteral("Error Creating Memmory Map File..."));
        if (!cells_->Stats.Open())
            Report_Error(true, QStringLiteral("Error Creating Memmory Map File..."));

        lotto_ = std::make_unique<TQOV_Lotto>();
        cells_->Publish_Lotto(lotto_.get());

        QDir::setCurrent(qov_text::FromPath(programFolder_));
        settingsFile_ = programFolder_ + "/data/qov.ini";
        pluginListFile_ = programFolder_ + "/data/qov_plugin.ini";
        catalogueFile_ = programFolder_ + "/data/dbFiles.ini";

        // Said once, before the progress window shows, instead of a report
        // for every file that later fails to save.
        QOV_Location = "QOV Main 001001";
        const QString data = qov_text::FromPath(programFolder_) + QStringLiteral("/data");
        dataUnwritable_ = !qov_settings_folder::Writable(data);
        // What the modules' saves keep to as well.
        qov_settings_folder::Tell_Not_Kept(dataUnwritable_ ? data : QString());
        if (dataUnwritable_)
            Report_Error(false, QStringLiteral("The folder ") + QDir::toNativeSeparators(data) +
                                    QStringLiteral(" cannot be written: settings and catalogue changes will not be "
                                                   "kept."));

        LoadSettings();
        // An unpacking ended midway is put right before its folder is read.
        for (const std::string& file : {Settings.File_Name, qov_host::Default_Database(programFolder_)})
            if (const QString why = qov_unpack::Resolve_Folder_Of(qov_text::FromPath(file)); !why.isEmpty())
                Report_Error(false, why);
        lotto_->File_Name = Settings.File_Name;
        if (!QFileInfo::exists(qov_text::FromPath(lotto_->File_Name.View())))
            lotto_->File_Name = qov_host::Default_Database(programFolder_);

        if (QFileInfo::exists(qov_text::FromPath(lotto_->File_Name.View()))) {
            QOV_Busy_Cursor busy;
            showProgress();
            loadDatabase(Load_Reason::Start_Up);
        } else {
            Report_Error(true, QStringLiteral("No valid Lotto Databases found!"));
        }
        fitToToolBar();
    } catch (...) {
        Report_Error(true, QStringLiteral("Error while starting Q.O.V"));
    }
}

void TQOV_Main_Page::pause()
{
    QThread::msleep(static_cast<unsigned long>(std::max(0, options_.Progress_Pause_Ms)));
}

void TQOV_Main_Page::showProgress()
{
    if (!splash_)
        splash_ = std::make_unique<TQOV_Splash_Screen>();
    splash_->Show_Centred();
}

void TQOV_Main_Page::LoadDatabase()
{
    std::optional<TQOV_Module_Manager::Host_Work> work;
    if (manager_)
        work.emplace(*manager_);
    loadDatabase(splash_ && splash_->isVisible() ? Load_Reason::Restart : Load_Reason::Reload);
}

void TQOV_Main_Page::loadDatabase(Load_Reason Reason)
{
    QOV_Location = "QOV Main 001003";
    Database_Ready = false;
    if (QDir::currentPath() != QDir(qov_text::FromPath(programFolder_)).absolutePath())
        QDir::setCurrent(qov_text::FromPath(programFolder_));

    if (splash_ && splash_->isVisible()) {
        splash_->Set_Status(QStringLiteral("Loading Database File..."));
        qov_platform::Process_Events_But_Input();
    }

    // Taken before the read: a write during it leaves a later state to read.
    const QString file = qov_text::FromPath(lotto_->File_Name.View());
    const qov_host::File_Stamp stamp = qov_host::File_Stamp::Of(file);
    // The statistics record is rebuilt before any module hears of the new draws.
    std::string why;
    if (!qov_lotto::Load_From_File(*lotto_, false, QOV_Location, why) || !cells_->Stats.Rebuild(*lotto_)) {
        const QString name = QFileInfo(file).fileName();
        Report_Error(true, qov_text::With_Reason(QStringLiteral("Error while loading database file: ") + name, why));
        return;
    }
    loadedStamp_ = stamp;
    watch_->Watch(file);
    finishLoad(Reason);
}

void TQOV_Main_Page::finishLoad(Load_Reason Reason)
{
    QOV_Location = "QOV Main 001003";
    const QString title = qov_text::FromShort(lotto_->Title);
    setWindowTitle((QStringLiteral("Q.O.V - ") + title).left(kCaptionLimit));

    // Before any module hears of the new content (a restart below opens them).
    forEachPart([Reason](TQOV_Host_Part& part) { part.Database_Loaded(Reason); });

    const bool progress = splash_ && splash_->isVisible();
    if (progress) {
        splash_->Set_Status((QStringLiteral("Initializing...") + title).left(kStatusLimit));
        qov_platform::Process_Events_But_Input();
        manager_->RestartPlugins();
    }

    if (progress) {
        if (isMinimized())
            showNormal();
        if (!isVisible()) {
            qov_platform::Process_Events_But_Input();
            pause();
        }
        qov_platform::Process_Events_But_Input();
        pause();
        splash_->Set_Status(QString());
        splash_->close();
    }
    Database_Ready = true;
    noticeFaultyDraws();
}

void TQOV_Main_Page::noticeFaultyDraws()
{
    const std::vector<int32_t> faulty = qov_numbers::Faulty_Draws(*lotto_);
    if (faulty.empty())
        return;
    const QString name = QFileInfo(qov_text::FromPath(lotto_->File_Name.View())).fileName();
    const QString text = QStringLiteral("Draws of ") + name +
                         QStringLiteral(" hold numbers that cannot be drawn:\r\r") +
                         qov_text::FromLatin1(qov_numbers::Faulty_Draws_Text(*lotto_, faulty)) +
                         QStringLiteral("\rThe counts, graphs and summaries leave those numbers out, and such a draw "
                                        "makes no entry.");
    // Shown once the load is over, so no box waits inside a switch or reload.
    QTimer::singleShot(0, this, [self = QPointer<TQOV_Main_Page>(this), text] {
        if (self && !self->closed_ && self->messagePage_)
            self->messagePage_->ShowPage(text, QStringLiteral("Information"), TQOV_Message_Page::IconInformation,
                                         QList<int>{1}, QStringList{QStringLiteral("&OK")});
    });
}

bool TQOV_Main_Page::deferredWhileNested(const std::function<void()>& Request)
{
    // Module code below (a dialog's loop) would return into a freed library
    // or stale draws: the request runs once that loop is over.
    const QPointer<TQOV_Main_Page> self(this);
    return manager_ && manager_->Defer_While_Nested([self, Request] {
        if (self && !self->closed_)
            Request();
    });
}

bool TQOV_Main_Page::Switch_Database(const std::string& FileName)
{
    if (deferredWhileNested([this, FileName] { Switch_Database(FileName); }))
        return false;
    // Until the new object is published and the old one freed, no module
    // opens and no other switch or reload runs.
    const TQOV_Module_Manager::Host_Work work(*manager_);
    qov_platform::Paint_Pending();
    if (!manager_->PluginsCanClose())
        return false;
    if (lotto_->File_Name.View() == FileName)
        return true;

    QOV_Busy_Cursor busy;
    showProgress();
    if (QDir::currentPath() != QDir(qov_text::FromPath(programFolder_)).absolutePath())
        QDir::setCurrent(qov_text::FromPath(programFolder_));
    splash_->Set_Status(QStringLiteral("Loading Database File..."));
    qov_platform::Process_Events_But_Input();

    // A file that cannot be read must not cost the user the open database,
    // its modules or their work: it is read into an object of its own.
    QOV_Location = "QOV Main 001003";
    // An unpacking ended midway is put right before the folder is read.
    if (const QString why = qov_unpack::Resolve_Folder_Of(qov_text::FromPath(FileName)); !why.isEmpty())
        Report_Error(false, why);
    auto chosen = std::make_unique<TQOV_Lotto>();
    chosen->File_Name = FileName;
    const qov_host::File_Stamp stamp = qov_host::File_Stamp::Of(qov_text::FromPath(FileName));
    std::string why;
    if (!qov_lotto::Load_From_File(*chosen, false, QOV_Location, why)) {
        splash_->Set_Status(QString());
        splash_->close();
        busy.Release();
        const QString name = QFileInfo(qov_text::FromPath(FileName)).fileName();
        Report_Error(false, qov_text::With_Reason(QStringLiteral("Error while loading database file: ") + name, why));
        return false;
    }

    // The modules hold the old object's address: they go before it does.
    manager_->UnloadPlugins();
    qov_platform::Process_Events_But_Input();
    Database_Ready = false;
    chosen->Plugins_Window = lotto_->Plugins_Window;
    std::unique_ptr<TQOV_Lotto> previous = std::move(lotto_);
    lotto_ = std::move(chosen);
    cells_->Publish_Lotto(lotto_.get());
    Settings.File_Name = lotto_->File_Name.Str();
    // No module is open now; they open again on the new record.
    if (!cells_->Stats.Rebuild(*lotto_)) {
        Report_Error(true, QStringLiteral("Error while loading database file: ") +
                               QFileInfo(qov_text::FromPath(FileName)).fileName());
        return false;
    }
    loadedStamp_ = stamp;
    handledStamp_ = {};
    watch_->Watch(qov_text::FromPath(FileName));
    finishLoad(Load_Reason::Switch);
    previous.reset();

    qov_platform::Process_Events_But_Input();
    qov_platform::PostMessage(qov_platform::ApplicationWindow(), WM_PLUGINS_RELOADED, 0, 0);
    return true;
}

void TQOV_Main_Page::LoadSettings()
{
    QOV_Location = "QOV Main 001005";
    try {
        qov_host::Read_Host_Settings(settingsFile_, userPrefix_, programFolder_, Settings);
    } catch (...) {
        Report_Error(false, QStringLiteral("Error while Loading Q.O.V Settings."));
    }
    // Whether or not the file was read: the parts then take the defaults.
    forEachPart([this](TQOV_Host_Part& part) {
        try {
            part.Load_Settings(Settings);
        } catch (...) {
            Report_Error(false, QStringLiteral("Error while Loading Q.O.V Settings."));
        }
    });
}

void TQOV_Main_Page::SaveSettings()
{
    QOV_Location = "QOV Main 001004";
    try {
        Settings.File_Name = lotto_ ? lotto_->File_Name.Str() : Settings.File_Name;
        if (plugins_) {
            Settings.Plugins.Visible = plugins_->isVisible();
            // Closing the manager records its geometry.
            if (plugins_->isVisible())
                plugins_->close();
        }
    } catch (...) {
        Report_Error(false, QStringLiteral("Error while Saving Q.O.V Settings."));
    }
    // Each part stores its windows' state and writes its own files, whether
    // or not another one failed.
    forEachPart([this](TQOV_Host_Part& part) {
        try {
            part.Save_Settings(Settings);
        } catch (...) {
            Report_Error(false, QStringLiteral("Error while Saving Q.O.V Settings."));
        }
    });
    try {
        // The parts' saves above set their own codes.
        QOV_Location = "QOV Main 001004";
        if (!qov_host::Write_Host_Settings(settingsFile_, userPrefix_, Settings))
            throw std::runtime_error("settings not written");
    } catch (...) {
        Report_Error(false, QStringLiteral("Error while Saving Q.O.V Settings."));
    }
}

void TQOV_Main_Page::ApplySettings()
{
    QOV_Location = "QOV Main 001006";
    try {
        if (Settings.Plugins.Visible && plugins_)
            plugins_->show();
        if (manager_)
            manager_->AutoOpenPlugins();
        forEachPart([](TQOV_Host_Part& part) { part.First_Show(); });
    } catch (...) {
        Report_Error(false, QStringLiteral("Error while implementing QOV.INI Settings."));
    }
}

void TQOV_Main_Page::Reload_Database_With_Restart()
{
    reloadWithRestart(nullptr);
}

void TQOV_Main_Page::reloadWithRestart(const std::function<bool()>& Still_Wanted)
{
    if (deferredWhileNested([this, Still_Wanted] { reloadWithRestart(Still_Wanted); }))
        return;
    if (!manager_)
        return;
    const TQOV_Module_Manager::Host_Work work(*manager_);
    if (!manager_->PluginsCanClose())
        return;
    // A module's question may have taken a while.
    if (Still_Wanted && !Still_Wanted())
        return;
    QOV_Busy_Cursor busy;
    manager_->UnloadPlugins();
    showProgress();
    qov_platform::Process_Events_But_Input();
    loadDatabase(Load_Reason::Restart);
    qov_platform::Process_Events_But_Input();
    qov_platform::PostMessage(qov_platform::ApplicationWindow(), WM_PLUGINS_RELOADED, 0, 0);
}

void TQOV_Main_Page::databaseChangedOnDisk(const qov_host::File_Stamp& Stamp)
{
    // Not under a module's loop, a switch or a reload: it runs once they are over.
    if (deferredWhileNested([this, Stamp] { databaseChangedOnDisk(Stamp); }))
        return;
    if (closed_ || !Database_Ready || !lotto_ || !manager_)
        return;
    // The host read this state itself meanwhile (a module's reload after its own save).
    if (Stamp == loadedStamp_ || Stamp == handledStamp_)
        return;
    const QString file = qov_text::FromPath(lotto_->File_Name.View());
    // Written again since it settled: the watch hands on the later state.
    if (qov_host::File_Stamp::Of(file) != Stamp)
        return;
    handledStamp_ = Stamp;

    QOV_Location = "QOV Main 001003";
    // Read into an object of its own first: a file that cannot be read, or
    // that the modules refuse to go with, must not cost the open draws.
    TQOV_Lotto changed;
    changed.File_Name = lotto_->File_Name;
    if (!Stamp.Exists || !changed.LoadFromFile(false, QOV_Location)) {
        const QString name = QFileInfo(file).fileName();
        Report_Error(false, QStringLiteral("Error while loading database file: ") + name +
                                QStringLiteral("\rThe file was changed on disk and cannot be read now: the draws "
                                               "loaded before stay open."));
        return;
    }
    // Read again only as it was read above: a file written meanwhile is the
    // watch's next state (and may be half written now).
    const auto unchanged = [this, file, Stamp] {
        if (qov_host::File_Stamp::Of(file) == Stamp)
            return true;
        handledStamp_ = {};
        return false;
    };
    if (sameNumberSets(*lotto_, changed)) {
        if (!unchanged())
            return;
        // As WM_DATABASE_CHANGED_1: read again into the open object, then
        // the open modules refresh.
        LoadDatabase();
        manager_->Tell_Open_Modules(WM_DATABASE_CHANGED_1);
    } else {
        // As WM_RESTART_DATABASE; a module that refuses keeps the open draws.
        reloadWithRestart(unchanged);
    }
}

void TQOV_Main_Page::Restore_Application()
{
    if (isMinimized())
        showNormal();
    else if (!isVisible())
        show();
}

void TQOV_Main_Page::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (showSeen_)
        return;
    showSeen_ = true;
    // The windows shown now are stacked above this one only once it is on
    // the screen: before that the window manager takes them for its equals.
    QWindow* handle = windowHandle();
    if (!handle || handle->isExposed()) {
        firstShow();
        return;
    }
    new Exposure_Waiter(handle, [this] { firstShow(); });
}

void TQOV_Main_Page::firstShow()
{
    fitToToolBar();
    firstShown_ = true;
    ApplySettings();
    emit First_Show_Done();
}

void TQOV_Main_Page::closeEvent(QCloseEvent* event)
{
    if (closed_) {
        event->accept();
        return;
    }
    // In the middle of a switch or reload, or with a module's drag, box,
    // menu or file dialog below (its event loop runs inside the
    // application's): closing now would free the library that code returns
    // into. The host closes once it is over.
    if (deferredWhileNested([this] { close(); })) {
        event->ignore();
        return;
    }
    // Before the first load is done the answer stays False; during a later
    // reload the last answer stands.
    if (Database_Ready && manager_)
        Last_Close_Answer = manager_->PluginsCanClose();
    if (!Last_Close_Answer) {
        event->ignore();
        return;
    }
    event->accept();
    closeForGood();
}

void TQOV_Main_Page::closeForGood()
{
    QOV_Location = "QOV Main 001000";
    closed_ = true;
    watch_->Stop();
    std::optional<TQOV_Module_Manager::Host_Work> work;
    if (manager_)
        work.emplace(*manager_);
    try {
        qov_platform::PostMessage(qov_platform::ApplicationWindow(), WM_HOST_CLOSING, 0, 0);
        qov_platform::Process_Events_But_Input();
        // Told at start that nothing will be kept: no box for every file that
        // cannot be saved now, unless the folder has become writable since.
        const QString data = qov_text::FromPath(programFolder_) + QStringLiteral("/data");
        if (!dataUnwritable_ || qov_settings_folder::Writable(data))
            SaveSettings();
        // The host's own windows go while every module is still loaded: what
        // they free (a file dialog writing Qt's shared dialog state, say) may
        // still read something a module left in Qt.
        if (parts_) {
            for (auto it = parts_->rbegin(); it != parts_->rend(); ++it)
                (*it)->Close();
        }
        if (manager_) {
            manager_->UnloadPlugins();
            manager_->CloseSharedMaps();
        }
        // Last: the draw-list window has written its 0 into it.
        QOV_Host_Cells::Release<LottoList_Map_Framework>(cells_->LottoList);
        cells_->Stats.Close();
        splash_.reset();
    } catch (...) {
        Report_Error(true, QStringLiteral("Error while closing Q.O.V"));
    }
    emit Closed_For_Good();
}
