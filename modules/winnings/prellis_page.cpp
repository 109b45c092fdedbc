// The ticket checker's main window: the result list on top, the winnings
// display and the entry file centre on two tabs below, the progress bar at
// the bottom; and its answers to the host's messages.
#include "modules/winnings/prellis_page.h"
#include "platform/qov_pending_paint.h"

#include "framework/ui/message_page.h"
#include "framework/ui/number_text.h"
#include "framework/ui/window_geometry.h"
#include "modules/common/module_kit.h"
#include "platform/qov_cells.h"
#include "host/shared/qov_error_report.h"
#include "host/shared/qov_lottolist_map.h"
#include "platform/qov_shell.h"
#include "framework/ui/qt_text.h"
#include "modules/winnings/engine/winnings_settings.h"
#include "modules/list_frame/drop_receiver.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <stdexcept>

// Only the hint row, the tabs and the progress bar are made here; every child is parented to this
// page, and the result list arrives later through Prepare.
TQOV_Prellis_Page::TQOV_Prellis_Page(qov_kit::Module_Frame& Frame) : frame_(Frame)
{
    setObjectName(QStringLiteral("QOV_Prellis_Page"));
    setWindowTitle(QStringLiteral("Check Winnings"));
    // Minimising it would take the host's strip, its owner, with it.
    qov_kit::Make_Companion_Window(*this, qov_platform::Companion_Role::Tool);
    // 643 wide at first; wider where the desktop's font needs more room for
    // the result columns, which scroll meanwhile.
    setMinimumWidth(643);
    setMinimumHeight(421);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Tab order fixes the indices: Winnings is tab 0 and the file centre tab 1.
    PageControl1->addTab(buildDisplay(), QStringLiteral("Winnings"));
    PageControl1->addTab(buildFileCentre(), QStringLiteral("Q.O.V Files"));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // The 0 to 100 range matches the clamp in Set_Progress.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMaximumHeight(12);

    // Visible until the first LottoList_Changed, which shows it only while no draws are selected.
    Draw_List_Hint = new QWidget(this);
    Draw_List_Hint->setObjectName(QStringLiteral("Draw_List_Hint"));
    auto* hintText = new QLabel(QStringLiteral("No draws selected: select the draws to check in the \"Draw List\"."),
                                Draw_List_Hint);
    hintText->setObjectName(QStringLiteral("Draw_List_Hint_Text"));
    hintText->setTextFormat(Qt::PlainText);
    hintText->setWordWrap(true);
    ShowDrawList1 = new QPushButton(QStringLiteral("Show Draw List"), Draw_List_Hint);
    ShowDrawList1->setObjectName(QStringLiteral("ShowDrawList1"));
    connect(ShowDrawList1, &QPushButton::clicked, this, [this] { Show_Draw_List(); });
    auto* hintRow = new QHBoxLayout(Draw_List_Hint);
    hintRow->setContentsMargins(2, 0, 2, 0);
    hintRow->addWidget(hintText, 1);
    hintRow->addWidget(ShowDrawList1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 2);
    layout->setSpacing(4);
    layout->addWidget(Draw_List_Hint);
    layout->addStretch(1); // the result list takes this place in Prepare
    layout->addWidget(PageControl1);
    layout->addWidget(ProgressBar1);
}

TQOV_Prellis_Page::~TQOV_Prellis_Page()
{
    // The lists announce their emptying while the children go, after this
    // page is no longer a whole object: nothing of theirs may reach it then.
    destroying_ = true;
    // Either list may still be null, so each is checked; both the tree and its model are cut off
    // from this page.
    for (QTreeWidget* list : {Files_List, Dates_List}) {
        if (!list)
            continue;
        list->disconnect(this);
        list->model()->disconnect(this);
    }
}

const TQOV_Lotto* TQOV_Prellis_Page::Lotto() const
{
    // May be null; every caller in this page checks before using the database.
    return frame_.Host_Lotto<TQOV_Lotto>();
}

void TQOV_Prellis_Page::Report(const QString& Text) const
{
    frame_.Report_Error(false, Text);
}

void TQOV_Prellis_Page::Location(const char* Code) const
{
    frame_.Location = Code;
}

void TQOV_Prellis_Page::Set_Progress(int Percent)
{
    // Out-of-range values are pinned, for example 130 shows as 100 and -5 as 0.
    ProgressBar1->setValue(std::clamp(Percent, 0, 100));
}

WindowHandle TQOV_Prellis_Page::ownWindow() const
{
    return qov_platform::HandleOf(this);
}

DragDrop_Framework* TQOV_Prellis_Page::dragDrop() const
{
    // Null when the drag-drop cell cannot be written; Import_DragDrop_Entries and File_Saved
    // return early then.
    return frame_.Write<DragDrop_Framework>(qov_cell::Track_DragDrop);
}

// ---------------------------------------------------------------- opening

void TQOV_Prellis_Page::Prepare()
{
    // Each cell is opened with the size of the structure it carries; Closing closes the same four.
    pluginArray_.Open(qov_cell::Track_Plugin_Array, sizeof(DynArray<QOV_Plugin_Framework>));
    addonButtons_.Open(qov_cell::Track_Addon_Buttons, sizeof(DynArray<Plugin_Entry_Index>));
    pluginsMenu_.Open(qov_cell::Track_Plugins_Menu, sizeof(DynArray<Plugin_Entry_Index>));
    dragDropCell_.Open(qov_cell::Track_DragDrop, sizeof(DragDrop_Framework));
    // Set_Up uses Result_Model and Frame_LottoList, so Prepare must run before it.
    buildResultList();
}

void TQOV_Prellis_Page::Set_Up()
{
    const TQOV_Lotto* lotto = Lotto();
    if (!lotto)
        throw std::runtime_error("no draw database");

    Location("QOV Prellis 004005");
    // The defaults stand if the file is unreadable or the read throws, since groups_ is replaced
    // only by a completed read.
    groups_ = qov_winnings::Default_File_Groups();
    try {
        const qov_platform::IniFile ini(frame_.Settings_File());
        if (!ini.Readable())
            Report(QStringLiteral("Error while Loading Q.O.V Settings."));
        else
            groups_ = qov_winnings::Read_File_Groups(ini, qov_winnings::File_Groups_Section(frame_.User_Prefix(), *lotto));
    } catch (...) {
        Report(QStringLiteral("Error while Loading Q.O.V Settings."));
    }
    Fill_Dates_List();

    // The result user database, which other modules copy winning entries from.
    resultDb_ = qov_winnings::New_User_Database(*lotto);
    // The slot receives a borrowed pointer while resultDb_ keeps the database; if the cell cannot
    // be written the database exists but is not published.
    if (auto** slot = frame_.Write<TQOV_User_Lotto_DBase*>(qov_cell::QOV_Mem_Map_WinUDBase))
        *slot = resultDb_.get();

    // Files load before the display is built and refreshed, and the columns are built before their
    // widths are set below.
    Load_Files();
    Build_Display();
    Refresh_Display();
    Result_Model->Build_Result_Columns();
    QHeaderView* header = Frame_LottoList->Header();
    for (int c = 0; c < Result_Model->Column_Count(); ++c)
        header->setSectionResizeMode(c, QHeaderView::Interactive);
    // The widths laid out for an 8-point font, widened wherever the desktop's
    // font would cut a caption or a value: every hit must stay in sight.
    const QFontMetrics metrics = Frame_LottoList->List_Font_Metrics();
    auto caption = [&](int column) { return Result_Model->headerData(column, Qt::Horizontal).toString(); };
    // A column gets the largest of its base width, its caption's width and, when a sample is
    // given, the sample's cell width; for example fit(0, 50, "1234") never goes below 50.
    auto fit = [&](int column, int width, const QString& widest) {
        header->resizeSection(column, std::max({width, qov_text::Header_Width(*header, caption(column)),
                                                widest.isEmpty() ? 0 : Frame_LottoList->Cell_Width(widest)}));
    };
    // Starting at 1 sizes the number column for at least one digit even when no file has a user
    // database; the largest entry count among the files gives the widest number.
    int32_t entries = 1;
    for (const qov_winnings::QD5_DBase_File_Array_FrameWork& file : loaded_)
        if (file.User_Database)
            entries = std::max(entries, file.User_Database->Entries.Length());
    fit(0, 50, QString::number(entries));
    QString widestDate;
    for (const TQOV_Database_Structure& draw : lotto->Draws) {
        const QString date = qov_text::FromShort(draw.Date);
        // Dates are compared by measured advance, not by character count, because in a
        // proportional font a shorter string can be wider.
        if (metrics.horizontalAdvance(date) > metrics.horizontalAdvance(widestDate))
            widestDate = date;
    }
    fit(1, 70, widestDate);
    const int pointSize = 8;
    for (int s = 0; s < Result_Model->Set_Count(); ++s) {
        const Lotto_Numbers_Framework& set = lotto->User_Number_Sets[s];
        // The base width is 28 pixels per selection after the first: 6 selections give 4 * 7 * 5 =
        // 140, while 1 selection gives 0 and falls back to 50.
        fit(2 + s, std::max(50, 4 * (pointSize - 1) * (set.Total_Selections - 1)),
            qov_text::Widest_Numbers_Text(set, set.Total_Selections, metrics));
    }
    // These two columns have no sample text, so only the base width and the caption decide.
    fit(Result_Model->Winning_Type_Column(), 130, QString());
    fit(Result_Model->File_Column(), 175, QString());
}

void TQOV_Prellis_Page::Save_Groups(qov_platform::IniFile& Ini)
{
    const TQOV_Lotto* lotto = Lotto();
    if (!lotto)
        return;
    // Groups are written under the same section Set_Up reads them from, keyed by user prefix and
    // draw database; without a database nothing is written or reported.
    if (!qov_winnings::Write_File_Groups(Ini, qov_winnings::File_Groups_Section(frame_.User_Prefix(), *lotto), groups_))
        Report(QStringLiteral("Error while Saving Q.O.V Settings."));
}

void TQOV_Prellis_Page::Closing()
{
    // The cell is closed already; nobody may reach the database through it.
    disconnect(Frame_LottoList, &TQOV_List_Frame::About_To_Send, this, nullptr);
    dragDropCell_.Close();
    pluginArray_.Close();
    addonButtons_.Close();
    pluginsMenu_.Close();
}

void TQOV_Prellis_Page::closeEvent(QCloseEvent* event)
{
    // The frame hides the window unless the host closes the module.
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------- messages

void TQOV_Prellis_Page::LottoList_Changed()
{
    const LottoList_Map_Framework* record = frame_.Read<LottoList_Map_Framework>(qov_cell::QOV_LottoList_Map);
    // A missing cell counts as an empty selection.
    const bool none = !record || record->Indices.Length() == 0;
    Draw_List_Hint->setVisible(none);
    if (none) {
        // The list is cleared only when it shows rows, but the display is reset either way.
        if (Result_Model->Source_Row_Count() > 0)
            Clear_Results();
        Reset_Display();
        return;
    }
    // The draw-list window may change its selection while the check runs.
    const std::vector<int32_t> indexes(record->Indices.begin(), record->Indices.end());
    Check_Winnings(indexes.data(), static_cast<int32_t>(indexes.size()));
    Refresh_Display();
}

void TQOV_Prellis_Page::Check_Winnings(const int32_t* Indexes, int32_t Count)
{
    const TQOV_Lotto* lotto = Lotto();
    if (!lotto)
        return;
    Location("QOV Prellis 007001");
    QOV_Busy_Cursor busy;
    // Clear_Results also empties the result database and marks it unfilled, so fillResultDatabase
    // refills it from the new rows on its next call.
    Set_Progress(0);
    Clear_Results();
    qov_winnings::Check_Winnings(*lotto, loaded_, Indexes, Count, result_, nullptr,
                                 [this](int32_t p) { Set_Progress(p); });
    totals_ = result_.Totals;
    // The list shows the new rows only now, in the present sort.
    Result_Model->Show_Rows(static_cast<int>(result_.Rows.size()));
    Frame_LottoList->Reload();
    Set_Progress(0);
    qov_platform::Paint_Pending();
}

void TQOV_Prellis_Page::Clear_Results()
{
    // The model drops to 0 rows and the list reloads before the rows vector is cleared, so the
    // list never reads rows that are already gone.
    Result_Model->Show_Rows(0);
    Frame_LottoList->Reload();
    result_.Rows.clear();
    if (resultDb_)
        resultDb_->Entries.Clear();
    resultFilled_ = false;
}

void TQOV_Prellis_Page::fillResultDatabase()
{
    // Runs at most once per check, because resultFilled_ is reset only by Clear_Results.
    if (resultFilled_ || !resultDb_)
        return;
    qov_winnings::Fill_Result_Database(loaded_, result_, *resultDb_);
    resultFilled_ = true;
}

void TQOV_Prellis_Page::Import_DragDrop_Entries()
{
    Location("QOV Prellis 004006");
    const DragDrop_Framework* record = dragDrop();
    const TQOV_Lotto* lotto = Lotto();
    // Dropped rows always go into the first loaded file, so nothing happens without one that has a
    // user database.
    if (!record || !lotto || loaded_.empty() || !loaded_[0].User_Database)
        return;
    qov_receive::Drop_Source source(*record);
    // A refused drop is left silently, while a cell failure below is reported with the first flag
    // set, unlike the page's other reports.
    if (source.Status() == qov_receive::Drop_Source::State::Refused)
        return;
    QOV_Busy_Cursor busy;
    if (source.Status() == qov_receive::Drop_Source::State::Cell_Failed) {
        frame_.Report_Error(true, QString::fromLatin1(qov_receive::kCellErrorText));
        return;
    }
    const std::vector<int32_t>& rows = source.Rows();
    TQOV_User_DBase& into = *loaded_[0].User_Database;
    Set_Progress(0);
    // A source of draws takes precedence; entries are appended only when it offers no draws, and
    // with neither only the progress bar moves.
    if (const TQOV_Lotto_DBase* draws = source.Draws())
        qov_winnings::Append_Dropped_Draws(into, *draws, rows.data(), static_cast<int32_t>(rows.size()));
    else if (const TQOV_User_DBase* entries = source.Entries())
        qov_winnings::Append_Dropped_Entries(into, *entries, rows.data(), static_cast<int32_t>(rows.size()));
    Set_Progress(100);
    qov_platform::Paint_Pending();
    source.Close();
    Set_Progress(0);
    // The message is posted, not handled now, so the check reruns on the updated file after this
    // handler has returned.
    qov_platform::PostMessage(ownWindow(), WM_LOTTOLIST_CHANGED, 0, 0);
}

void TQOV_Prellis_Page::File_Saved()
{
    Location("QOV Prellis 004007");
    const DragDrop_Framework* record = dragDrop();
    const TQOV_Lotto* lotto = Lotto();
    if (!record || !lotto)
        return;
    // An empty name means no saved file to reload, and a failed reload returns before any message
    // is posted.
    const std::string name = qov_cell::Saved_File_Name(record->Source_Name);
    if (name.empty())
        return;
    int32_t count = 0;
    qov_winnings::File_Problems problems;
    if (!qov_winnings::Reload_Saved_File(*lotto, loaded_, name, count, problems))
        return;
    const QList<QTreeWidgetItem*> selected = Dates_List->selectedItems();
    const int group = selectedGroup();
    // The group's entry count changes only while exactly one date item and a group are selected;
    // the cast below follows the check that group is not negative.
    if (selected.size() == 1 && group >= 0) {
        qov_winnings::Set_Entry_Count(groups_[static_cast<std::size_t>(group)], name, count);
        Show_Group_Files();
    }
    qov_platform::PostMessage(ownWindow(), WM_LOTTOLIST_CHANGED, 0, 0);
}

void TQOV_Prellis_Page::reportProblems(const qov_winnings::File_Problems& Problems)
{
    if (Problems.Empty())
        return;
    TQOV_Message_Page* page = frame_.Message_Page();
    if (!page)
        return;
    // The message offers one OK button whose result is 1.
    page->ShowPage(qov_text::FromLatin1(qov_winnings::File_Problems_Message(Problems)), QStringLiteral("Error"),
                   TQOV_Message_Page::IconError, {1}, {QStringLiteral("&OK")});
}

// ---------------------------------------------------------------- loading

void TQOV_Prellis_Page::Load_Files()
{
    const TQOV_Lotto* lotto = Lotto();
    if (!lotto)
        return;
    Location("QOV Winnings FileCentre 001001");
    qov_winnings::File_Problems problems;
    try {
        QOV_Busy_Cursor busy;
        // The rows of the last check name entries of the files replaced here.
        Clear_Results();
        // loaded_ is replaced as a whole; if the read below throws it keeps the new files while
        // problems stays empty.
        loaded_ = qov_winnings::Load_Checked_Files(*lotto, groups_);
        problems = qov_winnings::Read_Loaded_Files(*lotto, loaded_, totals_, [this](int32_t p) { Set_Progress(p); });
        Set_Progress(0);
        Refresh_Display();
    } catch (...) {
        Set_Progress(0);
        Report(QStringLiteral("Error while Loading QD5 Files."));
    }
    // Problems are shown after the busy cursor has gone, and only when the read completed.
    reportProblems(problems);
}
