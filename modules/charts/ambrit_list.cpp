/*
 * Shows one set's hit-rank list. Ambrit_Rank_Model reads every cell from the Set_Hit_Ranks that
 * the tracking holds for its tag, looked up again at each call, so it keeps no copy and stays
 * empty until that list exists. The columns are the draw, the Matrix ID and the hit-ranks text,
 * then one column per rank, and each rank cell also reports a mark through Mark_Role that
 * Ambrit_Rank_Delegate paints as a background colour. TMainFrame_Lotto_Ambrit_List sizes its
 * header, adds popup commands that stay hidden until Show_Filled_Commands, and turns selected
 * source rows into draw indexes: source row d is draw d. It hands storing to an Ambrit_Send_Store
 * when one is set.
 */
#include "modules/charts/ambrit_list.h"
#include "framework/combinatorics.h"
#include "framework/ui/number_text.h"
#include "platform/qov_cells.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelection>
#include <QMenu>
#include <QPainter>

#include <algorithm>

using qov_hit_rank::Set_Hit_Ranks;

namespace {

// One formatter serves both the rank captions and the rank numbers, so a caption and the values
// under it read alike.
QString twoDigits(int32_t v)
{
    return qov_text::Two_Digits(v);
}

} // namespace

// ---------------------------------------------------------------------------
// Model

Ambrit_Rank_Model::Ambrit_Rank_Model(const qov_hit_rank::Hit_Rank_Tracking* Tracking, int32_t Tag, int32_t Ranks,
                                     QString Title, QObject* parent)
    : TQOV_List_Model(parent), tracking_(Tracking), tag_(Tag), ranks_(std::max(0, Ranks)),
      title_(std::move(Title))
{
}

// The tracking is asked again on each call, so once the tracking's sets are rebuilt the model sees
// the new list without being reset. A null tracking gives null.
const Set_Hit_Ranks* Ambrit_Rank_Model::Ranks() const
{
    return tracking_ ? tracking_->List(tag_) : nullptr;
}

// Gives 0 before the list exists, which makes every row test against it fail in the frame.
int32_t Ambrit_Rank_Model::Draw_Count() const
{
    const Set_Hit_Ranks* ranks = Ranks();
    return ranks ? ranks->Draw_Count() : 0;
}

// Before "Setup The Stats" there is no list, so the view has no rows.
int Ambrit_Rank_Model::Source_Row_Count() const
{
    const Set_Hit_Ranks* ranks = Ranks();
    return ranks ? ranks->Row_Count() : 0;
}

// Three fixed columns plus one per rank, so 45 ranks give 48 columns. ranks_ was floored at 0 in
// the constructor, so the count never drops below 3.
int Ambrit_Rank_Model::Column_Count() const
{
    return Column_First_Rank + ranks_;
}

// The trailing spaces of the Matrix ID caption widen it, and the frame measures that caption when
// it sizes the column.
QString Ambrit_Rank_Model::Column_Caption(int Column) const
{
    switch (Column) {
    case Column_Draw:
        return QStringLiteral("Draw");
    case Column_Matrix_ID:
        return QStringLiteral("Matrix ID    ");
    case Column_Hit_Ranks:
        return title_;
    default:
        // Rank captions are 1-based: column 3 is captioned with rank 1 and column 5 with rank 3.
        return twoDigits(Column - Column_First_Rank + 1);
    }
}

// Every cell is empty text before the list exists. The draw column shows the 1-based row number,
// so source row 0 reads 1.
QString Ambrit_Rank_Model::Cell_Text(int SourceRow, int Column) const
{
    const Set_Hit_Ranks* ranks = Ranks();
    if (!ranks)
        return QString();
    switch (Column) {
    case Column_Draw:
        return QString::number(Row_Number(SourceRow));
    case Column_Matrix_ID:
        // Rows for which Shows_Matrix_ID is false show a blank Matrix ID rather than a number.
        return ranks->Shows_Matrix_ID(SourceRow) ? qov_text::Grouped_Number(ranks->Matrix_ID(SourceRow)) : QString();
    case Column_Hit_Ranks:
        return QString::fromLatin1(ranks->Hit_Ranks_Text(SourceRow).c_str());
    default: {
        // Number_At takes the same 1-based rank the caption shows. A negative result means the
        // cell holds no number and is left blank.
        const int32_t number = ranks->Number_At(SourceRow, Column - Column_First_Rank + 1);
        return number >= 0 ? twoDigits(number) : QString();
    }
    }
}

TQOV_List_Model::Sort_Rule Ambrit_Rank_Model::Column_Sort_Rule(int Column) const
{
    // Only the draw column uses the caption rule; every other column sorts by integer value.
    return Column == Column_Draw ? Sort_Rule::Caption : Sort_Rule::Integer;
}

std::optional<int64_t> Ambrit_Rank_Model::Integer_Value(int SourceRow, int Column) const
{
    // Raw values: the shown text carries the user's thousands separator.
    const Set_Hit_Ranks* ranks = Ranks();
    // Rows with no list, or with no shown Matrix ID, give no value instead of a parsed 0.
    if (Column == Column_Matrix_ID)
        return ranks && ranks->Shows_Matrix_ID(SourceRow) ? std::optional<int64_t>(ranks->Matrix_ID(SourceRow))
                                                        : std::nullopt;
    return TQOV_List_Model::Integer_Value(SourceRow, Column);
}

Qt::Alignment Ambrit_Rank_Model::Column_Alignment(int Column) const
{
    if (Column == Column_Draw)
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (Column == Column_Matrix_ID)
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignCenter;
}

// Answers Mark_Role itself and passes every other role to the base model.
QVariant Ambrit_Rank_Model::data(const QModelIndex& index, int role) const
{
    if (role == Mark_Role) {
        const Set_Hit_Ranks* ranks = Ranks();
        // The three fixed columns, invalid indexes and a missing list all report kNoMark, so the
        // delegate paints them with the plain background.
        if (!ranks || !index.isValid() || index.column() < Column_First_Rank)
            return static_cast<int>(qov_hit_rank::kNoMark);
        // The display row is mapped back to its source row, so marks stay with their rows after a
        // sort.
        return static_cast<int>(ranks->Mark_At(Source_Row(index.row()), index.column() - Column_First_Rank + 1));
    }
    return TQOV_List_Model::data(index, role);
}

// ---------------------------------------------------------------------------
// Delegate

void Ambrit_Rank_Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    // initStyleOption fills the text, font and alignment into a copy, leaving the caller's option
    // untouched.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const int mark = index.data(Ambrit_Rank_Model::Mark_Role).toInt();
    const bool selected = opt.state & QStyle::State_Selected;
    // The background starts from the Button colour, not the highlight colour, so selecting a row
    // never recolours it. Selection shows only through the text.
    QColor background = opt.palette.color(QPalette::Button);
    if (mark == qov_hit_rank::kMainHit)
        background = QColor(0, 255, 255);
    else if (mark == qov_hit_rank::kBonusHit)
        background = Qt::white;
    painter->save();
    painter->fillRect(opt.rect, background);
    QFont font = opt.font;
    QColor text = opt.palette.color(QPalette::Text);
    // A selected marked cell turns bold and black so it stays readable on aqua or white. A
    // selected unmarked cell uses the highlight colour as its text colour.
    if (selected) {
        if (mark != qov_hit_rank::kNoMark) {
            font.setBold(true);
            text = Qt::black;
        } else {
            text = opt.palette.color(QPalette::Highlight);
        }
    }
    painter->setFont(font);
    painter->setPen(text);
    // Insets the text by 3 pixels on each side so it does not touch the cell edges.
    const QRect r = opt.rect.adjusted(3, 0, -3, 0);
    // Vertical centring is added whatever alignment the model gives the column.
    painter->drawText(r, static_cast<int>(opt.displayAlignment | Qt::AlignVCenter), opt.text);
    painter->restore();
}

// ---------------------------------------------------------------------------
// Frame

namespace {

// Declares the list a source of entries under the module's own cell name. The three location
// strings name its select, drag and store steps.
QOV_List_Kind ambritKind()
{
    QOV_List_Kind kind;
    kind.Kind = DragDrop_Kind_Entries;
    kind.Source_Name = qov_cell::QOV_Mem_Map_Ambrit.data();
    kind.Locations.Select_Rows_By_Mode = "QOV Lotto Ambrit (Quarvel) List 001020";
    kind.Locations.StartDrag = "QOV Lotto Ambrit (Quarvel) List 001025";
    kind.Locations.Store_DragDrop_Selection = "QOV Lotto Ambrit (Quarvel) List 001026";
    return kind;
}

} // namespace

TMainFrame_Lotto_Ambrit_List::TMainFrame_Lotto_Ambrit_List(QOV_List_Module Module, Ambrit_Rank_Model* Model,
                                                           int SetSelections, QWidget* parent)
    : TQOV_List_Frame(std::move(Module), ambritKind(), Model, parent), rankModel_(Model)
{
    // The delegate is parented to the frame, which therefore owns it.
    Set_Cell_Delegate(new Ambrit_Rank_Delegate(this));
    Set_Row_Background(palette().color(QPalette::Button));
    QHeaderView* header = Header();
    // The header takes no clicks and shows no indicator, so sorting happens only through "Organize
    // ID's" and "Reset Sort Order".
    header->setSectionsClickable(false);
    header->setSortIndicatorShown(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(20);
    // The widths laid out for an 8-point font, widened wherever the desktop's
    // font would cut a caption or the widest value of the column.
    auto fit = [&](int column, int width, const QString& widest) {
        // Each column gets the largest of its design width, its caption's width in the header font
        // and the width of a sample of its widest value.
        header->resizeSection(column, std::max({width,
                                                qov_text::Header_Width(*header, Model->Column_Caption(column)),
                                                Cell_Width(widest)}));
    };
    // The rank count is taken back from the model's column count, so the header sizes exactly the
    // rank columns the model has.
    const int ranks = Model->Column_Count() - Ambrit_Rank_Model::Column_First_Rank;
    std::string location;
    // Both arguments are floored at 1 and the selections are clamped to the ranks. For example, 45
    // ranks and 6 selections ask for Binomial64(45, 6), while 0 ranks ask for Binomial64(1, 1).
    // The result sets the sample width for the Matrix ID column.
    const int64_t ids = Binomial64(std::max(ranks, 1), std::clamp(SetSelections, 1, std::max(ranks, 1)), location);
    fit(Ambrit_Rank_Model::Column_Draw, 50, QStringLiteral("00000"));
    // A negative count is floored to 0 before it is grouped into the sample text.
    fit(Ambrit_Rank_Model::Column_Matrix_ID, 80, qov_text::Grouped_Number(std::max<int64_t>(ids, 0)));
    // The widest rank is the rank count itself, so 45 ranks give the sample "45".
    const QString widestRank = qov_text::Two_Digits(std::max(ranks, 1));
    QStringList hitRanks;
    // At least one item is added: 6 selections give "45 - 45 - 45 - 45 - 45 - 45", and 0
    // selections still give "45".
    for (int k = 0; k < std::max(SetSelections, 1); ++k)
        hitRanks << widestRank;
    // The design width never drops below 50. Six selections give 4*7*5 = 140, while 1 or 2
    // selections (0 and 28) stay at 50.
    fit(Ambrit_Rank_Model::Column_Hit_Ranks, std::max(50, 4 * (8 - 1) * (SetSelections - 1)),
        hitRanks.join(QStringLiteral(" - ")));
    // Every rank column gets at least 25 pixels, or the width of the widest rank if that is
    // larger.
    for (int c = Ambrit_Rank_Model::Column_First_Rank; c < Model->Column_Count(); ++c)
        fit(c, 25, widestRank);

    // "Setup The Stats" goes in ahead of "Select All" at the top of the popup.
    SetupTheStats1 = new QAction(QStringLiteral("Setup The Stats"), PopupMenu1);
    SetupTheStats1->setObjectName(QStringLiteral("SetupTheStats1"));
    PopupMenu1->insertAction(SelectAll1, SetupTheStats1);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N2"));
    OrganizeIDs1 = PopupMenu1->addAction(QStringLiteral("Organize ID's"));
    OrganizeIDs1->setObjectName(QStringLiteral("OrganizeIDs1"));
    ResetSortOrder1 = PopupMenu1->addAction(QStringLiteral("Reset Sort Order"));
    ResetSortOrder1->setObjectName(QStringLiteral("ResetSortOrder1"));
    HighlightEntries1 = PopupMenu1->addAction(QStringLiteral("Highlight Entries"));
    HighlightEntries1->setObjectName(QStringLiteral("HighlightEntries1"));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N3"));
    WinningDivisions1 = PopupMenu1->addAction(QStringLiteral("Winning Divisions"));
    WinningDivisions1->setObjectName(QStringLiteral("WinningDivisions1"));

    // These commands are hidden until the list is filled. Show_Filled_Commands brings all of them
    // back except "Reset Sort Order", which only Organize_IDs reveals.
    for (QAction* hidden : {SelectAll1, SelectEven1, SelectOdd1, InvertSelection1, SendTo1->menuAction(),
                            OrganizeIDs1, ResetSortOrder1, HighlightEntries1})
        hidden->setVisible(false);

    // Setup, highlight and winning divisions are passed on as signals for the page to carry out.
    // Organize and reset are handled in this class.
    connect(SetupTheStats1, &QAction::triggered, this, &TMainFrame_Lotto_Ambrit_List::Setup_Requested);
    connect(HighlightEntries1, &QAction::triggered, this, &TMainFrame_Lotto_Ambrit_List::Highlight_Requested);
    connect(WinningDivisions1, &QAction::triggered, this, &TMainFrame_Lotto_Ambrit_List::Winning_Divisions_Requested);
    connect(OrganizeIDs1, &QAction::triggered, this, [this] { Organize_IDs(); });
    connect(ResetSortOrder1, &QAction::triggered, this, [this] { Reset_Sort_Order(); });
    // Changes to the base frame's selection spans are re-emitted as Selection_Changed for the
    // page.
    connect(this, &TQOV_List_Frame::Selection_Spans_Changed, this, &TMainFrame_Lotto_Ambrit_List::Selection_Changed);
}

// Hides "Setup The Stats" so this list cannot offer it again. "Reset Sort Order" stays hidden,
// because it only ever changes places with "Organize ID's".
void TMainFrame_Lotto_Ambrit_List::Show_Filled_Commands()
{
    SetupTheStats1->setVisible(false);
    for (QAction* shown : {SelectAll1, SelectEven1, SelectOdd1, InvertSelection1, SendTo1->menuAction(),
                           OrganizeIDs1, HighlightEntries1})
        shown->setVisible(true);
}

// Reload makes the frame read the model again, which now finds the tracking's list or its absence.
void TMainFrame_Lotto_Ambrit_List::Rows_Changed()
{
    Reload();
}

bool TMainFrame_Lotto_Ambrit_List::Store_Selection()
{
    // With a send store set, the store fills the outgoing selection in place of the frame's own
    // storing.
    return sendStore_ ? sendStore_->Store_Send_Selection(this) : TQOV_List_Frame::Store_Selection();
}

void TMainFrame_Lotto_Ambrit_List::Popup_Rules()
{
    const bool rows = Model()->rowCount() > 0;
    // Selection commands need at least one row. Sending and highlighting also need the first
    // selected row to be a draw row.
    Enable_Selection_Commands(rows);
    // The extra row has no entry to send and no draw to highlight.
    const bool draw = First_Selected_Is_Draw();
    Enable_SendTo(draw);
    HighlightEntries1->setEnabled(draw);
}

bool TMainFrame_Lotto_Ambrit_List::First_Selected_Is_Draw() const
{
    const std::vector<int> rows = Selected_Source_Rows();
    // Row_Number - 1 is the draw index. With 100 draws, rows 0 to 99 pass, while the extra row 100
    // equals Draw_Count and fails, as does every row before setup, when Draw_Count is 0.
    return !rows.empty() && rankModel_->Row_Number(rows.front()) - 1 < rankModel_->Draw_Count();
}

std::vector<int32_t> TMainFrame_Lotto_Ambrit_List::Selected_Draws() const
{
    std::vector<int32_t> draws;
    const int32_t count = rankModel_->Draw_Count();
    // The order follows Selected_Source_Rows. The extra row and any index outside [0, Draw_Count)
    // are skipped.
    for (int row : Selected_Source_Rows()) {
        const int64_t d = rankModel_->Row_Number(row) - 1;
        if (d >= 0 && d < count)
            draws.push_back(static_cast<int32_t>(d));
    }
    return draws;
}

int32_t TMainFrame_Lotto_Ambrit_List::Single_Selected_Draw() const
{
    const std::vector<int> rows = Selected_Source_Rows();
    // Any selection other than exactly one row gives -1, and so does a row whose draw
    // Has_Matrix_ID rejects or a missing list.
    if (rows.size() != 1)
        return -1;
    const qov_hit_rank::Set_Hit_Ranks* ranks = rankModel_->Ranks();
    const int32_t d = static_cast<int32_t>(rankModel_->Row_Number(rows.front()) - 1);
    return ranks && ranks->Has_Matrix_ID(d) ? d : -1;
}

void TMainFrame_Lotto_Ambrit_List::Select_Draws(const std::vector<int32_t>& Draws)
{
    const int rows = Model()->rowCount();
    // One flag per row, all cleared, so every draw not listed ends up deselected.
    std::vector<char> wanted(static_cast<std::size_t>(std::max(rows, 0)), 0);
    // Draws outside [0, rowCount) are ignored, and a repeated draw only sets the same flag again.
    for (int32_t d : Draws)
        if (d >= 0 && d < rows)
            wanted[static_cast<std::size_t>(d)] = 1; // source row d is draw d
    Select_Source_Rows(wanted);
}

void TMainFrame_Lotto_Ambrit_List::sortAndKeepSelection(int Column)
{
    // Sorts first and then scrolls to the first selected row's new display row, so the selection
    // stays in view after the rows move.
    Set_Sort_Order(Column, true);
    const std::vector<int> rows = Selected_Source_Rows();
    if (!rows.empty())
        Scroll_To_Row(Model()->Display_Row(rows.front()));
}

void TMainFrame_Lotto_Ambrit_List::Organize_IDs()
{
    // Sorts by Matrix ID, then swaps the menu so only "Reset Sort Order" is offered.
    sortAndKeepSelection(Ambrit_Rank_Model::Column_Matrix_ID);
    OrganizeIDs1->setVisible(false);
    ResetSortOrder1->setVisible(true);
}

void TMainFrame_Lotto_Ambrit_List::Reset_Sort_Order()
{
    // Returns to draw order and makes "Organize ID's" available again.
    sortAndKeepSelection(Ambrit_Rank_Model::Column_Draw);
    ResetSortOrder1->setVisible(false);
    OrganizeIDs1->setVisible(true);
}
