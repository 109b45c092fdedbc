/*
 * Builds the statistics window: a tab per ball graph, a panel of ball or search statistics, the
 * draw list, the search pages and a progress bar. Clicking a number on a graph lists the draws
 * holding that ball and lets the panel read the list's rows for the count, first and last draw. A
 * search lists its draws the same way, becomes search_, and makes every graph recount over the
 * listed draws only. Setup_Graph_Tabs(true) rebuilds the tabs, while Setup_Graph_Tabs(false)
 * redraws them and then reselects balls or reruns the search according to refreshKind_.
 * Prepare_Lists must run before anything that shows statistics, because the panel and the searches
 * read Frame_LottoList, which only Prepare_Lists creates.
 */
#include "modules/statistics/statistics_page.h"
#include "platform/qov_pending_paint.h"

#include "framework/combinatorics.h"
#include "modules/common/list_module.h"
#include "host/shared/qov_error_report.h"
#include "host/shared/qov_plugin_records.h"
#include "platform/qov_window.h"
#include "framework/ui/number_text.h"
#include "framework/ui/qt_text.h"
#include "framework/ui/scrolled_content.h"
#include "framework/ui/window_geometry.h"
#include "modules/statistics/search_pages.h"
#include "modules/statistics/tab_rows.h"
#include "modules/statistics/summary_page.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QTabWidget>
#include <QItemSelection>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using qov_statistics::Graph_Target;

// Used for every count and draws-ago value that the panel and the bar hints show.
QString formatCount(int64_t value)
{
    return qov_text::Grouped_Number(value);
}

// An index outside Main_Number_Sets falls back to plain decimal, so a set of -1 with number 7
// gives "7".
QString numberLabel(const TQOV_Lotto& lotto, int32_t set, int32_t number)
{
    if (!lotto.Main_Number_Sets.InRange(set))
        return QString::number(number);
    return qov_text::FromLatin1(qov_numbers::NumberLabelOf(lotto.Main_Number_Sets[set], number));
}

// An out-of-range draw gives an empty string, so callers can pass row or hit indices without
// checking them first.
QString dateOf(const TQOV_Lotto& lotto, int32_t draw)
{
    return lotto.Draws.InRange(draw) ? qov_text::FromShort(lotto.Draws[draw].Date) : QString();
}

// The panel's title while it shows a ball; a search carries its own.
QString ballTitle()
{
    return QStringLiteral("Statistics for Ball");
}

} // namespace

// ---------------------------------------------------------------------------
// Ball statistics panel

TMainFrame_Stats_Display::TMainFrame_Stats_Display(TQOV_Statistics_Page& Page, QWidget* parent)
    : QFrame(parent), page_(Page)
{
    setObjectName(QStringLiteral("Frame_Stats_Display"));
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    // labels_ has 12 slots, and slot 0 stays null; the labels occupy slots 1..11 so each slot
    // matches the number in its object name, which is what Text() looks up.
    for (int i = 1; i <= 11; ++i) {
        auto* label = new QLabel(panel);
        label->setObjectName(QStringLiteral("Label%1").arg(i));
        label->setTextFormat(Qt::PlainText);
        // Each label's own palette is set to black text, so the values stay black whatever palette
        // the panel inherits.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
        labels_[i] = label;
    }
    // Label1 holds the title and Label2 the value, and these two are bold.
    QFont bold = labels_[1]->font();
    bold.setBold(true);
    labels_[1]->setFont(bold);
    labels_[2]->setFont(bold);
    // Captions left, values right; dates under their draws-ago values.
    // A search's value and description may be longer than the panel is wide.
    for (int i : {2, 11})
        labels_[i]->setWordWrap(true);
    grid->addWidget(labels_[1], 0, 0);
    grid->addWidget(labels_[2], 0, 1);
    // Label11 spans both columns of row 1 and holds the search description under the title.
    grid->addWidget(labels_[11], 1, 0, 1, 2);
    grid->addWidget(labels_[3], 2, 0);
    grid->addWidget(labels_[4], 2, 1);
    grid->addWidget(labels_[5], 3, 0);
    grid->addWidget(labels_[6], 3, 1);
    grid->addWidget(labels_[7], 4, 1);
    grid->addWidget(labels_[8], 5, 0);
    grid->addWidget(labels_[9], 5, 1);
    grid->addWidget(labels_[10], 6, 1);
    // Column 1 takes the spare width so long values fit. The empty row 7 absorbs spare height,
    // which keeps the rows packed at the top.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(7, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    // Fills the captions and "---" placeholders, so the panel is never blank before the first
    // selection.
    Reset_Display(true);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* save = PopupMenu1->addAction(QStringLiteral("Save to HTML File"));
    save->setObjectName(QStringLiteral("SavetoHTMLFile1"));
    // Frame_LottoList is null until Prepare_Lists runs, so the action does nothing before then.
    connect(save, &QAction::triggered, this, [this] {
        if (page_.Frame_LottoList)
            page_.Frame_LottoList->Save_Html();
    });
    // Whether saving is allowed is decided each time the menu opens, because the list may not
    // exist yet or may not allow HTML at that moment.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this, save] {
        save->setEnabled(page_.Frame_LottoList && page_.Frame_LottoList->Html_Allowed());
    });
    // The menu belongs to the inner panel, and pos is relative to that panel, so it is mapped to
    // global coordinates before the popup opens.
    panel->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(panel, &QWidget::customContextMenuRequested, this,
            [this, panel](const QPoint& pos) { PopupMenu1->popup(panel->mapToGlobal(pos)); });
}

// Finds a label by object name, so "Label4" returns the "N Times" count text. An unknown name
// gives an empty string. The list reads the panel through this via its Panel_Text hook.
QString TMainFrame_Stats_Display::Text(const char* Label) const
{
    for (int i = 1; i <= 11; ++i) {
        if (labels_[i]->objectName() == QLatin1String(Label))
            return labels_[i]->text();
    }
    return QString();
}

// Result is the draw count minus DrawNumber. Callers pass a zero-based index plus 1, so with 100
// draws index 89 gives 100 - 90 = "10", and the latest draw, index 99, gives "0".
QString TMainFrame_Stats_Display::Draws_Ago_Text(int64_t DrawNumber) const
{
    const TQOV_Lotto* lotto = page_.Lotto();
    return formatCount((lotto ? lotto->Draws.Length() : 0) - DrawNumber);
}

// Every call clears the description and puts "---" into value labels 2, 4, 6, 7, 9 and 10.
// WithTitles also restores the ball captions, and false keeps the captions a search set.
void TMainFrame_Stats_Display::Reset_Display(bool WithTitles)
{
    page_.Location("QOV Statistics 009002");
    if (WithTitles) {
        labels_[1]->setText(ballTitle());
        labels_[3]->setText(QStringLiteral("Total Times Drawn"));
        labels_[5]->setText(QStringLiteral("First Drawn"));
        labels_[8]->setText(QStringLiteral("Last Drawn"));
    }
    labels_[11]->clear();
    for (int i : {2, 4, 6, 7, 9, 10})
        labels_[i]->setText(QStringLiteral("---"));
}

// The counts and dates come from the rows already in the draw list, so the caller must list the
// draws before calling this.
void TMainFrame_Stats_Display::Show_Statistics(const Active_Search* Search, const QString& ValueText,
                                               bool RunSearchAgain, bool ClearBars, const QString& LastCaption,
                                               const QString& FirstCaption, const QString& TotalCaption,
                                               const QString& Subject)
{
    page_.Location("QOV Statistics 009001");
    // Index -1 with AllFrames clears the highlight on every graph.
    if (ClearBars)
        page_.Clear_Bar_Highlights(-1, false, true);
    labels_[1]->setText(Search ? Search->Title : ballTitle());
    // Under the title: what the graphs are filtered by while a bar is looked at.
    labels_[11]->setText(Search ? QString() : page_.Search_Description());
    // For a ball, Subject is its number label and ValueText its position text, joined by one
    // space.
    labels_[2]->setText(Subject + QStringLiteral(" ") + ValueText);
    labels_[3]->setText(TotalCaption);
    labels_[5]->setText(FirstCaption);
    labels_[8]->setText(LastCaption);
    // With a search shown, RunSearchAgain picks kind 2 (rerun on refresh) or kind 3 (reselect).
    // For a ball, false gives kind 1 with no search active and kind 3 while one still filters the
    // graphs.
    page_.Set_Refresh_Kind(Search ? RunSearchAgain : false);

    const qov_statistics::Draw_Rows& rows = page_.Frame_LottoList->Model()->Rows();
    const TQOV_Lotto* lotto = page_.Lotto();
    // An empty list or a missing database shows "Never Occured" for the count and both draws-ago
    // values, and "---" for both dates.
    if (rows.Count() == 0 || !lotto) {
        for (int i : {4, 6, 9})
            labels_[i]->setText(QStringLiteral("Never Occured"));
        labels_[7]->setText(QStringLiteral("---"));
        labels_[10]->setText(QStringLiteral("---"));
    } else {
        // Lowest_Draw and Highest_Draw are zero-based draw indices, hence the +1 passed to
        // Draws_Ago_Text.
        const int32_t first = rows.Lowest_Draw(), last = rows.Highest_Draw();
        labels_[4]->setText(formatCount(rows.Count()) + QStringLiteral(" Times"));
        labels_[6]->setText(Draws_Ago_Text(first + 1) + QStringLiteral(" Draws Ago"));
        labels_[7]->setText(dateOf(*lotto, first));
        labels_[9]->setText(Draws_Ago_Text(last + 1) + QStringLiteral(" Draws Ago"));
        labels_[10]->setText(dateOf(*lotto, last));
    }
    // Only a search refilters the graphs. The pending paint runs first so the panel's new text
    // appears before the slower redraw.
    if (Search) {
        qov_platform::Paint_Pending();
        page_.Redraw_Filtered_Graphs();
    }
}

// ---------------------------------------------------------------------------
// Ball graph

TMainFrame_Stats_Graph::TMainFrame_Stats_Graph(TQOV_Statistics_Page& Page, int FrameIndex,
                                               const Graph_Target& Target, const QString& TitleBase,
                                               QWidget* parent)
    : TQOV_Ball_Graph_Frame(Tag_Of(Target), parent), page_(Page), frameIndex_(FrameIndex), target_(Target),
      titleBase_(TitleBase)
{
    setObjectName(QStringLiteral("TMainFrame_Stats_Graph%1").arg(FrameIndex));
    // The chart carries its frame index as a property so code holding only the chart can find its
    // graph.
    Chart1->setProperty("Frame_Tag", FrameIndex);
    connect(OrganizeGraph1, &QAction::triggered, this, [this] { organizeClick(); });
    // Does nothing while no search is active. Otherwise it drops the search, restores the ball
    // captions and redraws every graph unfiltered, reselecting selected balls.
    connect(ResetGraphs1, &QAction::triggered, this, [this] {
        page_.Location("QOV Statistics 005025");
        qov_platform::Paint_Pending();
        if (!page_.Is_Filtered())
            return;
        page_.Clear_Search();
        page_.Frame_Stats_Display->Reset_Display(true);
        page_.Setup_Graph_Tabs(false);
    });
}

// Organising is offered only when the database has draws. Resetting is shown only while a search
// filters the graphs.
void TMainFrame_Stats_Graph::Menu_Opening()
{
    const TQOV_Lotto* lotto = page_.Lotto();
    OrganizeGraph1->setEnabled(lotto && lotto->Draws.Length() > 0);
    ResetGraphs1->setVisible(page_.Is_Filtered());
}

QString TMainFrame_Stats_Graph::positionText() const
{
    return Ball_Text(target_.Position);
}

void TMainFrame_Stats_Graph::setGraphTitle(const QString& Suffix)
{
    Set_Graph_Title(titleBase_ + positionText(), Suffix);
}

// Stores Filtered and Position so that Bar_Hint and later redraws use the same counts. The busy
// cursor is scoped and restores itself on return.
void TMainFrame_Stats_Graph::Draw_Graph(int Position, bool Filtered, bool Highlight, bool Organized)
{
    page_.Location("QOV Statistics 005005");
    const TQOV_Lotto* lotto = page_.Lotto();
    if (!lotto)
        return;
    QOV_Busy_Cursor busy;
    page_.Set_Progress(0);
    Set_Organized(Organized);
    filtered_ = Filtered;
    target_.Position = Position;
    setGraphTitle(Filtered ? page_.Search_Description() : QString());

    // Counts come from Stats(Filtered): the listed draws' counts, the published record or the
    // page's own counts.
    const std::vector<int32_t> counts = qov_statistics::Graph_Counts(page_.Stats(Filtered), target_);
    const int32_t labelSet = qov_statistics::Label_Set(*lotto, target_);
    const qov_statistics::Graph_Numbers numbers = qov_statistics::Numbers_Of(*lotto, target_);
    // An empty order vector is passed when the graph is not organised. The label lambda copies the
    // database pointer and the label set, so each bar label goes through numberLabel.
    Show_Counts(counts, Organized ? qov_statistics::Organised_Order(counts, numbers) : std::vector<int32_t>(),
                [lotto, labelSet](int number) { return numberLabel(*lotto, labelSet, number); }, numbers.First,
                numbers.Lowest);
    // Reselects only on a graph marked as selected, which re-lists its draws and refreshes the
    // panel.
    if (Highlight && hasSelection_)
        Select_Ball(selectedBall_);
    page_.Set_Progress(0);
}

// Remembers the ball, keeps the captions, then lists the draws holding the ball at this graph's
// target. The filter is passed only while a search is active, and is an empty function otherwise.
void TMainFrame_Stats_Graph::Select_Ball(int Ball)
{
    page_.Location("QOV Statistics 005012");
    const TQOV_Lotto* lotto = page_.Lotto();
    if (!lotto)
        return;
    selectedBall_ = Ball;
    TMainFrame_Stats_Display* display = page_.Frame_Stats_Display;
    display->Reset_Display(false);
    // While a search is active only its draws count.
    std::function<bool(int32_t)> passes;
    if (page_.Is_Filtered())
        passes = [this](int32_t draw) { return page_.Passes_Search(draw); };
    page_.Frame_LottoList->List_Draws_With_Ball(Ball, target_, passes);
    const QString label = numberLabel(*lotto, qov_statistics::Label_Set(*lotto, target_), Ball);
    // A negative ball restores the ball captions and placeholders instead of showing statistics. A
    // null search means Show_Statistics does not redraw the graphs.
    if (Ball >= 0)
        display->Show_Statistics(nullptr, positionText(), page_.Is_Filtered(), false,
                                 QStringLiteral("Last Drawn"), QStringLiteral("First Drawn"),
                                 QStringLiteral("Total Times Drawn"), label);
    else
        display->Reset_Display(true);
}

// Skips graphs that are not selected or whose ball was cleared. Otherwise it re-lists the draws
// and re-highlights the ball's bar, found through Bar_Of so the organised order is followed.
void TMainFrame_Stats_Graph::Reselect_Ball()
{
    page_.Location("QOV Statistics 005003-B");
    if (!hasSelection_ || selectedBall_ < 0)
        return;
    Select_Ball(selectedBall_);
    Highlight_Bar(Bar_Of_Selected_Ball());
}

// Clears this chart, then asks the page to clear every graph except the one recorded as
// Selected_Graph. Those other graphs also lose their selected ball, because Clear_Bar_Highlight
// resets it. A Bar of -1 leaves nothing highlighted.
void TMainFrame_Stats_Graph::Highlight_Bar(int Bar)
{
    page_.Location("QOV Statistics 005009");
    qov_platform::Paint_Pending();
    Chart1->Clear_Highlight();
    page_.Clear_Bar_Highlights(frameIndex_, false, false);
    if (Bar != -1)
        Chart1->Highlight_Bar(Bar);
}

void TMainFrame_Stats_Graph::Clear_Bar_Highlight()
{
    page_.Location("QOV Statistics 005010");
    Chart1->Clear_Highlight();
    // With -1, Reselect_Ball skips this graph until a ball is chosen again.
    selectedBall_ = -1;
}

int TMainFrame_Stats_Graph::Bar_Of_Selected_Ball() const
{
    // The graph knows which bar shows which number, organised or not.
    return Bar_Of(selectedBall_);
}

void TMainFrame_Stats_Graph::Build_Position_Menu()
{
    page_.Location("QOV Statistics 005006");
    try {
        const TQOV_Lotto* lotto = page_.Lotto();
        // The menu is offered only for a set target, not a group, whose set has at least two
        // selections. The item count is capped at qov_stats::kMaxNumber.
        const bool offered = lotto && !target_.Is_Group && lotto->Main_Number_Sets.InRange(target_.Index) &&
                             lotto->Main_Number_Sets[target_.Index].Total_Selections >= 2;
        const Lotto_Numbers_Framework* set = offered ? &lotto->Main_Number_Sets[target_.Index] : nullptr;
        Build_Ball_Menu(offered, set ? qov_text::FromShort(set->Title) : QString(),
                        set ? std::min(set->Total_Selections, qov_stats::kMaxNumber) : 0, [this](int k) {
                            page_.Location("QOV Statistics 005007");
                            qov_platform::Paint_Pending();
                            Draw_Graph(k, page_.Is_Filtered(), true, Organized());
                            Highlight_Bar(Bar_Of_Selected_Ball());
                        });
    } catch (...) {
        page_.Report(QStringLiteral("Error while setting up Statistics menu items."));
    }
}

void TMainFrame_Stats_Graph::organizeClick()
{
    page_.Location("QOV Statistics 005004");
    qov_platform::Paint_Pending();
    // Toggles the organisation without highlighting during the draw. The bar is highlighted
    // afterwards because the selected ball's bar moves when the order changes.
    Draw_Graph(target_.Position, page_.Is_Filtered(), false, !Organized());
    Highlight_Bar(Bar_Of_Selected_Ball());
}

void TMainFrame_Stats_Graph::Bar_Clicked(int Bar)
{
    page_.Location("QOV Statistics 005008");
    Click_Bar(Bar);
}

void TMainFrame_Stats_Graph::Number_Clicked(int Ball, int Bar)
{
    // The order matters. All graphs are unmarked and this one marked, then the ball's draws are
    // listed and shown. Next this graph is remembered as Selected_Graph, so Highlight_Bar clears
    // every other graph and spares this one.
    page_.Clear_Graph_Selections();
    page_.Mark_Graph_Selected(frameIndex_);
    Select_Ball(Ball);
    page_.Clear_Bar_Highlights(frameIndex_, true, false);
    Highlight_Bar(Bar);
}

QString TMainFrame_Stats_Graph::Bar_Hint(int Bar) const
{
    const TQOV_Lotto* lotto = page_.Lotto();
    // Shows no hint while the frame may close or the database has no draws.
    if (page_.Frame().May_Close() || !lotto || lotto->Draws.Length() == 0)
        return QString();
    try {
        const int number = Chart1->Number_Of_Bar(Bar);
        // Uses filtered_ from the last Draw_Graph, so the hint matches the bars shown.
        const Static_Stats_Framework& stats = page_.Stats(filtered_);
        const std::vector<int32_t> counts = qov_statistics::Graph_Counts(stats, target_);
        const int32_t first = qov_statistics::Numbers_Of(*lotto, target_).First;
        // The number must lie in [first, first + counts.size()). With first 1 and 45 counts, 1..45
        // pass and 46 gives no hint.
        if (number < first || number - first >= static_cast<int>(counts.size()))
            return QString();
        QString text = titleBase_ + QStringLiteral(": ") +
                       numberLabel(*lotto, qov_statistics::Label_Set(*lotto, target_), number) + positionText() +
                       QStringLiteral("\n");
        if (filtered_)
            text += page_.Search_Description() + QStringLiteral("\n");
        const int32_t count = counts[static_cast<std::size_t>(number - first)];
        text += QStringLiteral("Total Times Drawn: ") + formatCount(count) + QStringLiteral(" Times ");
        const Ball_Hit_Record* hit = qov_statistics::Hit_Of(stats, target_, number, first);
        // Dates are added only when a hit record exists and the count is nonzero.
        if (hit && count != 0) {
            text += QStringLiteral("\nFirst Drawn: ") + dateOf(*lotto, hit->First) + QStringLiteral("\nLast Drawn: ") +
                    dateOf(*lotto, hit->Last);
        }
        return text;
    } catch (...) {
        page_.Report(QStringLiteral("Error while Formating Statistics Graph Hint Text."));
        return QString();
    }
}

// ---------------------------------------------------------------------------
// Main window

TQOV_Statistics_Page::TQOV_Statistics_Page(qov_kit::Module_Frame& Frame) : frame_(Frame)
{
    setObjectName(QStringLiteral("TQOV_Statistics_Page"));
    setWindowTitle(QStringLiteral("Lotto Statistics"));
    // No maximise button: the height is fixed.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedHeight(460);
    // 791 is also the floor fitListWidth gives the content width.
    setMinimumWidth(791);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    // The graphs keep their half of the fixed height whatever the lists below ask for.
    PageControl1->setMinimumHeight(210);

    Frame_Stats_Display = new TMainFrame_Stats_Display(*this, this);
    Frame_Stats_Display->setFixedWidth(250);
    listPlace_ = new QWidget(this);
    auto* listLayout = new QVBoxLayout(listPlace_);
    listLayout->setContentsMargins(0, 0, 0, 0);
    Frame_Stats_SearchPages = new TMainFrame_Stats_SearchPages(*this, this);
    // Wide enough that the search tabs wrap to few lines under the graphs.
    Frame_Stats_SearchPages->setFixedWidth(360);
    Frame_Stats_SearchPages->TabRows->Sync();

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(8);

    // The lower row holds the panel, the list place (the only stretching member) and the search
    // pages. The list itself is added later by Prepare_Lists.
    auto* lower = lower_ = new QHBoxLayout();
    lower->setSpacing(4);
    lower->addWidget(Frame_Stats_Display);
    lower->addWidget(listPlace_, 1);
    lower->addWidget(Frame_Stats_SearchPages);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 2);
    layout->setSpacing(4);
    // Spare height is shared 5:4 between the graph tabs and the lower row.
    layout->addWidget(PageControl1, 5);
    layout->addLayout(lower, 4);
    layout->addWidget(ProgressBar1);
}

TQOV_Statistics_Page::~TQOV_Statistics_Page() = default;

// May be null when the host has no database, so most callers check before use.
const TQOV_Lotto* TQOV_Statistics_Page::Lotto() const
{
    return frame_.Host_Lotto<TQOV_Lotto>();
}

void TQOV_Statistics_Page::Report(const QString& Text) const
{
    frame_.Report_Error(false, Text);
}

void TQOV_Statistics_Page::Location(const char* Code) const
{
    // A const method, yet it writes into the frame, which is held by reference.
    frame_.Location = Code;
}

void TQOV_Statistics_Page::Set_Progress(int Percent)
{
    // Out-of-range values are clamped, so 130 shows as 100 and -5 as 0.
    ProgressBar1->setValue(std::clamp(Percent, 0, 100));
}

void TQOV_Statistics_Page::Prepare_Lists()
{
    // Opens the four shared cells, each with its table's size, before the list module that reads
    // through them is made.
    pluginArray_.Open(qov_cell::Track_Plugin_Array, sizeof(DynArray<QOV_Plugin_Framework>));
    addonButtons_.Open(qov_cell::Track_Addon_Buttons, sizeof(DynArray<Plugin_Entry_Index>));
    pluginsMenu_.Open(qov_cell::Track_Plugins_Menu, sizeof(DynArray<Plugin_Entry_Index>));
    dragDrop_.Open(qov_cell::Track_DragDrop, sizeof(DragDrop_Framework));

    QOV_List_Module module =
        qov_kit::Make_List_Module(frame_, this, {&dragDrop_, &pluginArray_, &addonButtons_, &pluginsMenu_});
    // The draw list has its selection sized by the host's plug-in manager.
    module.Sizing_Window = [this]() -> WindowHandle {
        const TQOV_Lotto* lotto = Lotto();
        // Without a database the sizing window is 0.
        return lotto ? lotto->Plugins_Window : 0;
    };

    // The model fetches the database through the lambda on each use, so it follows database
    // changes.
    auto* model = new TQOV_LottoList_Model([this] { return Lotto(); });
    QOV_LottoList_Hooks hooks;
    hooks.Panel_Text = [this](const char* label) { return Frame_Stats_Display->Text(label); };
    Frame_LottoList = new TMainFrame_LottoList(module, model, hooks, listPlace_);
    // The summary lists show the draw list's rows.
    QObject::connect(Frame_LottoList, &TMainFrame_LottoList::Rows_Changed, Frame_LottoList, [this] {
        if (summary_)
            summary_->Reload_Lists();
    });
    listPlace_->layout()->addWidget(Frame_LottoList);
    // Columns are prepared before fitListWidth because the list's full width depends on them.
    Frame_LottoList->Prepare_Columns();
    fitListWidth();

    TQOV_Statistics_StatsSummary_Page::Hooks summary;
    summary.Module = module;
    summary.Data.Lotto = [this] { return Lotto(); };
    summary.Data.Record = [this] { return Record(); };
    summary.Data.Rows = [this]() -> const qov_statistics::Draw_Rows* {
        // Null until the draw list exists.
        return Frame_LottoList ? &Frame_LottoList->Model()->Rows() : nullptr;
    };
    summary.Data.Active_Caption = [this] {
        return summary_ ? summary_->PageControl1->tabText(summary_->PageControl1->currentIndex()) : QString();
    };
    summary.Highlight = [this](const std::vector<int>& rows) { highlightSummaryRows(rows); };
    summary.Geometry = &Summary_Geometry;
    summary.Location = [this](const char* code) { Location(code); };
    // The frame owns the summary window. Own_Window returns a QWidget*, which is cast back to the
    // type just made.
    summary_ = static_cast<TQOV_Statistics_StatsSummary_Page*>(
        frame_.Own_Window(std::make_unique<TQOV_Statistics_StatsSummary_Page>(std::move(summary))));

    QMenu* popup = Frame_LottoList->List()->PopupMenu1;
    popup->addSeparator()->setObjectName(QStringLiteral("StatisticsSummary1"));
    QAction* show = popup->addAction(QStringLiteral("Statistics Summary"));
    show->setObjectName(QStringLiteral("N2"));
    // Shows and raises the summary window if it still exists.
    connect(show, &QAction::triggered, this, [this] {
        if (summary_) {
            summary_->show();
            summary_->raise();
        }
    });
}

void TQOV_Statistics_Page::fitListWidth()
{
    // The window opens as wide as the draw list needs to show every column,
    // as far as the screen allows; beyond that the list scrolls.
    // On a screen too small for the window its content scrolls, and the
    // content's layout and limits are those of the content widget.
    QWidget& content = qov_ui::Content_Of(*this);
    // With the list's minimum zeroed, the content's minimum measures everything else. For example,
    // a content minimum of 900 with a list hint of 300 gives others = 600.
    listPlace_->setMinimumWidth(0);
    lower_->invalidate();
    content.layout()->invalidate();
    const int others = content.layout()->minimumSize().width() - listPlace_->minimumSizeHint().width();
    // The whole frame, borders included, fits on the screen: moved to the
    // left edge, the window is never cut.
    const QSize client = qov_ui::Content_Room(*this);
    // With a 1200-wide client and others 600, room is 600. A wanted width of 800 then gives a list
    // of 600, and the content minimum becomes max(791, 1200). An invalid size gives no room, and
    // the list takes its full wanted width.
    const int room = client.isValid() ? client.width() - others : 0;
    const int wanted = Frame_LottoList->List()->Full_Width();
    const int list = room > 0 ? std::min(wanted, room) : wanted;
    // A hidden or minimised window measures nothing, so only the minimums change and the frame is
    // not moved or resized.
    const int before = isVisible() && !isMinimized() ? Width_To_Save() : 0;
    listPlace_->setMinimumWidth(list);
    lower_->invalidate();
    content.layout()->invalidate();
    content.setMinimumWidth(std::max(791, others + list));
    if (before <= 0)
        return;
    // Shown: as wide as the player had it, or as this game's list needs.
    Player_Width = before;
    qov_ui::Frame_Geometry frame = qov_ui::Frame_Of(*this);
    frame.Width = std::max(before, leastFrameWidth());
    qov_ui::Place_Frame(*this, frame);
}

int TQOV_Statistics_Page::leastFrameWidth() const
{
    // The content's minimum width plus the frame's left and right margins.
    const QMargins m = qov_ui::Frame_Margins(*this);
    return minimumWidth() + m.left() + m.right();
}

int TQOV_Statistics_Page::Width_To_Save() const
{
    const int now = qov_ui::Frame_Of(*this).Width;
    // Example: with a player width of 900 and a least width of 1100, a frame at 1100 saves 900,
    // while a frame the player widened to 1200 saves 1200.
    return now <= leastFrameWidth() && Player_Width > 0 && Player_Width < now ? Player_Width : now;
}

void TQOV_Statistics_Page::freeGraphTabs()
{
    Location("QOV Statistics 004009");
    // Tabs are removed from the last one. Deleting a tab deletes its graph, so Graph_Frames is
    // cleared afterwards and no dangling pointers remain.
    while (PageControl1->count() > 0) {
        QWidget* tab = PageControl1->widget(PageControl1->count() - 1);
        PageControl1->removeTab(PageControl1->count() - 1);
        delete tab;
    }
    Graph_Frames.clear();
    Selected_Graph = -1;
}

void TQOV_Statistics_Page::addGraph(const Graph_Target& Target, const QString& Caption)
{
    // The index equals the graph's place in Graph_Frames, which Mark_Graph_Selected and
    // Clear_Bar_Highlights rely on.
    const int index = static_cast<int>(Graph_Frames.size());
    auto* tab = new QWidget();
    tab->setObjectName(QStringLiteral("tsStatGraph%1").arg(PageControl1->count()));
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* graph = new TMainFrame_Stats_Graph(*this, index, Target, Caption, tab);
    layout->addWidget(graph);
    PageControl1->addTab(tab, qov_text::Caption_Text(Caption));
    Graph_Frames.push_back(graph);
    // A new graph starts at position 0, unorganised and without a highlight.
    graph->Draw_Graph(0, Is_Filtered(), false, false);
    graph->Build_Position_Menu();
}

void TQOV_Statistics_Page::buildGroupTabs()
{
    Location("QOV Statistics 004006");
    const TQOV_Lotto* lotto = Lotto();
    Location("QOV Statistics 004007");
    Group_Names = qov_statistics::Build_Groups(*lotto);
    // When the groups number as many as the sets, no group tabs are made.
    if (static_cast<int32_t>(Group_Names.size()) == lotto->Main_Number_Sets.Length())
        return;
    for (std::size_t g = 0; g < Group_Names.size(); ++g) {
        // Only a group of more than one set gets an "All (names)" tab. Group tabs come before the
        // set tabs.
        if (Group_Names[g].Sets.size() > 1)
            addGraph(Graph_Target{true, static_cast<int32_t>(g), 0},
                     QStringLiteral("All (") + qov_text::FromLatin1(Group_Names[g].Names) + QStringLiteral(")"));
    }
}

void TQOV_Statistics_Page::buildSetTabs()
{
    Location("QOV Statistics 004008");
    const TQOV_Lotto* lotto = Lotto();
    // One tab per main set, titled with the set's own title.
    for (int32_t s = 0; s < lotto->Main_Number_Sets.Length(); ++s)
        addGraph(Graph_Target{false, s, 0}, qov_text::FromShort(lotto->Main_Number_Sets[s].Title));
}

void TQOV_Statistics_Page::refreshOwnCounts()
{
    const TQOV_Lotto* lotto = Lotto();
    const Static_Stats_Framework* record = frame_.Read<Static_Stats_Framework>(qov_cell::Static_QOV_Mem_Map);
    // Own counts are made over draws 0..Length-1 only when the published record is missing or does
    // not fit the database.
    useOwn_ = lotto && (!record || !qov_statistics::Record_Fits(*record, *lotto));
    if (useOwn_)
        qov_stats::Count_Ball_Hits(*lotto, 0, lotto->Draws.Length() - 1, own_);
}

const Static_Stats_Framework& TQOV_Statistics_Page::Stats(bool Filtered) const
{
    // Filtered graphs always use the listed draws' counts.
    if (Filtered)
        return listed_;
    const TQOV_Lotto* lotto = Lotto();
    const Static_Stats_Framework* record = frame_.Read<Static_Stats_Framework>(qov_cell::Static_QOV_Mem_Map);
    // Read only what has the database's shape; the counts of our own count
    // otherwise (made by the same counter).
    if (record && lotto && qov_statistics::Record_Fits(*record, *lotto))
        return *record;
    return own_;
}

void TQOV_Statistics_Page::Setup_Graph_Tabs(bool Full)
{
    Location("QOV Statistics 004005");
    const TQOV_Lotto* lotto = Lotto();
    // The throw reaches callers. Database_Changed catches it as a std::exception.
    if (!lotto)
        throw std::runtime_error("no draw database");
    refreshOwnCounts();
    // A full setup drops every tab and the search, stores the database's shape for later
    // comparison, and builds group tabs, then set tabs, then the search pages and the summary
    // tabs.
    if (Full) {
        freeGraphTabs();
        search_ = Active_Search();
        refreshKind_ = 1;
        shape_ = qov_statistics::Shape_Of(*lotto);
        buildGroupTabs();
        buildSetTabs();
        Frame_Stats_SearchPages->SetupPages();
        if (summary_)
            summary_->RebuildTabs();
        built_ = true;
        return;
    }
    // The listed counts are redone first, so the filtered redraws below read current values.
    if (Is_Filtered())
        Compute_Listed_Statistics();
    for (TMainFrame_Stats_Graph* graph : Graph_Frames) {
        graph->Draw_Graph(graph->Position(), Is_Filtered(), false, graph->Organized());
        // Without a search, selected graphs reselect their ball at once.
        if (!Is_Filtered() && graph->Has_Selection())
            graph->Reselect_Ball();
    }
    // Kind 3 keeps the search and reselects. Kind 2 reruns it instead.
    if (Is_Filtered() && refreshKind_ == 3) {
        for (TMainFrame_Stats_Graph* graph : Graph_Frames) {
            if (graph->Has_Selection())
                graph->Reselect_Ball();
        }
    }
    if (Is_Filtered() && refreshKind_ == 2 && search_.Repeat) {
        Location("QOV Statistics 008018");
        // The search puts a new one in its place while it runs.
        const std::function<void()> repeat = search_.Repeat;
        repeat();
    }
}

void TQOV_Statistics_Page::Database_Changed()
{
    Location("QOV Statistics 004018");
    const TQOV_Lotto* lotto = Lotto();
    if (!lotto || !built_)
        return;
    try {
        // A changed shape rebuilds everything, including the list's columns and width. An equal
        // shape only redraws the graphs and repaints the rows.
        if (qov_statistics::Shape_Of(*lotto) != shape_) {
            // Other sets or other numbers: nothing of the old tabs, columns
            // or rows fits the new database.
            Frame_LottoList->Prepare_Columns();
            fitListWidth();
            Frame_LottoList->Clear_Draw_List();
            Frame_Stats_Display->Reset_Display(true);
            Setup_Graph_Tabs(true);
        } else {
            Setup_Graph_Tabs(false);
            Frame_LottoList->Repaint_Rows();
        }
    } catch (const std::exception&) {
        Report(QStringLiteral("Error while refreshing Statistics Graphs."));
    }
}

void TQOV_Statistics_Page::Clear_Search()
{
    Location("QOV Statistics 004014");
    search_ = Active_Search();
    // Kind 1 means the graphs count every draw.
    refreshKind_ = 1;
}

void TQOV_Statistics_Page::Set_Refresh_Kind(bool RunSearchAgain)
{
    Location("QOV Statistics 004017");
    // Kind 1 with no active search, 2 to rerun the search on refresh, 3 to reselect balls.
    refreshKind_ = !search_.Active() ? 1 : RunSearchAgain ? 2 : 3;
}

QString TQOV_Statistics_Page::Search_Description() const
{
    Location("QOV Statistics 008019");
    // Empty when no search is active or the search has no description.
    return search_.Active() && search_.Description ? search_.Description() : QString();
}

bool TQOV_Statistics_Page::Passes_Search(int32_t Draw) const
{
    // Every draw passes while no search is active. An active search without a Match passes none.
    if (!Is_Filtered())
        return true;
    Location("QOV Statistics 008019");
    return search_.Match && search_.Match(Draw);
}

TQOV_Message_Page* TQOV_Statistics_Page::Message_Page() const
{
    return frame_.Message_Page();
}

QWidget* TQOV_Statistics_Page::Own_Window(std::unique_ptr<QWidget> Window)
{
    return frame_.Own_Window(std::move(Window));
}

void TQOV_Statistics_Page::Run_Search(Active_Search Search, const Search_Shown& Shown)
{
    // Without a database, nothing is listed or shown.
    if (!Lotto())
        return;
    Frame_Stats_Display->Reset_Display(false);
    if (Shown.Listing_Location)
        Location(Shown.Listing_Location);
    Set_Progress(0);
    // The search's draws are listed with progress reported into the bar, which is reset to 0
    // before and after.
    Frame_LottoList->List_Search_Draws(Search, [this](int percent) { Set_Progress(percent); });
    Set_Progress(0);
    if (Shown.Listed_Location)
        Location(Shown.Listed_Location);
    Frame_LottoList->Finish_Draw_List();
    // search_ is replaced only after listing. Show_Statistics then gets it through &search_,
    // Is_Filtered turns true, and the graphs recount over the new list.
    search_ = std::move(Search);
    // Machine captions read "Used" where the others read "Occurrences".
    const bool machine = Shown.Machine_Captions;
    Frame_Stats_Display->Show_Statistics(
        &search_, Shown.Sub_Caption, true, true,
        machine ? QStringLiteral("Last Used") : QStringLiteral("Last Occurrences"),
        machine ? QStringLiteral("First Used") : QStringLiteral("First Occurrences"),
        machine ? QStringLiteral("Total Times Used") : QStringLiteral("Total Occurrences"), Shown.Subject);
}

void TQOV_Statistics_Page::Show_Again(const QString& Subject)
{
    // Reshows the current list with occurrence captions and an empty value text. Without an active
    // search this acts as a ball view and the graphs are not redrawn.
    Frame_Stats_Display->Show_Statistics(search_.Active() ? &search_ : nullptr, QString(), true, true,
                                         QStringLiteral("Last Occurrences"),
                                         QStringLiteral("First Occurrences"), QStringLiteral("Total Occurrences"),
                                         Subject);
}

const Static_Stats_Framework* TQOV_Statistics_Page::Record() const
{
    // Returned as read, and may be null. Stats and refreshOwnCounts check it with Record_Fits
    // before using its counts.
    return frame_.Read<Static_Stats_Framework>(qov_cell::Static_QOV_Mem_Map);
}

void TQOV_Statistics_Page::highlightSummaryRows(const std::vector<int>& Rows)
{
    TQOV_List_Frame* list = Frame_LottoList->List();
    // In natural order, source row r is display row r, so the summary's rows can be flagged
    // directly.
    list->Use_Natural_Sort_Order(true);
    // The rows are those of the natural order: source row r is display row r.
    std::vector<char> flags(static_cast<std::size_t>(std::max(list->Model()->rowCount(), 0)), 0);
    // Rows outside the list are ignored. With 10 rows, {2, 5, 99} flags rows 2 and 5 only.
    for (int row : Rows) {
        if (row >= 0 && static_cast<std::size_t>(row) < flags.size())
            flags[static_cast<std::size_t>(row)] = 1;
    }
    list->Select_Display_Rows(flags);
    // The list's own sort is restored after selecting, and the view scrolls to the first selected
    // row.
    list->Use_Natural_Sort_Order(false);
    list->Scroll_To_Row(list->First_Selected_Row());
}

void TQOV_Statistics_Page::Compute_Listed_Statistics()
{
    Location("QOV Statistics 005016");
    // Counts over the list's current rows. Without a database listed_ keeps its old counts.
    if (const TQOV_Lotto* lotto = Lotto())
        qov_statistics::Count_Listed_Draws(*lotto, Frame_LottoList->Model()->Rows(), listed_);
}

void TQOV_Statistics_Page::Redraw_Filtered_Graphs()
{
    Location("QOV Statistics 004019");
    // Nothing happens unless a search filters the graphs and at least one graph exists.
    if (!Is_Filtered() || Graph_Frames.empty())
        return;
    Compute_Listed_Statistics();
    for (TMainFrame_Stats_Graph* graph : Graph_Frames)
        graph->Draw_Graph(graph->Position(), true, false, graph->Organized());
}

void TQOV_Statistics_Page::Mark_Graph_Selected(int Index)
{
    Location("QOV Statistics 004011");
    // An out-of-range index is ignored.
    if (Index >= 0 && Index < static_cast<int>(Graph_Frames.size()))
        Graph_Frames[static_cast<std::size_t>(Index)]->Set_Selection(true);
}

void TQOV_Statistics_Page::Clear_Graph_Selections()
{
    Location("QOV Statistics 004012");
    for (TMainFrame_Stats_Graph* graph : Graph_Frames)
        graph->Set_Selection(false);
}

void TQOV_Statistics_Page::Clear_Bar_Highlights(int Index, bool Remember, bool AllFrames)
{
    Location("QOV Statistics 004010");
    // With Remember set, only Index is recorded as Selected_Graph and nothing is cleared.
    if (Remember) {
        Selected_Graph = Index;
        return;
    }
    // Otherwise Index is unused: every graph is cleared, or every graph except Selected_Graph
    // unless AllFrames is set.
    for (std::size_t i = 0; i < Graph_Frames.size(); ++i) {
        if (AllFrames || static_cast<int>(i) != Selected_Graph)
            Graph_Frames[i]->Clear_Bar_Highlight();
    }
}
