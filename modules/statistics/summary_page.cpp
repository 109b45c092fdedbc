/*
 * Shows, for number groups and main sets, a list of the listed draws with their band counts, sum,
 * even and odd counts and matrix offset, and exports it as CSV or HTML. TQOV_StatsSummary_Model
 * reads the rows, record and database through its Source hooks and works out each row with
 * Summarize_Row when a cell is asked for; its tag picks a set (0 and up) or a group (-1 and down).
 * TMainFrame_StatsSummary_List wraps one model in a list frame with its popup commands and HTML
 * template tags. TQOV_Statistics_StatsSummary_Page holds one list per tab: RebuildTabs replaces
 * every tab from the database, Reload_Lists refreshes their rows, and the window's frame is kept
 * in the Geometry hook.
 */
#include "modules/statistics/summary_page.h"
#include "platform/qov_pending_paint.h"

#include "framework/combinatorics.h"
#include "modules/list_frame/csv_writer.h"
#include "framework/ui/number_text.h"
#include "platform/qov_cells.h"
#include "host/shared/qov_error_report.h"
#include "framework/ui/qt_text.h"
#include "modules/statistics/search_values.h"
#include "framework/ui/window_geometry.h"
#include "modules/common/module_kit.h"

#include <QCoreApplication>
#include <QHideEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Offsets from column bands + 1: with 3 bands, Sum is column 4, Even 5, Odd 6 and Matrix Offset 7.
constexpr int kSumColumn = 0, kEvenColumn = 1, kOddColumn = 2, kOffsetColumn = 3; // after the bands

} // namespace

// ---------------------------------------------------------------------------
// Model

TQOV_StatsSummary_Model::TQOV_StatsSummary_Model(Source Data, int32_t Tag, QObject* parent)
    : TQOV_List_Model(parent), data_(std::move(Data)), tag_(Tag)
{
}

void TQOV_StatsSummary_Model::SetupColumns()
{
    // The reset wraps the change because the column count follows bands_; with no database there
    // are no band columns.
    beginResetModel();
    bandCaptions_.clear();
    bands_ = 0;
    if (const TQOV_Lotto* lotto = data_.Lotto()) {
        bands_ = qov_statistics::Band_Count(*lotto, tag_);
        for (int32_t d = 0; d < bands_; ++d)
            bandCaptions_ << QString::fromStdString(qov_statistics::Band_Caption(*lotto, tag_, d));
    }
    endResetModel();
}

int TQOV_StatsSummary_Model::Source_Row_Count() const
{
    // No rows object gives an empty list.
    const qov_statistics::Draw_Rows* rows = data_.Rows();
    return rows ? rows->Count() : 0;
}

int32_t TQOV_StatsSummary_Model::Draw_Of(int SourceRow) const
{
    const qov_statistics::Draw_Rows* rows = data_.Rows();
    const TQOV_Lotto* lotto = data_.Lotto();
    // Both the row and the draw it names are checked, so a draw index past the database's draws
    // gives -1 and an empty row instead of a read out of range.
    if (!rows || !lotto || SourceRow < 0 || SourceRow >= rows->Count())
        return -1;
    const int32_t draw = rows->Draw(SourceRow);
    return lotto->Draws.InRange(draw) ? draw : -1;
}

QString TQOV_StatsSummary_Model::Column_Caption(int Column) const
{
    if (Column == 0)
        return QStringLiteral("Seq.");
    if (Column <= bands_)
        return bandCaptions_.value(Column - 1);
    // Past the bands, columns map through the k*Column offsets; anything from the offset on is
    // captioned as the offset.
    switch (Column - 1 - bands_) {
    case kSumColumn:
        return QStringLiteral("Sum");
    case kEvenColumn:
        return QStringLiteral("Even");
    case kOddColumn:
        return QStringLiteral("Odd");
    default:
        return QStringLiteral("Matrix Offset ");
    }
}

int64_t TQOV_StatsSummary_Model::Row_Number(int SourceRow) const
{
    const qov_statistics::Draw_Rows* rows = data_.Rows();
    // Seq. is the 1-based draw number, so draw index 0 shows 1; the value is widened before the +
    // 1 so the largest int32 index cannot overflow.
    return rows && SourceRow >= 0 && SourceRow < rows->Count() ? static_cast<int64_t>(rows->Draw(SourceRow)) + 1 : 0;
}

std::optional<int64_t> TQOV_StatsSummary_Model::value(int SourceRow, int Column) const
{
    // Each call summarises the whole row again, so one cell costs one Summarize_Row; Seq. and rows
    // without a valid draw give no value.
    const int32_t draw = Draw_Of(SourceRow);
    if (draw < 0 || Column < 1)
        return std::nullopt;
    const qov_statistics::Summary_Row row =
        qov_statistics::Summarize_Row(data_.Record(), *data_.Lotto(), tag_, draw, bands_);
    // Bands holds bands_ entries because bands_ was passed to Summarize_Row, so Column - 1 stays
    // inside it.
    if (Column <= bands_)
        return row.Bands[static_cast<std::size_t>(Column - 1)];
    switch (Column - 1 - bands_) {
    case kSumColumn:
        return row.Sum;
    case kEvenColumn:
        return row.Even;
    case kOddColumn:
        return row.Odd;
    case kOffsetColumn:
        // A stored offset past the exact range has wrapped: no offset shown.
        return GameOffsetsInRange(*data_.Lotto()) ? std::optional<int64_t>(row.Offset) : std::nullopt;
    default:
        return std::nullopt;
    }
}

QString TQOV_StatsSummary_Model::Cell_Text(int SourceRow, int Column) const
{
    // Seq. is left to the base list model.
    if (Column == 0)
        return TQOV_List_Model::Cell_Text(SourceRow, Column);
    const std::optional<int64_t> v = value(SourceRow, Column);
    // A missing value shows as an empty cell.
    return v ? qov_text::Grouped_Number(*v) : QString();
}

std::optional<int64_t> TQOV_StatsSummary_Model::Integer_Value(int SourceRow, int Column) const
{
    // Gives the same number as the shown text, before it is grouped.
    return value(SourceRow, Column);
}

Qt::Alignment TQOV_StatsSummary_Model::Column_Alignment(int Column) const
{
    if (Column == 0)
        return Qt::AlignLeft | Qt::AlignVCenter;
    // The last column is right-aligned and the others centred.
    return Column == Column_Count() - 1 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter;
}

void TQOV_StatsSummary_Model::Csv_Header(QOV_Csv_Line& Line) const
{
    // Field order must match Csv_Row: Seq., the set headers, every column from 1 on, then Summary
    // Type.
    Line.Text(QStringLiteral("Seq."));
    if (const TQOV_Lotto* lotto = data_.Lotto())
        Line.Set_Headers(lotto->Main_Number_Sets);
    for (int c = 1; c < Column_Count(); ++c)
        Line.Text(Column_Caption(c));
    Line.Text(QStringLiteral("Summary Type"));
}

void TQOV_StatsSummary_Model::Csv_Row(int SourceRow, QOV_Csv_Line& Line) const
{
    Line.Text(Cell_Text(SourceRow, 0));
    const int32_t draw = Draw_Of(SourceRow);
    // With no valid draw, no number fields are written for the row.
    if (draw >= 0) {
        const TQOV_Lotto& lotto = *data_.Lotto();
        const TQOV_Database_Structure& d = lotto.Draws[draw];
        for (int32_t s = 0; s < lotto.Main_Number_Sets.Length(); ++s) {
            // Sets the draw does not hold are skipped.
            if (!d.Numbers.InRange(s))
                continue;
            // Each drawn number is written as its set's label for it.
            for (uint8_t n : d.Numbers[s])
                Line.Number(qov_text::FromLatin1(qov_numbers::NumberLabelOf(lotto.Main_Number_Sets[s], n)));
        }
    }
    for (int c = 1; c < Column_Count(); ++c)
        Line.Text(Cell_Text(SourceRow, c));
    // The last field is the active tab's caption, empty without that hook.
    Line.Text(data_.Active_Caption ? data_.Active_Caption() : QString());
}

// ---------------------------------------------------------------------------
// One summary list

TMainFrame_StatsSummary_List::TMainFrame_StatsSummary_List(QOV_List_Module Module, TQOV_StatsSummary_Model* Model,
                                                           std::function<void()> Highlight,
                                                           std::function<int()> Active_Tab, QWidget* parent)
    : QWidget(parent), model_(Model), activeTab_(std::move(Active_Tab))
{
    setObjectName(QStringLiteral("TMainFrame_StatsSummary_List"));
    QOV_List_Kind kind;
    kind.Kind = DragDrop_Kind_Draws;
    kind.Source_Name = qov_cell::QOV_Mem_Map.data();
    kind.Entries_Name = QStringLiteral("Database Stats Entries");
    kind.DragDrop_Error = QStringLiteral("Error setting up DragDrop Listings.");
    // HTML and CSV output take only the selected rows.
    kind.Html_Rows = QOV_List_Kind::Rows::Selected;
    kind.Csv_Rows = QOV_List_Kind::Rows::Selected;
    kind.Locations.Select_List_Row = "QOV Stats Summary 005016";
    kind.Locations.ResortList = "QOV Stats Summary 005017";
    kind.Locations.Use_Natural_Sort_Order = "QOV Stats Summary 005018";
    kind.Locations.StartDrag = "QOV Stats Summary 005019";
    kind.Locations.Store_DragDrop_Selection = "QOV Stats Summary 005020";
    kind.Locations.Fill_DragDrop_Indices = "QOV Stats Summary 005021";
    kind.Locations.Select_Rows_By_Mode = "QOV Stats Summary 005023";
    kind.Locations.Csv_Header = "QOV Stats Summary 005024";
    kind.Locations.Csv_Rows = "QOV Stats Summary 005025";
    kind.Locations.Html = "QOV Lotto Stats Summary HTML 001001";
    frame_ = new TQOV_List_Frame(std::move(Module), std::move(kind), Model, this);
    // Template tags are answered by htmlTag below.
    frame_->PageProducer1.OnHTMLTag = [this](const QOV_Html_Tag& tag) { return htmlTag(tag); };
    // A column per main set and per band, however many the game has.
    frame_->PageProducer1.OnRepeatCount = [this](const QString& name) {
        // Names are matched case-insensitively; any other repeat name gives 0.
        const TQOV_Lotto* lotto = model_->Lotto();
        if (name.compare(QLatin1String("Sets"), Qt::CaseInsensitive) == 0)
            return lotto ? static_cast<int>(lotto->Main_Number_Sets.Length()) : 0;
        return name.compare(QLatin1String("Bands"), Qt::CaseInsensitive) == 0 ? model_->Band_Count() : 0;
    };

    QMenu* menu = frame_->PopupMenu1;
    HighlightEntries1 = menu->addAction(QStringLiteral("Highlight Entries"));
    HighlightEntries1->setObjectName(QStringLiteral("HighlightEntries1"));
    // Location is set before the page's callback runs, which then passes the selected rows on.
    connect(HighlightEntries1, &QAction::triggered, this, [this, Highlight] {
        if (frame_->Module().Location)
            *frame_->Module().Location = "QOV Stats Summary 005026";
        if (Highlight)
            Highlight();
    });
    // Kept with its handler, but not offered in this window.
    SavetoHTMLFile2 = menu->addAction(QStringLiteral("Save to HTML File"));
    SavetoHTMLFile2->setObjectName(QStringLiteral("SavetoHTMLFile2"));
    SavetoHTMLFile2->setVisible(false);
    connect(SavetoHTMLFile2, &QAction::triggered, this, [this] {
        // The template name is worked out when triggered, because it depends on the tab shown
        // then.
        frame_->Kind().Template_Name = Template_Name();
        if (frame_->Template_Exists())
            frame_->SaveHtml_Command();
    });
    menu->addSeparator();
    ExportTo1 = menu->addAction(QStringLiteral("Export to *.csv"));
    ExportTo1->setObjectName(QStringLiteral("ExportTo1"));
    connect(ExportTo1, &QAction::triggered, this,
            [this] { frame_->Export_Csv_Command(QStringLiteral("Export to CSV File (*.csv)")); });
    // Command states are recomputed each time the popup opens, since rows and selection change in
    // between.
    connect(frame_, &TQOV_List_Frame::Popup_Opening, this, [this] { popupOpening(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
}

QString TMainFrame_StatsSummary_List::Template_Name() const
{
    // The 1-based tab number goes into the name, so each tab can have its own template; without
    // the callback the first tab's is used.
    const int tab = activeTab_ ? activeTab_() : 0;
    return QStringLiteral("Lotto_Stats_Summary_List_") + qov_text::Two_Digits(tab + 1) + QStringLiteral(".html");
}

void TMainFrame_StatsSummary_List::popupOpening()
{
    const bool rows = model_->rowCount() > 0;
    frame_->Enable_Selection_Commands(rows);
    const bool selected = frame_->Has_Selection();
    // Export needs rows and a selection, because CSV output takes only selected rows.
    ExportTo1->setEnabled(rows && selected);
    frame_->Enable_SendTo(selected);
    HighlightEntries1->setEnabled(selected);
    // The name is refreshed before Template_Exists, which checks against it.
    frame_->Kind().Template_Name = Template_Name();
    SavetoHTMLFile2->setEnabled(selected && frame_->Template_Exists());
}

QString TMainFrame_StatsSummary_List::htmlTag(const QOV_Html_Tag& Tag) const
{
    const TQOV_Lotto* lotto = model_->Lotto();
    // Without a database every tag gives empty text.
    if (!lotto)
        return QString();
    if (Tag.Is("Lotto_DBase_Caption"))
        return qov_list::Html_Text(qov_text::FromShort(lotto->Title));
    if (Tag.Is("Lotto_Numbers_Caption")) {
        const int level = Tag.Level();
        // Checked before "level - 1", which overflows for the lowest int.
        return level >= 1 && lotto->Main_Number_Sets.InRange(level - 1)
                   ? qov_list::Html_Text(qov_text::FromShort(lotto->Main_Number_Sets[level - 1].Title))
                   : QString();
    }
    if (Tag.Is("DBase_Numbers")) {
        // The tag's level is 1-based, so level 1 is set 0; a set that does not exist gives a line
        // break.
        const int32_t set = Tag.Level() - 1;
        if (!lotto->Main_Number_Sets.InRange(set))
            return QStringLiteral("<BR>");
        // One piece of text per output row, built by Html_Per_Row.
        return frame_->Html_Per_Row([this, lotto, set](int row) {
            const int32_t draw = model_->Draw_Of(row);
            // A row without a valid draw, or a draw without this set, gives empty text for that
            // row.
            if (draw < 0 || !lotto->Draws[draw].Numbers.InRange(set))
                return QString();
            return qov_text::FromLatin1(
                qov_numbers::NumbersTextOf(lotto->Main_Number_Sets[set], lotto->Draws[draw].Numbers[set]));
        });
    }
    // Gives a column's cell text for every output row.
    const auto cell = [this](int column) {
        return frame_->Html_Per_Row([this, column](int row) { return model_->Cell_Text(row, column); });
    };
    const int bands = model_->Band_Count();
    if (Tag.Is("Stats_Summary_Caption"))
        return qov_list::Html_Text(model_->Active_Caption());
    if (Tag.Is("DBase_Seq"))
        return cell(0);
    if (Tag.Is("Stats_Sections_X0ToX9_Caption")) {
        // Band tags run 1..bands, matching band columns 1..bands.
        const int level = Tag.Level();
        if (level < 1 || level > bands)
            return QStringLiteral("<BR>");
        // The caption is written only when there are rows to output.
        return frame_->Html_Source_Rows().empty() ? QString() : qov_list::Html_Text(model_->Column_Caption(level));
    }
    if (Tag.Is("Stats_Sections_X0ToX9")) {
        const int level = Tag.Level();
        return level < 1 || level > bands ? QStringLiteral("<BR>") : cell(level);
    }
    if (Tag.Is("Stats_Sections_Sum"))
        return cell(bands + 1 + kSumColumn);
    if (Tag.Is("Stats_Sections_Even"))
        return cell(bands + 1 + kEvenColumn);
    if (Tag.Is("Stats_Sections_Odd"))
        return cell(bands + 1 + kOddColumn);
    if (Tag.Is("Stats_Sections_Matrix_Offset"))
        return cell(bands + 1 + kOffsetColumn);
    return QString();
}

// ---------------------------------------------------------------------------
// Window

TQOV_Statistics_StatsSummary_Page::TQOV_Statistics_StatsSummary_Page(Hooks Setup) : hooks_(std::move(Setup))
{
    setObjectName(QStringLiteral("TQOV_Statistics_StatsSummary_Page"));
    setWindowTitle(QStringLiteral("Lotto Statistics Summary"));
    // Made a tool companion of the host's window.
    qov_kit::Make_Companion_Window(*this, qov_platform::Companion_Role::Tool);
    setMinimumSize(470, 200);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(StatusBar1);
}

void TQOV_Statistics_StatsSummary_Page::addList(const QString& Caption, int32_t Tag)
{
    auto* tab = new QWidget();
    // Tabs are named by their index at the time they are added.
    tab->setObjectName(QStringLiteral("tsStatGraph%1").arg(PageControl1->count()));
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    // Every model shares the page's Data hooks and differs only in its tag.
    auto* model = new TQOV_StatsSummary_Model(hooks_.Data, Tag);
    auto* list = new TMainFrame_StatsSummary_List(
        hooks_.Module, model,
        [this, model] {
            qov_platform::Paint_Pending();
            TMainFrame_StatsSummary_List* self = nullptr;
            for (TMainFrame_StatsSummary_List* l : lists_)
                if (l->Model() == model)
                    self = l;
            if (self && hooks_.Highlight) {
                std::vector<int> rows = self->List()->Selected_Source_Rows();
                // Rows go to the hook in ascending order, whatever order they were selected in.
                std::sort(rows.begin(), rows.end());
                hooks_.Highlight(rows);
            }
        },
        [this] { return PageControl1->currentIndex(); }, tab);
    layout->addWidget(list);
    // Columns are set up before fitting, so the band columns exist to be sized.
    model->SetupColumns();
    QHeaderView* header = list->List()->Header();
    // Stretching the last column off keeps the fitted widths as they are.
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(50);
    fitColumns(*list);
    PageControl1->addTab(tab, qov_text::Caption_Text(Caption));
    lists_.push_back(list);
}

void TQOV_Statistics_StatsSummary_Page::fitColumns(TMainFrame_StatsSummary_List& List)
{
    // Every column shows its largest possible value whole: the highest draw
    // number, all of a draw's numbers in one band, the highest sum, the total
    // of combinations.
    TQOV_List_Frame* frame = List.List();
    TQOV_StatsSummary_Model* model = List.Model();
    const TQOV_Lotto* lotto = model->Lotto();
    if (!lotto)
        return;
    // Counts and sums cover only the sets Summary_Sets gives for this tag.
    int64_t positions = 0, sum = 0;
    for (int32_t s : qov_statistics::Summary_Sets(*lotto, model->Tag())) {
        // A negative selection count adds nothing.
        positions += std::max(0, lotto->Main_Number_Sets[s].Total_Selections);
        sum += qov_statistics::Sum_Limit(lotto->Main_Number_Sets[s]);
    }
    const QString count = qov_text::Grouped_Number(positions);
    const int bands = model->Band_Count();
    // Seq. is sized to a run of zeros as long as the draw count's digits: 1234 draws give "0000",
    // and no draws still give one digit.
    frame->Fit_Column(0, QString(QString::number(std::max(lotto->Draws.Length(), 1)).size(), QLatin1Char('0')), 50);
    for (int c = 1; c <= bands; ++c)
        frame->Fit_Column(c, count, 50);
    frame->Fit_Column(bands + 1 + kSumColumn, qov_text::Grouped_Number(sum), 50);
    frame->Fit_Column(bands + 1 + kEvenColumn, count, 50);
    frame->Fit_Column(bands + 1 + kOddColumn, count, 50);
    // The offset column keeps at least 75 pixels, the others 50.
    frame->Fit_Column(bands + 1 + kOffsetColumn, qov_text::Grouped_Number(qov_statistics::Offset_Limit(*lotto)),
                      75);
}

void TQOV_Statistics_StatsSummary_Page::RebuildTabs()
{
    if (hooks_.Location)
        hooks_.Location("QOV Statistics Summary 005003");
    QOV_Busy_Cursor busy;
    // lists_ is emptied before the tabs that own the lists are deleted, so no pointer to a deleted
    // list stays in it.
    lists_.clear();
    while (PageControl1->count() > 0) {
        QWidget* tab = PageControl1->widget(PageControl1->count() - 1);
        // Tabs are removed from the end and deleted, which deletes their lists and models with
        // them.
        PageControl1->removeTab(PageControl1->count() - 1);
        delete tab;
    }
    const TQOV_Lotto* lotto = hooks_.Data.Lotto ? hooks_.Data.Lotto() : nullptr;
    if (lotto) {
        const std::vector<qov_statistics::Number_Group> groups = qov_statistics::Build_Groups(*lotto);
        // Group tabs appear only when some sets share a group, and only for groups of two or more
        // sets; a group's tag is -(g + 1), so group 0 is -1.
        if (static_cast<int32_t>(groups.size()) != lotto->Main_Number_Sets.Length()) {
            for (std::size_t g = 0; g < groups.size(); ++g) {
                if (groups[g].Sets.size() > 1)
                    addList(QStringLiteral("All (") + qov_text::FromLatin1(groups[g].Names) + QStringLiteral(")"),
                            -(static_cast<int32_t>(g) + 1));
            }
        }
        for (int32_t s = 0; s < lotto->Main_Number_Sets.Length(); ++s) {
            // Multiplier sets get no tab of their own.
            if (!lotto->Main_Number_Sets[s].Multiplier)
                addList(qov_text::FromShort(lotto->Main_Number_Sets[s].Title), s);
        }
    }
    // The window is never narrower than its widest list, as far as the
    // screen allows; its height stays the user's.
    int wanted = 0;
    for (TMainFrame_StatsSummary_List* list : lists_)
        wanted = std::max(wanted, list->List()->Full_Width());
    const QSize room = qov_ui::Client_Room(*this);
    // A widest list of 600 and a room of 500 give 500; an invalid room gives 604; the minimum
    // never goes below 470.
    setMinimumWidth(std::max(470, std::min(wanted + 4, room.isValid() ? room.width() : wanted + 4)));
    qov_ui::Refit_Frame(*this);
}

void TQOV_Statistics_StatsSummary_Page::Reload_Lists()
{
    for (TMainFrame_StatsSummary_List* list : lists_) {
        // Selection is cleared before reloading, since the rows it named may change.
        list->List()->Clear_Selection();
        list->List()->Reload();
    }
}

void TQOV_Statistics_StatsSummary_Page::setVisible(bool Visible)
{
    // The stored frame goes on before the window manager maps the window:
    // placed from inside showEvent it would be framed a second time.
    if (Visible && !isVisible() && hooks_.Geometry) {
        // Only when the window goes from hidden to shown and a stored frame exists.
        qov_ui::Place_Frame(*this, *hooks_.Geometry);
    }
    QWidget::setVisible(Visible);
}

void TQOV_Statistics_StatsSummary_Page::showEvent(QShowEvent* event)
{
    if (hooks_.Location)
        hooks_.Location("QOV Statistics Summary 005001");
    QWidget::showEvent(event);
}

void TQOV_Statistics_StatsSummary_Page::moveEvent(QMoveEvent* event)
{
    // Each move and resize stores the frame, as far as rememberFrame allows.
    QWidget::moveEvent(event);
    rememberFrame();
}

void TQOV_Statistics_StatsSummary_Page::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rememberFrame();
}

void TQOV_Statistics_StatsSummary_Page::rememberFrame()
{
    // Only a framed window tells its frame; before that Geometry still holds.
    const QWindow* handle = windowHandle();
    // Hidden, minimised or not yet exposed windows leave the stored frame alone.
    if (!hooks_.Geometry || !isVisible() || isMinimized() || !handle || !handle->isExposed())
        return;
    *hooks_.Geometry = qov_ui::Frame_Of(*this);
}

void TQOV_Statistics_StatsSummary_Page::hideEvent(QHideEvent* event)
{
    if (hooks_.Location)
        hooks_.Location("QOV Statistics Summary 005002");
    // A minimise is no hide of the user's: the frame stays the shown one.
    if (hooks_.Geometry && !event->spontaneous()) {
        *hooks_.Geometry = qov_ui::Frame_Of(*this);
    }
    QWidget::hideEvent(event);
}
