/*
 * Runs an eight-page wizard over one TQOV_Lotto held in db_. The constructor builds the pages in a
 * QStackedWidget, binds every frame to the database and connects all their Changed signals to
 * modified_. Next and Back move the Next, Back and Quit buttons onto the page just shown and call
 * a page's EnterPage on forward entry, so most pages read the database only when reached. Create
 * and Load replace db_ through newDatabase, which rebinds the frames at once. Saving from the Save
 * button or on close goes through saveDatabase, which refuses a database holding draws.
 */
#include "tools/builder/dunmora_main.h"

#include "tools/builder/builder_common.h"
#include "tools/builder/dates_frames.h"
#include "framework/lotto_load.h"
#include "framework/ui/file_dialog.h"
#include "tools/builder/grid_frames.h"
#include "framework/ui/jpeg_image.h"
#include "tools/builder/logo_data.h"
#include "framework/ui/qt_text.h"
#include "tools/builder/setup_frames.h"
#include "framework/ui/window_geometry.h"
#include "tools/builder/windiv_frames.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

using namespace dunmora;

namespace {

// Indexed by page number, in the same order as the buildPage calls in the constructor; PageCaption
// reads this table and buildPage reads both tables.
const char* const kCaptions[TDunmora_Main::kPageCount] = {
    "Start",      "Main Setup", "Main Grids",        "Main Dates",
    "User Setup", "User Grids", "WinDiv Check Winn", "WinDiv Payout",
};
const char* const kHeadings[TDunmora_Main::kPageCount] = {
    "Q.O.V Lotto DBase Creator", "Main Lotto DBase Setup", "Main Lotto DBase Grid Setup",
    "Lotto Draw Dates",          "User DBase Setup",       "User DBase Grid Setup",
    "Check Winnings Setup",      "Lotto Payout Information Setup",
};

const QString kAbout = QStringLiteral(
    "About\r\nThis application enables you to create your own Q.O.V Lotto databases. The best way to get\r\n"
    "the handle of this is to load existing Q.O.V Lotto databases to see how data have been entered.\r\n\r\n"
    "NOTE:\r\nIf you do decide to load an Q.O.V Database and if that database contains any entries, then you\r\n"
    "will not be allowed to save any changes. This is to prevent complications that could arise.");

// Indexes into buttons_. The order differs from the button numbering: kNext holds Button3 and
// kBack holds Button4.
enum { kCreate, kLoad, kNext, kBack, kSave, kQuit };

// Qt reads the patterns from the last parentheses and, with the details hidden,
// shows only the words before them.
void setUpFileDialog(QFileDialog& dialog)
{
    // Used by both the open and the save dialog, so both show the same filter and default suffix.
    qov_ui::Prepare_File_Dialog(dialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(TDunmora_Main::kFileFilter);
    // A typed name without an extension gets ".qvx" appended.
    dialog.setDefaultSuffix(QStringLiteral("qvx"));
}

} // namespace

// By the rule on setUpFileDialog, only the *.qvx group filters the listing, and the user sees the
// text before it.
const QString TDunmora_Main::kFileFilter = QStringLiteral("Q.O.V Database File (*.mtx) (*.qvx)");

// No maximize hint is given, and setFixedSize below also stops resizing.
TDunmora_Main::TDunmora_Main(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      db_(std::make_unique<TQOV_Lotto>())
{
    setWindowTitle(kWindowCaption);

    // The hooks are set here so tests can replace them after construction. Callers treat an empty
    // hook the same as a cancelled dialog.
    OpenDialog = [this] { return RunOpenDialog(this); };
    SaveDialog = [this] { return RunSaveDialog(this); };
    // close() still passes through closeEvent, so the unsaved-changes question can come before the
    // event loop ends.
    EndProgram = [this] {
        close();
        QCoreApplication::exit(0);
    };

    auto* layout = new QVBoxLayout(this);
    PageControl = new QStackedWidget(this);
    layout->addWidget(PageControl, 1);

    // Start page.
    auto* start = new QWidget;
    auto* startLayout = new QVBoxLayout(start);
    startLayout->setContentsMargins(0, 0, 0, 0);
    Logo = new QLabel(start);
    // fromRawData wraps the embedded bytes without copying them, and the decoded image becomes a
    // pixmap right away.
    Logo->setPixmap(QPixmap::fromImage(qov_DecodeJpeg(QByteArray::fromRawData(
        reinterpret_cast<const char*>(kDunmoraLogoJpeg), static_cast<qsizetype>(kDunmoraLogoJpegSize)))));
    startLayout->addWidget(Logo, 0, Qt::AlignHCenter);
    AboutText = new QPlainTextEdit(start);
    AboutText->setReadOnly(true);
    AboutText->setLineWrapMode(QPlainTextEdit::NoWrap);
    AboutText->setPlainText(kAbout);
    startLayout->addWidget(AboutText, 1);
    // Every page is wrapped by buildPage under its heading, and the index given must match
    // kCaptions and kHeadings.
    buildPage(0, start);

    MainSetup = new TMainFrame_DBase_Setup;
    buildPage(1, MainSetup);
    MainGrids = new TMainFrame_DBase_Grids;
    buildPage(2, MainGrids);
    MainDates = new TMainFrame_DBase_Dates;
    buildPage(3, MainDates);
    UserSetup = new TMainFrame_User_DBase_Setup;
    buildPage(4, UserSetup);
    UserGrids = new TMainFrame_User_DBase_Grids;
    buildPage(5, UserGrids);
    Winnings = new TMainFrame_WinDiv_Check_Winnings;
    buildPage(6, Winnings);
    auto* payoutPage = new QWidget;
    auto* payoutLayout = new QVBoxLayout(payoutPage);
    payoutLayout->setContentsMargins(0, 0, 0, 0);
    // Page 7 holds two frames: the payouts frame takes the spare height, and the ball-set option
    // sits under it.
    Payouts = new TMainFrame_WinDiv_Game_Payouts(payoutPage);
    payoutLayout->addWidget(Payouts, 1);
    MachineBallSet = new TMainFrame_Machine_BallSet(payoutPage);
    payoutLayout->addWidget(MachineBallSet);
    buildPage(7, payoutPage);

    // One bar for the page buttons; each is seen only on the page it stands on.
    auto* bar = new QHBoxLayout;
    // Buttons are created in bar order, not number order: Back is placed before Next.
    Button1 = new QPushButton(QStringLiteral("&Create"), this);
    Button2 = new QPushButton(QStringLiteral("&Load"), this);
    Button4 = new QPushButton(QStringLiteral("&Back"), this);
    Button3 = new QPushButton(QStringLiteral("&Next"), this);
    Button5 = new QPushButton(QStringLiteral("&Save"), this);
    Button6 = new QPushButton(QStringLiteral("&Quit"), this);
    bar->addWidget(Button1);
    bar->addWidget(Button2);
    bar->addStretch();
    bar->addWidget(Button4);
    bar->addWidget(Button3);
    bar->addWidget(Button5);
    bar->addWidget(Button6);
    layout->addLayout(bar);
    // Starting pages: Create, Load and Quit on the start page, Next on page 1, Back on page 2, so
    // page 1 has no Back. Save stays on page 7 because moveButton is never called for it.
    buttons_[kCreate] = {Button1, 0};
    buttons_[kLoad] = {Button2, 0};
    buttons_[kNext] = {Button3, 1};
    buttons_[kBack] = {Button4, 2};
    buttons_[kSave] = {Button5, 7};
    buttons_[kQuit] = {Button6, 0};

    connect(Button1, &QPushButton::clicked, this, &TDunmora_Main::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TDunmora_Main::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TDunmora_Main::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TDunmora_Main::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TDunmora_Main::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TDunmora_Main::Button6Click);

    // Enter presses the focused button, as it does in a dialog.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(true);

    // Only newDatabase, a successful save and the end of a load clear this flag again.
    const auto changed = [this] { modified_ = true; };
    connect(MainSetup, &TBuilder_Setup_Frame::Changed, this, changed);
    connect(UserSetup, &TBuilder_Setup_Frame::Changed, this, changed);
    connect(MainGrids, &TBuilder_Grids_Frame::Changed, this, changed);
    connect(UserGrids, &TBuilder_Grids_Frame::Changed, this, changed);
    connect(MainDates, &TMainFrame_DBase_Dates::Changed, this, changed);
    connect(MachineBallSet, &TMainFrame_Machine_BallSet::Changed, this, changed);
    connect(Winnings, &TMainFrame_WinDiv_Check_Winnings::Changed, this, changed);
    connect(Payouts, &TMainFrame_WinDiv_Game_Payouts::Changed, this, changed);
    // The winnings page follows the main sets directly, without going through the database or
    // modified_.
    connect(MainSetup, &TBuilder_Setup_Frame::SetsChanged, Winnings,
            &TMainFrame_WinDiv_Check_Winnings::MainSetsChanged);

    // The frames must hold the database pointer before the first page is shown or entered.
    bindFrames();
    setFixedSize(780, 560);
    // From here on, relative paths resolve against the program's folder.
    FormCreate();
    goToPage(0);
}

TDunmora_Main::~TDunmora_Main() = default;

// Wraps content under a bold heading scaled by 1.4; for example, a 10-point font becomes 14
// points. Pages are built in order 0 to 7, so insertWidget puts each page at the position equal to
// its index.
QWidget* TDunmora_Main::buildPage(int index, QWidget* content)
{
    auto* page = new QWidget;
    page->setWindowTitle(QString::fromLatin1(kCaptions[index]));
    auto* layout = new QVBoxLayout(page);
    auto* heading = new QLabel(QString::fromLatin1(kHeadings[index]), page);
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    heading->setFont(big);
    layout->addWidget(heading);
    // content becomes a child of the wrapping page, which the stack then owns.
    content->setParent(page);
    layout->addWidget(content, 1);
    headings_[index] = heading;
    PageControl->insertWidget(index, page);
    return page;
}

void TDunmora_Main::FormCreate()
{
    QDir::setCurrent(QCoreApplication::applicationDirPath());
}

void TDunmora_Main::FormClose()
{
}

// Ignoring the event keeps the window open when the user cancels or the save does not happen.
void TDunmora_Main::closeEvent(QCloseEvent* event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

// Returns whether the window may close. A database that is unmodified, or whose Save button is
// disabled because it was loaded with draws, closes without a question.
bool TDunmora_Main::mayClose()
{
    // A database with draws cannot be saved here, so there is nothing to offer.
    if (!modified_ || !Button5->isEnabled())
        return true;
    QMessageBox box(QMessageBox::Question, kProgramTitle, kSaveChanges,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        // Saved as the last page saves it: one game with one price, a payout
        // cell for every division.
        db_->Games.SetLength(1);
        db_->Games[0].Costs.SetLength(1);
        KeepPayoutsInStep(*db_);
        // A cancelled or failed save returns false, so the window stays open with its changes.
        return saveDatabase();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void TDunmora_Main::setVisible(bool Visible)
{
    // Centred before the first show: a move made once the window is shown
    // would place its client area, not its frame.
    if (Visible && !centred_) {
        // The flag is set first so only the first show centres the window; later hides and shows
        // keep where the user put it.
        centred_ = true;
        qov_ui::Centre_Frame(*this);
    }
    QWidget::setVisible(Visible);
}

int TDunmora_Main::CurrentPage() const
{
    return PageControl->currentIndex();
}

QString TDunmora_Main::PageCaption(int page) const
{
    // Out-of-range pages such as -1 or 8 give an empty string.
    return page >= 0 && page < kPageCount ? QString::fromLatin1(kCaptions[page]) : QString();
}

// Returns -1 for a button that is not one of the six in buttons_.
int TDunmora_Main::ButtonPage(const QPushButton* button) const
{
    for (const MovableButton& b : buttons_) {
        if (b.button == button)
            return b.page;
    }
    return -1;
}

void TDunmora_Main::bindFrames()
{
    TQOV_Lotto* db = db_.get();
    MainSetup->Bind(db);
    MainGrids->Bind(db);
    MainDates->Bind(db);
    UserSetup->Bind(db);
    UserGrids->Bind(db);
    Winnings->Bind(db);
    Payouts->Bind(db);
    MachineBallSet->Bind(db);
}

// The old database is destroyed here, so the frames are rebound at once and keep no pointer to it.
void TDunmora_Main::newDatabase()
{
    db_ = std::make_unique<TQOV_Lotto>();
    bindFrames();
    modified_ = false;
}

void TDunmora_Main::showButtons()
{
    // A button is shown only when the page it is recorded on is the current one.
    const int page = CurrentPage();
    for (const MovableButton& b : buttons_)
        b.button->setVisible(b.page == page);
}

// A button not in buttons_ is ignored.
void TDunmora_Main::moveButton(QPushButton* button, int page)
{
    for (MovableButton& b : buttons_) {
        if (b.button == button)
            b.page = page;
    }
}

// EnterPage is not called here; goToPage is used only for pages 0 and 1.
void TDunmora_Main::goToPage(int page)
{
    PageControl->setCurrentIndex(page);
    showButtons();
    focusFirstField();
}

void TDunmora_Main::focusFirstField()
{
    // The start page's own controls are its buttons.
    if (CurrentPage() == 0) {
        // The start page gets Create as its focused button.
        Button1->setFocus(Qt::TabFocusReason);
        return;
    }
    QWidget* page = PageControl->currentWidget();
    // The walk follows the focus chain from the page until it returns to the page or ends.
    // isVisibleTo(this) is used instead of isVisible because the constructor runs this before the
    // window is shown.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TDunmora_Main::Button1Click()
{
    newDatabase();
    // Sets the same Kind value that Load requires of a file.
    db_->Kind = "Lotto";
    db_->Has_Sub_Kind = false;
    // Quit joins Next on page 1, while Create and Load stay behind on page 0. Because Back never
    // returns to page 0, this choice cannot be made again without restarting the program.
    moveButton(Button6, 1);
    goToPage(1);
}

// Shows the file name with the reason, then ends the program through EndProgram when that hook is
// set.
void TDunmora_Main::failLoading(const QString& path, const std::string& Reason)
{
    ShowMessage(this, qov_text::With_Reason(kLoadError + QFileInfo(path).fileName(), Reason));
    if (EndProgram)
        EndProgram();
}

// Only the two setup pages and the winnings page are filled here; the other pages read the
// database when Next enters them. The result is the winnings page's alone.
bool TDunmora_Main::fillPages()
{
    MainSetup->FillFromDatabase();
    UserSetup->FillFromDatabase();
    return Winnings->FillFromDatabase();
}

void TDunmora_Main::Button2Click()
{
    // A cancel or a missing hook leaves the current database and page untouched.
    const QString path = OpenDialog ? OpenDialog() : QString();
    if (path.isEmpty())
        return;

    // The previous database is discarded before the load, so a failed load has nothing to fall
    // back to, and failLoading then ends the program.
    newDatabase();
    db_->File_Name = qov_text::ToPath(path);
    bool loaded = false;
    std::string why;
    // An exception counts as a failed load, with whatever reason why holds by then.
    try {
        std::string location;
        loaded = qov_lotto::Load_From_File(*db_, false, location, why);
    } catch (const std::exception&) {
        loaded = false;
    }
    if (!loaded) {
        failLoading(path, why);
        return;
    }

    // On the wrong kind, the window stays on the start page with the loaded database bound and
    // modified_ false.
    if (db_->Kind.View() != "Lotto") {
        ShowMessage(this, kNotSuitable);
        return;
    }
    // A database with draws can still be looked through, but Save is disabled and saveDatabase
    // refuses it.
    if (db_->Draws.Length() > 0) {
        Button5->setEnabled(false);
        ShowMessage(this, kHasEntries);
    }

    bool filled = false;
    try {
        filled = fillPages();
    } catch (const std::exception&) {
        filled = false;
    }
    if (!filled) {
        failLoading(path);
        return;
    }
    moveButton(Button6, 1);
    goToPage(1);
    modified_ = false; // filling the pages stored only what was loaded
}

// Steps forward one page. For example, from page 6 the new page is 7: Next stays on page 6 and so
// is hidden, while Back and Quit move to page 7 beside Save.
void TDunmora_Main::Button3Click()
{
    const int page = CurrentPage() + 1;
    if (page >= kPageCount)
        return;
    PageControl->setCurrentIndex(page);
    if (page < kPageCount - 1)
        moveButton(Button3, page);
    if (page > 1)
        moveButton(Button4, page);
    moveButton(Button6, page);
    showButtons();

    // Each forward entry refreshes that page from the database. Back calls no EnterPage.
    switch (page) {
    case 2:
        MainGrids->EnterPage();
        break;
    case 3:
        MainDates->EnterPage();
        break;
    case 5:
        UserGrids->EnterPage();
        break;
    case 6:
        // The builder defines exactly one game with one price; dropping a
        // loaded game or price changes the database, adding an empty one not.
        if (db_->Games.Length() > 1 || (db_->Games.Length() == 1 && db_->Games[0].Costs.Length() > 1))
            modified_ = true;
        db_->Games.SetLength(1);
        db_->Games[0].Costs.SetLength(1);
        break;
    case 7:
        Payouts->EnterPage();
        MachineBallSet->EnterPage();
        break;
    default:
        break;
    }
    focusFirstField();
}

// Steps back one page but never to the start page. For example, from page 2 the new page is 1:
// Next and Quit move to page 1, while Back stays on page 2 and so is hidden.
void TDunmora_Main::Button4Click()
{
    const int page = CurrentPage() - 1;
    if (page < 1)
        return;
    PageControl->setCurrentIndex(page);
    moveButton(Button3, page);
    if (page > 1)
        moveButton(Button4, page);
    moveButton(Button6, page);
    showButtons();
    focusFirstField();
}

void TDunmora_Main::Button5Click()
{
    saveDatabase();
}

// Returns true only after a successful write. It returns false on refusal, a cancelled dialog or a
// failed write, and mayClose uses that to keep the window open.
bool TDunmora_Main::saveDatabase()
{
    // A database with draws is read-only here: the builder writes no draws.
    if (!Button5->isEnabled() || db_->Draws.Length() > 0)
        return false;
    const QString path = SaveDialog ? SaveDialog() : QString();
    if (path.isEmpty())
        return false;
    // File_Name is set before writing, so SaveToFile writes to the chosen path.
    db_->File_Name = qov_text::ToPath(path);
    bool saved = false;
    try {
        std::string location;
        saved = db_->SaveToFile(location);
    } catch (const std::exception&) {
        saved = false;
    }
    // The game just defined stays in the wizard, so the user can save elsewhere.
    if (!saved) {
        ShowMessage(this, kSaveError + QFileInfo(path).fileName());
        return false;
    }
    // Only a successful write clears the unsaved-changes flag.
    modified_ = false;
    return true;
}

void TDunmora_Main::Button6Click()
{
    // Goes through closeEvent, so Quit asks the same question that closing the window does.
    close();
}

QString TDunmora_Main::RunOpenDialog(QWidget* parent)
{
    QFileDialog dialog(parent);
    setUpFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile accepts only a file that exists; value(0) gives an empty name if nothing is
    // selected.
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QString TDunmora_Main::RunSaveDialog(QWidget* parent)
{
    QFileDialog dialog(parent);
    setUpFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile accepts a new name, which gets the default suffix set by setUpFileDialog.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}
