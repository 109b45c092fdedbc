/*
 * Runs the download manager window. It reads a catalogue of country and region database files,
 * shows it as a tree with a file list, and downloads the selected file's 7z address into a fixed
 * archive path. The archive is then unpacked into the folder of that file's stored name. At
 * construction it reads the news settings, loads the catalogue, resolves interrupted unpacking and
 * shows a local news page, which the first good download may replace from the news address. The
 * flags filling_ and refilling_ mute selection handlers during rebuilds. downloading_ and
 * transfer_ tell Stop and close what is running, and closing writes edited addresses back unless
 * the catalogue failed to read.
 */
#include "tools/download/quorrel_main.h"

#include "framework/combinatorics.h"
#include "framework/ui/message_page.h"
#include "framework/ui/window_geometry.h"
#include "host/shared/qov_download.h"
#include "host/shared/qov_file_list.h"
#include "host/shared/qov_local_browser.h"
#include "host/shared/qov_unpack_staging.h"
#include "platform/qov_shell.h"
#include "framework/ui/qt_text.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// This placeholder is shown when nothing is selected, and it never counts as an archive address.
constexpr char Nothing_Selected[] = "---";

// The address names a 7-Zip archive: the last part of its path ends in ".7z",
// in exactly this case. The host name never counts.
bool isArchiveAddress(const QString& Address)
{
    // An empty address or the placeholder is refused before any parsing.
    if (Address.isEmpty() || Address == QLatin1String(Nothing_Selected))
        return false;
    const QUrl url(Address.trimmed());
    QString name;
    if (url.isValid() && !url.host().isEmpty()) {
        name = url.path();
    } else {
        name = Address;
    }
    // The cut is after the last '/', '\\' or ':'. When none of them occurs it is -1, and mid(0)
    // keeps the whole name; "C:\dl\pack.7z" becomes "pack.7z".
    const qsizetype cut =
        std::max({name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char(':'))});
    name = name.mid(cut + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the text from the last dot counts: "a.tar.7z" passes, while "a.7z.bak" and "a.7Z" fail.
    return dot >= 0 && name.mid(dot) == QLatin1String(".7z");
}

QString fromAddress(const std::string& Address)
{
    // Catalogue addresses are held as UTF-8 std::string; Address_Edited stores them back as UTF-8.
    return QString::fromUtf8(Address.data(), static_cast<qsizetype>(Address.size()));
}

} // namespace

// ---------------------------------------------------------------------------

TForm2::TForm2(QWidget* Parent) : QDialog(Parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Edit Download URL"));
    setModal(true);
    Label1 = new QLabel(QStringLiteral("URL"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(380);
    Label1->setBuddy(Edit1);
    Button_OK = new QPushButton(QStringLiteral("&OK"), this);
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    // Edit_Download_URL reads Edit1 only when the dialog returns Accepted.
    connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* edit = new QHBoxLayout;
    edit->addWidget(Label1);
    edit->addWidget(Edit1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(edit);
    layout->addLayout(buttons);
}

void TMyStatus::OnProgress(qint64 Received, qint64 Total)
{
    // A negative total means the size is unknown, and the bar keeps its value.
    if (Total < 0)
        return;
    // A zero count is taken as 1, as the percentage routine does.
    bar_.setValue(std::clamp<int>(Progress_Percent(Received, Total), 0, 100));
}

// ---------------------------------------------------------------------------
// Creation

TForm1::TForm1(const QString& ProgramFolder)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      programFolder_(QDir(ProgramFolder).absolutePath())
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Q.O.V Lotto Database Download Manager (Beta)"));
    setMinimumSize(Minimum_Width, Minimum_Height);
    resize(Minimum_Width + 96, Minimum_Height + 70);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    qov_file_list::Set_Up_Tree(*TreeView1);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setContextMenuPolicy(Qt::NoContextMenu);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    qov_file_list::Set_Up_List(*ListView1);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);

    Label_Status = new QLabel(QStringLiteral("Status:"), this);
    Status_Text = new QLabel(QString::fromLatin1(Nothing_Selected), this);
    Status_Text->setObjectName(QStringLiteral("Status_Text"));
    Status_Text->setTextFormat(Qt::PlainText);
    // A line of its own, wrapped: a long reason neither widens the window nor
    // loses its end.
    Status_Text->setWordWrap(true);
    // The ignored horizontal size policy lets the label shrink and wrap instead of pushing the
    // window wider.
    Status_Text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Button_Download = new QPushButton(QStringLiteral("&Download"), this);
    Button_Download->setObjectName(QStringLiteral("Button_Download"));
    Button_Download->setEnabled(false);
    Button_Stop = new QPushButton(QStringLiteral("&Stop"), this);
    Button_Stop->setObjectName(QStringLiteral("Button_Stop"));
    Button_Stop->setEnabled(false);
    Address_Label = new QLabel(QString::fromLatin1(Nothing_Selected), this);
    Address_Label->setTextFormat(Qt::PlainText);
    // The hidden label stores the current address; Current_Address reads it back, and
    // Selection_Rule tests it with isArchiveAddress.
    Address_Label->hide();

    WebBrowser1 = new QOV_Local_Browser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // Open_Link receives every clicked link that does not point into the page being shown.
    Open_Link = [](const QUrl& url) { qov_platform::ShellOpen(url.toString()); };
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        // A relative link is resolved against the shown page. A link to a fragment of that same
        // page, such as "#top", scrolls to the fragment instead of leaving the page.
        const QUrl target = WebBrowser1->Shown().resolved(link);
        if (target.adjusted(QUrl::RemoveFragment) == WebBrowser1->Shown().adjusted(QUrl::RemoveFragment) &&
            target.hasFragment()) {
            WebBrowser1->scrollToAnchor(target.fragment());
            return;
        }
        if (Open_Link)
            Open_Link(target);
    });

    auto* status = new QHBoxLayout;
    status->addWidget(Label_Status, 0, Qt::AlignTop);
    status->addWidget(Status_Text, 1);
    auto* progress = new QHBoxLayout;
    progress->addWidget(ProgressBar1, 1);
    progress->addWidget(Button_Download);
    progress->addWidget(Button_Stop);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(ListView1, 1);
    rightLayout->addLayout(status);
    rightLayout->addLayout(progress);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(TreeView1);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 500});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter, 3);
    layout->addWidget(WebBrowser1, 2);

    PopupMenu1 = new QMenu(this);
    Edit_URL_Item = PopupMenu1->addAction(QStringLiteral("Edit Download URL"), this, [this] { Edit_Download_URL(); });
    Edit_URL_Item->setShortcut(QKeySequence(Qt::Key_F2));
    Edit_URL_Item->setShortcutContext(Qt::WindowShortcut);
    // The action is added to the window as well, so F2 works while the menu is closed.
    addAction(Edit_URL_Item);
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        // The action is enabled only while a tree node is current and a list row is selected.
        Edit_URL_Item->setEnabled(TreeView1->currentItem() && !ListView1->selectedItems().isEmpty());
    });
    // Outside the menu F2 stays live; the command checks the selection itself.
    connect(PopupMenu1, &QMenu::aboutToHide, this, [this] { Edit_URL_Item->setEnabled(true); });
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(at)); });

    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        // During Fill_Tree this handler does nothing; fillTree calls FillList itself once the tree
        // is complete.
        if (filling_)
            return;
        if (current)
            current->setExpanded(true);
        FillList();
    });
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] { Selection_Rule(); });
    connect(Button_Download, &QPushButton::clicked, this, [this] { Download_Click(); });
    connect(Button_Stop, &QPushButton::clicked, this, [this] { Stop_Click(); });

    // A single edit dialog is created here and reused for every edit.
    Form2 = new TForm2(this);

    // Message page and user prefix.
    Message_Page = std::make_unique<TQOV_Message_Page>();
    Reporter.Log_File = programFolder_ + QStringLiteral("/data/qov_download.log");
    // Reporter holds pointers to Location and User_Prefix, so each later change to them shows in
    // every report.
    Reporter.Location = &Location;
    Reporter.User_Prefix = &User_Prefix;
    Reporter.Message_Page = Message_Page.get();
    Location = "QOV Database Download 001001";
    // Without a user name the prefix stays empty and an error is reported, but the window still
    // starts.
    const std::optional<std::string> user = qov_platform::UserName();
    if (user)
        User_Prefix = *user + " ";
    else
        Reporter.Report_Error(false, QStringLiteral("Error while obtaining user name."));

    // The working folder is set before the settings are read; loadAndShow sets it again if it has
    // changed.
    QDir::setCurrent(programFolder_);
    // news_ supplies the news address and the timeout seconds that download() uses.
    news_ = quorrel::Read_News_Settings(qov_text::ToPath(programFolder_ + QStringLiteral("/data/qov.ini")),
                                        User_Prefix);
    // The news page is fetched at most once per run, after the first good download.
    News_Fetched = false;
    loadAndShow();

    qov_ui::Centre_Frame(*this);
}

TForm1::~TForm1() = default;

QString TForm1::Catalogue_File() const
{
    // Every path below is built on programFolder_, which the constructor made absolute.
    return programFolder_ + QStringLiteral("/data/dbFiles.ini");
}

QString TForm1::Local_News_Page() const
{
    return programFolder_ + QStringLiteral("/data/qov_news.qdn");
}

QString TForm1::Archive_File() const
{
    return programFolder_ + QStringLiteral("/extract_qov.7z");
}

void TForm1::loadAndShow()
{
    Location = "QOV Database Download 001008";
    try {
        if (QDir::currentPath() != programFolder_)
            QDir::setCurrent(programFolder_);
        // catalogueRead_ later decides whether closing may write the catalogue back.
        catalogueRead_ = qov_catalogue::Read(qov_text::ToPath(Catalogue_File()), qov_text::ToPath(programFolder_),
                                             catalogue_, Location, qov_catalogue::Download_Codes);
        // base_ keeps the catalogue as read, and Save receives it alongside the edited catalogue_.
        base_ = catalogue_;
        if (!catalogueRead_)
            Reporter.Report_Error(false, QString::fromLatin1(qov_catalogue::Read_Failure_Text));
        // Interrupted unpacking is resolved before the tree is filled, so the list shows the files
        // as recovered.
        resolveInterrupted();
        Location = "QOV Database Download 001008";
        fillTree();
        QCoreApplication::processEvents();
        // The built-in page is written only when no page exists yet; an existing page is kept.
        if (!QFileInfo(Local_News_Page()).isFile()) {
            // A page that cannot be written is shown all the same.
            QSaveFile page(Local_News_Page());
            // QSaveFile commits only after a good write, so a failure leaves no partial page, and
            // showNewsPage then falls back to the built-in HTML.
            if (page.open(QIODevice::WriteOnly) && page.write(quorrel::Default_News_Page()) >= 0)
                page.commit();
        }
        showNewsPage();
    } catch (...) {
        // Any exception from the steps above is reported with the catalogue read failure text.
        Reporter.Report_Error(false, QString::fromLatin1(qov_catalogue::Read_Failure_Text));
    }
}

void TForm1::resolveInterrupted()
{
    // Every folder a download may have unpacked into, once.
    QStringList folders;
    // Folders are collected from the files of every country and of every region; files with an
    // empty name are skipped.
    auto add = [&folders](const std::vector<Lotto_Database_File_Framework>& Files) {
        for (const Lotto_Database_File_Framework& file : Files)
            if (!file.File_Name.empty())
                folders << QFileInfo(qov_text::FromPath(file.File_Name)).absolutePath();
    };
    for (const Lotto_DBase_File_Country_Framework& country : catalogue_) {
        add(country.Files);
        for (const Lotto_DBase_File_Region_Framework& region : country.Regions)
            add(region.Files);
    }
    // Duplicates are removed so that each folder is resolved once.
    folders.removeDuplicates();
    Location = "QOV Database Download 001013";
    for (const QString& folder : folders) {
        // Folders that do not exist are skipped.
        if (!QFileInfo(folder).isDir())
            continue;
        const qov_unpack::Recovery_Result resolved = qov_unpack::Resolve_Interrupted(folder);
        if (!resolved.Error.isEmpty())
            Reporter.Report_Error(false, resolved.Error);
    }
}

void TForm1::fillTree()
{
    Location = "QOV Database Download 001007";
    try {
        // filling_ also resets in the catch, so an exception cannot leave the tree handler muted.
        filling_ = true;
        qov_file_list::Fill_Tree(*TreeView1, catalogue_, false);
        filling_ = false;
        // This runs with the handler active; an empty tree gives a null item.
        TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
        if (QTreeWidgetItem* first = TreeView1->topLevelItem(0))
            first->setExpanded(true);
        // FillList is called again directly, which covers the case where the current item did not
        // change and no signal came.
        FillList();
    } catch (...) {
        filling_ = false;
    }
}

void TForm1::showNewsPage()
{
    const QString page = Local_News_Page();
    const QUrl base = QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath());
    // The fallback uses the same base URL, so relative links resolve as they would from the saved
    // page.
    if (!WebBrowser1->Show_File(page, base))
        WebBrowser1->Show_Html(QString::fromLatin1(quorrel::Default_News_Page()), base);
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show does this work; Download stays off until a row is selected.
    if (shown_)
        return;
    shown_ = true;
    QCoreApplication::processEvents();
    Button_Download->setEnabled(false);
}

// ---------------------------------------------------------------------------
// List and selection

std::vector<Lotto_Database_File_Framework>* TForm1::selectedFiles()
{
    // Selection_Rule and Address_Edited test the returned pointer for null before indexing.
    return qov_file_list::Files_Of(catalogue_, qov_file_list::Position_Of(*TreeView1, TreeView1->currentItem()));
}

void TForm1::FillList()
{
    Location = "QOV Database Download 001002";
    try {
        Location = "QOV Database Download 001003";
        qov_file_list::Fill_List(*ListView1, selectedFiles());
    } catch (...) {
        Reporter.Report_Error(false, QStringLiteral("Error displaying listing Lotto Databases."));
    }
}

void TForm1::setAddress(const QString& Address)
{
    Address_Label->setText(Address);
}

QString TForm1::Current_Address() const
{
    return Address_Label->text();
}

void TForm1::Selection_Rule()
{
    // Changes are ignored before the first show and while Download_Click reselects its row after a
    // refill.
    if (!shown_ || refilling_)
        return;
    const QList<QTreeWidgetItem*> rows = ListView1->selectedItems();
    std::vector<Lotto_Database_File_Framework>* files = selectedFiles();
    // The list row of the first selected item, or -1 when none is selected.
    const int row = rows.isEmpty() ? -1 : ListView1->indexOfTopLevelItem(rows.front());
    // Any missing piece resets the address and status to the placeholder, clears the file name and
    // disables Download.
    if (!TreeView1->currentItem() || !files || row < 0 || row >= static_cast<int>(files->size())) {
        setAddress(QString::fromLatin1(Nothing_Selected));
        selectedFileName_.clear();
        Button_Download->setEnabled(false);
        Status_Text->setText(QString::fromLatin1(Nothing_Selected));
        return;
    }
    Location = "QOV Database Download 001010";
    const Lotto_Database_File_Framework& file = (*files)[static_cast<std::size_t>(row)];
    // Download_Click takes its target folder from selectedFileName_.
    selectedFileName_ = file.File_Name;
    setAddress(fromAddress(file.Download));
    // While a transfer runs the button stays off; it is set again at its end.
    Button_Download->setEnabled(!downloading_ && isArchiveAddress(Current_Address()));
}

void TForm1::Edit_Download_URL()
{
    // F2 also works outside the menu, so the selection is checked here as well.
    if (!TreeView1->currentItem() || ListView1->selectedItems().isEmpty())
        return;
    Form2->Edit1->setText(Current_Address());
    Form2->Edit1->selectAll();
    Form2->Edit1->setFocus();
    Form2->adjustSize();
    qov_ui::Centre_Frame(*Form2);
    // Only text from an accepted dialog is applied.
    if (Form2->exec() == QDialog::Accepted)
        Address_Edited(Form2->Edit1->text());
}

void TForm1::Address_Edited(const QString& Text)
{
    Location = "QOV Database Download 001009";
    const QList<QTreeWidgetItem*> rows = ListView1->selectedItems();
    std::vector<Lotto_Database_File_Framework>* files = selectedFiles();
    const int row = rows.isEmpty() ? -1 : ListView1->indexOfTopLevelItem(rows.front());
    // The row is found again, and nothing is stored if the selection no longer matches the files.
    if (!files || row < 0 || row >= static_cast<int>(files->size()))
        return;
    (*files)[static_cast<std::size_t>(row)].Download = Text.toUtf8().toStdString();
    setAddress(Text);
    if (rows.size() == 1)
        Selection_Rule();
}

// ---------------------------------------------------------------------------
// Download, unpacking and the news page

namespace {

int milliseconds(int Seconds)
{
    // Seconds are clamped to 1..INT_MAX/1000 before the multiplication: 0 or a negative value
    // gives 1000 ms, and with a 32-bit int the largest value gives 2147483 s, that is 2147483000
    // ms, without overflow.
    return std::clamp(Seconds, 1, std::numeric_limits<int>::max() / 1000) * 1000;
}

} // namespace

bool TForm1::download(const QString& Address, const QString& FileName, qint64 MaxBytes, bool* TooLarge,
                      QString* Failure)
{
    Location = "QOV Database Download 001011";
    // The outputs are reset first, so an early return leaves them false and empty.
    if (TooLarge)
        *TooLarge = false;
    if (Failure)
        Failure->clear();
    // Once Stop was pressed during this Download_Click, later calls such as the news fetch return
    // false without starting.
    if (stopped_)
        return false;
    TMyStatus status(*ProgressBar1);
    qov_download::Download_Options options;
    options.Max_Bytes = MaxBytes;
    options.Time_Out_Ms = milliseconds(news_.Time_Out_Seconds);
    options.Total_Limit_Ms = milliseconds(news_.Time_Limit_Seconds);
    // status lives on this stack frame; the progress callback captures it by reference and only
    // runs while the loop below runs.
    options.Progress = [&status](qint64 received, qint64 total) { status.OnProgress(received, total); };
    // The window stays usable meanwhile: "&Download" is off, "&Stop" and
    // closing end the transfer.
    bool ok = false;
    // The local loop waits for the completion callback, which records the result and quits the
    // loop.
    QEventLoop loop;
    qov_download::Transfer transfer(Address, FileName, options, [&](bool result) {
        ok = result;
        loop.quit();
    });
    // A transfer that is not running after construction skips the loop; the result is then
    // whatever the callback set, false by default.
    if (transfer.Running()) {
        // transfer_ is published only while the loop runs and is cleared before the local transfer
        // is destroyed; Stop_Click and closeEvent read it.
        transfer_ = &transfer;
        Button_Stop->setEnabled(true);
        loop.exec();
        transfer_ = nullptr;
        Button_Stop->setEnabled(false);
    }
    if (TooLarge)
        *TooLarge = transfer.Too_Large();
    if (Failure)
        *Failure = transfer.Failure();
    // A loop ended from outside (the application quitting) abandons the
    // transfer here, which keeps the old file.
    return ok && !stopped_;
}

void TForm1::Stop_Click()
{
    // Without a running transfer, for example during unpacking, Stop has no effect.
    if (!transfer_)
        return;
    // stopped_ is set before the stop, so download() returns false for this transfer.
    stopped_ = true;
    transfer_->Stop();
}

quorrel::Unpack_Result TForm1::unpack(const QString& Archive, const QString& TargetFolder)
{
    Location = "QOV Database Download 001013";
    ProgressBar1->setValue(0);
    // Each progress step processes events but excludes user input, so the window repaints while
    // clicks wait until the unpacking ends.
    quorrel::Unpack_Result result = quorrel::Unpack(Archive, TargetFolder, [this](int percent) {
        ProgressBar1->setValue(percent);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    ProgressBar1->setValue(0);
    return result;
}

void TForm1::showSkipped(const quorrel::Unpack_Result& Unpacked)
{
    const QString text = QStringLiteral("These entries of the archive were not unpacked:\r") +
                         quorrel::Skipped_Text(Unpacked, QStringLiteral("\r"));
    Message_Page->ShowPage(text, QStringLiteral("Information"), TQOV_Message_Page::IconInformation, QList<int>{1},
                           QStringList{QStringLiteral("&OK")});
}

void TForm1::Download_Click()
{
    // download() keeps the window responsive, so this guard stops a second Download_Click from
    // starting inside the first.
    if (downloading_ || !Button_Download->isEnabled())
        return;
    Location = "QOV Database Download 001012";
    downloading_ = true;
    stopped_ = false;
    Button_Download->setEnabled(false);
    const QString address = Current_Address();
    // The archive is unpacked into the folder of the selected file's stored name, not into the
    // folder of the archive.
    const QString target = QFileInfo(qov_text::FromPath(selectedFileName_)).absolutePath();
    auto showStatus = [this](const QString& Text) {
        Status_Text->setText(Text);
        Status_Text->setToolTip(Text);
    };
    try {
        // The busy cursor is released before any message is shown, so the user does not face a box
        // under a wait cursor.
        QOV_Busy_Cursor busy;
        // The old files stay; the status and the report say why, in the same words.
        auto refuse = [&](const QString& Why) {
            showStatus(QStringLiteral("Download unsuccessful: ") + Why);
            busy.Release();
            ProgressBar1->setValue(0);
            Reporter.Report_Error(false, QStringLiteral("Error while downloading Q.O.V Lotto Database.\r") + Why);
        };
        ProgressBar1->setValue(0);
        showStatus(QString::fromLatin1(Nothing_Selected));
        const QString archive = Archive_File();
        bool tooLarge = false;
        QString failure;
        if (download(address, archive, quorrel::Max_Archive_Bytes, &tooLarge, &failure)) {
            showStatus(QStringLiteral("Download successful"));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            const quorrel::Unpack_Result unpacked = unpack(archive, target);
            // A failure names the refused entries in its reason.
            if (unpacked.Ok && unpacked.Skipped_Count > 0) {
                busy.Release();
                showSkipped(unpacked);
            }
            if (!unpacked.Ok) {
                refuse(unpacked.Error);
            } else {
                // The news fetch is skipped once it has succeeded this run, when no news address
                // is set, and when a close came in during the unpacking.
                if (!News_Fetched && !news_.Address.empty() && !closeWhenDone_) {
                    bool newsTooLarge = false;
                    // The news download is capped at News_Page_Limit, and it counts only if the
                    // page file exists afterwards.
                    if (download(fromAddress(news_.Address), Local_News_Page(), qov_download::News_Page_Limit,
                                 &newsTooLarge) &&
                        QFileInfo(Local_News_Page()).isFile()) {
                        showNewsPage();
                        News_Fetched = true;
                    } else if (newsTooLarge) {
                        // Not worth a box, but not to be lost either: the old page stays.
                        QOV_Error_Reporter::AppendLogRecord(
                            Reporter.Log_File, User_Prefix,
                            QStringLiteral("The news page is larger than %1 MiB and was not taken; the old page "
                                           "stays.")
                                .arg(qov_download::News_Page_Limit >> 20),
                            Location);
                    }
                }
                // The list shows the titles of the files now in place, the same row selected.
                const QList<QTreeWidgetItem*> rows = ListView1->selectedItems();
                // The row is remembered before the refill. refilling_ mutes Selection_Rule while
                // it is selected again; a row of -1 finds no item and selects nothing.
                const int row = rows.isEmpty() ? -1 : ListView1->indexOfTopLevelItem(rows.front());
                refilling_ = true;
                FillList();
                if (QTreeWidgetItem* again = ListView1->topLevelItem(row)) {
                    ListView1->setCurrentItem(again);
                    again->setSelected(true);
                }
                refilling_ = false;
            }
        } else if (tooLarge && !stopped_) {
            // The >> 20 shift turns bytes into MiB, so 52428800 bytes would print as 50.
            refuse(QStringLiteral("The archive is larger than %1 MiB, more than the unpacking takes; the old files "
                                  "stay")
                       .arg(quorrel::Max_Archive_Bytes >> 20));
        } else {
            // A stop takes priority over a failure reason when the status is chosen.
            showStatus(stopped_            ? QStringLiteral("Download stopped")
                       : failure.isEmpty() ? QStringLiteral("Download unsuccessful")
                                           : QStringLiteral("Download unsuccessful: ") + failure);
        }
        busy.Release();
        ProgressBar1->setValue(0);
    } catch (...) {
        // An exception resets the bar and reports a general download error; the flags below are
        // still cleared.
        ProgressBar1->setValue(0);
        Reporter.Report_Error(false, QStringLiteral("Error while downloading Q.O.V Lotto Database."));
    }
    // downloading_ is cleared before Selection_Rule, so Download can be enabled again for the
    // current row.
    downloading_ = false;
    Selection_Rule();
    // A close that was asked for during the unpacking is carried out now.
    if (closeWhenDone_) {
        closeWhenDone_ = false;
        close();
    }
}

// ---------------------------------------------------------------------------
// Second start and closing

void TForm1::Restore_From_Second_Start()
{
    qov_ui::Bring_To_Front(*this);
}

void TForm1::writeCatalogue()
{
    // A file that could not be read is not the user's catalogue: never written over.
    if (!catalogueRead_ || catalogueWritten_)
        return;
    // The flag is set before saving, so a failed save is not repeated by a later close.
    catalogueWritten_ = true;
    if (!qov_catalogue::Save(qov_text::ToPath(Catalogue_File()), qov_text::ToPath(programFolder_), catalogue_, base_,
                             qov_catalogue::Save_Side::Addresses, Location, qov_catalogue::Download_Codes))
        Reporter.Report_Error(false, QString::fromLatin1(qov_catalogue::Write_Failure_Text));
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (downloading_) {
        // While downloading_ holds without a transfer running, the close is deferred until
        // Download_Click ends.
        if (!transfer_) {
            // Unpacking: the files are being placed; the window closes at its end.
            closeWhenDone_ = true;
            event->ignore();
            return;
        }
        // A transfer ends here; the old files stay.
        Stop_Click();
    }
    // Every close that is accepted writes the catalogue first.
    writeCatalogue();
    QWidget::closeEvent(event);
}
