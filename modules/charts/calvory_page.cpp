/*
 * The draw-chart window builds a panel of zoom buttons and display check boxes, the chart and a
 * status bar, and connects each control straight to a chart method. Setup_Chart plots the host's
 * draws, creates the chart's user database and plots the borders. It then posts
 * WM_LOTTOLIST_CHANGED to its own window, so LottoList_Changed reads the draw list's selection
 * once set-up has returned. Drops arrive at Receive_Drop either as WM_DROP_DATA or through the
 * event filter on the chart, and Import_Dropped_Entries copies the entries the drag-and-drop
 * record names into the chart database. A Ctrl-click on a draw goes back to the draw-list window
 * through Highlight_Draw_In_List.
 */
#include "modules/charts/calvory_page.h"
#include "platform/qov_pending_paint.h"

#include "modules/list_frame/drop_receiver.h"
#include "modules/list_frame/list_frame.h"
#include "modules/common/module_kit.h"
#include "platform/qov_cells.h"
#include "host/shared/qov_error_report.h"
#include "host/shared/qov_lottolist_map.h"
#include "framework/combinatorics.h"
#include "framework/ui/qt_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

// Each public step stores one of these strings in frame_.Location on entry.
constexpr char kLocationSetup[] = "QOV Lotto Calvory 001005";
constexpr char kLocationDrop[] = "QOV Lotto Calvory 001006";
constexpr char kLocationImport[] = "QOV Lotto Calvory 002010";
constexpr char kLocationHighlight[] = "QOV Lotto Calvory 002014";
constexpr char kLocationSelected[] = "QOV Lotto Calvory 002015";

} // namespace

TQOV_Lotto_Calvory_Page::TQOV_Lotto_Calvory_Page(qov_kit::Module_Frame& Frame) : frame_(Frame)
{
    setObjectName(QStringLiteral("TQOV_Lotto_Calvory_Page"));
    setWindowTitle(QStringLiteral("Lotto Calvory"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* top = new QHBoxLayout(Panel1);
    top->setContentsMargins(6, 4, 6, 4);
    top->setSpacing(6);
    // Zoom In and Zoom Out call Zoom_Percent with 125 and 75 through the connections at the end of
    // the constructor.
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("Zoom In"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("Zoom Out"), Panel1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    CheckBox1 = new QCheckBox(QStringLiteral("Show Labels"), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("Show Hints"), Panel1);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    // Hints start on. Setup_Chart passes this box's state to the chart, so the chart's hint flag
    // follows it after every set-up.
    CheckBox2->setChecked(true);
    CheckBox3 = new QCheckBox(QStringLiteral("Show Borders"), Panel1);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    CheckBox3->setChecked(true);
    CheckBox4 = new QCheckBox(QStringLiteral("Show Border Captions"), Panel1);
    CheckBox4->setObjectName(QStringLiteral("CheckBox4"));
    for (QWidget* w : {static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(BitBtn2),
                       static_cast<QWidget*>(CheckBox1), static_cast<QWidget*>(CheckBox2),
                       static_cast<QWidget*>(CheckBox3), static_cast<QWidget*>(CheckBox4)}) {
        // The captions are never cut: a wider font widens the window instead.
        w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        top->addWidget(w);
    }
    top->addStretch(1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The doubled "&&" shows one literal ampersand in a Qt menu caption.
    QAction* clear = PopupMenu1->addAction(QStringLiteral("Clear Drag && Drop Entries"));
    clear->setObjectName(QStringLiteral("ClearDragDropEntries1"));
    // The menu opens only on right-clicks over the panel, at the click mapped to screen
    // coordinates.
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(Panel1->mapToGlobal(pos)); });

    Frame_Calvory_Graphs = new TMainFrame_Calvory_Graphs(this);
    Frame_Calvory_Graphs->setObjectName(QStringLiteral("Frame_Calvory_Graphs"));
    Frame_Calvory_Graphs->setAcceptDrops(true);
    // Drags over the chart are decided in eventFilter, by acceptsDrag reading the host's
    // drag-and-drop record.
    Frame_Calvory_Graphs->installEventFilter(this);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    Label1 = new QLabel(StatusBar1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    // Stays hidden until Setup_Chart finds a reason the draws cannot be placed.
    Label1->hide();
    StatusBar1->addWidget(Label1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Frame_Calvory_Graphs, 1);
    layout->addWidget(StatusBar1);
    // 580 x 345 at least, and never so narrow that the panel's captions are cut.
    setMinimumSize(std::max(580, layout->minimumSize().width()), 345);

    // The lambdas capture the chart pointer rather than the page. The chart is a child of the
    // page, so it lives as long as these connections.
    TMainFrame_Calvory_Graphs* chart = Frame_Calvory_Graphs;
    // 125 percent narrows the visible width to 100/125, which is 80 percent. 75 percent widens it
    // to 100/75, about 133 percent. Both keep the same centre.
    connect(BitBtn1, &QPushButton::clicked, this, [chart] { chart->Zoom_Percent(125); });
    connect(BitBtn2, &QPushButton::clicked, this, [chart] { chart->Zoom_Percent(75); });
    connect(CheckBox1, &QCheckBox::toggled, this, [chart](bool on) { chart->Set_Show_Labels(on); });
    connect(CheckBox2, &QCheckBox::toggled, this, [chart](bool on) { chart->Set_Show_Hints(on); });
    connect(CheckBox3, &QCheckBox::toggled, this, [chart](bool on) { chart->Set_Show_Borders(on); });
    connect(CheckBox4, &QCheckBox::toggled, this, [chart](bool on) { chart->Set_Show_Border_Captions(on); });
    connect(clear, &QAction::triggered, this, [chart] { chart->Clear_Dropped_Entries(); });
    connect(chart, &TMainFrame_Calvory_Graphs::drawCtrlClicked, this,
            [this](int draw) { Highlight_Draw_In_List(draw); });
}

TQOV_Lotto_Calvory_Page::~TQOV_Lotto_Calvory_Page() = default;

// The host's draw database through the frame. It may be null, which Setup_Chart checks before
// asking why offsets are missing.
const TQOV_Lotto* TQOV_Lotto_Calvory_Page::lotto() const
{
    return frame_.Host_Lotto<TQOV_Lotto>();
}

void TQOV_Lotto_Calvory_Page::Setup_Chart()
{
    frame_.Location = kLocationSetup;
    QOV_Busy_Cursor busy;
    TMainFrame_Calvory_Graphs* chart = Frame_Calvory_Graphs;
    try {
        // Replotting with points also resets the selected and border series, so the borders are
        // plotted again below.
        chart->Plot_Draws(lotto(), true);
        // Offsets past their exact range place no draw: the chart says why it is empty.
        const std::string why = lotto() ? NoOffsetsReason(*lotto()) : std::string();
        Label1->setText(why.empty() ? QString()
                                    : qov_text::FromLatin1(why) +
                                          QStringLiteral(", so its draws cannot be placed on the chart."));
        Label1->setVisible(!why.empty());
    } catch (...) {
        frame_.Report_Error(false, QStringLiteral("Error while Setting up Q.O.V Lotto Calvory Data."));
    }
    // The database step runs even when plotting threw, and its failure is reported on its own. Any
    // exception there counts as not created.
    bool created = false;
    try {
        created = chart->Create_Chart_Database();
    } catch (...) {
    }
    if (!created)
        frame_.Report_Error(false, QStringLiteral("Error while Creating User Database"));
    // Borders need the chart database created just above, so they come after it.
    chart->Plot_Borders();
    chart->Set_Show_Hints(CheckBox2->isChecked());
    // Posted, not called, so the selection is read from the event loop after this set-up has
    // finished.
    qov_platform::PostMessage(qov_platform::HandleOf(this), WM_LOTTOLIST_CHANGED, 0, 0);
}

void TQOV_Lotto_Calvory_Page::LottoList_Changed()
{
    frame_.Location = kLocationSelected;
    // Only a single selected index shows a draw. None, several or an unreadable record pass -1,
    // which clears the mark.
    const auto* record = frame_.Read<LottoList_Map_Framework>(qov_cell::QOV_LottoList_Map);
    // The chart checks the index against the draws it shows.
    if (record && record->Indices.Length() == 1)
        Frame_Calvory_Graphs->Show_Selected_Draw(record->Indices[0]);
    else
        Frame_Calvory_Graphs->Show_Selected_Draw(-1);
}

bool TQOV_Lotto_Calvory_Page::acceptsDrag() const
{
    // Only drags of entries are accepted.
    static constexpr int32_t kEntries[] = {DragDrop_Kind_Entries};
    return qov_receive::Accepts_Drag(frame_.Read<DragDrop_Framework>(qov_cell::Track_DragDrop), kEntries,
                                     qov_platform::HandleOf(this));
}

void TQOV_Lotto_Calvory_Page::Receive_Drop()
{
    frame_.Location = kLocationDrop;
    try {
        // The window is activated and pending paints are flushed before the import, which may copy
        // a very large drop.
        activateWindow();
        qov_platform::Paint_Pending();
        Import_Dropped_Entries();
    } catch (...) {
        frame_.Report_Error(false, QStringLiteral("Error while adding DragDrop Entries."));
    }
}

void TQOV_Lotto_Calvory_Page::Import_Dropped_Entries()
{
    frame_.Location = kLocationImport;
    // A drag this chart does not take ends here without a message.
    if (!acceptsDrag())
        return;
    const auto* record = frame_.Read<DragDrop_Framework>(qov_cell::Track_DragDrop);
    static constexpr int32_t kEntries[] = {DragDrop_Kind_Entries};
    qov_receive::Drop_Source source(*record, kEntries);
    // A refused source ends quietly. A cell failure is reported with the library's error text once
    // the busy cursor is up.
    if (source.Status() == qov_receive::Drop_Source::State::Refused)
        return;
    QOV_Busy_Cursor busy;
    if (source.Status() == qov_receive::Drop_Source::State::Cell_Failed) {
        frame_.Report_Error(true, QString::fromLatin1(qov_receive::kCellErrorText));
        return;
    }
    // A sender that closed meanwhile leaves no object: nothing to copy.
    if (const TQOV_User_DBase* entries = source.Entries()) {
        const std::vector<int32_t>& rows = source.Rows();
        Frame_Calvory_Graphs->Append_Dropped_Entries(*entries, rows.data(), static_cast<int32_t>(rows.size()));
        Frame_Calvory_Graphs->Plot_Dropped_Entries();
        qov_platform::Paint_Pending();
    }
    // Close runs whether or not any entries were copied.
    source.Close();
}

void TQOV_Lotto_Calvory_Page::Highlight_Draw_In_List(int32_t DrawIndex)
{
    frame_.Location = kLocationHighlight;
    // Writes into the shared draw-list record, whose window must be known for the highlight
    // request to be sent.
    auto* record = frame_.Write<LottoList_Map_Framework>(qov_cell::QOV_LottoList_Map);
    if (!record || record->List_Window == 0)
        return;
    const WindowHandle list = record->List_Window;
    // The list must answer 1 to the request to resize the record to one index, and must leave
    // exactly one index. Otherwise nothing is written and the list keeps its selection.
    if (qov_platform::SendMessage(list, WM_LOTTOLIST_RESIZE, 1, 0) != 1 || record->Indices.Length() != 1)
        return;
    record->Indices[0] = DrawIndex;
    // Sent only after the index is stored, so the list highlights DrawIndex.
    qov_platform::SendMessage(list, WM_LOTTOLIST_HIGHLIGHT, 0, 0);
}

void TQOV_Lotto_Calvory_Page::Closing()
{
    // Hides any open tooltip and stops new ones once the window closes.
    Frame_Calvory_Graphs->Clear_Hint();
    Frame_Calvory_Graphs->Set_Show_Hints(false);
}

bool TQOV_Lotto_Calvory_Page::eventFilter(QObject* watched, QEvent* event)
{
    // Events of other objects go to the base class untouched.
    if (watched != Frame_Calvory_Graphs)
        return QWidget::eventFilter(watched, event);
    // A drop imports at once. Refused and Over are consumed so the chart sees no drag events, and
    // Not_Ours falls through.
    switch (qov_receive::Filter_Drag(event, [this] { return acceptsDrag(); })) {
    case qov_receive::Drag_Step::Dropped:
        Receive_Drop();
        return true;
    case qov_receive::Drag_Step::Refused:
    case qov_receive::Drag_Step::Over:
        return true;
    case qov_receive::Drag_Step::Not_Ours:
        break;
    }
    // Other drags carry no record: refused, never read as one.
    if (qov_receive::Is_Drag_Event(event)) {
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
