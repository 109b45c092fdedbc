/*
 * Shows a list's rows in a table view whose selection model is replaced by a row selection, and
 * lets the user select, sort, drag, drop, send the selected rows to other windows, or export them
 * as HTML or CSV. TQOV_List_View paints and steers that selection. Its delegate marks each cell
 * selected from the row selection, and its click rules read the row selection instead of Qt's. The
 * frame builds the view and its pop-up menu, keeps the sort column and direction, and maps display
 * rows to source rows through the model. Sending or dragging fills a drag-and-drop record shared
 * with the host: first kind and source, then the selected rows' indices in an array the host must
 * size, then a posted message or a Qt drag. The catch blocks report failures through the module's
 * reporter and return false.
 */
#include "modules/list_frame/list_frame.h"
#include "platform/qov_pending_paint.h"

#include "modules/list_frame/csv_writer.h"
#include "modules/list_frame/drop_receiver.h"
#include "framework/ui/file_dialog.h"
#include "framework/file_io.h"
#include "framework/ui/message_page.h"
#include "host/shared/plugin_tables.h"
#include "platform/qov_cells.h"
#include "host/shared/qov_error_report.h"
#include "platform/qov_window.h"
#include "platform/qov_dropfiles.h"
#include "framework/ui/number_text.h"
#include "framework/ui/qt_text.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMetaMethod>
#include <QDrag>
#include <QFile>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTableView>
#include <QMimeData>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// Menu item kinds of Make_SendTo_MenuItem.
constexpr int kItemNone = 0;
// Addon items run SendTo_Addon_Click with their tag and plugin items run SendTo_Plugin_Click;
// kItemNone items get no handler.
constexpr int kItemAddon = 1;
constexpr int kItemPlugin = 2;

// The host's tables are read in place; a cell a module did not open reads as empty.
template <typename T>
T* contentOf(const qov_platform::SharedCell* cell)
{
    // Null when the module was given no cell; otherwise whatever As<T>() yields for it.
    return cell ? cell->As<T>() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// View

// The table view of a list: it hands drag starts to its frame, and paints and
// extends the selection from the frame's row selection, whose rows Qt's own
// selection code does not see.
class TQOV_List_View : public QTableView {
public:
    // The frame is both the Qt parent and the receiver of drag starts; the selection painter is
    // created as a child of the view.
    explicit TQOV_List_View(TQOV_List_Frame* frame);

    // The row selection the frame installs; null before.
    TQOV_Row_Selection_Model* Row_Selection() const;
    // The delegate Qt would paint the cell with (the list's own or the default).
    QAbstractItemDelegate* Cell_Delegate(const QModelIndex& index) const;
    // Paints again the rows on screen that a change of selection touched.
    void Repaint_Spans(const QOV_Row_Spans& Selected, const QOV_Row_Spans& Deselected);

    // Hands Qt the selection painter for every cell while the row selection is installed, so all
    // painting goes through it; before that, Qt's usual choice.
    QAbstractItemDelegate* itemDelegateForIndex(const QModelIndex& index) const override;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    QModelIndexList selectedIndexes() const override;

private:
    TQOV_List_Frame* frame_;                 // the parent
    QAbstractItemDelegate* selectionPainter_; // a child
    // pressedRow_ is -1 when the press hit no cell or a drag has started; the column is kept with
    // it so a release can be matched to the very cell pressed.
    int pressedRow_ = -1; // and column: where Qt's own pressed index is
    int pressedColumn_ = -1;
    // Whether the pressed row was selected at press time; a Ctrl drag selects or deselects the
    // rows it crosses by this.
    bool pressedSelected_ = false;
};

namespace {

// Gives each cell the selected state of its row in the row selection, then
// hands everything to the delegate the view would otherwise use.
class Row_Selection_Painter : public QAbstractItemDelegate {
public:
    // Owned by the view through QObject parenting; it keeps the view to reach the row selection
    // and the cell delegate on each call.
    explicit Row_Selection_Painter(TQOV_List_View* view) : QAbstractItemDelegate(view), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A copy, so the selected flag changes for this paint only and the caller's option is
        // untouched.
        QStyleOptionViewItem own(option);
        const TQOV_Row_Selection_Model* rows = view_->Row_Selection();
        // The flag comes from the row selection alone, overriding whatever Qt's selection put in
        // the option.
        own.state.setFlag(QStyle::State_Selected, rows && rows->Is_Row_Selected(index.row()));
        // Cell_Delegate bypasses the view's override, so the cell is never handed back to this
        // painter.
        if (QAbstractItemDelegate* cell = view_->Cell_Delegate(index))
            cell->paint(painter, own, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Size, tooltips and editor events pass straight to the cell delegate; with none, an empty
        // size and false.
        QAbstractItemDelegate* cell = view_->Cell_Delegate(index);
        return cell ? cell->sizeHint(option, index) : QSize();
    }
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        QAbstractItemDelegate* cell = view_->Cell_Delegate(index);
        return cell && cell->helpEvent(event, view, option, index);
    }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        QAbstractItemDelegate* cell = view_->Cell_Delegate(index);
        return cell && cell->editorEvent(event, model, option, index);
    }
    QList<int> paintingRoles() const override
    {
        // Roles come from the view's general item delegate, not from a per-row or per-column one.
        return view_->itemDelegate() ? view_->itemDelegate()->paintingRoles() : QList<int>();
    }

private:
    TQOV_List_View* view_; // the parent
};

// Keyboard modifiers of an input event; for other events or none, the application's state at the
// moment of the call.
Qt::KeyboardModifiers modifiersOf(const QEvent* event)
{
    if (event) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return static_cast<const QInputEvent*>(event)->modifiers();
        default:
            break;
        }
    }
    return QGuiApplication::keyboardModifiers();
}

} // namespace

// The view starts with Qt's own selection model; the frame replaces it after setModel.
TQOV_List_View::TQOV_List_View(TQOV_List_Frame* frame)
    : QTableView(frame), frame_(frame), selectionPainter_(new Row_Selection_Painter(this))
{
    // No cell is edited: Tab goes on to the next control, not through the cells.
    setTabKeyNavigation(false);
}

TQOV_Row_Selection_Model* TQOV_List_View::Row_Selection() const
{
    // Null while Qt's own selection model is installed, which every override here treats as
    // "behave like QTableView".
    return qobject_cast<TQOV_Row_Selection_Model*>(selectionModel());
}

QAbstractItemDelegate* TQOV_List_View::Cell_Delegate(const QModelIndex& index) const
{
    // The delegate QTableView itself would pick: a row or column delegate, else the one set by
    // Set_Cell_Delegate or Qt's default.
    return QTableView::itemDelegateForIndex(index);
}

QAbstractItemDelegate* TQOV_List_View::itemDelegateForIndex(const QModelIndex& index) const
{
    return Row_Selection() ? selectionPainter_ : QTableView::itemDelegateForIndex(index);
}

void TQOV_List_View::startDrag(Qt::DropActions)
{
    // As Qt forgets its pressed row once a drag starts, so that a release
    // after the drag selects nothing.
    pressedRow_ = -1;
    // The result is not checked: a failed setup has already been reported and no drag runs.
    frame_->ListView1StartDrag();
}

void TQOV_List_View::mousePressEvent(QMouseEvent* event)
{
    const TQOV_Row_Selection_Model* rows = Row_Selection();
    const QModelIndex index = indexAt(event->position().toPoint());
    pressedRow_ = index.isValid() ? index.row() : -1;
    pressedColumn_ = index.isValid() ? index.column() : -1;
    // Read before Qt's press handler, which may change the selection through selectionCommand.
    pressedSelected_ = rows && rows->Is_Row_Selected(pressedRow_);
    QTableView::mousePressEvent(event);
}

void TQOV_List_View::mouseMoveEvent(QMouseEvent* event)
{
    // Qt starts a drag when the button is held after a press on a row and
    // some row is selected, which it finds by listing every selected cell and
    // asking each for its flags: a million selected rows held the window for
    // seconds. Every row of a list can be dragged, so the bits say the same.
    const TQOV_Row_Selection_Model* rows = Row_Selection();
    // Any_Selected replaces that scan: the state is set directly and Qt's handler is skipped for
    // this move.
    if (state() == NoState && pressedRow_ >= 0 && dragEnabled() && event->buttons() != Qt::NoButton && rows &&
        rows->Any_Selected()) {
        setState(DraggingState);
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void TQOV_List_View::Repaint_Spans(const QOV_Row_Spans& Selected, const QOV_Row_Spans& Deselected)
{
    // Visible rows run from the row at the viewport's top edge to the one at its bottom edge; no
    // row at the top means nothing is shown.
    const int top = rowAt(0);
    if (top < 0)
        return;
    int bottom = rowAt(viewport()->height() - 1);
    // When the last row ends above the viewport's bottom edge, rowAt finds nothing and the last
    // row bounds the range.
    if (bottom < 0)
        bottom = model()->rowCount() - 1;
    // The runs are ascending and apart: the first that ends at or below the
    // top row is the one that may be shown. "Select Even" names half a
    // million runs, which are not walked.
    for (const QOV_Row_Spans* spans : {&Selected, &Deselected}) {
        // Example: top 10, bottom 30, runs 0-5 and 8-12. lower_bound skips 0-5 (5 < 10) and stops
        // at 8-12, whose first row 8 is at most 30, so the viewport repaints. With runs 0-5 and
        // 40-50 it stops at 40-50, which starts below row 30, and this set asks for nothing.
        const auto shown = std::lower_bound(spans->begin(), spans->end(), top,
                                            [](const QOV_Row_Span& span, int row) { return span.Last < row; });
        if (shown != spans->end() && shown->First <= bottom) {
            // One update of the whole viewport covers every touched row; a single overlap in
            // either set is enough.
            viewport()->update();
            return;
        }
    }
}

// The flags returned are what Qt's mouse and key handlers apply to the selection model; every
// select or deselect here carries Rows.
QItemSelectionModel::SelectionFlags TQOV_List_View::selectionCommand(const QModelIndex& index,
                                                                     const QEvent* event) const
{
    // Qt decides a multiple selection's clicks by asking its own selection
    // whether a row is selected, which knows only the first row here; the
    // same rules are applied to the row selection. A toggle is settled here
    // as a select or a deselect, since Qt would settle it by its own answer.
    const TQOV_Row_Selection_Model* rows = Row_Selection();
    // Another mode or behaviour, or Qt's selection still installed, keeps Qt's rules unchanged.
    if (!rows || selectionMode() != ExtendedSelection || selectionBehavior() != SelectRows)
        return QTableView::selectionCommand(index, event);
    using Flags = QItemSelectionModel::SelectionFlags;
    const Flags byRow = QItemSelectionModel::Rows;
    const Qt::KeyboardModifiers modifiers = modifiersOf(event);
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool control = modifiers & Qt::ControlModifier;
    // Read from the row selection before this event changes it.
    const bool selected = index.isValid() && rows->Is_Row_Selected(index.row());
    if (event) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const bool right = static_cast<const QMouseEvent*>(event)->button() == Qt::RightButton;
            // A right press with Shift or Ctrl never changes the selection, so the context menu
            // acts on what is already selected.
            if ((shift || control) && right)
                return QItemSelectionModel::NoUpdate;
            // Only a plain left press on empty space clears; a right press or one with modifiers
            // there changes nothing.
            if (!index.isValid())
                return !right && !shift && !control ? Flags(QItemSelectionModel::Clear) : QItemSelectionModel::NoUpdate;
            // A press on a selected row may start a drag of the selection:
            // the release decides, with Ctrl too.
            if (!shift && !control && selected)
                return QItemSelectionModel::NoUpdate;
            // A Ctrl left press on a selected row is also left to the release, so a Ctrl drag can
            // carry the rows without deselecting the pressed one.
            if (control && !right && selected && dragEnabled())
                return QItemSelectionModel::NoUpdate;
            // Any other Ctrl press without Shift flips the row at once; a selected row gets here
            // only with dragging off.
            if (control && !shift)
                return (selected ? QItemSelectionModel::Deselect : QItemSelectionModel::Select) | byRow;
            // Shift presses and plain presses on unselected rows fall to the rules at the end:
            // SelectCurrent from the anchor, or ClearAndSelect.
            break;
        }
        case QEvent::MouseMove:
            // The pressed row's former state decides: a Ctrl drag begun on a selected row
            // deselects the rows it crosses, and one begun on an unselected row selects them.
            if (control)
                return (pressedSelected_ ? QItemSelectionModel::Deselect : QItemSelectionModel::Select) |
                       QItemSelectionModel::Current | byRow;
            break;
        case QEvent::MouseButtonRelease: {
            const bool right = static_cast<const QMouseEvent*>(event)->button() == Qt::RightButton;
            // A release counts as a click only on the very cell that was pressed.
            const bool onPressed = index.isValid() && index.row() == pressedRow_ && index.column() == pressedColumn_;
            // A plain release on the pressed, still selected row narrows the selection to that
            // row, the case the press left undecided. A plain release off every row clears.
            // Neither applies while drag-selecting.
            if (((onPressed && selected) || !index.isValid()) && state() != DragSelectingState && !shift && !control &&
                (!right || !index.isValid()))
                return QItemSelectionModel::ClearAndSelect | byRow;
            // The Ctrl press on a selected row left it for the release.
            if (!(onPressed && control && !right && dragEnabled()))
                return QItemSelectionModel::NoUpdate;
            // A Ctrl left release on the pressed row with dragging on goes on to the Ctrl rule
            // below, which flips the row by its current state.
            break;
        }
        case QEvent::KeyPress:
            switch (static_cast<const QKeyEvent*>(event)->key()) {
            case Qt::Key_Down:
            case Qt::Key_Up:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                if (control)
                    return QItemSelectionModel::NoUpdate; // Ctrl moves the current row only
                break;
            case Qt::Key_Select:
                // The Select key toggles the current row; Space selects it, or toggles it with
                // Ctrl.
                return QItemSelectionModel::Toggle | byRow;
            case Qt::Key_Space:
                return (control ? QItemSelectionModel::Toggle : QItemSelectionModel::Select) | byRow;
            default:
                break;
            }
            break;
        default:
            break;
        }
    }
    // From here on Shift wins over Ctrl: presses, moves and keys with Shift extend with
    // SelectCurrent.
    if (shift)
        return QItemSelectionModel::SelectCurrent | byRow;
    if (control && event && event->type() == QEvent::MouseButtonRelease)
        return (selected ? QItemSelectionModel::Deselect : QItemSelectionModel::Select) | byRow;
    if (control)
        return QItemSelectionModel::Toggle | byRow;
    // While drag-selecting, Clear with SelectCurrent keeps only the span swept so far.
    if (state() == DragSelectingState)
        return QItemSelectionModel::Clear | QItemSelectionModel::SelectCurrent | byRow;
    // A plain click or key move selects just this row.
    return QItemSelectionModel::ClearAndSelect | byRow;
}

QModelIndexList TQOV_List_View::selectedIndexes() const
{
    // Built from the row selection rather than Qt's: 3 selected rows and 4 shown columns give 12
    // indexes, row by row.
    const TQOV_Row_Selection_Model* rows = Row_Selection();
    if (!rows)
        return QTableView::selectedIndexes();
    QModelIndexList indexes;
    const int columns = model()->columnCount(rootIndex());
    for (int row : rows->Selected_Rows()) {
        for (int column = 0; column < columns; ++column) {
            if (!isColumnHidden(column))
                indexes.append(model()->index(row, column, rootIndex()));
        }
    }
    return indexes;
}

// ---------------------------------------------------------------------------
// Frame

TQOV_List_Frame::TQOV_List_Frame(QOV_List_Module Module, QOV_List_Kind Kind, TQOV_List_Model* Model,
                                 QWidget* parent)
    : QWidget(parent), module_(std::move(Module)), kind_(std::move(Kind)), model_(Model), view_(nullptr),
      rowSelection_(nullptr)
{
    // The frame owns the model from here and deletes it with itself.
    model_->setParent(this);

    view_ = new TQOV_List_View(this);
    view_->setObjectName(QStringLiteral("ListView1"));
    view_->setModel(model_);
    // The view made a selection of Qt's own for the model; the row selection takes its place.
    QItemSelectionModel* qtSelection = view_->selectionModel();
    rowSelection_ = new TQOV_Row_Selection_Model(model_, this);
    view_->setSelectionModel(rowSelection_);
    // Deleted only after setSelectionModel, which does not delete the model it replaces; deleting
    // it sooner would leave the view pointing at a freed object.
    delete qtSelection;
    // Each change of the row selection repaints the visible rows it touched, then passes the runs
    // on to the frame's listeners.
    connect(rowSelection_, &TQOV_Row_Selection_Model::Spans_Changed, this,
            [this](const QOV_Row_Spans& Selected, const QOV_Row_Spans& Deselected) {
                view_->Repaint_Spans(Selected, Deselected);
                emit Selection_Spans_Changed(Selected, Deselected);
            });
    // Extended mode with whole rows is what the view's selectionCommand rules need; other settings
    // fall back to Qt's rules.
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // No editing, and drag only: drops do not go through Qt's item drop code but through the event
    // filter set up by Accept_Drops.
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setDragEnabled(true);
    view_->setDragDropMode(QAbstractItemView::DragOnly);
    view_->setShowGrid(false);
    view_->setWordWrap(false);
    view_->setMouseTracking(true);
    view_->setCornerButtonEnabled(false);
    view_->verticalHeader()->hide();
    // One height for every row: the view never measures a million rows.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is four pixels taller than the font.
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 4);
    view_->horizontalHeader()->setSectionsClickable(true);
    view_->horizontalHeader()->setSortIndicatorShown(true);
    // The indicator shows column 0 ascending until the first sortNow sets it.
    view_->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    // A header click sorts through ListView1ColumnClick rather than through Qt's own sorting.
    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { ListView1ColumnClick(column); });
    // The position is in viewport coordinates; showPopup maps it to the screen.
    connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) { showPopup(pos); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Mode is the number Select_Rows_By_Mode reads: 1 all, 2 even, 3 odd, 4 invert.
    struct Command {
        QAction** Action;
        const char* Name;
        const char* Caption;
        QKeySequence Keys;
        int Mode;
    };
    const Command commands[] = {
        {&SelectAll1, "SelectAll1", "Select All", QKeySequence(Qt::CTRL | Qt::Key_A), 1},
        {&SelectEven1, "SelectEven1", "Select Even", QKeySequence(Qt::CTRL | Qt::Key_E), 2},
        {&SelectOdd1, "SelectOdd1", "Select Odd", QKeySequence(Qt::CTRL | Qt::Key_O), 3},
        {&InvertSelection1, "InvertSelection1", "Invert Selection", QKeySequence(Qt::CTRL | Qt::Key_I), 4},
    };
    for (const Command& c : commands) {
        QAction* action = PopupMenu1->addAction(QString::fromLatin1(c.Caption));
        action->setObjectName(QString::fromLatin1(c.Name));
        action->setShortcut(c.Keys);
        // Several lists may share a window: only the focused list's shortcut
        // is live, so Qt never sees two candidates for one key.
        action->setShortcutContext(Qt::WidgetShortcut);
        const int mode = c.Mode;
        connect(action, &QAction::triggered, this, [this, mode] { Select_Rows_By_Mode(mode); });
        // Added to the view as well, so the shortcut works while the view has focus and the menu
        // is closed.
        view_->addAction(action);
        *c.Action = action;
    }
    // The Send To submenu stays empty until an opening fills it.
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    SendTo1 = PopupMenu1->addMenu(QStringLiteral("Send To"));
    SendTo1->setObjectName(QStringLiteral("SendTo1"));
    SendTo1->menuAction()->setObjectName(QStringLiteral("SendTo1Item"));
    // Each opening first sets which items are enabled, then rebuilds Send To.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { popupOpening(); });
}

TQOV_List_Frame::~TQOV_List_Frame() = default;

QHeaderView* TQOV_List_Frame::Header() const
{
    return view_->horizontalHeader();
}

void TQOV_List_Frame::Set_Cell_Delegate(QAbstractItemDelegate* Delegate)
{
    // The view takes ownership; the selection painter forwards to this delegate through
    // Cell_Delegate.
    Delegate->setParent(view_);
    view_->setItemDelegate(Delegate);
}

QFontMetrics TQOV_List_Frame::List_Font_Metrics() const
{
    return view_->fontMetrics();
}

int TQOV_List_Frame::Cell_Width(const QString& Text) const
{
    return qov_text::Cell_Width(*view_, Text);
}

void TQOV_List_Frame::Set_Row_Background(const QColor& Color)
{
    QPalette palette = view_->palette();
    // Base is the palette role painted behind the cells.
    palette.setColor(QPalette::Base, Color);
    view_->setPalette(palette);
}

void TQOV_List_Frame::Focus_List()
{
    view_->setFocus();
}

void TQOV_List_Frame::Scroll_To_Row(int DisplayRow)
{
    // Rows out of range are ignored.
    if (DisplayRow >= 0 && DisplayRow < model_->rowCount())
        view_->scrollTo(model_->index(DisplayRow, 0), QAbstractItemView::EnsureVisible);
}

void TQOV_List_Frame::Set_Current_Row(int DisplayRow)
{
    // NoUpdate moves the current row without touching the selection; rows out of range are
    // ignored.
    if (DisplayRow >= 0 && DisplayRow < model_->rowCount())
        rowSelection_->setCurrentIndex(model_->index(DisplayRow, 0), QItemSelectionModel::NoUpdate);
}

void TQOV_List_Frame::Repaint_Rows()
{
    view_->viewport()->update();
}

void TQOV_List_Frame::Accept_Dropped_Files()
{
    qov_platform::AcceptDroppedFiles(view_);
}

void TQOV_List_Frame::Accept_Drops_On_View()
{
    view_->setAcceptDrops(true);
}

void TQOV_List_Frame::setLocation(const std::string& code) const
{
    // An empty code leaves the last recorded location in place; with no location string nothing is
    // recorded.
    if (module_.Location && !code.empty())
        *module_.Location = code;
}

void TQOV_List_Frame::report(const QString& text) const
{
    // Without a reporter the message is dropped.
    if (module_.Reporter)
        module_.Reporter->Report_Error(false, text);
}

DragDrop_Framework* TQOV_List_Frame::record() const
{
    // Null when the module has no drag-and-drop cell; callers check before writing to it.
    return contentOf<DragDrop_Framework>(module_.DragDrop);
}

// ---------------------------------------------------------------------------
// Pop-up menu and "Send To"

void TQOV_List_Frame::showPopup(const QPoint& pos)
{
    // The menu is not modal; aboutToShow runs popupOpening before it appears.
    PopupMenu1->popup(view_->viewport()->mapToGlobal(pos));
}

void TQOV_List_Frame::popupOpening()
{
    Popup_Rules();
    Build_SendTo_Menu();
}

void TQOV_List_Frame::Popup_Rules()
{
    // A connected Popup_Opening receiver takes over all enabling and the defaults below are
    // skipped; it can call Enable_Selection_Commands and Enable_SendTo itself.
    if (isSignalConnected(QMetaMethod::fromSignal(&TQOV_List_Frame::Popup_Opening))) {
        emit Popup_Opening();
        return;
    }
    // By default the selection commands need at least one row, and Send To needs a selected row.
    Enable_Selection_Commands(model_->rowCount() > 0);
    Enable_SendTo(Has_Selection());
}

void TQOV_List_Frame::Enable_Selection_Commands(bool Enabled)
{
    for (QAction* action : {SelectAll1, SelectEven1, SelectOdd1, InvertSelection1})
        action->setEnabled(Enabled);
}

void TQOV_List_Frame::Enable_SendTo(bool Enabled)
{
    SendTo1->menuAction()->setEnabled(Enabled);
}

// ---------------------------------------------------------------------------
// Drops

void TQOV_List_Frame::Accept_Drops(std::vector<int32_t> Kinds)
{
    // The kinds are kept for Accepts_Drop; drops arrive at the viewport, which the frame now
    // filters.
    dropKinds_ = std::move(Kinds);
    view_->viewport()->setAcceptDrops(true);
    view_->viewport()->installEventFilter(this);
}

bool TQOV_List_Frame::Accepts_Drop(const DragDrop_Framework& Record) const
{
    // Decided by qov_receive from the record, the kinds given to Accept_Drops and this module's
    // main window.
    return qov_receive::Accepts_Drag(&Record, dropKinds_, module_.Main_Window);
}

bool TQOV_List_Frame::eventFilter(QObject* Watched, QEvent* Event)
{
    // Only viewport events are handled here; all others go the usual way.
    if (Watched != view_->viewport())
        return QWidget::eventFilter(Watched, Event);
    // The predicate reads the shared record afresh each time Filter_Drag calls it; with no record
    // nothing is accepted.
    const qov_receive::Drag_Step step = qov_receive::Filter_Drag(Event, [this] {
        const DragDrop_Framework* dragDrop = record();
        return dragDrop && Accepts_Drop(*dragDrop);
    });
    if (step == qov_receive::Drag_Step::Dropped)
        emit Dropped();
    // Every drag step Filter_Drag claims is swallowed; the other events reach the viewport.
    return step != qov_receive::Drag_Step::Not_Ours;
}

QAction* TQOV_List_Frame::Make_SendTo_MenuItem(QMenu* Parent, const QString& Caption, bool Enabled, int Tag,
                                               int ItemKind)
{
    // The parent menu owns the item; the tag is also kept as its data.
    auto* item = new QAction(Caption, Parent);
    item->setEnabled(Enabled);
    item->setData(Tag);
    // The tag is the entry's position in its host list, and entryAt looks it up again on click.
    if (ItemKind == kItemAddon)
        connect(item, &QAction::triggered, this, [this, Tag] { SendTo_Addon_Click(Tag); });
    else if (ItemKind == kItemPlugin)
        connect(item, &QAction::triggered, this, [this, Tag] { SendTo_Plugin_Click(Tag); });
    return item;
}

void TQOV_List_Frame::addSendToEntries(QMenu* parent, const qov_platform::SharedCell* cell, int itemKind)
{
    // Nothing is added unless both the plugin tables and the given list are present.
    auto* groups = contentOf<qov_host::Plugin_Groups>(module_.Plugin_Array);
    auto* list = contentOf<qov_host::Plugin_Entry_List>(cell);
    if (!groups || !list)
        return;
    // A list of draws offers only entries that accept draws; any other kind offers only those that
    // accept entries.
    const bool draws = kind_.Kind == DragDrop_Kind_Draws;
    for (int32_t i = 0; i < list->Length(); ++i) {
        // Every position is checked: a list entry may name a place the tables no longer have.
        const QOV_Plugin_Data_Framework* entry = qov_host::Find_Entry(*groups, (*list)[i]);
        if (!entry)
            continue;
        if (!(draws ? entry->Accepts_Draws : entry->Accepts_Entries))
            continue;
        // An entry whose window is this module's own main window is left out, so a list is not
        // offered to itself; a window of 0 never matches.
        if (entry->Window != 0 && entry->Window == module_.Main_Window)
            continue;
        // The tag is i, the position in the host list, so skipped entries leave gaps: if only
        // positions 0 and 2 are shown, the tags are 0 and 2.
        parent->addAction(
            Make_SendTo_MenuItem(parent, qov_text::FromLatin1(entry->Caption.View()), entry->Enabled, i, itemKind));
    }
}

void TQOV_List_Frame::Build_SendTo_Menu()
{
    // The items of the last opening go; each opening reads the host's lists anew.
    for (QAction* old : SendTo1->actions()) {
        // removeAction alone leaves an action alive, so submenus and items the menu owns are freed
        // with deleteLater, which waits for the event loop.
        SendTo1->removeAction(old);
        if (QMenu* sub = old->menu())
            sub->deleteLater();
        // Only actions parented to SendTo1 are deleted here; the items of the Plugin submenu go
        // with that submenu.
        if (old->parent() == SendTo1)
            old->deleteLater();
    }
    addSendToEntries(SendTo1, module_.Addon_Buttons, kItemAddon);
    // A separator is added only when addon items stand above it.
    if (!SendTo1->actions().isEmpty())
        SendTo1->addSeparator();
    // The Plugin submenu is added on every opening, even when it stays empty.
    QMenu* plugin = SendTo1->addMenu(QStringLiteral("Plugin"));
    plugin->setObjectName(QStringLiteral("Plugin"));
    addSendToEntries(plugin, module_.Plugins_Menu, kItemPlugin);
}

namespace {

// Reads the entry at a menu tag from the host list anew. It returns false when the list is absent
// or the tag is outside its range, so a list that shrank since the menu opened sends nothing.
bool entryAt(const qov_platform::SharedCell* cell, int tag, Plugin_Entry_Index& out)
{
    auto* list = contentOf<qov_host::Plugin_Entry_List>(cell);
    if (!list || !list->InRange(tag))
        return false;
    out = (*list)[tag];
    return true;
}

} // namespace

void TQOV_List_Frame::SendTo_Addon_Click(int Tag)
{
    Plugin_Entry_Index index{};
    // Addon and plugin items differ only in the host list their tag indexes.
    if (entryAt(module_.Addon_Buttons, Tag, index))
        Send_To_Plugin(index.Group, index.Sub, index.Set, index.Item, index.In_Sub);
}

void TQOV_List_Frame::SendTo_Plugin_Click(int Tag)
{
    Plugin_Entry_Index index{};
    if (entryAt(module_.Plugins_Menu, Tag, index))
        Send_To_Plugin(index.Group, index.Sub, index.Set, index.Item, index.In_Sub);
}

bool TQOV_List_Frame::Send_To_Plugin(int32_t Group, int32_t Sub, int32_t Set, int32_t Item, bool InSub)
{
    // The same steps as a drag, but the result goes to the application window as a posted message
    // instead of a Qt drag.
    DragDrop_Framework* dragDrop = record();
    if (!dragDrop)
        return false;
    dragDrop->Kind = kind_.Kind;
    dragDrop->Source_Name = kind_.Source_Name;
    dragDrop->Source_Window = module_.Main_Window;
    // Without the indexes the receiver would act on whatever an earlier
    // sender left in the array.
    if (!Store_DragDrop_Selection())
        return false;
    // The target is written only after the indices are stored, so a failed store leaves Target as
    // it was.
    dragDrop->Target = Plugin_Entry_Index{Group, Sub, Set, Item, InSub};
    // The receiver reads the record when it handles WM_DROP_DATA; this returns PostMessage's
    // result.
    return qov_platform::PostMessage(module_.Application_Window, WM_DROP_DATA, 0, 0);
}

bool TQOV_List_Frame::ListView1StartDrag()
{
    setLocation(kind_.Locations.StartDrag);
    try {
        DragDrop_Framework* dragDrop = record();
        // A missing record is turned into an exception so the single catch below reports it.
        if (!dragDrop)
            throw std::runtime_error("no drag-and-drop record");
        dragDrop->Kind = kind_.Kind;
        dragDrop->Source_Name = kind_.Source_Name;
        dragDrop->Source_Window = module_.Main_Window;
        // A failed store returns without this report: Store_Selection reports its own errors, and
        // a refused resize reports nothing.
        if (!Store_DragDrop_Selection())
            return false;
        // Runs only once the record holds kind, source and indices.
        Start_Platform_Drag();
        return true;
    } catch (...) {
        report(QStringLiteral("Error while setting up Drag & Drop data"));
        return false;
    }
}

void TQOV_List_Frame::Start_Platform_Drag()
{
    auto* drag = new QDrag(view_);
    // The payload is empty: the MIME type only marks the drag, and the rows travel in the shared
    // record.
    auto* data = new QMimeData();
    data->setData(QString::fromLatin1(qov_list::DragDrop_Mime_Type), QByteArray());
    drag->setMimeData(data);
    // exec runs its own event loop until the drop or the cancel; the QDrag is parented to the
    // view.
    drag->exec(Qt::CopyAction);
}

bool TQOV_List_Frame::Store_DragDrop_Selection()
{
    setLocation(kind_.Locations.Store_DragDrop_Selection);
    // Records its own location, then does the same work as Store_Selection.
    return Store_Selection();
}

bool TQOV_List_Frame::Store_Selection()
{
    DragDrop_Framework* dragDrop = record();
    if (!dragDrop)
        return false;
    // About_To_Send fires before any row is read, so whatever its receivers change is what gets
    // stored.
    emit About_To_Send();
    std::vector<int32_t> indices;
    try {
        // Display rows become source rows, then the model's send indices, in the order
        // Selected_Rows gives.
        const std::vector<int> rows = Selected_Source_Rows();
        indices.reserve(rows.size());
        for (int row : rows)
            indices.push_back(model_->Send_Index(row));
    } catch (...) {
        report(kind_.DragDrop_Error);
        return false;
    }
    // The module's sizing callback, when given, names the window that sizes the array; otherwise
    // it is the host window named in the record.
    const WindowHandle sizer = module_.Sizing_Window ? module_.Sizing_Window() : dragDrop->Host_Window;
    // The count travels in WParam. Only an answer of 1 counts as sized, so 0 or any other value
    // stops here without a report.
    const qov_platform::LResult answer =
        qov_platform::SendMessage(sizer, WM_DRAGDROP_RESIZE, static_cast<qov_platform::WParam>(indices.size()), 0);
    if (answer != 1)
        return false;

    setLocation(kind_.Locations.Fill_DragDrop_Indices);
    try {
        // The host said yes; an array of another length was not sized for us.
        if (dragDrop->Indices.Length() != static_cast<int32_t>(indices.size()))
            throw std::runtime_error("index array not sized");
        for (std::size_t k = 0; k < indices.size(); ++k)
            dragDrop->Indices[static_cast<int32_t>(k)] = indices[k];
    } catch (...) {
        report(kind_.DragDrop_Error);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Selection

std::vector<int> TQOV_List_Frame::Selected_Source_Rows() const
{
    // Each selected display row is replaced in place by its source row.
    std::vector<int> rows = rowSelection_->Selected_Rows();
    for (int& row : rows)
        row = model_->Source_Row(row);
    return rows;
}

QList<int> TQOV_List_Frame::Selected_Row_List() const
{
    const std::vector<int> rows = rowSelection_->Selected_Rows();
    return QList<int>(rows.begin(), rows.end());
}

void TQOV_List_Frame::Select_Row_List(const QList<int>& DisplayRows)
{
    // One flag per display row; rows outside 0..rowCount-1 are dropped, and duplicates set the
    // same flag. Example: 5 rows and the list 1, 3, 7, -1 give the flags 0 1 0 1 0.
    std::vector<char> flags(static_cast<std::size_t>(std::max(model_->rowCount(), 0)), 0);
    for (int row : DisplayRows) {
        if (row >= 0 && static_cast<std::size_t>(row) < flags.size())
            flags[static_cast<std::size_t>(row)] = 1;
    }
    rowSelection_->Select_Flags(flags);
}

bool TQOV_List_Frame::Has_Selection() const
{
    return rowSelection_->Any_Selected();
}

int TQOV_List_Frame::Selected_Count() const
{
    return rowSelection_->Selected_Count();
}

int TQOV_List_Frame::First_Selected_Row() const
{
    return rowSelection_->First_Selected();
}

void TQOV_List_Frame::Select_Display_Rows(const std::vector<char>& Flags)
{
    rowSelection_->Select_Flags(Flags);
}

int TQOV_List_Frame::Select_Source_Rows(const std::vector<char>& SourceFlags)
{
    // SourceFlags is indexed by source row, and each display row takes the flag of the row it
    // shows. Example: display rows 0, 1, 2 showing source rows 2, 0, 1 with source flags 1 0 1
    // give display flags 1 1 0 and return 0.
    const int n = model_->rowCount();
    std::vector<char> flags(static_cast<std::size_t>(std::max(n, 0)), 0);
    int first = -1;
    for (int d = 0; d < n; ++d) {
        const int source = model_->Source_Row(d);
        // Source rows past the end of SourceFlags count as unselected.
        if (source >= 0 && static_cast<std::size_t>(source) < SourceFlags.size() &&
            SourceFlags[static_cast<std::size_t>(source)]) {
            flags[static_cast<std::size_t>(d)] = 1;
            if (first < 0)
                first = d;
        }
    }
    rowSelection_->Select_Flags(flags);
    // Scrolls only when something was selected; -1 tells the caller that nothing matched.
    if (first >= 0)
        view_->scrollTo(model_->index(first, 0), QAbstractItemView::EnsureVisible);
    return first;
}

void TQOV_List_Frame::Clear_Selection()
{
    // An empty selection with Clear drops every selected row.
    rowSelection_->select(QItemSelection(), QItemSelectionModel::Clear);
}

void TQOV_List_Frame::Select_Rows_By_Mode(int Mode)
{
    setLocation(kind_.Locations.Select_Rows_By_Mode);
    // The busy cursor lasts until the function returns, or until it is released before an error
    // message.
    QOV_Busy_Cursor busy;
    // Pending paints run before updates are turned off, and again once they are back on.
    qov_platform::Paint_Pending();
    view_->setUpdatesEnabled(false);
    try {
        const int n = model_->rowCount();
        std::vector<char> flags;
        if (Mode == 4) {
            // Invert flips the current flags, whatever length Selected_Flags gives.
            flags = rowSelection_->Selected_Flags();
            for (char& f : flags)
                f = !f;
        } else {
            flags.assign(static_cast<std::size_t>(n), 0);
            for (int d = 0; d < n; ++d) {
                // Even and odd go by the row's number, wherever the row stands.
                const int64_t number = model_->Row_Number(model_->Source_Row(d));
                flags[static_cast<std::size_t>(d)] =
                    Mode == 1 || (Mode == 2 && number % 2 == 0) || (Mode == 3 && number % 2 != 0);
            }
        }
        rowSelection_->Select_Flags(flags);
    } catch (...) {
        static const char* const texts[] = {"Error Selecting all %1.", "Error Selecting Even %1.",
                                            "Error Selecting Odd %1.", "Error inverting Selecting %1."};
        // Mode picks the message; a mode outside 1..4 uses the first.
        const int i = Mode >= 1 && Mode <= 4 ? Mode - 1 : 0;
        // Updates come back on and the cursor is released before the report, so the message does
        // not appear over a frozen view or under a busy cursor.
        view_->setUpdatesEnabled(true);
        busy.Release();
        report(QString::fromLatin1(texts[i]).arg(kind_.Entries_Name));
        return;
    }
    view_->setUpdatesEnabled(true);
    qov_platform::Paint_Pending();
}

// ---------------------------------------------------------------------------
// Sorting

void TQOV_List_Frame::sortNow()
{
    // The row selection follows its rows through the new order.
    model_->Sort_Rows(sortColumn_, sortAscending_);
    // The sort mark follows the order just applied.
    view_->horizontalHeader()->setSortIndicator(sortColumn_,
                                                    sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TQOV_List_Frame::ListView1ColumnClick(int Column)
{
    // A second click on the sorted column reverses it; a click on another column keeps the current
    // direction.
    if (Column == sortColumn_)
        sortAscending_ = !sortAscending_;
    else
        sortColumn_ = Column;
    sortNow();
    // After the sort, the first selected row is brought into view and made current.
    const int first = First_Selected_Row();
    if (first >= 0)
        Select_List_Row(first);
}

void TQOV_List_Frame::ResortList()
{
    setLocation(kind_.Locations.ResortList);
    // Nothing to do when natural order is asked for and the model is already in it.
    if (Is_Natural_Order() && model_->Natural_Order())
        return;
    sortNow();
    const int first = First_Selected_Row();
    if (first >= 0)
        Select_List_Row(first);
}

void TQOV_List_Frame::Use_Natural_Sort_Order(bool Enable)
{
    setLocation(kind_.Locations.Use_Natural_Sort_Order);
    if (Enable) {
        // The current sort is saved on every enable; natural order is column 0 ascending.
        savedSortColumn_ = sortColumn_;
        savedSortAscending_ = sortAscending_;
        if (!Is_Natural_Order()) {
            sortColumn_ = 0;
            sortAscending_ = true;
            sortNow();
        }
    } else {
        // Turning natural order off restores the saved sort, and sortNow applies it unless
        // Is_Natural_Order holds.
        sortColumn_ = savedSortColumn_;
        sortAscending_ = savedSortAscending_;
        if (!Is_Natural_Order())
            sortNow();
    }
}

void TQOV_List_Frame::Select_List_Row(int Index)
{
    setLocation(kind_.Locations.Select_List_Row);
    // Indices out of range are ignored.
    if (Index < 0 || Index >= model_->rowCount())
        return;
    const QModelIndex index = model_->index(Index, 0);
    view_->scrollTo(index, QAbstractItemView::EnsureVisible);
    // Select adds the row without clearing the others; setCurrentIndex then moves the current row
    // with NoUpdate.
    view_->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void TQOV_List_Frame::Set_Sort_Order(int Column, bool Ascending)
{
    sortColumn_ = Column;
    sortAscending_ = Ascending;
    sortNow();
}

void TQOV_List_Frame::Fit_Column(int Column, const QString& Widest, int Minimum)
{
    QHeaderView* header = view_->horizontalHeader();
    QStyle* style = view_->style();
    // The width is the largest of three: Minimum; the caption with four header margins and the
    // sort mark; the widest text with two cell margins and 8 pixels. Example: caption 50, margin 4
    // and mark 12 give 78; text 100 with a focus margin of 2 (cell margin 3) gives 114; with
    // Minimum 60 the column gets 114.
    const int headerMargin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // Room for the caption, its margins and the sort mark beside it.
    const int caption = header->fontMetrics().horizontalAdvance(model_->Column_Caption(Column)) + 4 * headerMargin +
                        style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    const int cellMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1;
    const int value = view_->fontMetrics().horizontalAdvance(Widest) + 2 * cellMargin + 8;
    header->resizeSection(Column, std::max({Minimum, caption, value}));
}

int TQOV_List_Frame::Full_Width() const
{
    const int scrollBar = view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
    // The width that shows every column: the header length, a vertical scroll bar and the frame on
    // both sides.
    return view_->horizontalHeader()->length() + scrollBar + 2 * view_->frameWidth();
}

void TQOV_List_Frame::Reload()
{
    // A reload keeps the chosen sort unless natural order is in use.
    model_->Reload();
    if (!Is_Natural_Order())
        sortNow();
}

void TQOV_List_Frame::Rows_Removed(const std::vector<int32_t>& Removed)
{
    model_->Remove_Source_Rows(Removed);
    // Re-sorted only when a sort is in use and the model reports being in natural order after the
    // removal.
    if (!Is_Natural_Order() && model_->Natural_Order())
        sortNow();
}

// ---------------------------------------------------------------------------
// HTML

QString qov_list::Shipped_Template(const QString& Name)
{
    // Relative to the process's current directory.
    return QDir::current().absoluteFilePath(QStringLiteral("html/") + Name);
}

QString TQOV_List_Frame::Template_File() const
{
    if (kind_.Template_Name.isEmpty())
        return QString();
    // The module's own template path, when given, is used if the file is there.
    const QString own = module_.Template_Path ? module_.Template_Path(kind_.Template_Name) : QString();
    if (!own.isEmpty() && QFileInfo(own).isFile())
        return own;
    // A downloaded or self-made database has no templates of its own.
    const QString shipped = qov_list::Shipped_Template(kind_.Template_Name);
    // When neither file exists, the shipped path comes back if there is no own path, and the own
    // path otherwise; Template_Exists then says false.
    return QFileInfo(shipped).isFile() || own.isEmpty() ? shipped : own;
}

bool TQOV_List_Frame::Template_Exists() const
{
    const QString file = Template_File();
    // False both for an empty template name and for a path that is not a file.
    return !file.isEmpty() && QFileInfo(file).isFile();
}

std::vector<int> TQOV_List_Frame::Html_Source_Rows() const
{
    // Either the selected rows, or every display row in display order, each given as a source row.
    if (kind_.Html_Rows == QOV_List_Kind::Rows::Selected)
        return Selected_Source_Rows();
    std::vector<int> rows(static_cast<std::size_t>(model_->rowCount()));
    for (std::size_t d = 0; d < rows.size(); ++d)
        rows[d] = model_->Source_Row(static_cast<int>(d));
    return rows;
}

QString TQOV_List_Frame::Html_Per_Row(const std::function<QString(int SourceRow)>& Value) const
{
    QString out;
    // Each value is escaped through Html_Text and followed by <BR>: the values a and b give
    // a<BR>b<BR>.
    for (int row : Html_Source_Rows())
        out += qov_list::Html_Text(Value(row)) + QStringLiteral("<BR>");
    return out;
}

namespace {

QString withCrLf(QString text)
{
    // The order matters: CRLF and lone CR become LF first, then every LF becomes CRLF, so
    // "a\r\nb\rc\nd" ends as "a\r\nb\r\nc\r\nd" with no doubled CR.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

bool writeWhole(const QString& fileName, const QByteArray& bytes, std::string& reason)
{
    // reason receives WriteAtomically's explanation when the write does not go through.
    return qov_file::WriteAtomically(qov_text::ToPath(fileName), bytes.constData(),
                                     static_cast<std::size_t>(bytes.size()), reason);
}

} // namespace

bool TQOV_List_Frame::SaveHtmlFile(const QString& TemplateFile, const QString& OutputFile)
{
    setLocation(kind_.Locations.Html);
    std::string reason;
    try {
        // A missing template is shown as information and returns false without an error report.
        if (!QFileInfo(TemplateFile).isFile()) {
            const QString text = QStringLiteral("Unable to save to HTML file: \r") + OutputFile +
                                 QStringLiteral("\r\rThe file: \r") + TemplateFile +
                                 QStringLiteral("\rdoes not seem to exist in selected HTML directory...");
            std::unique_ptr<TQOV_Message_Page> own;
            // Uses the module's message page when it has one; otherwise a page made here,
            // destroyed when this returns.
            TQOV_Message_Page* page = module_.Message_Page;
            if (!page) {
                own = std::make_unique<TQOV_Message_Page>(this);
                page = own.get();
            }
            page->ShowPage(text, QStringLiteral("HTML Information"), TQOV_Message_Page::IconInformation, {1},
                           {QStringLiteral("&OK")});
            return false;
        }
        QFile file(TemplateFile);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("template unreadable");
        // PageProducer1 fills the template, which is read as UTF-8; the page is written as UTF-8
        // with CRLF line ends.
        const QString page = PageProducer1.Content(QString::fromUtf8(file.readAll()));
        if (!writeWhole(OutputFile, withCrLf(page).toUtf8(), reason))
            throw std::runtime_error("output not written");
        return true;
    } catch (...) {
        // Only a failed write sets reason; a template that would not open is reported without one.
        report(qov_text::With_Reason(QStringLiteral("Error saving to HTML File: ") + TemplateFile, reason));
        return false;
    }
}

QString TQOV_List_Frame::askFile(const QString& title, const QString& filter, const QString& suffix)
{
    // Starts in the current directory; the default suffix is added to a name typed without one.
    QFileDialog dialog(this, title, QStringLiteral("."), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    qov_ui::Prepare_File_Dialog(dialog);
    // An empty string means the dialog was cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

void TQOV_List_Frame::SaveHtml_Command()
{
    // A list without a template name has no HTML export.
    if (kind_.Template_Name.isEmpty())
        return;
    const QString output = askFile(QStringLiteral("Save to HTML File (*.html)"), QStringLiteral("HTML File (*.html)"),
                                   QStringLiteral("html"));
    if (output.isEmpty())
        return;
    SaveHtmlFile(Template_File(), output);
}

// ---------------------------------------------------------------------------
// CSV

bool TQOV_List_Frame::Export_Csv(const QString& FileName)
{
    QOV_Busy_Cursor busy;
    bool written = false;
    std::string reason;
    try {
        // The locations mark the header phase and then the rows phase.
        setLocation(kind_.Locations.Csv_Header);
        QOV_Csv_Line line;
        model_->Csv_Header(line);
        std::string content;
        line.Append_To(content);

        setLocation(kind_.Locations.Csv_Rows);
        std::vector<int> rows;
        // Either only the selected rows, or every source row from 0 in source order rather than
        // display order.
        if (kind_.Csv_Rows == QOV_List_Kind::Rows::Selected) {
            rows = Selected_Source_Rows();
        } else {
            rows.resize(static_cast<std::size_t>(model_->Source_Row_Count()));
            for (std::size_t r = 0; r < rows.size(); ++r)
                rows[r] = static_cast<int>(r);
        }
        // Room for lines like the header, so a big export is not copied as it grows.
        content.reserve(content.size() * (rows.size() + 1));
        for (int row : rows) {
            model_->Csv_Row(row, line);
            line.Append_To(content);
        }
        // Written whole or not at all: a failure leaves an older file as it was.
        if (!qov_file::WriteAtomically(qov_text::ToPath(FileName), content.data(), content.size(), reason))
            throw std::runtime_error("file not written");
        written = true;
    } catch (...) {
        // The busy cursor is released before the error report.
        busy.Release();
        report(qov_text::With_Reason(QStringLiteral("Error saving to CSV File: ") + QFileInfo(FileName).fileName(),
                                     reason));
        return false;
    }
    return written;
}

void TQOV_List_Frame::Export_Csv_Command(const QString& Title)
{
    const QString file = askFile(Title, QStringLiteral("CSV File (*.csv)"), QStringLiteral("csv"));
    if (!file.isEmpty())
        Export_Csv(file);
}
