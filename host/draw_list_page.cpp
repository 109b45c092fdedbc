#include "host/draw_list_page.h"

#include "framework/combinatorics.h"
#include "host/host_cells.h"
#include "host/host_location.h"
#include "framework/lotto.h"
#include "host/main_page.h"
#include "platform/qov_window.h"
#include "framework/ui/qt_text.h"
#include "framework/ui/window_geometry.h"
#include "framework/ui/window_owner.h"
#include "platform/qov_window_manager.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelection>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

constexpr int kMinimumWidth = 300;
constexpr int kMinimumHeight = 200;

} // namespace

// ---------------------------------------------------------------------------
// Model

void TQOV_Draw_List_Model::Set_Database(const TQOV_Lotto* Lotto)
{
    beginResetModel();
    lotto_ = Lotto;
    rows_ = Lotto ? Lotto->Draws.Length() : 0;
    sets_ = Lotto ? Lotto->Main_Number_Sets.Length() : 0;
    endResetModel();
}

int TQOV_Draw_List_Model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int TQOV_Draw_List_Model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Column_First_Set + sets_;
}

QVariant TQOV_Draw_List_Model::data(const QModelIndex& index, int role) const
{
    // The counts are the model's own: the object is checked again, so a row
    // asked for between a change of the database and the next reset is empty.
    if (!lotto_ || !index.isValid() || index.row() >= lotto_->Draws.Length())
        return QVariant();
    const int row = index.row();
    const int column = index.column();
    if (role == Qt::TextAlignmentRole)
        return column == Column_Draw ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role != Qt::DisplayRole)
        return QVariant();

    const TQOV_Database_Structure& draw = lotto_->Draws[row];
    if (column == Column_Draw)
        return QString::number(row + 1);
    if (column == Column_Date)
        return qov_text::FromShort(draw.Date);
    const int set = column - Column_First_Set;
    if (set >= lotto_->Main_Number_Sets.Length() || set >= draw.Numbers.Length())
        return QVariant();
    return qov_text::FromLatin1(qov_numbers::NumbersTextOf(lotto_->Main_Number_Sets[set], draw.Numbers[set]));
}

QVariant TQOV_Draw_List_Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == Column_Draw)
        return QStringLiteral("Draw");
    if (section == Column_Date)
        return QStringLiteral("Date");
    const int set = section - Column_First_Set;
    if (lotto_ && set >= 0 && set < lotto_->Main_Number_Sets.Length())
        return qov_text::FromShort(lotto_->Main_Number_Sets[set].Title);
    return QVariant();
}

// ---------------------------------------------------------------------------
// Window

TQOV_Draw_List_Page::TQOV_Draw_List_Page(QOV_Host_Cells& Cells, qov_host::Host_Settings& Settings)
    : cells_(Cells), settings_(Settings)
{
    setObjectName(QStringLiteral("TQOV_Draw_List_Page"));
    setWindowTitle(QStringLiteral("Draw List"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setAttribute(Qt::WA_QuitOnClose, false);
    // Its minimise box takes it alone, not the host's strip and windows.
    qov_platform::Make_Companion_Window(*this, qov_platform::Companion_Role::Minimisable);

    Model = new TQOV_Draw_List_Model(this);
    List = new QTableView(this);
    List->setObjectName(QStringLiteral("ListView1"));
    List->setModel(Model);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // No cell is edited: Tab leaves the list instead of stepping through its cells.
    List->setTabKeyNavigation(false);
    List->setWordWrap(false);
    List->setAlternatingRowColors(true);
    // Rows of one height and columns of set widths: nothing ever measures
    // every row, so a large database opens and scrolls as fast as a small one.
    List->verticalHeader()->hide();
    List->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    List->verticalHeader()->setDefaultSectionSize(QFontMetrics(List->font()).height() + 6);
    List->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    List->horizontalHeader()->setStretchLastSection(true);
    List->horizontalHeader()->setHighlightSections(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(List);

    announceLater_.setSingleShot(true);
    announceLater_.setInterval(0);
    connect(&announceLater_, &QTimer::timeout, this, [this] { announce(); });
    connect(List->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (applying_)
            return;
        changed_ = true;
        // A drag over rows changes the selection at every row it crosses:
        // it is announced once, when the button is let go.
        if (QGuiApplication::mouseButtons() == Qt::NoButton)
            announceLater_.start();
    });
    List->viewport()->installEventFilter(this);

    auto* dispatcher = new qov_platform::MessageDispatcher(this);
    dispatcher->On(WM_LOTTOLIST_RESIZE,
                   [this](const qov_platform::MessageRecord& m) { return resizeIndices(m.wParam); });
    dispatcher->On(WM_LOTTOLIST_HIGHLIGHT, [this](const qov_platform::MessageRecord&) -> qov_platform::LResult {
        // Asked for from a module while hidden: the user is to see it.
        Show_In_Front();
        highlight();
        return 1;
    });
    dispatcher->On(WM_PLUGIN_SHOW, [this](const qov_platform::MessageRecord&) -> qov_platform::LResult {
        Show_In_Front();
        return 1;
    });
    dispatcher->On(WM_LOTTOLIST_RECHECK, [this](const qov_platform::MessageRecord&) -> qov_platform::LResult {
        announce();
        return 1;
    });

    cells_.LottoList_Record().List_Window = qov_platform::HandleOf(this);
}

TQOV_Draw_List_Page::~TQOV_Draw_List_Page()
{
    forget();
}

bool TQOV_Draw_List_Page::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && changed_)
        announceLater_.start();
    return QWidget::eventFilter(watched, event);
}

void TQOV_Draw_List_Page::forget()
{
    LottoList_Map_Framework& record = cells_.LottoList_Record();
    if (record.List_Window == qov_platform::HandleOf(this))
        record.List_Window = 0;
}

void TQOV_Draw_List_Page::Refill(const TQOV_Lotto* Lotto)
{
    announceLater_.stop();
    changed_ = false;
    applying_ = true;
    Model->Set_Database(Lotto);
    List->clearSelection();
    applying_ = false;
    fitColumns();
}

void TQOV_Draw_List_Page::fitColumns()
{
    const QFontMetrics metrics(List->font());
    QHeaderView* header = List->horizontalHeader();
    header->resizeSection(TQOV_Draw_List_Model::Column_Draw, metrics.horizontalAdvance(QStringLiteral("000000")) + 12);
    header->resizeSection(TQOV_Draw_List_Model::Column_Date, metrics.horizontalAdvance(QStringLiteral("00/00/0000")) + 16);
    // A set's column is as wide as its first draw's text: every draw of a
    // set has the same count of numbers.
    for (int column = TQOV_Draw_List_Model::Column_First_Set; column < Model->columnCount(); ++column) {
        const QString sample = Model->rowCount() > 0 ? Model->index(0, column).data().toString() : QString();
        const QString title = Model->headerData(column, Qt::Horizontal).toString();
        header->resizeSection(column, std::max(metrics.horizontalAdvance(sample), metrics.horizontalAdvance(title)) + 24);
    }
}

void TQOV_Draw_List_Page::Show_In_Front()
{
    qov_ui::Bring_To_Front(*this);
}

std::vector<int32_t> TQOV_Draw_List_Page::Selected_Draws() const
{
    std::vector<int32_t> draws;
    for (const QItemSelectionRange& range : List->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            draws.push_back(row);
    }
    std::sort(draws.begin(), draws.end());
    draws.erase(std::unique(draws.begin(), draws.end()), draws.end());
    return draws;
}

qov_platform::LResult TQOV_Draw_List_Page::resizeIndices(qov_platform::WParam Count)
{
    // The count comes from a module: one that cannot be an array length is refused.
    if (Count > static_cast<qov_platform::WParam>(INT32_MAX))
        return 0;
    try {
        cells_.LottoList_Record().Indices.SetLength(static_cast<int32_t>(Count));
    } catch (...) {
        return 0;
    }
    return 1;
}

void TQOV_Draw_List_Page::highlight()
{
    // A module's indexes are not trusted: those that name no draw are
    // skipped, repeats count once.
    const DynArray<int32_t>& indices = cells_.LottoList_Record().Indices;
    const int rows = Model->rowCount();
    std::vector<int> wanted;
    wanted.reserve(static_cast<std::size_t>(indices.Length()));
    for (int32_t i = 0; i < indices.Length(); ++i) {
        if (indices[i] >= 0 && indices[i] < rows)
            wanted.push_back(indices[i]);
    }
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

    // Runs of neighbouring rows as one range each, all chosen in one step.
    QItemSelection selection;
    const int lastColumn = std::max(0, Model->columnCount() - 1);
    for (std::size_t i = 0; i < wanted.size();) {
        std::size_t j = i;
        while (j + 1 < wanted.size() && wanted[j + 1] == wanted[j] + 1)
            ++j;
        selection.select(Model->index(wanted[i], 0), Model->index(wanted[j], lastColumn));
        i = j + 1;
    }
    announceLater_.stop();
    applying_ = true;
    List->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!wanted.empty()) {
        const QModelIndex first = Model->index(wanted.front(), 0);
        List->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        List->scrollTo(first);
    }
    applying_ = false;
    announce();
}

void TQOV_Draw_List_Page::announce()
{
    announceLater_.stop();
    changed_ = false;
    const std::vector<int32_t> draws = Selected_Draws();
    DynArray<int32_t>& indices = cells_.LottoList_Record().Indices;
    indices.SetLength(static_cast<int32_t>(draws.size()));
    for (std::size_t i = 0; i < draws.size(); ++i)
        indices[static_cast<int32_t>(i)] = draws[i];
    qov_platform::PostMessage(qov_platform::ApplicationWindow(), WM_LOTTOLIST_CHANGED, 0, 0);
}

void TQOV_Draw_List_Page::setVisible(bool Visible)
{
    // Placed before it is shown: the window manager frames it where it goes.
    if (Visible && !isVisible()) {
        qov_ui::Place_Frame(*this, settings_.Draw_List.Frame);
    }
    QWidget::setVisible(Visible);
}

void TQOV_Draw_List_Page::closeEvent(QCloseEvent* event)
{
    settings_.Draw_List.Frame = qov_ui::Frame_Of(*this);
    // Closing hides the window, which still answers the modules; it opens
    // again with nothing selected, as a new one would.
    announceLater_.stop();
    applying_ = true;
    List->clearSelection();
    applying_ = false;
    changed_ = false;
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------
// Part

TQOV_Draw_List_Part::TQOV_Draw_List_Part(QOV_Host_Cells& Cells) : cells_(Cells)
{
}

TQOV_Draw_List_Part::~TQOV_Draw_List_Part()
{
    Close();
}

void TQOV_Draw_List_Part::Create(TQOV_Main_Page& Main)
{
    qov_host::QOV_Location = "QOV Draw List 001002";
    main_ = &Main;
    // Made now, hidden, so that modules find it in the record from the start.
    try {
        if (!page_) {
            page_ = new TQOV_Draw_List_Page(cells_, main_->Settings);
            qov_ui::Set_Owner(*page_, main_);
            page_->Refill(main_->Lotto());
        }
    } catch (...) {
        main_->Report_Error(false, QStringLiteral("Error while showing the Draw List."));
    }
}

void TQOV_Draw_List_Part::Save_Settings(qov_host::Host_Settings& Settings)
{
    const bool visible = page_ && page_->isVisible();
    Settings.Draw_List.Visible = visible;
    // Closing records the geometry.
    if (visible)
        page_->close();
}

void TQOV_Draw_List_Part::First_Show()
{
    if (main_ && main_->Settings.Draw_List.Visible)
        Show_Window();
}

void TQOV_Draw_List_Part::Database_Loaded(Load_Reason Reason)
{
    // The indexes named draws of the content that has gone. Only an open
    // window has a selection to announce.
    cells_.LottoList_Record().Indices.Clear();
    if (page_ && main_) {
        page_->Refill(main_->Lotto());
        if (page_->isVisible())
            qov_platform::PostMessage(qov_platform::ApplicationWindow(), WM_LOTTOLIST_CHANGED, 0, 0);
    }
}

void TQOV_Draw_List_Part::Add_Lotto_Menu_Entries(QMenu& Menu)
{
    if (!Menu.isEmpty())
        Menu.addSeparator();
    QAction* entry = Menu.addAction(QStringLiteral("Draw List"));
    QObject::connect(entry, &QAction::triggered, entry, [this] { Show_Window(); });
}

void TQOV_Draw_List_Part::Show_Window()
{
    qov_host::QOV_Location = "QOV Draw List 001001";
    if (!main_)
        return;
    try {
        if (!page_) {
            page_ = new TQOV_Draw_List_Page(cells_, main_->Settings);
            qov_ui::Set_Owner(*page_, main_);
            page_->Refill(main_->Lotto());
        }
        page_->Show_In_Front();
    } catch (...) {
        main_->Report_Error(false, QStringLiteral("Error while showing the Draw List."));
    }
}

void TQOV_Draw_List_Part::Close()
{
    delete page_.data();
    page_ = nullptr;
}
