// The result list (the winning rows of the last check, their hits coloured,
// drag and "Send To" of the winning entries, the HTML report) and the
// winnings display below it.
#include "modules/winnings/prellis_page.h"

#include "framework/combinatorics.h"
#include "modules/common/list_module.h"
#include "framework/lotto.h"
#include "modules/list_frame/number_cell.h"
#include "platform/qov_cells.h"
#include "host/shared/qov_error_report.h"
#include "host/shared/qov_lottolist_map.h"
#include "framework/ui/qt_text.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Column numbers of the model's fixed text columns. The model file keeps the same two values, and
// the set, winning-type and file columns are found through the model instead.
constexpr int kSeqColumn = 0;
constexpr int kDateColumn = 1;

// Entry i of each table belongs together: caption i is named Label(i+1) and its value label
// kValueLabelNames[i]. So index 2 pairs "Total Cost" with Label8, the order Display_Value and the
// HTML total tags rely on.
const char* const kValueLabelNames[5] = {"Label6", "Label7", "Label8", "Label9", "Label10"};
const char* const kCaptionTexts[5] = {"Q.O.V File", "Total Entries", "Total Cost", "Total Winnings", "Win / Loose"};

} // namespace

// ---------------------------------------------------------------- painting

TQOV_Winnings_Delegate::TQOV_Winnings_Delegate(const TQOV_Prellis_Page& Page, const TQOV_Winnings_Model* Model,
                                               QObject* parent)
    : QStyledItemDelegate(parent), page_(Page), model_(Model)
{
}

// Paints only the set columns of rows whose file, entry and set resolve; every other cell gets the
// default painting. The view row is first turned into the row of the check result, so sorting the
// list does not mix up the colours.
void TQOV_Winnings_Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    // With the first set column at 2, column 3 is set 1; the sequence and date columns give a
    // negative set and fall back below.
    const int set = index.column() - model_->First_Set_Column();
    const int source = model_->Source_Row(index.row());
    const TQOV_Lotto* lotto = page_.Lotto();
    const auto& rows = page_.Result().Rows;
    if (set < 0 || set >= model_->Set_Count() || !lotto || source < 0 ||
        static_cast<std::size_t>(source) >= rows.size()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const qov_winnings::Winning_Row& row = rows[static_cast<std::size_t>(source)];
    const auto& files = page_.Loaded();
    // File_Index chooses the loaded file; an index outside the loaded files leaves udb null and
    // the cell painted plainly.
    const TQOV_User_Lotto_DBase* udb = row.File_Index >= 0 && static_cast<std::size_t>(row.File_Index) < files.size()
                                           ? files[static_cast<std::size_t>(row.File_Index)].User_Database.get()
                                           : nullptr;
    if (!udb || !udb->Entries.InRange(row.Entry_Index) || !udb->Number_Sets.InRange(set) ||
        !udb->Entries[row.Entry_Index].Numbers.InRange(set)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The item's background, selection and focus are drawn with the text removed, so the coloured
    // numbers painted below are the only text in the cell.
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    opt.text.clear();
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const bool selected = opt.state & QStyle::State_Selected;
    const QColor plain = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // Hit colours change with the selection so they stay distinct from the highlight: blue and
    // purple normally, red and green on a selected row.
    const QColor mainHit = selected ? QColor(255, 0, 0) : QColor(0, 0, 255);
    const QColor bonusHit = selected ? QColor(0, 128, 0) : QColor(128, 0, 128);
    // Row_Marks gives one mark list per set. A set with no list gets the empty one, and a position
    // past its list counts as mark 0, so those numbers keep the plain colour.
    const std::vector<std::vector<uint8_t>> marks = qov_winnings::Row_Marks(*lotto, files, row);
    const std::vector<uint8_t> none;
    const std::vector<uint8_t>& setMarks = static_cast<std::size_t>(set) < marks.size() ? marks[static_cast<std::size_t>(set)] : none;

    const DynArray<uint8_t>& numbers = udb->Entries[row.Entry_Index].Numbers[set];
    std::vector<QOV_Coloured_Number> cell;
    for (int32_t p = 0; p < numbers.Length(); ++p) {
        const uint8_t mark = static_cast<std::size_t>(p) < setMarks.size() ? setMarks[static_cast<std::size_t>(p)] : 0;
        const QColor colour = mark == qov_winnings::kMarkMain ? mainHit
                              : mark == qov_winnings::kMarkBonus ? bonusHit
                                                                  : plain;
        // Each number is shown by the label its own file's set gives it, not by its raw value.
        cell.push_back({qov_text::FromLatin1(qov_numbers::NumberLabelOf(udb->Number_Sets[set], numbers[p])), colour});
    }
    Paint_Coloured_Numbers(painter, opt, cell, plain);
}

// ---------------------------------------------------------------- the list

void TQOV_Prellis_Page::buildResultList()
{
    // The module is built with the four shared cells, among them the drag-and-drop cell the list's
    // dragging and Send To use.
    const QOV_List_Module module =
        qov_kit::Make_List_Module(frame_, this, {&dragDropCell_, &pluginArray_, &addonButtons_, &pluginsMenu_});

    // The list's kind: dragged and sent rows are entries from the named memory map, and the HTML
    // report uses Prellis.html over all rows. Each Locations code goes with one of the list's
    // steps.
    QOV_List_Kind kind;
    kind.Kind = DragDrop_Kind_Entries;
    kind.Source_Name = qov_cell::QOV_Mem_Map_WinUDBase.data();
    kind.Entries_Name = QStringLiteral("Lotto Entries");
    kind.DragDrop_Error = QStringLiteral("Error seting up DragDrop Listings.");
    kind.Template_Name = QStringLiteral("Prellis.html");
    kind.Html_Rows = QOV_List_Kind::Rows::All;
    kind.Locations.Select_Rows_By_Mode = "QOV Prellis 007002";
    kind.Locations.ResortList = "QOV Prellis 007003";
    kind.Locations.StartDrag = "QOV Prellis 007004";
    kind.Locations.Store_DragDrop_Selection = "QOV Prellis 007006";
    kind.Locations.Fill_DragDrop_Indices = "QOV Prellis 007007";
    kind.Locations.Html = "QOV Lotto List HTML 001001";

    // The model asks for the lotto through the lambda on each use, so it follows whatever database
    // the page has open at that moment.
    Result_Model = new TQOV_Winnings_Model([this] { return Lotto(); }, loaded_, result_);
    Frame_LottoList = new TQOV_List_Frame(module, kind, Result_Model, this);
    Frame_LottoList->setObjectName(QStringLiteral("Frame_LottoList"));
    Frame_LottoList->Set_Cell_Delegate(new TQOV_Winnings_Delegate(*this, Result_Model, Frame_LottoList));
    Frame_LottoList->Accept_Drops_On_View();
    // A drop on the list is taken only for entry records, and each accepted drop goes to
    // Receive_Drop with that kind.
    Frame_LottoList->Accept_Drops({DragDrop_Kind_Entries});
    connect(Frame_LottoList, &TQOV_List_Frame::Dropped, this, [this] { Receive_Drop(DragDrop_Kind_Entries); });
    // The winning entries are copied out only when another module takes them.
    connect(Frame_LottoList, &TQOV_List_Frame::About_To_Send, this, [this] { fillResultDatabase(); });
    Frame_LottoList->PageProducer1.OnHTMLTag = [this](const QOV_Html_Tag& tag) { return htmlTag(tag); };
    // Repeat blocks of the template: "Sets" repeats once per set column and "Divisions" once per
    // row of the winnings display, matched without case. Any other name repeats zero times.
    Frame_LottoList->PageProducer1.OnRepeatCount = [this](const QString& name) {
        if (name.compare(QLatin1String("Sets"), Qt::CaseInsensitive) == 0)
            return Result_Model->Set_Count();
        if (name.compare(QLatin1String("Divisions"), Qt::CaseInsensitive) == 0)
            return Display_List->topLevelItemCount();
        return 0;
    };

    QMenu* menu = Frame_LottoList->PopupMenu1;
    SavetoHTMLFile1 = menu->addAction(QStringLiteral("Save to HTML File"));
    SavetoHTMLFile1->setObjectName(QStringLiteral("SavetoHTMLFile1"));
    connect(SavetoHTMLFile1, &QAction::triggered, this, [this] { Save_Html(); });
    menu->addSeparator();
    RecheckWinnings1 = menu->addAction(QStringLiteral("Recheck Winnings"));
    RecheckWinnings1->setObjectName(QStringLiteral("RecheckWinnings1"));
    connect(RecheckWinnings1, &QAction::triggered, this, [this] { Recheck_Winnings(); });
    connect(Frame_LottoList, &TQOV_List_Frame::Popup_Opening, this, [this] { resultPopup(); });
    // The selection commands' short-cuts follow the rows and the selection.
    connect(Result_Model, &QAbstractItemModel::modelReset, this, [this] { resultPopup(); });
    connect(Frame_LottoList, &TQOV_List_Frame::Selection_Spans_Changed, this, [this] { resultPopup(); });
    // Applied once here so the commands match the empty list before the first reset or selection
    // change.
    resultPopup();

    // The page's layout is taken to be a vertical box whose item 1 is a placeholder. It is deleted
    // and the list put at the same index with stretch 1, so the list sits under the hint and takes
    // the spare height.
    auto* box = static_cast<QVBoxLayout*>(layout());
    delete box->takeAt(1); // the place kept for the list, below the hint
    box->insertWidget(1, Frame_LottoList, 1);
}

// Called on each popup, model reset and selection change, so it has to hold for any number of
// rows, none included.
void TQOV_Prellis_Page::resultPopup()
{
    // Once destroying_ is set, the signals that still arrive touch none of the widgets below.
    if (destroying_)
        return;
    // Selection commands need rows, saving to HTML needs the template, and Send To needs selected
    // rows.
    const bool rows = Result_Model->rowCount() > 0;
    Frame_LottoList->Enable_Selection_Commands(rows);
    SavetoHTMLFile1->setEnabled(Frame_LottoList->Template_Exists());
    Frame_LottoList->SendTo1->setEnabled(Frame_LottoList->Has_Selection());
}

// Passes the recheck to the draw-list window named in the shared LottoList map; if that record
// cannot be read, the command does nothing.
void TQOV_Prellis_Page::Recheck_Winnings()
{
    const LottoList_Map_Framework* record = frame_.Read<LottoList_Map_Framework>(qov_cell::QOV_LottoList_Map);
    if (record)
        qov_platform::PostMessage(record->List_Window, WM_LOTTOLIST_RECHECK, 0, 0);
}

// Same lookup as Recheck_Winnings, but the show request is sent rather than posted.
void TQOV_Prellis_Page::Show_Draw_List()
{
    const LottoList_Map_Framework* record = frame_.Read<LottoList_Map_Framework>(qov_cell::QOV_LottoList_Map);
    if (record)
        qov_platform::SendMessage(record->List_Window, WM_PLUGIN_SHOW, 0, 0);
}

// Selects every row whose winning-type cell equals WinningType exactly, case included, and scrolls
// to the topmost one. An empty list returns before the busy cursor and the progress bar.
void TQOV_Prellis_Page::Select_Winning_Type_Rows(const QString& WinningType)
{
    const int rows = Result_Model->rowCount();
    if (rows == 0)
        return;
    Location("QOV Prellis 007008");
    QOV_Busy_Cursor busy;
    Set_Progress(0);
    std::vector<char> flags(static_cast<std::size_t>(rows), 0);
    const int column = Result_Model->Winning_Type_Column();
    int first = -1;
    // Walking upward leaves first at the lowest matching row. Progress counts the rows done: with
    // 4 rows it goes from 1 of 4 at r = 3 to 4 of 4 at r = 0.
    for (int r = rows - 1; r >= 0; --r) {
        if (Result_Model->index(r, column).data().toString() == WinningType) {
            flags[static_cast<std::size_t>(r)] = 1;
            first = r;
        }
        Set_Progress(Progress_Percent(rows - r, rows));
    }
    Frame_LottoList->Select_Display_Rows(flags);
    if (first >= 0)
        Frame_LottoList->Scroll_To_Row(first);
    // The bar is cleared again whether or not a row matched.
    Set_Progress(0);
}

void TQOV_Prellis_Page::Save_Html()
{
    Frame_LottoList->SaveHtml_Command();
}

// Answers each template tag. With no lotto open, or for a tag not handled here, the answer is
// empty text.
QString TQOV_Prellis_Page::htmlTag(const QOV_Html_Tag& Tag) const
{
    const TQOV_Lotto* lotto = Lotto();
    if (!lotto)
        return QString();
    if (Tag.Is("Lotto_DBase_Caption"))
        return qov_list::Html_Text(qov_text::FromShort(lotto->Title));
    if (Tag.Is("DBase_Numbers_Caption")) {
        const int level = Tag.Level();
        // Checked before "level - 1", which overflows for the lowest int.
        return level >= 1 && lotto->User_Number_Sets.InRange(level - 1)
                   ? qov_list::Html_Text(qov_text::FromShort(lotto->User_Number_Sets[level - 1].Title))
                   : QString();
    }
    // Builds one text for the whole report from the given column's cell text of each source row,
    // the rows being chosen by the list frame.
    auto perRow = [this](int column) {
        return Frame_LottoList->Html_Per_Row(
            [this, column](int source) { return Result_Model->Cell_Text(source, column); });
    };
    if (Tag.Is("DBase_Seq"))
        return perRow(kSeqColumn);
    if (Tag.Is("Lotto_Date"))
        return perRow(kDateColumn);
    if (Tag.Is("DBase_Numbers")) {
        // Level is 1-based: with 3 set columns, level 2 gives the second set's column and level 4
        // gives a bare "<BR>". A tag without a level gives nothing.
        const std::optional<int> level = Tag.Level_Or_None();
        if (!level)
            return QString();
        if (*level < 1 || *level > Result_Model->Set_Count())
            return QStringLiteral("<BR>");
        return perRow(Result_Model->First_Set_Column() + *level - 1);
    }
    if (Tag.Is("Occurance_Type"))
        return perRow(Result_Model->Winning_Type_Column());
    if (Tag.Is("DBase_File_Name"))
        return perRow(Result_Model->File_Column());
    // The order matches Value_Labels, so QOV_File_TotalCost prints Label8's text as the display
    // shows it.
    const char* const totals[5] = {"QOV_File_Name", "QOV_File_TotalEntries", "QOV_File_TotalCost",
                                   "QOV_File_TotalWinnings", "QOV_File_TotalWinLoose"};
    for (int i = 0; i < 5; ++i)
        if (Tag.Is(totals[i]))
            return qov_list::Html_Text(Value_Labels[i]->text());
    // Both tags read the display row given by WinLevel, 1-based: the name tag gives its caption
    // and the count tag its hit count, each followed by "<BR>". A missing or out-of-range level
    // gives empty text.
    const bool name = Tag.Is("QOV_File_WinningType");
    if (name || Tag.Is("QOV_File_WinningType_Count")) {
        const std::optional<int> level = Tag.Level_Or_None(QStringLiteral("WinLevel"));
        if (!level || *level < 1 || *level > Display_List->topLevelItemCount())
            return QString();
        QTreeWidgetItem* item = Display_List->topLevelItem(*level - 1);
        return qov_list::Html_Text(item->text(name ? 0 : 1)) + QStringLiteral("<BR>");
    }
    return QString();
}

// ---------------------------------------------------------------- display

QWidget* TQOV_Prellis_Page::buildDisplay()
{
    auto* frame = new QWidget();
    frame->setObjectName(QStringLiteral("Frame_Winnings_Display"));
    Display_List = new QTreeWidget(frame);
    Display_List->setObjectName(QStringLiteral("ListView1"));
    Display_List->setColumnCount(2);
    Display_List->setHeaderHidden(true);
    Display_List->setRootIsDecorated(false);
    Display_List->setFrameShape(QFrame::NoFrame);
    Display_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    Display_List->setBackgroundRole(QPalette::Button);
    Display_List->setCursor(Qt::PointingHandCursor);
    Display_List->setColumnWidth(0, 185);
    Display_List->setColumnWidth(1, 110);
    // Fixed to the two column widths plus six pixels, so the panel beside it takes the rest of the
    // row.
    Display_List->setFixedWidth(185 + 110 + 6);
    // A click turns a division row into a selection of the result rows with that winning type.
    // Focus moves to the result list so the selection shows there, and any exception is reported
    // here instead of leaving the slot.
    connect(Display_List, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        Location("QOV Prellis 009005");
        try {
            const QString caption = item->text(0);
            Display_List->clearSelection();
            Frame_LottoList->Focus_List();
            Select_Winning_Type_Rows(caption);
        } catch (...) {
            Report(QStringLiteral("Error while selecting Winning Types."));
        }
    });

    auto* panel = new QWidget(frame);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(panel);
    // Row i holds caption Label(i+1) beside value label Label(i+6), which starts as kNoValue and
    // can be selected with the mouse for copying.
    for (int i = 0; i < 5; ++i) {
        auto* caption = new QLabel(QString::fromLatin1(kCaptionTexts[i]), panel);
        caption->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        Value_Labels[i] = new QLabel(QString::fromLatin1(qov_winnings::kNoValue), panel);
        Value_Labels[i]->setObjectName(QString::fromLatin1(kValueLabelNames[i]));
        Value_Labels[i]->setTextFormat(Qt::PlainText);
        Value_Labels[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(caption, i, 0);
        grid->addWidget(Value_Labels[i], i, 1);
    }
    // Stretching the value column and an empty sixth row keeps the five pairs packed at the top.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(5, 1);

    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(2, 2, 2, 2);
    row->addWidget(Display_List);
    row->addWidget(panel, 1);
    return frame;
}

// Makes one row per division line of the open lotto, each count starting at "0"; with no lotto the
// list is left empty.
void TQOV_Prellis_Page::Build_Display()
{
    Display_List->clear();
    const TQOV_Lotto* lotto = Lotto();
    if (!lotto)
        return;
    for (const qov_winnings::Division_Line& line : qov_winnings::Division_Lines(*lotto)) {
        auto* item = new QTreeWidgetItem(Display_List);
        item->setText(0, qov_text::FromLatin1(line.Caption));
        item->setText(1, QStringLiteral("0"));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Recomputes the texts from the running totals. When the number of divisions differs from the
// display's rows, the rows are built afresh first. The hit texts are then written only where both
// a row and a text exist.
void TQOV_Prellis_Page::Refresh_Display()
{
    const TQOV_Lotto* lotto = Lotto();
    if (!lotto)
        return;
    Location("QOV Prellis 009002");
    const qov_winnings::Winnings_Display_Values values = qov_winnings::Display_Values(*lotto, totals_);
    const qov_winnings::Display_Labels t = qov_winnings::Display_Labels_Of(values);
    if (Display_List->topLevelItemCount() != static_cast<int>(values.Divisions.size()))
        Build_Display();
    for (int i = 0; i < Display_List->topLevelItemCount() && i < t.Hits.size(); ++i)
        Display_List->topLevelItem(i)->setText(1, t.Hits[i]);
    const QString* texts[5] = {&t.File, &t.Entries, &t.Cost, &t.Winnings, &t.Balance};
    for (int i = 0; i < 5; ++i)
        Value_Labels[i]->setText(*texts[i]);
}

// Clears only the winnings and win-or-loss values and the hit counts; the file, entry and cost
// values stay as they were.
void TQOV_Prellis_Page::Reset_Display()
{
    Value_Labels[3]->setText(QString::fromLatin1(qov_winnings::kNoValue));
    Value_Labels[4]->setText(QString::fromLatin1(qov_winnings::kNoValue));
    for (int i = 0; i < Display_List->topLevelItemCount(); ++i)
        Display_List->topLevelItem(i)->setText(1, QStringLiteral("0"));
}

// Label numbers 6 to 10 map to Value_Labels 0 to 4, so 9 gives the total winnings text; any other
// number gives empty text.
QString TQOV_Prellis_Page::Display_Value(int Label) const
{
    return Label >= 6 && Label <= 10 ? Value_Labels[Label - 6]->text() : QString();
}
