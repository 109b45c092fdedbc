/*
 * Builds and shows one grid per drawn number set of a user database. Each line becomes a row
 * holding its sequence number, a matrix ID that ranks its numbers in the set's pool, the numbers
 * as text, and one narrow column per position from 1 up to the highest number any line uses.
 * Visual_Orbel_Model::Refresh fills the per-row caches and keeps the database pointer, which Uses
 * reads later so that Position_Delegate can shade the cells of the positions a row holds.
 * TMainFrame_Visual_Orbel_List wraps one model in the shared list frame, sizes its columns and
 * adds menu commands for sorting by ID and for highlighting rows. TQOV_Visual_Orbel_Page puts two
 * such lists in tabs and refreshes the second only when the lottery draws its second set
 * separately.
 */
#include "modules/wheels/visual_orbel.h"
#include "platform/qov_pending_paint.h"

#include "framework/combinatorics.h"
#include "framework/lotto.h"
#include "platform/qov_cells.h"
#include "framework/ui/number_text.h"
#include "framework/ui/qt_text.h"
#include "host/shared/qov_error_report.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qov_wheel {

namespace {

// Used positions on aqua; in a selected row they are bold black, the rest in
// the highlight-text colour on the list's own background.
class Position_Delegate : public QStyledItemDelegate {
public:
    // Holds the model without owning it; paint asks it, through Source_Row and Uses, which
    // positions the displayed row holds.
    Position_Delegate(const Visual_Orbel_Model* Model, QObject* parent) : QStyledItemDelegate(parent), model_(Model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Display rows may be sorted, so the view row is mapped back to the database line before
        // asking which positions that line uses.
        const int source = model_->Source_Row(index.row());
        // Column 3 is position 1, so column 10 is position 8; the three leading columns give 0 or
        // less and are never shaded.
        const int p = index.column() - Visual_Orbel_Model::First_Position_Column + 1;
        const bool used = p >= 1 && model_->Uses(source, p);
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        // Cyan marks a used position whether or not the row is selected; every other cell starts
        // on the list's base colour.
        painter->fillRect(option.rect, used ? QColor(0, 255, 255) : option.palette.color(QPalette::Base));
        QFont font = option.font;
        QColor colour = option.palette.color(QPalette::Text);
        // In a selected row a used cell keeps its cyan and gets bold black text, so the selection
        // stays visible without hiding which positions are used.
        if (selected) {
            if (used) {
                font.setBold(true);
                colour = Qt::black;
            } else {
                colour = option.palette.color(QPalette::HighlightedText);
                // The row keeps the list's colour, so the highlight text needs a mark of its own.
                painter->fillRect(option.rect, option.palette.color(QPalette::Highlight));
            }
        }
        painter->setFont(font);
        painter->setPen(colour);
        // The model's horizontal alignment for the column is combined with vertical centring, and
        // the text is inset two pixels on each side.
        const Qt::Alignment align =
            Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) | Qt::AlignVCenter;
        painter->drawText(option.rect.adjusted(2, 0, -2, 0), align, index.data().toString());
        // Restoring the painter keeps the font, pen and fills set here from reaching the next
        // cell.
        painter->restore();
    }

private:
    const Visual_Orbel_Model* model_;
};

} // namespace

// Everything is rebuilt between beginResetModel and endResetModel, so attached views drop their
// old rows and columns at once. DB and Lotto are read, never owned, and either may be null: a null
// DB gives an empty grid, a null Lotto gives rows without IDs and an empty title.
void Visual_Orbel_Model::Refresh(const TQOV_User_DBase* DB, const TQOV_Lotto_DBase* Lotto, int SetIndex)
{
    beginResetModel();
    db_ = DB;
    set_ = SetIndex;
    // highest_ is the largest number any line holds in the set and fixes the column count at
    // First_Position_Column + highest_; lines {3, 7, 1} and {2, 9} give 9, so 12 columns.
    highest_ = 0;
    ids_.clear();
    texts_.clear();
    title_.clear();
    // SetIndex is checked against the pool list here and against each entry's sets below, so a
    // line lacking the set yields an empty text and ID 0.
    const bool hasMain = Lotto && SetIndex < Lotto->Main_Number_Sets.Length();
    if (hasMain)
        title_ = qov_text::FromShort(Lotto->Main_Number_Sets[SetIndex].Title);
    if (DB) {
        const int32_t lines = DB->Entries.Length();
        for (int32_t e = 0; e < lines; ++e) {
            const auto& numbers = DB->Entries[e].Numbers;
            if (SetIndex < numbers.Length())
                for (int32_t j = 0; j < numbers[SetIndex].Length(); ++j)
                    highest_ = std::max<int>(highest_, numbers[SetIndex][j]);
        }
        ids_.reserve(static_cast<std::size_t>(lines));
        texts_.reserve(static_cast<std::size_t>(lines));
        std::string location;
        for (int32_t e = 0; e < lines; ++e) {
            const auto& numbers = DB->Entries[e].Numbers;
            std::vector<int32_t> positions;
            if (SetIndex < numbers.Length())
                for (int32_t j = 0; j < numbers[SetIndex].Length(); ++j)
                    positions.push_back(numbers[SetIndex][j]);
            // Sorting makes text and rank independent of stored order: {7, 3, 1} is shown and
            // ranked as 1, 3, 7.
            std::sort(positions.begin(), positions.end());
            QStringList parts;
            for (int32_t p : positions)
                parts << qov_text::Two_Digits(p);
            texts_.push_back(parts.join(QStringLiteral(" - ")));
            // The rank of the positions, read as numbers, in the set's own pool.
            int64_t id = 0;
            if (hasMain && !positions.empty()) {
                const Lotto_Numbers_Framework& pool = Lotto->Main_Number_Sets[SetIndex];
                // Only a line with exactly the pool's selection count is ranked; a shorter or
                // longer line keeps ID 0, which Cell_Text shows blank and Integer_Value reports as
                // no value.
                if (static_cast<int32_t>(positions.size()) == pool.Total_Selections)
                    id = CombinationRank(pool.Highest_Value, pool.Total_Selections, positions.data(), location);
            }
            ids_.push_back(id);
        }
    }
    // Reload is called only after endResetModel, once the caches are complete.
    endResetModel();
    Reload();
}

// Reads the database kept by the last Refresh, by a linear scan of the line's set; a null
// database, a row out of range or a line without the set gives false.
bool Visual_Orbel_Model::Uses(int SourceRow, int P) const
{
    if (!db_ || SourceRow < 0 || SourceRow >= db_->Entries.Length())
        return false;
    const auto& numbers = db_->Entries[SourceRow].Numbers;
    if (set_ >= numbers.Length())
        return false;
    for (int32_t j = 0; j < numbers[set_].Length(); ++j)
        if (numbers[set_][j] == P)
            return true;
    return false;
}

// Column 1's caption carries trailing spaces that widen its text; from column 3 on each caption is
// its position number.
QString Visual_Orbel_Model::Column_Caption(int Column) const
{
    switch (Column) {
    case 0:
        return QStringLiteral("Seq.");
    case 1:
        return QStringLiteral("Matrix ID    ");
    case 2:
        return title_;
    default:
        return qov_text::Two_Digits(Column - First_Position_Column + 1);
    }
}

// Column 0 uses the base model's text. SourceRow is not range-checked for the cached columns and
// must be below Source_Row_Count. Every position cell holds its position number in every row; only
// the delegate's shading shows which ones the line uses.
QString Visual_Orbel_Model::Cell_Text(int SourceRow, int Column) const
{
    if (Column == 0)
        return TQOV_List_Model::Cell_Text(SourceRow, Column);
    const auto row = static_cast<std::size_t>(SourceRow);
    if (Column == 1)
        return ids_[row] > 0 ? qov_text::Grouped_Number(ids_[row]) : QString();
    if (Column == 2)
        return texts_[row];
    return qov_text::Two_Digits(Column - First_Position_Column + 1);
}

// The Integer rule on column 1 pairs with Integer_Value, which gives no value for rows with ID 0.
TQOV_List_Model::Sort_Rule Visual_Orbel_Model::Column_Sort_Rule(int Column) const
{
    return Column == 0 ? Sort_Rule::Caption : Column == 1 ? Sort_Rule::Integer : Sort_Rule::Text;
}

std::optional<int64_t> Visual_Orbel_Model::Integer_Value(int SourceRow, int Column) const
{
    if (Column == 1 && ids_[static_cast<std::size_t>(SourceRow)] > 0)
        return ids_[static_cast<std::size_t>(SourceRow)];
    return std::nullopt;
}

Qt::Alignment Visual_Orbel_Model::Column_Alignment(int Column) const
{
    if (Column == 0)
        return Qt::AlignLeft;
    return Column == 1 ? Qt::AlignRight : Qt::AlignHCenter;
}

// The list kind is built by an immediately invoked lambda because the base constructor needs it
// complete. The new model goes to the base, and model_ is read back through Model(), relying on
// the base having stored that same object.
TMainFrame_Visual_Orbel_List::TMainFrame_Visual_Orbel_List(QOV_List_Module Module, int SetIndex, QWidget* parent)
    : TQOV_List_Frame(std::move(Module),
                      [] {
                          QOV_List_Kind kind;
                          kind.Kind = DragDrop_Kind_Entries;
                          kind.Source_Name = qov_cell::QOV_Mem_Map_Vintrel.data();
                          kind.Locations.Select_Rows_By_Mode = "QOV Orbels Visualization List 010005";
                          kind.Locations.StartDrag = "QOV Orbels Visualization List 010010";
                          kind.Locations.Store_DragDrop_Selection = "QOV Orbels Visualization List 010011";
                          return kind;
                      }(),
                      new Visual_Orbel_Model(), parent),
      model_(static_cast<Visual_Orbel_Model*>(Model())), set_(SetIndex)
{
    setObjectName(QStringLiteral("Frame_Visual_Orbel_List_") + qov_text::Two_Digits(SetIndex + 1));
    PopupMenu1->addSeparator();
    OrganizeIDs1 = PopupMenu1->addAction(QStringLiteral("Organize ID's"));
    OrganizeIDs1->setObjectName(QStringLiteral("OrganizeIDs1"));
    // Reset Sort Order starts hidden, so only Organize ID's is offered until Organize_IDs swaps
    // the two.
    ResetSortOrder1 = PopupMenu1->addAction(QStringLiteral("Reset Sort Order"));
    ResetSortOrder1->setObjectName(QStringLiteral("ResetSortOrder1"));
    ResetSortOrder1->setVisible(false);
    HighlightEntries1 = PopupMenu1->addAction(QStringLiteral("Highlight Entries"));
    HighlightEntries1->setObjectName(QStringLiteral("HighlightEntries1"));
    connect(OrganizeIDs1, &QAction::triggered, this, [this] { Organize_IDs(true); });
    connect(ResetSortOrder1, &QAction::triggered, this, [this] { Organize_IDs(false); });
    // Highlight Entries sends source rows, which are database line indexes, so a receiver can
    // select the same lines whatever this list's sort order.
    connect(HighlightEntries1, &QAction::triggered, this, [this] {
        std::vector<int32_t> entries;
        for (int row : Selected_Source_Rows())
            entries.push_back(row);
        emit Highlight_Requested(entries);
    });
    Set_Cell_Delegate(new Position_Delegate(model_, this));
    // With header clicks off, the menu commands are the only way to change the sort order.
    Header()->setSectionsClickable(false);
    Accept_Drops();
}

void TMainFrame_Visual_Orbel_List::Refresh(const TQOV_User_DBase* DB, const TQOV_Lotto_DBase* Lotto)
{
    model_->Refresh(DB, Lotto, set_);
    QHeaderView* header = Header();
    header->resizeSection(0, 50);
    header->resizeSection(1, 80);
    // k is the set's selection count, 1 without a pool. Column 2 grows with each extra number: a
    // 9-point font and k = 6 give (9 - 1) * 4 * 5 = 160 pixels, never below 50; fonts count as at
    // least 8 points.
    int k = 1;
    if (Lotto && set_ < Lotto->Main_Number_Sets.Length())
        k = Lotto->Main_Number_Sets[set_].Total_Selections;
    const int fontSize = std::max(8, font().pointSize());
    header->resizeSection(2, std::max(50, (fontSize - 1) * 4 * std::max(1, k - 1)));
    for (int c = Visual_Orbel_Model::First_Position_Column; c < model_->columnCount(); ++c)
        header->resizeSection(c, 25);
    // The reset drops the view's order, so the chosen order is applied again before scrolling to
    // the first selected row at its displayed place.
    ResortList();
    const std::vector<int> selected = Selected_Source_Rows();
    if (!selected.empty())
        Scroll_To_Row(model_->Display_Row(selected.front()));
}

void TMainFrame_Visual_Orbel_List::Organize_IDs(bool ById)
{
    // Sort key 1 is the matrix ID column and 0 the sequence column; the two menu commands swap
    // visibility so the menu offers the way back.
    Set_Sort_Order(ById ? 1 : 0, true);
    ResortList();
    OrganizeIDs1->setVisible(!ById);
    ResetSortOrder1->setVisible(ById);
}

void TMainFrame_Visual_Orbel_List::Popup_Rules()
{
    // Sending and highlighting need a selection; the other selection commands need only a
    // non-empty list.
    Enable_Selection_Commands(model_->rowCount() > 0);
    Enable_SendTo(Has_Selection());
    HighlightEntries1->setEnabled(Has_Selection());
}

TQOV_Visual_Orbel_Page::TQOV_Visual_Orbel_Page(QOV_List_Module Module, const TQOV_Lotto_DBase* Lotto, QWidget* parent)
    : QWidget(parent), lotto_(Lotto)
{
    setObjectName(QStringLiteral("TQOV_Visual_Orbel_Page"));
    setWindowTitle(QStringLiteral("QOV Orbel Visualized"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(450, 250);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Both lists always exist, so Lists[1] is never null; tabs start with generic captions and
    // take the pool titles when the lottery defines them.
    for (int s = 0; s < 2; ++s) {
        Lists[s] = new TMainFrame_Visual_Orbel_List(Module, s);
        PageControl1->addTab(Lists[s], s == 0 ? QStringLiteral("Numbers") : QStringLiteral("Bonus Ball"));
    }
    if (Lotto && Lotto->Main_Number_Sets.Length() > 0)
        PageControl1->setTabText(0, qov_text::Caption_Text(qov_text::FromShort(Lotto->Main_Number_Sets[0].Title)));
    // The second tab counts only for a separately drawn, non-multiplier set 1, the same test
    // Draw_Groups applies; otherwise it is hidden and Refresh skips its list.
    second_ = Lotto && Lotto->Main_Number_Sets.Length() >= 2 && Lotto->Main_Number_Sets[1].Separate_Draw &&
              !Lotto->Main_Number_Sets[1].Multiplier;
    if (second_)
        PageControl1->setTabText(1, qov_text::Caption_Text(qov_text::FromShort(Lotto->Main_Number_Sets[1].Title)));
    PageControl1->setTabVisible(1, second_);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // The bar has no text and is only reset to 0, here at its range and in Refresh.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMaximumHeight(14);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(ProgressBar1);
}

void TQOV_Visual_Orbel_Page::Refresh(const TQOV_User_DBase* DB)
{
    // The busy cursor lasts for the whole scope, covering both list rebuilds; Paint_Pending runs
    // before they start.
    QOV_Busy_Cursor busy;
    qov_platform::Paint_Pending();
    Lists[0]->Refresh(DB, lotto_);
    if (second_)
        Lists[1]->Refresh(DB, lotto_);
    ProgressBar1->setValue(0);
}

} // namespace qov_wheel
