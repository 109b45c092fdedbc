/*
 * Holds the draw-list model, its painter for the number cells and the frame around them. The model
 * shows Draw, Date, one column per number set and then X Ago, over rows of draw indexes held in
 * its Draw_Rows. It reads the database through its lotto function on every call, so a row whose
 * draw has gone shows blank cells. The frame fills the rows from a ball click or a search,
 * refreshes the list and emits Rows_Changed. Prepare_Columns must run whenever the sets change, so
 * that the column count and the column widths follow them.
 */
#include "modules/statistics/lotto_list.h"
#include "platform/qov_pending_paint.h"

#include "framework/combinatorics.h"
#include "framework/set_numbers.h"
#include "modules/list_frame/number_cell.h"
#include "host/shared/qov_lottolist_map.h"
#include "platform/qov_cells.h"
#include "host/shared/qov_error_report.h"
#include "platform/qov_window.h"
#include "framework/ui/qt_text.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include <stdexcept>

// ---------------------------------------------------------------------------
// Model

TQOV_LottoList_Model::TQOV_LottoList_Model(Lotto_Function Lotto, QObject* parent)
    : TQOV_List_Model(parent), lotto_(std::move(Lotto))
{
}

void TQOV_LottoList_Model::Prepare_Columns()
{
    // The reset tells the attached views to drop their row and column counts, which is needed
    // because sets_ changes the column count.
    beginResetModel();
    setTitles_.clear();
    const TQOV_Lotto* lotto = lotto_();
    if (lotto) {
        for (const Lotto_Numbers_Framework& set : lotto->Main_Number_Sets)
            setTitles_ << qov_text::FromShort(set.Title);
        // Without a database, setTitles_ stays empty and sets_ becomes 0, which leaves three
        // columns. The rows are reset only when a database is present.
        rows_.Reset(*lotto);
    }
    sets_ = static_cast<int>(setTitles_.size());
    endResetModel();
}

QString TQOV_LottoList_Model::Column_Caption(int Column) const
{
    if (Column == 0)
        return QStringLiteral("Draw");
    if (Column == 1)
        return QStringLiteral("Date");
    // X Ago always comes straight after the last set. With two sets, the sets are columns 2 and 3
    // and X Ago is column 4.
    if (Column == XAgo_Column())
        return QStringLiteral("X Ago");
    // QStringList::value gives an empty caption for an index outside the titles.
    return setTitles_.value(Column - First_Set_Column());
}

int32_t TQOV_LottoList_Model::Draw_Of(int SourceRow) const
{
    const TQOV_Lotto* lotto = lotto_();
    if (!lotto || SourceRow < 0 || SourceRow >= rows_.Count())
        return -1;
    const int32_t draw = rows_.Draw(SourceRow);
    // A row can outlive its draw when the database shrinks, so the index is checked against the
    // present draws.
    return lotto->Draws.InRange(draw) ? draw : -1;
}

int64_t TQOV_LottoList_Model::Draws_Ago(int SourceRow) const
{
    const int32_t draw = Draw_Of(SourceRow);
    // Counts the later draws. With 100 draws, draw 99 is 0 ago and draw 0 is 99 ago.
    return draw < 0 ? -1 : static_cast<int64_t>(lotto_()->Draws.Length()) - draw - 1;
}

int64_t TQOV_LottoList_Model::Row_Number(int SourceRow) const
{
    // One-based, so draw index 0 is shown as 1.
    return static_cast<int64_t>(rows_.Draw(SourceRow)) + 1;
}

QString TQOV_LottoList_Model::Cell_Text(int SourceRow, int Column) const
{
    // The Draw column's text comes from the base model.
    if (Column == 0)
        return TQOV_List_Model::Cell_Text(SourceRow, Column);
    // A row whose draw a reload took away shows nothing.
    const int32_t draw = Draw_Of(SourceRow);
    if (draw < 0)
        return QString();
    const TQOV_Lotto& lotto = *lotto_();
    const TQOV_Database_Structure& d = lotto.Draws[draw];
    if (Column == 1)
        return qov_text::FromShort(d.Date);
    if (Column == XAgo_Column())
        return QString::number(Draws_Ago(SourceRow));
    const int32_t set = Column - First_Set_Column();
    // Both checks are needed: a set missing from the database or from this draw's numbers gives an
    // empty cell.
    if (!lotto.Main_Number_Sets.InRange(set) || !d.Numbers.InRange(set))
        return QString();
    return qov_text::FromLatin1(qov_numbers::NumbersTextOf(lotto.Main_Number_Sets[set], d.Numbers[set]));
}

TQOV_List_Model::Sort_Rule TQOV_LottoList_Model::Column_Sort_Rule(int Column) const
{
    // The Draw column sorts by its caption rule, X Ago sorts as a number, and the date and set
    // columns sort as text.
    if (Column == 0)
        return Sort_Rule::Caption;
    return Column == XAgo_Column() ? Sort_Rule::Integer : Sort_Rule::Text;
}

std::optional<int64_t> TQOV_LottoList_Model::Integer_Value(int SourceRow, int Column) const
{
    // From the numbers, never from the text shown.
    if (Column != XAgo_Column())
        return std::nullopt;
    const int64_t ago = Draws_Ago(SourceRow);
    // A row whose draw has gone has no value to sort by.
    return ago < 0 ? std::nullopt : std::optional<int64_t>(ago);
}

Qt::Alignment TQOV_LottoList_Model::Column_Alignment(int Column) const
{
    return Column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
}

// ---------------------------------------------------------------------------
// Marked numbers

TQOV_Marked_Numbers_Delegate::TQOV_Marked_Numbers_Delegate(const TQOV_LottoList_Model* Model, QObject* parent)
    : QStyledItemDelegate(parent), model_(Model)
{
}

void TQOV_Marked_Numbers_Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    // Any cell outside the set columns, or one whose draw or set is missing, falls back to the
    // default painting.
    const int set = index.column() - model_->First_Set_Column();
    const int source = model_->Source_Row(index.row());
    const int32_t draw = model_->Draw_Of(source);
    const TQOV_Lotto* lotto = model_->Lotto();
    if (set < 0 || set >= model_->Set_Count() || draw < 0 || !lotto || !lotto->Main_Number_Sets.InRange(set) ||
        !lotto->Draws[draw].Numbers.InRange(set)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // The text is cleared so the style draws only the background, the selection and the focus. The
    // numbers are then painted over it one by one.
    opt.text.clear();
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const bool selected = opt.state & QStyle::State_Selected;
    const QColor plain = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // Marked numbers are blue, or red on a selected row, where blue would be hard to see on the
    // highlight. Unmarked numbers use the palette's text colour.
    const QColor marked = selected ? QColor(Qt::red) : QColor(Qt::blue);
    const Lotto_Numbers_Framework& numbersSet = lotto->Main_Number_Sets[set];
    const DynArray<uint8_t>& numbers = lotto->Draws[draw].Numbers[set];
    std::vector<QOV_Coloured_Number> cell;
    // The mark of each position p comes from the row's stored marks, so the colour follows
    // whatever the list was filled with.
    for (int32_t p = 0; p < numbers.Length(); ++p)
        cell.push_back({qov_text::FromLatin1(qov_numbers::NumberLabelOf(numbersSet, numbers[p])),
                        model_->Rows().Mark(source, set, p) != 0 ? marked : plain});
    Paint_Coloured_Numbers(painter, opt, cell, plain);
}

// ---------------------------------------------------------------------------
// Frame

TMainFrame_LottoList::TMainFrame_LottoList(QOV_List_Module Module, TQOV_LottoList_Model* Model,
                                           QOV_LottoList_Hooks Hooks, QWidget* parent)
    : QWidget(parent), model_(Model), hooks_(std::move(Hooks))
{
    setObjectName(QStringLiteral("Frame_LottoList"));
    QOV_List_Kind kind;
    kind.Kind = DragDrop_Kind_Draws;
    kind.Source_Name = qov_cell::QOV_Mem_Map.data();
    kind.Entries_Name = QStringLiteral("Lotto Entries");
    kind.DragDrop_Error = QStringLiteral("Error seting up DragDrop Listings.");
    kind.Template_Name = QStringLiteral("Lotto_Statistics_List.html");
    kind.Html_Rows = QOV_List_Kind::Rows::All;
    kind.Locations.Select_Rows_By_Mode = "QOV Lotto List 002004";
    kind.Locations.Store_DragDrop_Selection = "QOV Lotto List 002009";
    kind.Locations.Fill_DragDrop_Indices = "QOV Lotto List 002010";
    kind.Locations.StartDrag = "QOV Lotto List 002011";
    kind.Locations.Use_Natural_Sort_Order = "QOV Lotto List 002013";
    kind.Locations.Select_List_Row = "QOV Lotto List 002014";
    kind.Locations.Html = "QOV Lotto List HTML 001001";
    frame_ = new TQOV_List_Frame(std::move(Module), std::move(kind), Model, this);
    // The delegate is parented to the frame, so it is deleted with the frame while the model it
    // points to is still there.
    frame_->Set_Cell_Delegate(new TQOV_Marked_Numbers_Delegate(Model, frame_));
    frame_->Header()->setStretchLastSection(false);
    frame_->PageProducer1.OnHTMLTag = [this](const QOV_Html_Tag& tag) { return htmlTag(tag); };
    // An HTML template section named "Sets", in any case, repeats once per number set. Every other
    // section repeats zero times.
    frame_->PageProducer1.OnRepeatCount = [this](const QString& name) {
        return name.compare(QLatin1String("Sets"), Qt::CaseInsensitive) == 0 ? model_->Set_Count() : 0;
    };

    HighlightEntries1 = frame_->PopupMenu1->addAction(QStringLiteral("Highlight Entries"));
    HighlightEntries1->setObjectName(QStringLiteral("HighlightEntries1"));
    connect(HighlightEntries1, &QAction::triggered, this, [this] { Highlight_Selected_Draws(); });
    SavetoHTMLFile1 = frame_->PopupMenu1->addAction(QStringLiteral("Save to HTML File"));
    SavetoHTMLFile1->setObjectName(QStringLiteral("SavetoHTMLFile1"));
    connect(SavetoHTMLFile1, &QAction::triggered, this, [this] { Save_Html(); });
    // The place of "Statistics Summary", whose window comes with the search pages.
    connect(frame_, &TQOV_List_Frame::Popup_Opening, this, [this] { popupOpening(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
}

void TMainFrame_LottoList::Prepare_Columns()
{
    if (frame_->Module().Location)
        *frame_->Module().Location = "QOV Statistics 001004";
    model_->Prepare_Columns();
    const TQOV_Lotto* lotto = model_->Lotto();
    // Every column shows its widest value whole: the highest draw number, a
    // date, the widest labels of a set, the most draws ago.
    const int draws = lotto ? std::max(lotto->Draws.Length(), 1) : 1;
    // A run of zeros as long as the draw count's digits. With 1,234 draws this is "0000". At least
    // one draw is assumed, so the column still fits "1".
    const QString digits(QString::number(draws).size(), QLatin1Char('0'));
    frame_->Fit_Column(0, digits, 50);
    frame_->Fit_Column(1, QStringLiteral("00/00/0000"), 70);
    const QFontMetrics metrics = frame_->List_Font_Metrics();
    for (int s = 0; s < model_->Set_Count(); ++s) {
        QString widest;
        int positions = 1;
        if (lotto) {
            const Lotto_Numbers_Framework& set = lotto->Main_Number_Sets[s];
            // Of every label the set can show, the one with the widest rendered text in the list's
            // font is kept.
            positions = std::max(1, qov_numbers::SelectionsOf(set));
            const qov_numbers::Set_Numbers numbers = qov_numbers::NumbersOf(set);
            for (int32_t n = numbers.Lowest; n <= numbers.Highest; ++n) {
                const QString label = qov_text::FromLatin1(qov_numbers::NumberLabelOf(set, n));
                if (metrics.horizontalAdvance(label) > metrics.horizontalAdvance(widest))
                    widest = label;
            }
        }
        QStringList labels;
        for (int p = 0; p < positions; ++p)
            labels << widest;
        // The widest label is repeated once per selection, using the same separator as the cells.
        // With 6 selections and "49" as the widest, this gives "49 - 49 - 49 - 49 - 49 - 49".
        frame_->Fit_Column(model_->First_Set_Column() + s, labels.join(QStringLiteral(" - ")), 50);
    }
    // X Ago is at most the draw count minus one, so the Draw column's digits fit it as well.
    frame_->Fit_Column(model_->XAgo_Column(), digits, 50);
}

void TMainFrame_LottoList::Clear_Draw_List()
{
    // The selection is cleared before the rows change, so no selection points at rows that are
    // gone.
    frame_->Clear_Selection();
    if (const TQOV_Lotto* lotto = model_->Lotto())
        model_->Rows().Reset(*lotto);
    model_->Reload();
    emit Rows_Changed();
}

void TMainFrame_LottoList::Finish_Draw_List()
{
    frame_->Clear_Selection();
    frame_->Reload();
    emit Rows_Changed();
}

void TMainFrame_LottoList::List_Draws_With_Ball(int32_t Ball, const qov_statistics::Graph_Target& Target,
                                                const std::function<bool(int32_t)>& Passes)
{
    const TQOV_Lotto* lotto = model_->Lotto();
    if (!lotto)
        return;
    // Refills the model's rows in place. Finish_Draw_List then shows them in the present sort.
    qov_statistics::List_Draws_With_Ball(*lotto, Ball, Target, model_->Rows(), Passes);
    Finish_Draw_List();
}

void TMainFrame_LottoList::List_Search_Draws(const Active_Search& Search,
                                             const std::function<void(int Percent)>& Progress)
{
    // Starts from an empty list. If there is no database or no match function, the list stays
    // empty.
    Clear_Draw_List();
    const TQOV_Lotto* lotto = model_->Lotto();
    if (!lotto || !Search.Match)
        return;
    qov_statistics::Draw_Rows& rows = model_->Rows();
    // One mark byte per position of a row. With no Marked function the buffer stays empty and rows
    // are added with null marks.
    std::vector<uint8_t> marks(Search.Marked ? static_cast<std::size_t>(std::max(0, rows.Stride())) : 0);
    // Where the marked set's positions start within a row's marks. A negative offset leaves every
    // mark 0.
    const int32_t offset = rows.Position_Offset(Search.Marked_Set);
    const int32_t draws = lotto->Draws.Length();
    for (int32_t i = 0; i < draws; ++i) {
        if (Search.Match(i)) {
            // The buffer is shared by all rows, so the previous row's marks are wiped first.
            std::fill(marks.begin(), marks.end(), 0);
            const TQOV_Database_Structure& draw = lotto->Draws[i];
            if (!marks.empty() && offset >= 0 && draw.Numbers.InRange(Search.Marked_Set)) {
                const DynArray<uint8_t>& numbers = draw.Numbers[Search.Marked_Set];
                for (int32_t p = 0; p < numbers.Length(); ++p) {
                    const std::size_t at = static_cast<std::size_t>(offset + p);
                    // Positions past the buffer are skipped, as is any number the search does not
                    // mark.
                    if (at < marks.size() && Search.Marked(numbers[p]))
                        marks[at] = 1;
                }
            }
            rows.Add(i, marks.empty() ? nullptr : marks.data());
        }
        // Progress is reported for every draw that is checked, not only for the ones that match.
        if (Progress)
            Progress(lotto->Percent(i, draws - 1));
    }
}

void TMainFrame_LottoList::Repaint_Rows()
{
    frame_->Repaint_Rows();
}

void TMainFrame_LottoList::popupOpening()
{
    // The selection commands need at least one row. Send To and Highlight Entries need a
    // selection.
    const bool rows = model_->rowCount() > 0;
    frame_->Enable_Selection_Commands(rows);
    const bool selected = frame_->Has_Selection();
    frame_->Enable_SendTo(selected);
    HighlightEntries1->setEnabled(selected);
    SavetoHTMLFile1->setEnabled(Html_Allowed());
}

bool TMainFrame_LottoList::Html_Allowed() const
{
    // HTML export needs the template, and the panel's Label2, trimmed, must read something other
    // than "---".
    return frame_->Template_Exists() && hooks_.Panel_Text &&
           hooks_.Panel_Text("Label2").trimmed() != QLatin1String("---");
}

void TMainFrame_LottoList::Save_Html()
{
    frame_->SaveHtml_Command();
}

void TMainFrame_LottoList::Highlight_Selected_Draws()
{
    const QOV_List_Module& module = frame_->Module();
    if (module.Location)
        *module.Location = "QOV Lotto List 002008";
    // Pending paints are handled before the blocking messages to the other window.
    qov_platform::Paint_Pending();
    qov_platform::SharedCell cell;
    // The cell is opened at the full record size. If it cannot be opened, the error is reported
    // with true and nothing is sent.
    if (!cell.Open(qov_cell::QOV_LottoList_Map, sizeof(LottoList_Map_Framework))) {
        if (module.Reporter)
            module.Reporter->Report_Error(true, QStringLiteral("Error Creating Memmory Map File..."));
        return;
    }
    try {
        auto* record = cell.As<LottoList_Map_Framework>();
        const WindowHandle window = record->List_Window;
        const std::vector<int> rows = frame_->Selected_Source_Rows();
        const qov_platform::LResult answer = qov_platform::SendMessage(
            window, WM_LOTTOLIST_RESIZE, static_cast<qov_platform::WParam>(rows.size()), 0);
        if (answer == 1) {
            // The window sized its own array; never more than it holds.
            const std::size_t room = static_cast<std::size_t>(std::max(0, record->Indices.Length()));
            const std::size_t n = std::min(rows.size(), room);
            for (std::size_t k = 0; k < n; ++k)
                record->Indices[static_cast<int32_t>(k)] = model_->Send_Index(rows[k]);
        }
        // Highlight is sent even when the resize was refused, and the window then works from
        // whatever Indices holds.
        qov_platform::SendMessage(window, WM_LOTTOLIST_HIGHLIGHT, 0, 0);
    } catch (...) {
        // Any exception while using the record is reported with false. The cell is still closed
        // below.
        if (module.Reporter)
            module.Reporter->Report_Error(false, QStringLiteral("Error Highlighting Entries."));
    }
    cell.Close();
}

QString TMainFrame_LottoList::htmlTag(const QOV_Html_Tag& Tag) const
{
    const TQOV_Lotto* lotto = model_->Lotto();
    if (!lotto)
        return QString();
    // When no panel hook is set, every panel tag gives an empty string.
    auto panel = [this](const char* label) {
        return hooks_.Panel_Text ? qov_list::Html_Text(hooks_.Panel_Text(label)) : QString();
    };
    if (Tag.Is("Lotto_DBase_Caption"))
        return qov_list::Html_Text(qov_text::FromShort(lotto->Title));
    if (Tag.Is("Lotto_Numbers_Caption")) {
        const int level = Tag.Level();
        // Checked before "level - 1", which overflows for the lowest int.
        return level >= 1 && lotto->Main_Number_Sets.InRange(level - 1)
                   ? qov_list::Html_Text(qov_text::FromShort(lotto->Main_Number_Sets[level - 1].Title))
                   : QString();
    }
    if (Tag.Is("Lotto_Seq"))
        return frame_->Html_Per_Row([this](int row) { return model_->Cell_Text(row, 0); });
    if (Tag.Is("Lotto_Date"))
        return frame_->Html_Per_Row([this](int row) { return model_->Cell_Text(row, 1); });
    if (Tag.Is("Lotto_Numbers")) {
        const int level = Tag.Level();
        // The tag's level is the 1-based set. A level outside the sets gives a bare "<BR>".
        if (level < 1 || level > model_->Set_Count())
            return QStringLiteral("<BR>");
        const int column = model_->First_Set_Column() + level - 1;
        return frame_->Html_Per_Row([this, column](int row) { return model_->Cell_Text(row, column); });
    }
    if (Tag.Is("XAgo_Caption"))
        return QStringLiteral("X Ago");
    if (Tag.Is("XAgo")) {
        const int column = model_->XAgo_Column();
        return frame_->Html_Per_Row([this, column](int row) { return model_->Cell_Text(row, column); });
    }
    // The XStats tags copy the panel's labels by name, one or two of them per tag, chosen by
    // level. Any other level gives an empty string.
    if (Tag.Is("XStats_Main_Caption"))
        return panel("Label1");
    if (Tag.Is("XStats_Main_Caption_Info")) {
        const int level = Tag.Level();
        return level == 1 ? panel("Label2") : level == 2 ? panel("Label11") : QString();
    }
    if (Tag.Is("XStats_TotalTimes_Caption"))
        return panel("Label3");
    if (Tag.Is("XStats_TotalTimes_Info"))
        return Tag.Level() == 1 ? panel("Label4") : QString();
    if (Tag.Is("XStats_FirstDrawn_Caption"))
        return panel("Label5");
    if (Tag.Is("XStats_FirstDrawn_Info")) {
        const int level = Tag.Level();
        return level == 1 ? panel("Label6") : level == 2 ? panel("Label7") : QString();
    }
    if (Tag.Is("XStats_LastDrawn_Caption"))
        return panel("Label8");
    if (Tag.Is("XStats_LastDrawn_Info")) {
        const int level = Tag.Level();
        return level == 1 ? panel("Label9") : level == 2 ? panel("Label10") : QString();
    }
    return QString();
}
