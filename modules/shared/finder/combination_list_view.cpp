/*
 * Shows a single-column list that scrolls by whole rows: the vertical scroll bar's value is the
 * first row shown, and every row is taken to be the size of row 0. Geometry is therefore computed
 * from a row number and one cached size, and painting asks the model only for rows in the exposed
 * area. Row_Chosen is emitted when a key or a click leaves a different row selected.
 * Type-to-search uses binary searches, so it relies on the rows being sorted case-insensitively by
 * their text.
 */
#include "modules/shared/finder/combination_list_view.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>

TQOV_Combination_List_View::TQOV_Combination_List_View(QWidget* parent) : QAbstractItemView(parent)
{
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    // Per-item scrolling makes the scroll bar value a row index, which First_Row and all row
    // arithmetic depend on; mouse tracking keeps the hover state painted current.
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);
    setMouseTracking(true);
}

void TQOV_Combination_List_View::setModel(QAbstractItemModel* model)
{
    if (QAbstractItemModel* old = this->model())
        disconnect(old, nullptr, this, nullptr);
    QAbstractItemView::setModel(model);
    // Clearing the cached size makes the next itemSize() measure the new model's first row.
    itemSize_ = {};
    if (model) {
        // The base view handles resets; inserts and removals only need the
        // scroll range and a repaint here.
        auto relayout = [this] { scheduleDelayedItemsLayout(); };
        connect(model, &QAbstractItemModel::rowsInserted, this, relayout);
        connect(model, &QAbstractItemModel::rowsRemoved, this, relayout);
        connect(model, &QAbstractItemModel::layoutChanged, this, relayout);
    }
}

void TQOV_Combination_List_View::reset()
{
    itemSize_ = {};
    QAbstractItemView::reset();
    // After a reset the list starts again at its first row.
    verticalScrollBar()->setValue(0);
}

int TQOV_Combination_List_View::rowCount() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

QSize TQOV_Combination_List_View::itemSize() const
{
    // Measured once and cached: the font height, widened by row 0's delegate size hint. The height
    // is kept at least 1 so the divisions by Row_Height() never divide by zero.
    if (!itemSize_.isValid()) {
        QSize size(0, fontMetrics().height());
        if (rowCount() > 0) {
            QStyleOptionViewItem option;
            const_cast<TQOV_Combination_List_View*>(this)->initViewItemOption(&option);
            size = size.expandedTo(itemDelegate()->sizeHint(option, model()->index(0, 0, rootIndex())));
        }
        itemSize_ = QSize(size.width(), std::max(1, size.height()));
    }
    return itemSize_;
}

int TQOV_Combination_List_View::Row_Height() const
{
    return itemSize().height();
}

int TQOV_Combination_List_View::First_Row() const
{
    return verticalScrollBar()->value();
}

int TQOV_Combination_List_View::Rows_Shown() const
{
    // Only whole rows are counted, with at least one: a 100-pixel viewport with 18-pixel rows
    // shows 5.
    return std::max(1, viewport()->height() / Row_Height());
}

int TQOV_Combination_List_View::rowAt(int y) const
{
    if (y < 0)
        return -1;
    // Computed in long long so that a far scroll position plus the offset cannot overflow; first
    // row 1000, y = 40 and h = 18 give row 1002.
    const long long row = static_cast<long long>(First_Row()) + y / Row_Height();
    return row < rowCount() ? static_cast<int>(row) : -1;
}

int TQOV_Combination_List_View::rowTop(int row) const
{
    const long long h = Row_Height();
    const long long top = (static_cast<long long>(row) - First_Row()) * h;
    // Rows far from the viewport are clamped to just outside it (from -2h up to height + h), so
    // their pixel top fits an int and still lies off screen.
    return static_cast<int>(std::clamp(top, -2 * h, viewport()->height() + h));
}

QRect TQOV_Combination_List_View::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex())
        return {};
    // Rows are at least as wide as the viewport and move left by the horizontal scroll.
    const int width = std::max(viewport()->width(), itemSize().width());
    return QRect(-horizontalScrollBar()->value(), rowTop(index.row()), width, Row_Height());
}

void TQOV_Combination_List_View::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.model() != model())
        return;
    const int row = index.row();
    const int shown = Rows_Shown();
    const int first = First_Row();
    int to = first;
    // Picks the new first row for each hint; with 10 rows shown, PositionAtBottom for row 50 gives
    // 41, and EnsureVisible leaves a visible row where it is. The scroll bar clamps the value to
    // its range.
    switch (hint) {
    case PositionAtTop: to = row; break;
    case PositionAtBottom: to = row - shown + 1; break;
    case PositionAtCenter: to = row - shown / 2; break;
    case EnsureVisible:
        if (row < first)
            to = row;
        else if (row >= first + shown)
            to = row - shown + 1;
        break;
    }
    verticalScrollBar()->setValue(to);
}

QModelIndex TQOV_Combination_List_View::indexAt(const QPoint& point) const
{
    const int row = rowAt(point.y());
    return row < 0 ? QModelIndex() : model()->index(row, 0, rootIndex());
}

QModelIndex TQOV_Combination_List_View::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int rows = rowCount();
    if (rows == 0)
        return {};
    const QModelIndex current = currentIndex();
    const int at = current.isValid() ? current.row() : -1;
    // A page moves one row less than is shown, so a row stays in view: 10 shown rows give 9.
    const int page = std::max(1, Rows_Shown() - 1);
    long long to = at;
    switch (cursorAction) {
    case MoveUp:
    // Without a current row, up goes to row 0 and page down counts from row 0.
    case MovePrevious: to = at < 0 ? 0 : at - 1; break;
    case MoveDown:
    case MoveNext: to = at + 1; break;
    case MovePageUp: to = static_cast<long long>(at) - page; break;
    case MovePageDown: to = static_cast<long long>(std::max(at, 0)) + page; break;
    case MoveHome: to = 0; break;
    case MoveEnd: to = rows - 1; break;
    default: return current;
    }
    // Every move ends inside 0..rows - 1.
    return model()->index(static_cast<int>(std::clamp<long long>(to, 0, rows - 1)), 0, rootIndex());
}

int TQOV_Combination_List_View::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int TQOV_Combination_List_View::verticalOffset() const
{
    // In pixels for the base view's press positions; saturated, as a list of
    // tens of millions of rows is taller than an int holds.
    const long long offset = static_cast<long long>(First_Row()) * Row_Height();
    return static_cast<int>(std::min<long long>(offset, INT_MAX / 2));
}

bool TQOV_Combination_List_View::isIndexHidden(const QModelIndex&) const
{
    // No row is ever hidden.
    return false;
}

void TQOV_Combination_List_View::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    if (!selectionModel() || rowCount() == 0)
        return;
    const QRect r = rect.normalized();
    const int last = rowCount() - 1;
    // The rectangle is mapped to rows: a top above the viewport starts at the first row shown, a
    // bottom past the last row extends to the last row, and a top past the last row selects
    // nothing.
    int top = rowAt(std::max(0, r.top()));
    int bottom = rowAt(r.bottom());
    if (top < 0)
        return;
    if (bottom < 0)
        bottom = last;
    const QItemSelection rows(model()->index(top, 0, rootIndex()), model()->index(bottom, 0, rootIndex()));
    selectionModel()->select(rows, command);
}

QRegion TQOV_Combination_List_View::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    const int first = First_Row();
    // Only rows from the first shown through one beyond the shown count (a partly shown row) are
    // covered, so a huge selection still gives one rectangle per range.
    const int last = std::min(rowCount() - 1, first + Rows_Shown());
    for (const QItemSelectionRange& range : selection) {
        if (range.parent() != rootIndex())
            continue;
        const int top = std::max(range.top(), first);
        const int bottom = std::min(range.bottom(), last);
        if (top > bottom)
            continue;
        const QRect from = visualRect(model()->index(top, 0, rootIndex()));
        region += QRect(from.left(), from.top(), from.width(), (bottom - top + 1) * Row_Height());
    }
    return region;
}

void TQOV_Combination_List_View::updateGeometries()
{
    const int rows = rowCount();
    const int shown = Rows_Shown();
    QScrollBar* v = verticalScrollBar();
    v->setSingleStep(1);
    v->setPageStep(shown);
    // Scroll values count rows, and the maximum leaves the last page full: 100 rows with 10 shown
    // give 0..90.
    v->setRange(0, std::max(0, rows - shown));
    QScrollBar* h = horizontalScrollBar();
    h->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
    h->setPageStep(viewport()->width());
    // Horizontal scrolling is possible only when the measured row is wider than the viewport.
    h->setRange(0, rows > 0 ? std::max(0, itemSize().width() - viewport()->width()) : 0);
    QAbstractItemView::updateGeometries();
}

void TQOV_Combination_List_View::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const int rows = rowCount();
    if (rows == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex current = currentIndex();
    // The hover row comes from the cursor's current position, as tracked by setMouseTracking.
    const QModelIndex hover = indexAt(viewport()->mapFromGlobal(QCursor::pos()));
    const bool focus = hasFocus();
    const int first = First_Row();
    const int h = Row_Height();
    const QRect area = event->rect();
    // Only rows crossing the exposed area are painted: with first row 100, an area top of 36 and
    // 18-pixel rows, painting starts at row 102.
    const int from = first + std::max(0, area.top()) / h;
    const int to = std::min<long long>(rows - 1, static_cast<long long>(first) + area.bottom() / h);
    for (int row = from; row <= to; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        QStyleOptionViewItem item = option;
        item.rect = visualRect(index);
        // Selection, focus and hover bits copied from the shared option are cleared and then set
        // for this row alone.
        item.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
        if (selectionModel() && selectionModel()->isSelected(index))
            item.state |= QStyle::State_Selected;
        if (focus && index == current)
            item.state |= QStyle::State_HasFocus;
        if (index == hover && isEnabled())
            item.state |= QStyle::State_MouseOver;
        if (!(model()->flags(index) & Qt::ItemIsEnabled))
            item.state &= ~QStyle::State_Enabled;
        itemDelegateForIndex(index)->paint(&painter, item, index);
    }
}

void TQOV_Combination_List_View::scrollContentsBy(int, int)
{
    // Rows are painted afresh from the model; nothing is kept to scroll.
    viewport()->update();
}

void TQOV_Combination_List_View::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        itemSize_ = {};
    QAbstractItemView::changeEvent(event);
}

int TQOV_Combination_List_View::selectedRow() const
{
    if (!selectionModel())
        return -1;
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    // With single selection there is at most one selected index; -1 when none.
    return rows.isEmpty() ? -1 : rows.front().row();
}

void TQOV_Combination_List_View::keyPressEvent(QKeyEvent* event)
{
    const int before = selectedRow();
    QAbstractItemView::keyPressEvent(event);
    const int after = selectedRow();
    // Only a key that changed the selected row chooses it.
    if (after >= 0 && after != before)
        emit Row_Chosen(model()->index(after, 0, rootIndex()));
}

void TQOV_Combination_List_View::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressedRow_ = selectedRow();
    QAbstractItemView::mousePressEvent(event);
}

void TQOV_Combination_List_View::mouseReleaseEvent(QMouseEvent* event)
{
    const bool left = event->button() == Qt::LeftButton && pressedRow_ != -2;
    const int pressed = pressedRow_;
    if (event->button() == Qt::LeftButton)
        pressedRow_ = -2;
    QAbstractItemView::mouseReleaseEvent(event);
    if (!left)
        return;
    // A click on a row, or a drag that ended with another row selected; a
    // click below the last row chooses nothing.
    const int row = selectedRow();
    const QModelIndex under = indexAt(event->position().toPoint());
    // A release over the selected row is a click, even on an already selected row; a changed
    // selection counts as a choice wherever the release lands.
    if (row >= 0 && ((under.isValid() && under.row() == row) || row != pressed))
        emit Row_Chosen(model()->index(row, 0, rootIndex()));
}

QString TQOV_Combination_List_View::textOf(int row) const
{
    return model()->index(row, 0, rootIndex()).data(Qt::DisplayRole).toString();
}

std::pair<int, int> TQOV_Combination_List_View::rowsBeginning(const QString& Prefix) const
{
    // The rows that begin with a text lie together in text order: the first
    // of them is the first row not before the text, the end the first row
    // after it that no longer begins with it.
    int low = 0, high = rowCount();
    // Lower bound: the first row whose text does not compare below the prefix. Each probe builds
    // one row's text, so only about log2(rows) texts are made.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (QString::compare(textOf(middle), Prefix, Qt::CaseInsensitive) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    const int first = low;
    // {0, 0} is the empty range for a prefix that no row begins with.
    if (first == rowCount() || !textOf(first).startsWith(Prefix, Qt::CaseInsensitive))
        return {0, 0};
    high = rowCount();
    // Second search: the first row after `first` that no longer begins with the prefix.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (textOf(middle).startsWith(Prefix, Qt::CaseInsensitive))
            low = middle + 1;
        else
            high = middle;
    }
    return {first, low};
}

void TQOV_Combination_List_View::keyboardSearch(const QString& search)
{
    const int rows = rowCount();
    if (rows == 0 || !model())
        return;
    const QModelIndex current = currentIndex();
    int from = current.isValid() ? current.row() : 0;
    // A new text starts on an empty search, on the first key, or once the keyboard input interval
    // has passed since the last key; otherwise the key extends typed_.
    const bool anew = search.isEmpty() || !typedAt_.isValid() ||
                      typedAt_.elapsed() > QApplication::keyboardInputInterval();
    typedAt_.start();
    if (anew) {
        typed_ = search;
        // A new text looks past the current row, so the same letter again
        // steps to the next row that begins with it.
        if (current.isValid())
            from = from + 1 < rows ? from + 1 : 0;
    } else {
        typed_ += search;
    }
    if (typed_.isEmpty())
        return;
    const auto [first, end] = rowsBeginning(typed_);
    if (first == end)
        return;
    // The current row is kept while it still matches, else the first match is taken; typing "0"
    // again after a pause starts one row further on, so it steps through the rows beginning with 0
    // and then returns to the first of them.
    const int row = from >= first && from < end ? from : first;
    setCurrentIndex(model()->index(row, 0, rootIndex()));
}
