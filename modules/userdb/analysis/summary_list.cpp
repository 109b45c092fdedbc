/*
 * Shows per-entry statistics of a user database, with one tabbed list per non-multiplier number
 * set. For each entry it counts numbers per ten-wide band, sums them, counts evens and odds, and
 * shows the stored matrix offset. UDBase_Summary_Model turns a source row and a column into a
 * value. TMainFrame_UDBase_StatsSummary_List wraps that model in a list frame with popup, CSV,
 * HTML and drag-drop, and TQOV_Tessaly_StatsSummary_Page holds one list per tab and passes every
 * entry change to all of them. Each list keeps a pending row count and an update depth: while the
 * depth is above zero, changes only mark it dirty, and the call that closes the last level applies
 * the count and reloads once.
 */
#include "modules/userdb/analysis/summary_list.h"
#include "platform/qov_pending_paint.h"

#include "modules/list_frame/csv_writer.h"
#include "framework/lotto.h"
#include "framework/set_numbers.h"
#include "platform/qov_cells.h"
#include "host/shared/qov_error_report.h"
#include "framework/ui/number_text.h"
#include "framework/ui/qt_text.h"
#include "framework/user_dbase.h"
#include "framework/ui/window_geometry.h"
#include "modules/common/module_kit.h"

#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace qov_analysis {

namespace {

// Gives the numbers of one set of one entry, or nullptr when either index is out of range, so
// every counter below yields 0 for a missing entry or set instead of failing.
const DynArray<uint8_t>* numbersOf(const TQOV_User_DBase& DB, int32_t Entry, int32_t Set)
{
    if (!DB.Entries.InRange(Entry) || !DB.Entries[Entry].Numbers.InRange(Set))
        return nullptr;
    return &DB.Entries[Entry].Numbers[Set];
}

// Adds f over each number of the set; a predicate's true adds 1, so one loop serves both sums and
// counts. Example: numbers 3, 8, 15 give 26 for the identity, 1 for the even test and 2 for the
// odd test.
template <typename F>
int32_t countNumbers(const TQOV_User_DBase& DB, int32_t Entry, int32_t Set, F f)
{
    const DynArray<uint8_t>* numbers = numbersOf(DB, Entry, Set);
    int32_t count = 0;
    if (numbers) {
        for (uint8_t n : *numbers)
            count += f(static_cast<int32_t>(n));
    }
    return count;
}

QString formatted(int64_t Value)
{
    return qov_text::Grouped_Number(Value);
}

} // namespace

// Counts numbers in the band Decade*10 through Decade*10+9, so band 2 takes 20..29 and band 0
// takes 0..9.
int32_t DecadeCount(const TQOV_User_DBase& DB, int32_t Entry, int32_t Set, int32_t Decade)
{
    return countNumbers(DB, Entry, Set, [Decade](int32_t n) { return n >= Decade * 10 && n <= Decade * 10 + 9; });
}

int32_t NumbersSum(const TQOV_User_DBase& DB, int32_t Entry, int32_t Set)
{
    return countNumbers(DB, Entry, Set, [](int32_t n) { return n; });
}

// EvenCount and OddCount split the set between them, so their two counts add up to the set's size.
int32_t EvenCount(const TQOV_User_DBase& DB, int32_t Entry, int32_t Set)
{
    return countNumbers(DB, Entry, Set, [](int32_t n) { return n % 2 == 0; });
}

int32_t OddCount(const TQOV_User_DBase& DB, int32_t Entry, int32_t Set)
{
    return countNumbers(DB, Entry, Set, [](int32_t n) { return n % 2 != 0; });
}

// Fills in the captions, names and location tag for the wheels database; the list frame
// constructor later adds a per-tab suffix to Template_Base.
Summary_Variant Summary_Variant::Wheels()
{
    Summary_Variant v;
    v.Caption = QStringLiteral("User Database Statistics Summary (Wheels)");
    v.Source_Name = qov_cell::QOV_Mem_Map_Orbel_UDBase.data();
    v.Template_Base = QStringLiteral("Orbels_UDBase_Stats_Summary_List");
    v.Entries_Name = QStringLiteral("Orbel Stats Entries");
    v.Summary_Name = QStringLiteral("Orbel Stats Summary");
    v.Location_Tag = "QOV Orbel Stats Summary";
    return v;
}

// ---------------------------------------------------------------------------
// Model

UDBase_Summary_Model::UDBase_Summary_Model(UDBase_Analysis_Host& Host, int32_t SetIndex, QObject* parent)
    : TQOV_List_Model(parent), host_(Host), set_(SetIndex)
{
}

// Takes the set from the game's user sets first, and from the database's own sets only when the
// game has none at that index; with neither, the model gets empty numbers. The reset wraps both
// assignments so a view never reads a column count that disagrees with decades_.
void UDBase_Summary_Model::SetupColumns()
{
    const TQOV_Lotto_Misc* lotto = host_.Lotto();
    const TQOV_User_Lotto_DBase* db = host_.Database();
    const Lotto_Numbers_Framework* set = nullptr;
    if (lotto && lotto->User_Number_Sets.InRange(set_))
        set = &lotto->User_Number_Sets[set_];
    else if (db && db->Number_Sets.InRange(set_))
        set = &db->Number_Sets[set_];
    beginResetModel();
    numbers_ = set ? qov_numbers::NumbersOf(*set) : qov_numbers::Set_Numbers{};
    decades_ = numbers_.Band_Count();
    endResetModel();
}

// In natural order the new row is announced with beginInsertRows and appended at the end. In a
// sorted order the row could belong anywhere, so it is only counted, and false tells the caller to
// reload.
bool UDBase_Summary_Model::Insert_Last_Row()
{
    if (!Natural_Order()) {
        ++rows_;
        return false;
    }
    beginInsertRows({}, rows_, rows_);
    ++rows_;
    endInsertRows();
    return true;
}

// Column 0 is left out because an entry's sequence number does not change with its numbers; an
// entry with no displayed row (negative) emits nothing.
void UDBase_Summary_Model::Row_Changed(int32_t Entry)
{
    const int row = Display_Row(Entry);
    if (row >= 0)
        emit dataChanged(index(row, 1), index(row, Column_Count() - 1), {Qt::DisplayRole});
}

// Columns run: 0 for the sequence, then decades_ band columns from First_Band, then Sum, Even,
// Odd, and the offset last. Example: with 5 bands, columns 1..5 are bands, 6 is Sum, 7 Even, 8 Odd
// and 9 the offset; any column past Odd falls to the default case.
QString UDBase_Summary_Model::Column_Caption(int Column) const
{
    if (Column == 0)
        return QStringLiteral("Seq.");
    const int d = Column - 1;
    if (d < decades_)
        return QString::fromStdString(qov_numbers::Band_Caption(numbers_, numbers_.First_Band() + d));
    switch (d - decades_) {
    case 0:
        return QStringLiteral("Sum");
    case 1:
        return QStringLiteral("Even");
    case 2:
        return QStringLiteral("Odd");
    default:
        return QStringLiteral("Matrix Offset ");
    }
}

// Column 0 is answered even without a database, as the 1-based row. Every other column needs the
// entry to exist and gives nothing otherwise, which Cell_Text shows as an empty cell.
std::optional<int64_t> UDBase_Summary_Model::Integer_Value(int SourceRow, int Column) const
{
    const TQOV_User_Lotto_DBase* db = host_.Database();
    if (Column == 0)
        return SourceRow + 1;
    if (!db || !db->Entries.InRange(SourceRow))
        return std::nullopt;
    const int d = Column - 1;
    if (d < decades_)
        return DecadeCount(*db, SourceRow, set_, numbers_.First_Band() + d);
    switch (d - decades_) {
    case 0:
        return NumbersSum(*db, SourceRow, set_);
    case 1:
        return EvenCount(*db, SourceRow, set_);
    case 2:
        return OddCount(*db, SourceRow, set_);
    default:
        // Past the exact range an offset is no index: the cell stays empty.
        if (!db->OffsetsInRange())
            return std::nullopt;
        return db->Entries[SourceRow].Matrix_Offset;
    }
}

// Column 0 bypasses the grouped formatting used for every other value.
QString UDBase_Summary_Model::Cell_Text(int SourceRow, int Column) const
{
    if (Column == 0)
        return QString::number(SourceRow + 1);
    const std::optional<int64_t> v = Integer_Value(SourceRow, Column);
    return v ? formatted(*v) : QString();
}

// The sequence column sorts by its caption and all others as integers, so 10 comes after 9.
TQOV_List_Model::Sort_Rule UDBase_Summary_Model::Column_Sort_Rule(int Column) const
{
    return Column == 0 ? Sort_Rule::Caption : Sort_Rule::Integer;
}

// The offset column, holding the widest values, is right-aligned, while counts are centred.
Qt::Alignment UDBase_Summary_Model::Column_Alignment(int Column) const
{
    if (Column == 0)
        return Qt::AlignLeft | Qt::AlignVCenter;
    return Column == Offset_Column() ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter;
}

// The field order matches Csv_Row: the sequence, the number set headers, the statistics captions
// and a final summary type field.
void UDBase_Summary_Model::Csv_Header(QOV_Csv_Line& Line) const
{
    Line.Text(QStringLiteral("Seq."));
    if (const TQOV_Lotto_Misc* lotto = host_.Lotto())
        Line.Set_Headers(lotto->User_Number_Sets);
    for (int c = 1; c < Column_Count(); ++c)
        Line.Text(Column_Caption(c));
    Line.Text(QStringLiteral("Summary Type"));
}

// Each number of each set becomes its own field. A position whose text lookup throws out_of_range
// leaves an empty field instead of stopping the export. The last field is the tab caption, under
// "Summary Type".
void UDBase_Summary_Model::Csv_Row(int SourceRow, QOV_Csv_Line& Line) const
{
    Line.Text(Cell_Text(SourceRow, 0));
    if (const TQOV_User_Lotto_DBase* db = host_.Database(); db && db->Entries.InRange(SourceRow)) {
        std::string location;
        const auto& sets = db->Entries[SourceRow].Numbers;
        for (int32_t s = 0; s < sets.Length(); ++s) {
            for (int32_t p = 0; p < sets[s].Length(); ++p) {
                std::string text;
                try {
                    db->EntryNumberText(SourceRow, s, p, location, text);
                } catch (const std::out_of_range&) {
                    text.clear();
                }
                Line.Number(qov_text::FromLatin1(text));
            }
        }
    }
    for (int c = 1; c < Column_Count(); ++c)
        Line.Text(Cell_Text(SourceRow, c));
    Line.Text(Tab_Caption());
}

// ---------------------------------------------------------------------------
// List frame

TMainFrame_UDBase_StatsSummary_List::TMainFrame_UDBase_StatsSummary_List(UDBase_Analysis_Host& Host,
                                                                         const Summary_Variant& Variant,
                                                                         int TabIndex, int32_t SetIndex,
                                                                         QWidget* parent)
    : QWidget(parent), host_(Host), variant_(Variant), tab_(TabIndex)
{
    // The object name carries the tab index, so lists on different tabs get different names.
    setObjectName(QStringLiteral("TMainFrame_UDBase_StatsSummary_List%1").arg(TabIndex));
    model_ = new UDBase_Summary_Model(Host, SetIndex);
    QOV_List_Kind kind;
    kind.Kind = DragDrop_Kind_Entries;
    kind.Source_Name = Variant.Source_Name;
    kind.Entries_Name = Variant.Entries_Name;
    kind.DragDrop_Error = QStringLiteral("Error setting up DragDrop Listings.");
    // The template is chosen per tab, numbered from 1, so tab 0 passes 1 to Two_Digits.
    kind.Template_Name = Variant.Template_Base + QStringLiteral("_") + qov_text::Two_Digits(TabIndex + 1) +
                         QStringLiteral(".html");
    // Each location is the variant's tag, a space and a fixed code; the tag "QOV Orbel Stats
    // Summary" gives "QOV Orbel Stats Summary 005016" for Select_List_Row. Only the HTML location
    // is the same for every variant.
    const std::string tag = std::string(Variant.Location_Tag) + " ";
    kind.Locations.Select_List_Row = tag + "005016";
    kind.Locations.ResortList = tag + "005017";
    kind.Locations.StartDrag = tag + "005018";
    kind.Locations.Store_DragDrop_Selection = tag + "005019";
    kind.Locations.Fill_DragDrop_Indices = tag + "005020";
    kind.Locations.Select_Rows_By_Mode = tag + "005022";
    kind.Locations.Csv_Header = tag + "005023";
    kind.Locations.Csv_Rows = tag + "005024";
    kind.Locations.Html = "QOV Lotto Stats Summary HTML 001001";
    frame_ = new TQOV_List_Frame(Host.List_Module(), std::move(kind), model_, this);
    frame_->PageProducer1.OnHTMLTag = [this](const QOV_Html_Tag& tag) { return HtmlTagValue(tag); };
    // A column per number set and per band, however many the game has.
    frame_->PageProducer1.OnRepeatCount = [this](const QString& name) {
        const TQOV_User_Lotto_DBase* db = host_.Database();
        // Repeat names compare case-insensitively; any name other than Sets or Bands repeats 0
        // times.
        if (name.compare(QLatin1String("Sets"), Qt::CaseInsensitive) == 0)
            return db ? static_cast<int>(db->Number_Sets.Length()) : 0;
        return name.compare(QLatin1String("Bands"), Qt::CaseInsensitive) == 0 ? model_->Decade_Columns() : 0;
    };
    // Which menu commands are enabled is worked out anew each time the popup opens.
    connect(frame_, &TQOV_List_Frame::Popup_Opening, this, [this] { popupOpening(); });

    HighlightEntries1 = frame_->PopupMenu1->addAction(QStringLiteral("Highlight Entries"));
    HighlightEntries1->setObjectName(QStringLiteral("HighlightEntries1"));
    connect(HighlightEntries1, &QAction::triggered, this, [this] { HighlightEntries(); });
    SavetoHTMLFile2 = frame_->PopupMenu1->addAction(QStringLiteral("Save to HTML File"));
    SavetoHTMLFile2->setObjectName(QStringLiteral("SavetoHTMLFile2"));
    // Saving runs only while the template exists, the same test popupOpening uses for enabling.
    connect(SavetoHTMLFile2, &QAction::triggered, this, [this] {
        if (frame_->Template_Exists())
            frame_->SaveHtml_Command();
    });
    frame_->PopupMenu1->addSeparator();
    ExportTo1 = frame_->PopupMenu1->addAction(QStringLiteral("Export to *.csv"));
    ExportTo1->setObjectName(QStringLiteral("ExportTo1"));
    connect(ExportTo1, &QAction::triggered, this,
            [this] { frame_->Export_Csv_Command(QStringLiteral("Export to CSV File (*.csv)")); });

    // "Seq." grows with the entries, whatever way the rows came.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { fitSequenceColumn(); });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { fitSequenceColumn(); });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { fitSequenceColumn(); });

    // Drops are accepted on both the view and the frame, and each drop goes to receiveDrop.
    frame_->Accept_Drops_On_View();
    frame_->Accept_Drops();
    connect(frame_, &TQOV_List_Frame::Dropped, this, [this] { receiveDrop(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
}

void TMainFrame_UDBase_StatsSummary_List::report(const QString& Text) const
{
    host_.Report_Error(Text);
}

void TMainFrame_UDBase_StatsSummary_List::SetupColumns()
{
    host_.Location((std::string(variant_.Location_Tag) + " 005001").c_str());
    model_->SetupColumns();
    QHeaderView* header = frame_->Header();
    header->setStretchLastSection(false);
    for (int c = 0; c < model_->Column_Count(); ++c) {
        // The offset column gets at least 75 pixels or the width of the largest offset, and other
        // columns start at 50. Every column then widens to fit its caption plus 12 pixels.
        const int width = c == model_->Offset_Column() ? std::max(75, widestOffsetText()) : 50;
        header->resizeSection(c, std::max(width, header->fontMetrics().horizontalAdvance(model_->Column_Caption(c)) + 12));
    }
    // The sequence fit is reset so its width is measured again for the new columns.
    sequenceFit_.Reset();
    fitSequenceColumn();
}

int TMainFrame_UDBase_StatsSummary_List::widestOffsetText() const
{
    // The highest offset the game has: its number of combinations.
    const TQOV_User_Lotto_DBase* db = host_.Database();
    if (!db)
        return 0;
    std::string location;
    int64_t highest = 0;
    try {
        // Out-of-range offsets measure as 0. Game kind 1 uses set 0's combination count, and kind
        // 2 uses the product of sets 0 and 1, computed in 64 bits; counts of 1000 and 50 give
        // 50000. Any exception from the counts falls back to 0.
        if (!db->OffsetsInRange())
            highest = 0;
        else if (db->GameKind() == 1 && db->Number_Sets.Length() > 0)
            highest = db->CombinationCount(0, location);
        else if (db->GameKind() == 2 && db->Number_Sets.Length() > 1)
            highest = int64_t{db->CombinationCount(0, location)} * db->CombinationCount(1, location);
    } catch (...) {
        highest = 0;
    }
    // The count is held to 0..INT32_MAX before its grouped text is measured, so a larger product
    // is measured as INT32_MAX.
    highest = std::clamp<int64_t>(highest, 0, INT32_MAX);
    return frame_->Cell_Width(qov_text::Grouped_Number(highest));
}

void TMainFrame_UDBase_StatsSummary_List::fitSequenceColumn()
{
    sequenceFit_.Fit(frame_->Header(), frame_->List_Font_Metrics(), model_->rowCount());
}

// While a batch is open only dirty is recorded, and the call that closes the last level comes back
// here. Otherwise the model takes pendingRows_ as its row count and the frame reloads everything.
void TMainFrame_UDBase_StatsSummary_List::showAgain()
{
    if (updating_ > 0) {
        dirty_ = true;
        return;
    }
    model_->Set_Row_Count(pendingRows_);
    frame_->Reload();
}

// Levels nest: each true adds one and each false removes one. A false with no level open is
// ignored, so the counter never goes negative. Only the false that closes the last level shows the
// list again, and only when something marked it dirty meanwhile.
void TMainFrame_UDBase_StatsSummary_List::Set_Updating(bool Updating)
{
    if (Updating) {
        ++updating_;
        return;
    }
    if (updating_ == 0)
        return;
    if (--updating_ == 0 && dirty_) {
        dirty_ = false;
        showAgain();
    }
}

void TMainFrame_UDBase_StatsSummary_List::ClearList()
{
    host_.Location((std::string(variant_.Location_Tag) + " 005002").c_str());
    frame_->Clear_Selection();
    // Zero pending rows and a full refresh empty the list; inside a batch the refresh waits for
    // the batch to end.
    pendingRows_ = 0;
    showAgain();
}

void TMainFrame_UDBase_StatsSummary_List::AddSummaryRow(int32_t Entry)
{
    host_.Location((std::string(variant_.Location_Tag) + " 005004").c_str());
    // Rows stand for entries 0..n-1; an entry beyond them brings the rows up to it.
    pendingRows_ = std::max(pendingRows_ + 1, Entry + 1);
    // A plain append happens only with no batch open and the new count exactly one above the
    // model's. Example: with 4 model rows, entry 4 makes pending 5 and is appended, while entry 7
    // makes pending 8 and forces a full refresh.
    if (updating_ > 0 || pendingRows_ != model_->Source_Row_Count() + 1) {
        showAgain();
        return;
    }
    // In a sorted list Insert_Last_Row only counts the row, so the frame reloads to place it.
    if (!model_->Insert_Last_Row())
        frame_->Reload();
}

void TMainFrame_UDBase_StatsSummary_List::AddSummaryRows(const std::vector<int32_t>& Entries)
{
    // In natural order each row is simply appended; a sorted list would sort
    // again for every row, so it shows them all at once.
    const bool sorted = !model_->Natural_Order();
    if (sorted)
        Set_Updating(true);
    for (int32_t e : Entries)
        AddSummaryRow(e);
    if (sorted)
        Set_Updating(false);
}

void TMainFrame_UDBase_StatsSummary_List::UpdateEntryRow(int32_t Entry)
{
    host_.Location((std::string(variant_.Location_Tag) + " 005013").c_str());
    // The range is checked against the model's rows, and the message shows the entry 1-based.
    if (Entry < 0 || Entry >= model_->Source_Row_Count()) {
        report(QStringLiteral("Error updating %1 Entry: %2").arg(variant_.Summary_Name).arg(Entry + 1));
        return;
    }
    // The refresh at the end of the batch covers this change.
    if (updating_ > 0) {
        dirty_ = true;
        return;
    }
    model_->Row_Changed(Entry);
}

void TMainFrame_UDBase_StatsSummary_List::DeleteEntryRow(int32_t Entry)
{
    host_.Location((std::string(variant_.Location_Tag) + " 005014").c_str());
    // The range is checked against pendingRows_, which also counts rows that an open batch has not
    // yet shown.
    if (Entry < 0 || Entry >= pendingRows_) {
        report(QStringLiteral("Error deleting %1 Entry: %2").arg(variant_.Summary_Name).arg(Entry + 1));
        return;
    }
    // Captions are entry numbers, so the rows after it are renumbered by the
    // shift of the entries themselves.
    frame_->Clear_Selection();
    // Only the count drops by one, and the full refresh then reads every row from the shifted
    // entries.
    --pendingRows_;
    showAgain();
}

// Deleting several entries takes three calls. Step 1 opens a batch, step 2 runs once per deleted
// index and lowers the count when the index is still below it, and step 3 clears the selection and
// closes the batch marked dirty, so the list refreshes once. Other step values do nothing, and
// this location tag is the same for every variant.
void TMainFrame_UDBase_StatsSummary_List::DeleteEntryRowStep(int Step, int32_t Index)
{
    host_.Location("QOV Orbel Stats Summary 005015");
    if (Step == 1) {
        Set_Updating(true);
    } else if (Step == 2) {
        // The check is against the shrinking count, which is why FollowEntriesDeleted passes
        // indices from highest to lowest.
        if (Index >= 0 && Index < pendingRows_) {
            --pendingRows_;
            dirty_ = true;
        }
    } else if (Step == 3) {
        frame_->Clear_Selection();
        dirty_ = true;
        Set_Updating(false);
    }
}

void TMainFrame_UDBase_StatsSummary_List::RenumberRows()
{
    host_.Location((std::string(variant_.Location_Tag) + " 005012").c_str());
    // The entries were put in a new order: each row reads its entry again.
    frame_->Clear_Selection();
    showAgain();
}

void TMainFrame_UDBase_StatsSummary_List::ResortList()
{
    // Sorting is skipped while a batch is open.
    if (updating_ == 0)
        frame_->ResortList();
}

void TMainFrame_UDBase_StatsSummary_List::Clear_List_Selection()
{
    host_.Location((std::string(variant_.Location_Tag) + " 005021").c_str());
    frame_->Clear_Selection();
}

void TMainFrame_UDBase_StatsSummary_List::popupOpening()
{
    // Selection commands need rows, while send-to, highlight and HTML need a selection. Export
    // needs both, and HTML also needs the template.
    const bool rows = model_->rowCount() > 0;
    const bool selected = frame_->Has_Selection();
    frame_->Enable_Selection_Commands(rows);
    frame_->Enable_SendTo(selected);
    HighlightEntries1->setEnabled(selected);
    ExportTo1->setEnabled(rows && selected);
    SavetoHTMLFile2->setEnabled(selected && frame_->Template_Exists());
}

void TMainFrame_UDBase_StatsSummary_List::HighlightEntries()
{
    host_.Location((std::string(variant_.Location_Tag) + " 005025").c_str());
    // Pending paints run before the host is asked to select entries.
    qov_platform::Paint_Pending();
    std::vector<int32_t> entries;
    for (int row : frame_->Selected_Source_Rows())
        entries.push_back(static_cast<int32_t>(model_->Row_Number(row) - 1));
    std::sort(entries.begin(), entries.end());
    host_.Select_Entries(entries);
}

QString TMainFrame_UDBase_StatsSummary_List::HtmlTagValue(const QOV_Html_Tag& Tag) const
{
    // The module's own tags read as in its entry list's report.
    if (std::optional<QString> own = host_.Html_Tag(Tag))
        return *own;
    host_.Location((std::string(variant_.Location_Tag) + " HTML 001002").c_str());
    const TQOV_Lotto_Misc* lotto = host_.Lotto();
    const TQOV_User_Lotto_DBase* db = host_.Database();
    const bool any = frame_->Has_Selection();
    // column(c) writes column c's cell text once per row through Html_Per_Row; every per-row tag
    // below uses it.
    auto column = [this](int c) { return frame_->Html_Per_Row([this, c](int row) { return model_->Cell_Text(row, c); }); };
    if (Tag.Is("Lotto_DBase_Caption"))
        return lotto ? qov_list::Html_Text(qov_text::FromShort(lotto->Title)) : QString();
    if (Tag.Is("Lotto_Numbers_Caption")) {
        // The level is 1-based, so level 1 reads Main_Number_Sets[0]; a level outside the sets
        // gives empty text.
        const int level = Tag.Level();
        if (!lotto || level < 1 || level > lotto->Main_Number_Sets.Length())
            return QString();
        return qov_list::Html_Text(qov_text::FromShort(lotto->Main_Number_Sets[level - 1].Title));
    }
    if (Tag.Is("DBase_Seq"))
        return column(0);
    if (Tag.Is("DBase_Numbers")) {
        // With no selection this tag is empty, and a level outside the database's sets gives a
        // line break. A row whose text lookup throws out_of_range gets an empty cell.
        const int level = Tag.Level();
        if (!any)
            return QString();
        if (!db || level < 1 || level > db->Number_Sets.Length())
            return QStringLiteral("<BR>");
        return frame_->Html_Per_Row([db, level](int row) {
            std::string location, text;
            try {
                db->EntryNumbersText(row, level - 1, location, text);
            } catch (const std::out_of_range&) {
                text.clear();
            }
            return qov_text::FromLatin1(text);
        });
    }
    if (Tag.Is("Stats_Summary_Caption"))
        return qov_list::Html_Text(model_->Tab_Caption());
    if (Tag.Is("Stats_Sections_X0ToX9_Caption") || Tag.Is("Stats_Sections_X0ToX9")) {
        const int level = Tag.Level();
        // Band levels run from 1 to Decade_Columns and map straight to model columns, because
        // column 1 is the first band; level 3 reads column 3, the third band.
        if (level < 1 || level > model_->Decade_Columns())
            return any ? QStringLiteral("<BR>") : QString();
        if (Tag.Is("Stats_Sections_X0ToX9"))
            return column(level);
        return any ? qov_list::Html_Text(model_->Column_Caption(level)) : QString();
    }
    // Sum, Even and Odd are three consecutive columns starting at Sum_Column.
    if (Tag.Is("Stats_Sections_Sum"))
        return column(model_->Sum_Column());
    if (Tag.Is("Stats_Sections_Even"))
        return column(model_->Sum_Column() + 1);
    if (Tag.Is("Stats_Sections_Odd"))
        return column(model_->Sum_Column() + 2);
    if (Tag.Is("Stats_Sections_Matrix_Offset"))
        return column(model_->Offset_Column());
    return QString();
}

void TMainFrame_UDBase_StatsSummary_List::receiveDrop()
{
    // The window is activated and pending paints run before the host adds the dropped entries. Any
    // exception from the drop is reported here and not passed on.
    window()->activateWindow();
    qov_platform::Paint_Pending();
    try {
        host_.Receive_Drop();
    } catch (...) {
        report(QStringLiteral("Error while adding DragDrop Entries."));
    }
}

// ---------------------------------------------------------------------------
// Window

TQOV_Tessaly_StatsSummary_Page::TQOV_Tessaly_StatsSummary_Page(UDBase_Analysis_Host& Host, Summary_Variant Variant,
                                                               QWidget* parent)
    : QWidget(parent),
      host_(Host), variant_(std::move(Variant))
{
    // The tab widget sits above the status bar, with no margins or spacing.
    setObjectName(QStringLiteral("TQOV_Tessaly_StatsSummary_Page"));
    setWindowTitle(variant_.Caption);
    qov_kit::Make_Companion_Window(*this, qov_platform::Companion_Role::Tool);
    setMinimumSize(470, 200);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PageControl1);
    layout->addWidget(StatusBar1);
}

void TQOV_Tessaly_StatsSummary_Page::setVisible(bool Visible)
{
    // The window is placed from Stats_Geometry only on going from hidden to shown, so a repeated
    // setVisible(true) leaves a shown window where it is.
    if (Visible && !isVisible()) {
        qov_ui::Place_Frame(*this, Stats_Geometry);
    }
    QWidget::setVisible(Visible);
}

QSize TQOV_Tessaly_StatsSummary_Page::sizeHint() const
{
    // The width is the widest list's full width plus twice the tab frame width plus 4, capped at
    // the client room when that is valid and never below the minimum width. Example: a widest list
    // of 600 with a frame of 1 gives 606. The height stays QWidget's own hint.
    int wanted = 0;
    for (const TMainFrame_UDBase_StatsSummary_List* list : lists_)
        wanted = std::max(wanted, list->Frame()->Full_Width());
    wanted += 2 * PageControl1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, PageControl1) + 4;
    const QSize room = qov_ui::Client_Room(*this);
    if (room.isValid())
        wanted = std::min(wanted, room.width());
    return QSize(std::max(minimumWidth(), wanted), QWidget::sizeHint().height());
}

void TQOV_Tessaly_StatsSummary_Page::showEvent(QShowEvent* Event)
{
    host_.Location("QOV User DBase Statistics Summary 005001");
    QWidget::showEvent(Event);
}

void TQOV_Tessaly_StatsSummary_Page::hideEvent(QHideEvent* Event)
{
    host_.Location("QOV User DBase Statistics Summary 005002");
    // Geometry is saved only for hides the application asks for, not for spontaneous ones coming
    // from the window system.
    if (!Event->spontaneous()) {
        Stats_Geometry = qov_ui::Frame_Of(*this);
    }
    QWidget::hideEvent(Event);
}

void TQOV_Tessaly_StatsSummary_Page::RebuildTabs()
{
    host_.Location("QOV User DBase Statistics Summary 005003");
    QOV_Busy_Cursor busy;
    // The old tabs are deleted before new ones are built, so lists_ never holds a deleted list.
    freeTabs();
    createTabs();
}

void TQOV_Tessaly_StatsSummary_Page::freeTabs()
{
    host_.Location("QOV User DBase Statistics Summary 005004");
    // Tabs are removed from last to first so the remaining indices stay valid. Each page is
    // deleted after removeTab, because removeTab does not delete the page.
    for (int t = PageControl1->count() - 1; t >= 0; --t) {
        QWidget* page = PageControl1->widget(t);
        PageControl1->removeTab(t);
        delete page;
    }
    lists_.clear();
}

void TQOV_Tessaly_StatsSummary_Page::createTabs()
{
    host_.Location("QOV User DBase Statistics Summary 005007");
    const TQOV_Lotto_Misc* lotto = host_.Lotto();
    // Without a game there are no sets and so no tabs.
    if (!lotto)
        return;
    const TQOV_User_Lotto_DBase* db = host_.Database();
    for (int32_t i = 0; i < lotto->User_Number_Sets.Length(); ++i) {
        const Lotto_Numbers_Framework& set = lotto->User_Number_Sets[i];
        // Multiplier sets get no tab. The tab index counts only the tabs made, while i stays the
        // set index: with set 1 a multiplier, set 2 gets tab 1.
        if (set.Multiplier)
            continue;
        const int tab = static_cast<int>(lists_.size());
        auto* list = new TMainFrame_UDBase_StatsSummary_List(host_, variant_, tab, i);
        list->setObjectName(QStringLiteral("tsStatGraph%1").arg(tab));
        // The caption callback reads the tab widget's current tab text each time it is called.
        list->Model()->Set_Tab_Caption([this] { return PageControl1->tabText(PageControl1->currentIndex()); });
        // Columns are set up before the tab is added, so it opens with its columns sized.
        list->SetupColumns();
        PageControl1->addTab(list, qov_text::Caption_Text(qov_text::FromShort(set.Title)));
        lists_.push_back(list);
    }
    // Tabs made while entries exist show them at once.
    const int32_t entries = db ? db->Entries.Length() : 0;
    // Existing entries are added in one batch, so each list reloads once instead of once per
    // entry.
    if (entries > 0) {
        SetListsUpdating(true);
        for (int32_t e = 0; e < entries; ++e)
            AddEntryRows(e);
        SetListsUpdating(false);
    }
}

void TQOV_Tessaly_StatsSummary_Page::ResortLists()
{
    host_.Location("QOV User DBase Statistics Summary 005008");
    each([](TMainFrame_UDBase_StatsSummary_List& l) { l.ResortList(); });
    // Resorted is not emitted while the host is closing.
    if (!host_.Closing())
        emit Resorted();
}

void TQOV_Tessaly_StatsSummary_Page::ClearLists()
{
    host_.Location("QOV User DBase Statistics Summary 005009");
    each([](TMainFrame_UDBase_StatsSummary_List& l) { l.ClearList(); });
}

void TQOV_Tessaly_StatsSummary_Page::SetListsUpdating(bool Updating)
{
    host_.Location("QOV User DBase Statistics Summary 005010");
    each([Updating](TMainFrame_UDBase_StatsSummary_List& l) { l.Set_Updating(Updating); });
}

void TQOV_Tessaly_StatsSummary_Page::AddEntryRows(int32_t Entry)
{
    host_.Location("QOV User DBase Statistics Summary 005011");
    each([Entry](TMainFrame_UDBase_StatsSummary_List& l) { l.AddSummaryRow(Entry); });
}

void TQOV_Tessaly_StatsSummary_Page::AddEntriesRows(const std::vector<int32_t>& Entries)
{
    host_.Location("QOV User DBase Statistics Summary 005011");
    each([&Entries](TMainFrame_UDBase_StatsSummary_List& l) { l.AddSummaryRows(Entries); });
}

void TQOV_Tessaly_StatsSummary_Page::UpdateEntryRows(int32_t Entry)
{
    host_.Location("QOV User DBase Statistics Summary 005014");
    each([Entry](TMainFrame_UDBase_StatsSummary_List& l) { l.UpdateEntryRow(Entry); });
}

void TQOV_Tessaly_StatsSummary_Page::DeleteEntryRows(int32_t Entry)
{
    host_.Location("QOV User DBase Statistics Summary 005012");
    each([Entry](TMainFrame_UDBase_StatsSummary_List& l) { l.DeleteEntryRow(Entry); });
}

void TQOV_Tessaly_StatsSummary_Page::DeleteEntryRowsStep(int Step, int32_t Index)
{
    host_.Location("QOV Orbel DBase Statistics Summary 005013");
    each([Step, Index](TMainFrame_UDBase_StatsSummary_List& l) { l.DeleteEntryRowStep(Step, Index); });
}

void TQOV_Tessaly_StatsSummary_Page::RenumberRows()
{
    host_.Location("QOV User DBase Statistics Summary 005015");
    each([](TMainFrame_UDBase_StatsSummary_List& l) { l.RenumberRows(); });
}

void TQOV_Tessaly_StatsSummary_Page::ClearSelections()
{
    host_.Location("QOV User DBase Statistics Summary 005017");
    each([](TMainFrame_UDBase_StatsSummary_List& l) { l.Clear_List_Selection(); });
}

void TQOV_Tessaly_StatsSummary_Page::FollowListReset(int32_t Entries)
{
    // A reset that follows a deletion is skipped once, because FollowEntriesDeleted already
    // brought the rows in line; clearing the flag lets the next reset rebuild.
    if (deletedInStep_) {
        deletedInStep_ = false;
        return;
    }
    // Otherwise the lists are emptied and refilled for entries 0..Entries-1 in one batch, so each
    // list reloads once.
    ClearLists();
    SetListsUpdating(true);
    for (int32_t e = 0; e < Entries; ++e)
        AddEntryRows(e);
    SetListsUpdating(false);
}

void TQOV_Tessaly_StatsSummary_Page::FollowEntriesDeleted(const std::vector<int32_t>& Entries)
{
    // An empty deletion list changes nothing.
    if (Entries.empty())
        return;
    // This outer level keeps the batch open past step 3, which closes only the inner level, so the
    // refresh comes once, at the final SetListsUpdating(false).
    SetListsUpdating(true);
    if (Entries.size() == 1) {
        DeleteEntryRows(Entries.front());
    } else {
        DeleteEntryRowsStep(1, -1);
        // The indices go from highest to lowest so each stays below the shrinking count. With 5
        // rows and entries {3,4}, forward order takes 3 (count 4) and then rejects 4, while
        // reverse order takes 4 and then 3, leaving 3 rows.
        for (auto it = Entries.rbegin(); it != Entries.rend(); ++it)
            DeleteEntryRowsStep(2, *it);
        DeleteEntryRowsStep(3, -1);
    }
    SetListsUpdating(false);
    // The flag is set after a single deletion too, so the next list reset is skipped either way.
    deletedInStep_ = true;
}

} // namespace qov_analysis
