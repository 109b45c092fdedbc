/*
 * Builds and paints the number cards, one per number set of a user database, and turns clicks and
 * arrow keys into marks. BuildCards has Card_Marks build its sets from the database, then makes
 * one Number_Card child per set, placing the cards in a row or a column and recording their total
 * extent for the size hints. Each card paints its grid from the frame's Card_Marks and hands a
 * selected cell to the frame's cellClicked, which passes it to Card_Marks and emits Marks_Changed
 * or Marking_Failed. ShowEntryOnCards and ClearCards change the shared marks first and then
 * repaint every card.
 */
#include "modules/userdb/udbase_cards.h"

#include "framework/ui/number_text.h"
#include "framework/ui/qt_text.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <exception>

namespace qov_userdb {

namespace {

const QColor kMarked(255, 0, 0);
const QColor kPlain(200, 200, 200);

// A label of the card's arrays, or empty where they do not hold one.
QString labelAt(const DynArray<ShortString<5>>& Labels, int64_t i)
{
    // The bounds check comes before the narrowing cast, so an index of -1 or one at Length() gives
    // an empty string rather than reading outside the array.
    return i >= 0 && i < Labels.Length() ? qov_text::FromShort(Labels[static_cast<int32_t>(i)]) : QString();
}

} // namespace

TMainFrame_UDBase_Selections::TMainFrame_UDBase_Selections(QWidget* Parent) : QWidget(Parent)
{
    setAutoFillBackground(true);
}

TMainFrame_UDBase_Selections::~TMainFrame_UDBase_Selections() = default;

void TMainFrame_UDBase_Selections::BuildCards(const TQOV_User_DBase& DB)
{
    // Old cards are deleted and the marks emptied first, so a rebuild never leaves cards of the
    // previous database behind.
    FreeCards();
    marks_.Build(DB.Number_Sets);
    int left = Margin, top = Margin;
    int width = 0, height = 0;
    // The card count follows the sets Card_Marks built, not the database array directly.
    for (int32_t s = 0; s < marks_.Set_Count(); ++s) {
        const Selection_Grid_Framework& grid = marks_.Set(s).Grid;
        auto* card = new Number_Card(*this, s);
        // A negative count is held to zero. Ten columns give 10 * 18 = 180 pixels: 17 for each
        // cell plus a 1-pixel line after it.
        const int w = std::max(0, grid.Columns.Count) * Cell_Pitch;
        const int h = std::max(0, grid.Rows.Count) * Cell_Pitch;
        card->setGeometry(left, top, w, h);
        card->show();
        cards_.push_back(card);
        // The extent is the furthest right and bottom edge reached. Example: two horizontal
        // 10-column cards start at left 5 and at 5 + 180 + 17 = 202, so width ends at 382.
        width = std::max(width, left + w);
        height = std::max(height, top + h);
        if (DB.Grid_Horizontal)
            left += w + Card_Gap;
        else
            top += h + Card_Gap;
    }
    // The margin is added on the far side too. In the example above this gives 387.
    extent_ = QSize(width + Margin, height + Margin);
    // Layouts and the scroll area re-read sizeHint only after this.
    updateGeometry();
}

void TMainFrame_UDBase_Selections::FreeCards()
{
    // The cards are children of the frame. Deleting them also removes them from it, and the
    // pointers are then dropped.
    for (Number_Card* card : cards_)
        delete card;
    cards_.clear();
    // An empty build leaves Set_Count at zero, matching the now empty card list.
    marks_.Build(DynArray<Lotto_Numbers_Framework>());
    extent_ = QSize();
}

void TMainFrame_UDBase_Selections::ResetCardMarks()
{
    marks_.Reset();
}

void TMainFrame_UDBase_Selections::Repaint_Cards()
{
    for (Number_Card* card : cards_)
        card->update();
}

void TMainFrame_UDBase_Selections::ClearCards()
{
    // ResetCardMarks alone repaints nothing, so the cards are repainted here.
    ResetCardMarks();
    Repaint_Cards();
}

void TMainFrame_UDBase_Selections::ShowEntryOnCards(const TQOV_User_DBase& DB, int32_t EntryIndex)
{
    // The marks change before the repaint, so each card paints the entry's numbers.
    marks_.Show_Entry(DB, EntryIndex);
    Repaint_Cards();
}

void TMainFrame_UDBase_Selections::CopySelectionToEntry(TQOV_User_DBase& DB, int32_t EntryIndex) const
{
    marks_.Copy_To_Entry(DB, EntryIndex);
}

void TMainFrame_UDBase_Selections::CellNumberText(int Col, int Row, int ColCount, int Lowest, int Highest,
                                                  QString& Text)
{
    // Computed in 64 bits so that Row * ColCount cannot overflow int. Example: Col 2, Row 1,
    // ColCount 10, Lowest 1 gives 13; with Highest 12 the text is empty.
    const int64_t n = static_cast<int64_t>(Lowest) + Col + static_cast<int64_t>(Row) * ColCount;
    Text = n > Highest ? QString() : QString::number(n);
}

QString TMainFrame_UDBase_Selections::Cell_Text(int32_t SetIndex, int Col, int Row) const
{
    const Lotto_Numbers_Framework& set = marks_.Set(SetIndex);
    const Selection_Grid_Framework& grid = set.Grid;
    const int32_t n = marks_.Cell_Number(SetIndex, Col, Row);
    // A cell without a number stays blank even where an axis has labels.
    if (n < 0)
        return QString();
    QString text;
    bool labelled = false;
    // Later label kinds overwrite earlier ones: number labels win over row labels, which win over
    // column labels. A label index outside its array still counts as labelled and shows blank.
    if (grid.Columns.Has_Labels) {
        text = labelAt(grid.Columns.Labels, Col);
        labelled = true;
    }
    if (grid.Rows.Has_Labels) {
        text = labelAt(grid.Rows.Labels, Row);
        labelled = true;
    }
    if (grid.Number_Labels.Has_Labels) {
        // Number n uses label n - 1, so number 1 takes the first label.
        text = labelAt(grid.Number_Labels.Labels, static_cast<int64_t>(n) - 1);
        labelled = true;
    }
    // Without any labels the cell shows its number via Two_Digits.
    if (!labelled)
        text = qov_text::Two_Digits(n);
    return text;
}

void TMainFrame_UDBase_Selections::cellClicked(int SetIndex, int Col, int Row)
{
    try {
        // Only the clicked card is repainted, and only when Cell_Click reports a change.
        // Marks_Changed is emitted either way. Card() uses vector::at, whose out_of_range is
        // caught below as well.
        if (marks_.Cell_Click(SetIndex, Col, Row))
            Card(SetIndex)->update();
        emit Marks_Changed();
    } catch (const std::exception&) {
        emit Marking_Failed(QStringLiteral("Error while selecting Winning Lotto Numbers."));
    }
}

Number_Card::Number_Card(TMainFrame_UDBase_Selections& Frame, int SetIndex)
    : QWidget(&Frame), frame_(Frame), set_(SetIndex)
{
    // Focus from both tab and click is needed for keyPressEvent to receive the arrow keys.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // paintEvent fills the whole rectangle, so Qt need not erase the card first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont small = font();
    small.setPixelSize(10);
    setFont(small);
}

void Number_Card::Select_Cell(int Col, int Row)
{
    const Selection_Grid_Framework& grid = frame_.Marks().Set(set_).Grid;
    // Off-grid cells are ignored, so an arrow key at an edge leaves the current cell and the marks
    // unchanged.
    if (Col < 0 || Row < 0 || Col >= grid.Columns.Count || Row >= grid.Rows.Count)
        return;
    col_ = Col;
    row_ = Row;
    frame_.cellClicked(set_, Col, Row);
}

void Number_Card::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // This fill shows through the 1-pixel gaps between the cells as the grid lines.
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const Card_Marks& marks = frame_.Marks();
    const Selection_Grid_Framework& grid = marks.Set(set_).Grid;
    const int size = TMainFrame_UDBase_Selections::Cell_Size;
    const int pitch = TMainFrame_UDBase_Selections::Cell_Pitch;
    painter.setPen(palette().color(QPalette::ButtonText));
    for (int r = 0; r < grid.Rows.Count; ++r) {
        for (int c = 0; c < grid.Columns.Count; ++c) {
            const int32_t n = marks.Cell_Number(set_, c, r);
            const QRect cell(c * pitch, r * pitch, size, size);
            // Cells without a number (n < 0) are never asked about a mark and always paint plain.
            painter.fillRect(cell, n >= 0 && marks.Marked(set_, n) ? kMarked : kPlain);
            painter.drawText(cell.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                             frame_.Cell_Text(set_, c, r));
        }
    }
}

void Number_Card::mousePressEvent(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton)
        return;
    // Integer division below maps a click on a cell's trailing line to that cell. For example, x =
    // 35 with pitch 18 gives column 1. Clicks past the last cell are rejected by Select_Cell.
    const QPoint p = Event->position().toPoint();
    const int pitch = TMainFrame_UDBase_Selections::Cell_Pitch;
    // Focus is taken first, so arrow keys continue from the clicked cell.
    setFocus(Qt::MouseFocusReason);
    Select_Cell(p.x() / pitch, p.y() / pitch);
}

void Number_Card::keyPressEvent(QKeyEvent* Event)
{
    // Each arrow key moves one cell from the current one and selects it, marking through the same
    // path as a click.
    int c = col_, r = row_;
    switch (Event->key()) {
    case Qt::Key_Left: --c; break;
    case Qt::Key_Right: ++c; break;
    case Qt::Key_Up: --r; break;
    case Qt::Key_Down: ++r; break;
    default:
        // Other keys go to QWidget, so Tab and shortcuts keep working.
        QWidget::keyPressEvent(Event);
        return;
    }
    Select_Cell(c, r);
}

} // namespace qov_userdb
