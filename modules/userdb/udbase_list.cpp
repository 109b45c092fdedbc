/*
 * Shows a user lotto database as a list: column 0 is the sequence, then one column per number set,
 * then a last column of entry labels. Set_Database and Build_Columns must run first, because the
 * column count, the captions and the choice between integer and text sorting all come from the
 * database's sets. The frame adds the pop-up actions, sizes the columns from measured text, and
 * fills the HTML template through htmlTag. It keeps rows in step when callers report changes, with
 * Expect_Removal called before Reset_Rows for deletions. "Apply Sort" writes the displayed order
 * back into the database's entries.
 */
#include "modules/userdb/udbase_list.h"

#include "modules/list_frame/csv_writer.h"
#include "modules/userdb/udbase_operations.h"
#include "platform/qov_cells.h"
#include "host/shared/qov_error_report.h"
#include "framework/ui/qt_text.h"
#include "framework/set_numbers.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMimeData>

#include <algorithm>
#include <cmath>

namespace qov_userdb {

// ---------------------------------------------------------------- model

TQOV_UDBase_List_Model::TQOV_UDBase_List_Model(QString File_Caption, QObject* parent)
    : TQOV_List_Model(parent), fileCaption_(std::move(File_Caption))
{
}

void TQOV_UDBase_List_Model::Set_Database(const TQOV_User_Lotto_DBase* DB, const TQOV_Lotto_DBase* Lotto)
{
    db_ = DB;
    lotto_ = Lotto;
    Build_Columns();
}

void TQOV_UDBase_List_Model::Build_Columns()
{
    beginResetModel();
    // With no database sets_ is 0, so the later checks of the form Column <= sets_ never reach db_
    // on a null database.
    sets_ = db_ ? db_->Number_Sets.Length() : 0;
    packable_.assign(static_cast<std::size_t>(sets_), 0);
    for (int s = 0; s < sets_; ++s) {
        const Lotto_Numbers_Framework& set = db_->Number_Sets[s];
        // Each place of a key needs log2(Highest + 1) bits, and Highest is clamped to at least 1
        // so the base is never below 2. With Highest 49 that is log2(50) ≈ 5.64 bits, and 6
        // selections need ≈ 33.9 bits, so the set packs. With Highest 255 and 8 selections, 8 × 8
        // = 64 > 62, so that set sorts as text.
        const double bits = std::log2(double(std::max(qov_numbers::NumbersOf(set).Highest, 1)) + 1.0);
        packable_[static_cast<std::size_t>(s)] = bits * qov_numbers::SelectionsOf(set) <= 62.0;
    }
    endResetModel();
    // The rows are reloaded only after the column reset has ended, so the reloaded rows see the
    // new set count.
    Reload();
}

int TQOV_UDBase_List_Model::Source_Row_Count() const
{
    return db_ ? db_->Entries.Length() : 0;
}

QString TQOV_UDBase_List_Model::Column_Caption(int Column) const
{
    if (Column == 0)
        return QStringLiteral("Seq.");
    // Any column past the sets takes the file caption, not only File_Column().
    if (Column >= 1 && Column <= sets_)
        return qov_text::FromShort(db_->Number_Sets[Column - 1].Title);
    return fileCaption_;
}

QString TQOV_UDBase_List_Model::Numbers_Text(int Entry, int SetIndex) const
{
    // An entry with fewer set arrays than the database has sets gives an empty cell rather than an
    // out-of-range read.
    if (!db_ || !db_->Entries.InRange(Entry) || !db_->Entries[Entry].Numbers.InRange(SetIndex) ||
        !db_->Number_Sets.InRange(SetIndex))
        return QString();
    std::string location, text;
    db_->EntryNumbersText(Entry, SetIndex, location, text);
    return qov_text::FromLatin1(text);
}

QString TQOV_UDBase_List_Model::File_Text(int Entry) const
{
    if (!db_ || !db_->Entries.InRange(Entry))
        return QString();
    return qov_text::FromShort(db_->Entries[Entry].Label);
}

QString TQOV_UDBase_List_Model::Cell_Text(int SourceRow, int Column) const
{
    if (Column == 0)
        return TQOV_List_Model::Cell_Text(SourceRow, Column);
    // Column is at least 1 here, so Column - 1 is a valid set index for every set column.
    if (Column <= sets_)
        return Numbers_Text(SourceRow, Column - 1);
    return File_Text(SourceRow);
}

TQOV_List_Model::Sort_Rule TQOV_UDBase_List_Model::Column_Sort_Rule(int Column) const
{
    if (Column == 0)
        return Sort_Rule::Caption;
    // The integer rule is chosen only for sets whose key fits, so Integer_Value never overflows
    // its int64 result for these columns.
    if (Column <= sets_ && packable_[static_cast<std::size_t>(Column - 1)])
        return Sort_Rule::Integer;
    return Sort_Rule::Text;
}

std::optional<int64_t> TQOV_UDBase_List_Model::Integer_Value(int SourceRow, int Column) const
{
    const int s = Column - 1;
    if (s < 0 || s >= sets_ || !db_->Entries.InRange(SourceRow))
        return std::nullopt;
    const DynArray<DynArray<uint8_t>>& numbers = db_->Entries[SourceRow].Numbers;
    if (!numbers.InRange(s))
        return std::nullopt;
    const Lotto_Numbers_Framework& set = db_->Number_Sets[s];
    const int highest = std::max(qov_numbers::NumbersOf(set).Highest, 1);
    // The key is a base-(Highest + 1) number with the first place as the most significant digit.
    // Because every digit is below the base, comparing keys orders entries the same way as
    // comparing their numbers place by place.
    const uint64_t base = uint64_t(highest) + 1;
    const DynArray<uint8_t>& values = numbers[s];
    uint64_t key = 0;
    const int32_t places = qov_numbers::SelectionsOf(set);
    for (int32_t j = 0; j < places; ++j) {
        // A value above Highest is clamped to Highest, and a missing place counts as 0, so a short
        // or damaged entry still gets a key. Example, Highest 49 and numbers 3, 17, 42: ((0 × 50 +
        // 3) × 50 + 17) × 50 + 42 = 8392.
        const uint64_t v = j < values.Length() ? std::min<uint64_t>(values[j], uint64_t(highest)) : 0;
        key = key * base + v;
    }
    return static_cast<int64_t>(key);
}

Qt::Alignment TQOV_UDBase_List_Model::Column_Alignment(int Column) const
{
    // The sequence and file columns are left-aligned; only the set columns are centred.
    if (Column == 0 || Column > sets_)
        return Qt::AlignLeft | Qt::AlignVCenter;
    return Qt::AlignCenter;
}

void TQOV_UDBase_List_Model::Csv_Header(QOV_Csv_Line& Line) const
{
    Line.Text(QStringLiteral("Seq."));
    if (db_)
        Line.Set_Headers(db_->Number_Sets);
}

void TQOV_UDBase_List_Model::Csv_Row(int SourceRow, QOV_Csv_Line& Line) const
{
    // Row_Number is the source row + 1, so the CSV sequence is the entry's position in the
    // database, not the displayed row.
    Line.Text(QString::number(Row_Number(SourceRow)));
    std::string location, text;
    for (int s = 0; s < sets_; ++s) {
        // Each number of a set becomes its own CSV field, so a set with 6 selections writes 6
        // fields per row.
        const int32_t count = qov_numbers::SelectionsOf(db_->Number_Sets[s]);
        const DynArray<DynArray<uint8_t>>& numbers = db_->Entries[SourceRow].Numbers;
        for (int32_t j = 0; j < count; ++j) {
            // A short entry (a damaged source) writes empty fields, not a failure.
            if (numbers.InRange(s) && numbers[s].InRange(j)) {
                db_->EntryNumberText(SourceRow, s, j, location, text);
                Line.Number(qov_text::FromLatin1(text));
            } else {
                Line.Number(QString());
            }
        }
    }
}

// ---------------------------------------------------------------- frame

QOV_List_Kind TMainFrame_UDBase_List::Editor_Kind()
{
    QOV_List_Kind kind;
    kind.Kind = DragDrop_Kind_Entries;
    kind.Source_Name = qov_cell::QOV_Mem_Map_UDBase.data(); // a literal, so zero-terminated
    kind.Template_Name = QStringLiteral("Tessaly_List.html");
    // The HTML report and the CSV export both cover every row, not only the selected ones.
    kind.Html_Rows = QOV_List_Kind::Rows::All;
    kind.Csv_Rows = QOV_List_Kind::Rows::All;
    QOV_List_Locations& l = kind.Locations;
    l.Select_List_Row = "QOV DBaseBuilder 008001";
    l.ResortList = "QOV DBaseBuilder 008002";
    l.Use_Natural_Sort_Order = "QOV DBaseBuilder 008003";
    l.StartDrag = "QOV DBaseBuilder 008004";
    l.Store_DragDrop_Selection = "QOV DBaseBuilder 008005";
    l.Fill_DragDrop_Indices = "QOV DBaseBuilder 008006";
    l.Select_Rows_By_Mode = "QOV DBaseBuilder 008007";
    l.Csv_Header = "QOV DBaseBuilder 008008";
    l.Csv_Rows = "QOV DBaseBuilder 008009";
    l.Html = "QOV DBaseBuilder List HTML 001001";
    return kind;
}

TMainFrame_UDBase_List::TMainFrame_UDBase_List(QOV_List_Module Module, QOV_List_Kind Kind,
                                               TQOV_UDBase_List_Model* Model, QWidget* parent)
    : TQOV_List_Frame(std::move(Module), std::move(Kind), Model, parent), model_(Model)
{
    setObjectName(QStringLiteral("TMainFrame_UDBase_List"));
    SavetoHTMLFile2 = PopupMenu1->addAction(QStringLiteral("Save to HTML File"));
    SavetoHTMLFile2->setObjectName(QStringLiteral("SavetoHTMLFile2"));
    ApplySort1 = PopupMenu1->addAction(QStringLiteral("Apply Sort"));
    ApplySort1->setObjectName(QStringLiteral("ApplySort1"));
    PopupMenu1->addSeparator();
    Exporttocsv1 = PopupMenu1->addAction(QStringLiteral("Export to *.csv"));
    Exporttocsv1->setObjectName(QStringLiteral("Exporttocsv1"));
    connect(SavetoHTMLFile2, &QAction::triggered, this, [this] { SavetoHTMLFile2Click(); });
    connect(ApplySort1, &QAction::triggered, this, [this] { ApplySort1Click(); });
    connect(Exporttocsv1, &QAction::triggered, this, [this] { Exporttocsv1Click(); });
    // The template's tags are filled by htmlTag. A repeat block named "Sets" (in any case) repeats
    // once per number set; every other repeat name repeats zero times.
    PageProducer1.OnHTMLTag = [this](const QOV_Html_Tag& tag) { return htmlTag(tag); };
    PageProducer1.OnRepeatCount = [this](const QString& name) {
        return name.compare(QLatin1String("Sets"), Qt::CaseInsensitive) == 0 ? model_->Set_Count() : 0;
    };

    Accept_Drops();
    // The base frame's selection signal is forwarded as this frame's Selection_Changed.
    connect(this, &TQOV_List_Frame::Selection_Spans_Changed, this, &TMainFrame_UDBase_List::Selection_Changed);
}

void TMainFrame_UDBase_List::BuildColumns()
{
    // The model is rebuilt first, so the header has one section per new column before any of them
    // is resized.
    model_->Build_Columns();
    QHeaderView* header = Header();
    header->setMinimumSectionSize(20);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The sequence column starts at a fixed 50; fitSequenceColumn sets its final width at the end.
    header->resizeSection(0, 50);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    // Qt's pointSize() returns -1 for a font sized in pixels, so 9 is used then, and the result is
    // never below 1.
    const int fontSize = std::max(1, font().pointSize() > 0 ? font().pointSize() : 9);
    for (int s = 0; s < model_->Set_Count(); ++s) {
        const int32_t count = qov_numbers::SelectionsOf(model_->Database()->Number_Sets[s]);
        // Never narrower than its caption, so a one-number set's title stays readable.
        const int caption = header->fontMetrics().horizontalAdvance(model_->Column_Caption(s + 1)) + 16;
        // The width is the largest of 50, the caption plus 16, a per-number allowance, and the
        // widest value text. Example, a 9-point font and 6 selections: (9 - 1) × 4 × 5 = 160. A
        // one-number set gets no allowance at all.
        header->resizeSection(s + 1, std::max({50, caption, (fontSize - 1) * 4 * std::max(0, count - 1),
                                               widestNumbersText(s) + Number_Cell_Margin}));
    }
    // The file column is fixed at 215 and the last section does not stretch, so a wide window
    // leaves empty space rather than widening labels.
    header->resizeSection(model_->File_Column(), 215);
    header->setSectionResizeMode(model_->File_Column(), QHeaderView::Fixed);
    header->setStretchLastSection(false);
    // The fit is reset so the sequence width is measured again for the current row count.
    sequenceFit_.Reset();
    fitSequenceColumn();
}

int TMainFrame_UDBase_List::widestNumbersText(int SetIndex) const
{
    // The set's widest number or label repeated over every place of an entry,
    // written as the list writes it.
    const TQOV_User_Lotto_DBase* db = model_->Database();
    if (!db || !db->Number_Sets.InRange(SetIndex))
        return 0;
    const Lotto_Numbers_Framework& set = db->Number_Sets[SetIndex];
    const int32_t K = qov_numbers::SelectionsOf(set);
    if (K <= 0)
        return 0;
    // A scratch database with a copy of the sets and one entry. Only the measured set gets K
    // places, so the text comes from the same formatter the list uses.
    TQOV_User_Lotto_DBase probe;
    probe.Number_Sets = db->Number_Sets;
    probe.Entries.SetLength(1);
    probe.Entries[0].Numbers.SetLength(probe.Number_Sets.Length());
    probe.Entries[0].Numbers[SetIndex].SetLength(K);
    const QFontMetrics metrics = List_Font_Metrics();
    int widest = 0;
    const qov_numbers::Set_Numbers numbers = qov_numbers::NumbersOf(set);
    // Every value from Lowest to Highest is written into all K places. A value whose formatting
    // throws is skipped rather than failing the column sizing.
    for (int32_t n = numbers.Lowest; n <= numbers.Highest; ++n) {
        for (uint8_t& v : probe.Entries[0].Numbers[SetIndex])
            v = static_cast<uint8_t>(n);
        std::string location, text;
        try {
            probe.EntryNumbersText(0, SetIndex, location, text);
        } catch (...) {
            continue;
        }
        widest = std::max(widest, metrics.horizontalAdvance(qov_text::FromLatin1(text)));
    }
    return widest;
}

void TMainFrame_UDBase_List::fitSequenceColumn()
{
    sequenceFit_.Fit(Header(), List_Font_Metrics(), model_->Source_Row_Count());
}

void TMainFrame_UDBase_List::Expect_Removal(const std::vector<int32_t>& Entries)
{
    const int before = model_->Source_Row_Count();
    // The announced entries are stored sorted and without repeats, together with the row count
    // they refer to.
    expectedRemoval_ = SortedEntryIndexes(Entries, before);
    countBeforeRemoval_ = before;
}

void TMainFrame_UDBase_List::Reset_Rows()
{
    // The removal is treated as a removal only if the row count fell by exactly the announced
    // number. Example: 100 rows with 3 announced gives 97 and Rows_Removed; any other count gives
    // a full Reload.
    const bool removal = countBeforeRemoval_ >= 0 &&
                         model_->Source_Row_Count() ==
                             countBeforeRemoval_ - static_cast<int>(expectedRemoval_.size());
    if (removal)
        Rows_Removed(expectedRemoval_);
    else
        Reload();
    // The announcement is cleared either way, so a later Reset_Rows without Expect_Removal always
    // reloads.
    expectedRemoval_.clear();
    countBeforeRemoval_ = -1;
    fitSequenceColumn();
}

void TMainFrame_UDBase_List::AddEntryRow(int32_t)
{
    // The new row takes its place in the present sort.
    Reload();
    fitSequenceColumn();
}

void TMainFrame_UDBase_List::AddEntryRows(const std::vector<int32_t>& Entries)
{
    // One reload sorts once, however many rows came.
    if (Entries.empty())
        return;
    Reload();
    fitSequenceColumn();
}

void TMainFrame_UDBase_List::UpdateEntryRow(int32_t Entry)
{
    // Display_Row is negative when the entry has no displayed row; in that case only the resort
    // runs. The resort is needed because changed numbers may move the row.
    const int row = model_->Display_Row(Entry);
    if (row >= 0)
        emit model_->dataChanged(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
    ResortList();
}

void TMainFrame_UDBase_List::Select_Entries(const std::vector<int32_t>& Entries)
{
    // Source row e is entry e: a click on a number of a large list selects
    // thousands of rows at once.
    std::vector<char> flags(static_cast<std::size_t>(std::max(model_->Source_Row_Count(), 0)), 0);
    for (int32_t e : Entries) {
        if (e >= 0 && static_cast<std::size_t>(e) < flags.size())
            flags[static_cast<std::size_t>(e)] = 1;
    }
    Set_Current_Row(Select_Source_Rows(flags));
}

void TMainFrame_UDBase_List::Labels_Changed()
{
    const int rows = model_->rowCount();
    // Only the file column is repainted. With no rows, nothing is emitted, since index(-1, …)
    // would be invalid.
    if (rows > 0)
        emit model_->dataChanged(model_->index(0, model_->File_Column()), model_->index(rows - 1, model_->File_Column()));
}

void TMainFrame_UDBase_List::ClearListSelection()
{
    Clear_Selection();
}

std::vector<int32_t> TMainFrame_UDBase_List::Selected_Entries() const
{
    std::vector<int32_t> entries;
    for (int row : Selected_Source_Rows())
        entries.push_back(model_->Send_Index(row));
    return entries;
}

int32_t TMainFrame_UDBase_List::First_Selected_Entry() const
{
    const int first = First_Selected_Row();
    // First_Selected_Row is a display row; Source_Row maps it back before it becomes an entry
    // index.
    return first < 0 ? -1 : model_->Send_Index(model_->Source_Row(first));
}

void TMainFrame_UDBase_List::ApplySort1Click()
{
    // With no database provider, or a null database, the command does nothing.
    TQOV_User_Lotto_DBase* db = Writable_Database ? Writable_Database() : nullptr;
    if (!db)
        return;
    try {
        const int n = model_->rowCount();
        // A count mismatch throws before any entry is moved, so the database is left as it was and
        // only the error is reported.
        if (n != db->Entries.Length())
            throw std::runtime_error("list and database differ");
        // The entries move into the displayed order; the list shows 1..n again.
        DynArray<TQOV_User_Database_Structure> sorted;
        sorted.SetLength(n);
        for (int r = 0; r < n; ++r)
            sorted[r] = std::move(db->Entries[model_->Source_Row(r)]);
        db->Entries.Swap(sorted);
        ClearListSelection();
        // Sorting by the sequence column ascending makes the new database order the displayed
        // order, so the list shows 1..n again.
        Set_Sort_Order(0, true);
        Reload();
        emit Entries_Reordered();
    } catch (...) {
        if (Module().Reporter)
            Module().Reporter->Report_Error(false, QStringLiteral("Error while applying entries sort."));
    }
}

void TMainFrame_UDBase_List::Popup_Rules()
{
    const bool rows = model_->rowCount() > 0;
    Enable_Selection_Commands(rows);
    Exporttocsv1->setEnabled(rows);
    const bool currentFile = Has_Current_File && Has_Current_File();
    // "Save to HTML" needs the template file, plus either rows or a current file. The CSV export
    // needs rows.
    SavetoHTMLFile2->setEnabled((rows || currentFile) && Template_Exists());
    // "Apply Sort" is shown and enabled only while the list has rows in an order other than the
    // natural one.
    const bool sorted = !Is_Natural_Order() && rows;
    ApplySort1->setVisible(sorted);
    ApplySort1->setEnabled(sorted);
    Enable_SendTo(Has_Selection());
    emit Popup_Opening();
}

QString TMainFrame_UDBase_List::htmlTag(const QOV_Html_Tag& Tag) const
{
    const int sets = model_->Set_Count();
    if (Tag.Is("Lotto_DBase_Caption"))
        return model_->Lotto() ? qov_list::Html_Text(qov_text::FromShort(model_->Lotto()->Title)) : QString();
    if (Tag.Is("DBase_Numbers_Caption")) {
        // Tag levels are 1-based set numbers. An out-of-range level gives an empty caption, and
        // "<BR>" for the numbers tag.
        const int level = Tag.Level();
        if (level < 1 || level > sets)
            return QString();
        return qov_list::Html_Text(model_->Column_Caption(level));
    }
    if (Tag.Is("DBase_Seq"))
        return Html_Per_Row([](int row) { return QString::number(int64_t(row) + 1); });
    if (Tag.Is("DBase_Numbers")) {
        const int level = Tag.Level();
        if (level < 1 || level > sets)
            return QStringLiteral("<BR>");
        return Html_Per_Row([this, level](int row) { return model_->Numbers_Text(row, level - 1); });
    }
    if (Tag.Is("DBase_File_Name"))
        return Html_Per_Row([this](int row) { return model_->File_Text(row); });
    return QString();
}

} // namespace qov_userdb
