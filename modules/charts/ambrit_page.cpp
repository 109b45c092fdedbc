/*
 * Runs the plug-in window. TQOV_Lotto_Ambrit_Page builds a rank list for main set 0 and a second
 * tab only when Tracks_Second_Set allows it, owns the hit-rank tracking those lists read, and
 * keeps a progress window and a winning-divisions window as companions owned by the frame.
 * Create_Companions must come before Initialise, which opens the shared cells, builds the lists
 * and division rows, and publishes an outgoing user database in the plug-in's own cell; Closing
 * clears that pointer and closes the cells. "Setup The Stats" fills the tracking once. After that
 * the lists send entries through Store_Send_Selection, highlight draws in the host's lotto list
 * and select the draws chosen in the divisions window.
 */
#include "modules/charts/ambrit_page.h"

#include "modules/charts/ambrit_divisions.h"
#include "modules/common/list_module.h"
#include "modules/common/module_kit.h"
#include "host/shared/qov_error_report.h"
#include "host/shared/qov_lottolist_map.h"
#include "framework/ui/qt_text.h"
#include "framework/ui/window_geometry.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Prefixes for frame_.Location; each step appends its own code before it runs.
constexpr char kTag[] = "QOV Lotto Ambrit (Quarvel) ";
constexpr char kListTag[] = "QOV Lotto Ambrit (Quarvel) List ";

Qt::WindowFlags toolFlags()
{
    // A tool window with minimise and close buttons but no maximise button.
    return Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
           Qt::WindowCloseButtonHint;
}

} // namespace

TQOV_Lotto_Ambrit_Progress_Page::TQOV_Lotto_Ambrit_Progress_Page()
{
    setObjectName(QStringLiteral("TQOV_Lotto_Ambrit_Progress_Page"));
    setWindowTitle(QStringLiteral("Processing Lotto Data"));
    qov_kit::Make_Companion_Window(*this, qov_platform::Companion_Role::Progress);
    Panel1 = new QLabel(QStringLiteral("---"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setTextFormat(Qt::PlainText);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // The 0..100 range matches the percent that trackSet's callback passes on.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(ProgressBar1);
    resize(320, 80);
}

TQOV_Lotto_Ambrit_Page::TQOV_Lotto_Ambrit_Page(qov_kit::Module_Frame& Frame) : frame_(Frame)
{
    setObjectName(QStringLiteral("TQOV_Lotto_Ambrit_Page"));
    setWindowTitle(QStringLiteral("Lotto Ambrit (Quarvel)"));
    setWindowFlags(toolFlags());
    setMinimumSize(560, 290);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    for (QWidget* sheet : {TabSheet1, TabSheet2}) {
        auto* l = new QVBoxLayout(sheet);
        l->setContentsMargins(0, 0, 0, 0);
    }
    PageControl1->addTab(TabSheet1, QStringLiteral("Numbers"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Bonus"));
    // The second tab stays hidden until Initialise finds a second tracked set.
    PageControl1->setTabVisible(1, false);
    // Main_Tab depends on the current tab, so the divisions window's status is refreshed on every
    // tab switch.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        if (Divisions)
            Divisions->Refresh_Status();
    });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(StatusBar1);
}

TQOV_Lotto_Ambrit_Page::~TQOV_Lotto_Ambrit_Page() = default;

void TQOV_Lotto_Ambrit_Page::Create_Companions()
{
    auto divisions = std::make_unique<TQOV_Lotto_Ambrit_WinningTypes_Page>(divisions_);
    // Reports tab 1 only while the second tab is current and a second list exists, and 0
    // otherwise.
    divisions->Main_Tab = [this] { return PageControl1->currentIndex() == 1 && secondList_ ? 1 : 0; };
    // Gives the draw last stored for that tab by selectionChanged, or -1 for any tab other than 0
    // or 1.
    divisions->Selected_Draw = [this](int tab) { return tab >= 0 && tab < 2 ? tabSelectedDraw_[tab] : -1; };
    // The divisions window is the connection's context, so the connection ends with that window.
    QObject::connect(divisions.get(), &TQOV_Lotto_Ambrit_WinningTypes_Page::Division_Chosen, divisions.get(),
                     [this](int range, int division) { Select_Division_Draws(range, division); });
    // The frame takes ownership; the page keeps only raw pointers to the windows.
    Divisions = static_cast<TQOV_Lotto_Ambrit_WinningTypes_Page*>(frame_.Own_Window(std::move(divisions)));
    Progress = static_cast<TQOV_Lotto_Ambrit_Progress_Page*>(
        frame_.Own_Window(std::make_unique<TQOV_Lotto_Ambrit_Progress_Page>()));
}

bool TQOV_Lotto_Ambrit_Page::bonusShown() const
{
    return secondList_;
}

TMainFrame_Lotto_Ambrit_List* TQOV_Lotto_Ambrit_Page::makeList(int32_t Tag, QWidget* Sheet)
{
    const TQOV_Lotto* lotto = frame_.Host_Lotto<TQOV_Lotto>();
    const Lotto_Numbers_Framework& set = lotto->Main_Number_Sets[Tag];
    const QOV_List_Module module =
        qov_kit::Make_List_Module(frame_, this, {&dragDrop_, &plugins_, &buttons_, &menu_});
    auto* model =
        new Ambrit_Rank_Model(&tracking_, Tag, qov_numbers::NumbersOf(set).Count(), qov_text::FromShort(set.Title));
    auto* list = new TMainFrame_Lotto_Ambrit_List(module, model, set.Total_Selections, Sheet);
    // Names start from 1: tag 0 gives Frame_Lotto_Ambrit_List1.
    list->setObjectName(QStringLiteral("Frame_Lotto_Ambrit_List%1").arg(Tag + 1));
    Sheet->layout()->addWidget(list);
    // The list is the context of each connection, so the connections end when the list is
    // destroyed.
    QObject::connect(list, &TMainFrame_Lotto_Ambrit_List::Setup_Requested, list, [this] { Setup_The_Stats(); });
    QObject::connect(list, &TMainFrame_Lotto_Ambrit_List::Highlight_Requested, list,
                     [this, list] { Highlight_Entries(list); });
    QObject::connect(list, &TMainFrame_Lotto_Ambrit_List::Winning_Divisions_Requested, list, [this] {
        // Placed at the page's top-left only when hidden, so an open window keeps its position.
        if (!Divisions->isVisible())
            qov_ui::Open_At(*Divisions, qov_ui::Frame_Of(*this).Rect().topLeft());
        Divisions->show();
        Divisions->raise();
    });
    QObject::connect(list, &TMainFrame_Lotto_Ambrit_List::Selection_Changed, list, [this] { selectionChanged(); });
    // The page fills the outgoing selection for each list it builds.
    list->Set_Send_Store(this);
    return list;
}

void TQOV_Lotto_Ambrit_Page::Initialise()
{
    QOV_Busy_Cursor busy;
    dragDrop_.Open(qov_cell::Track_DragDrop, 4);
    plugins_.Open(qov_cell::Track_Plugin_Array, 4);
    buttons_.Open(qov_cell::Track_Addon_Buttons, 4);
    menu_.Open(qov_cell::Track_Plugins_Menu, 4);
    ownCell_.Open(qov_cell::QOV_Mem_Map_Ambrit, 4);

    const TQOV_Lotto* lotto = frame_.Host_Lotto<TQOV_Lotto>();
    // Throws before any list exists when there is no database or no set 0.
    if (!lotto || !lotto->Main_Number_Sets.InRange(0))
        throw std::runtime_error("no draw database");
    Frame_Lotto_Ambrit_List1 = makeList(0, TabSheet1);
    PageControl1->setTabText(0, qov_text::Caption_Text(qov_text::FromShort(lotto->Main_Number_Sets[0].Title)));
    secondList_ = qov_hit_rank::Tracks_Second_Set(*lotto);
    if (secondList_) {
        Frame_Lotto_Ambrit_List2 = makeList(1, TabSheet2);
        PageControl1->setTabText(1, qov_text::Caption_Text(qov_text::FromShort(lotto->Main_Number_Sets[1].Title)));
    }
    // Shows or hides the second tab to match secondList_, and each tab's stored draw starts at -1.
    PageControl1->setTabVisible(1, secondList_);
    tabSelectedDraw_ = {-1, -1};

    // The division rows are built from the database now; their hits are filed later by
    // Setup_The_Stats.
    divisions_.Build_Division_Rows(*lotto);
    Divisions->Show_Totals();
    Divisions->Refresh_Status();

    try {
        std::string loc;
        // The outgoing database is opened from the host's own file.
        outgoing_ = std::make_unique<TQOV_User_Lotto_DBase>(lotto->File_Name.Str(), loc);
        if (outgoing_->Number_Sets.Length() < 1)
            throw std::runtime_error("no number sets");
        // The cell receives the pointer only after the database has proved to have at least one
        // number set.
        if (auto** slot = ownCell_.As<TQOV_User_Lotto_DBase*>())
            *slot = outgoing_.get();
    } catch (...) {
        // On any failure the database is dropped, and from then on Store_Send_Selection returns
        // false.
        outgoing_.reset();
        frame_.Report_Error(false, QStringLiteral("Error while Creating User Database"));
    }
}

void TQOV_Lotto_Ambrit_Page::Closing()
{
    // No receiver may find the outgoing database once it is gone.
    if (auto** slot = ownCell_.As<TQOV_User_Lotto_DBase*>())
        *slot = nullptr;
    // The cells close in the reverse of the order Initialise opened them.
    for (qov_platform::SharedCell* cell : {&ownCell_, &menu_, &buttons_, &plugins_, &dragDrop_})
        cell->Close();
}

void TQOV_Lotto_Ambrit_Page::trackSet(int32_t SetIndex, const TQOV_Lotto& Lotto)
{
    const Lotto_Numbers_Framework& set = Lotto.Main_Number_Sets[SetIndex];
    QString caption = QStringLiteral("Processing: ") + qov_text::FromShort(set.Title);
    // The caption is cut to 42 characters and the bar is reset before the window shows.
    Progress->Panel1->setText(caption.left(42));
    Progress->ProgressBar1->setValue(0);
    if (!Progress->isVisible())
        qov_ui::Open_At(*Progress, qov_ui::Frame_Of(*this).Rect().topLeft());
    Progress->show();
    // Repainting right away lets the label and the bar update while the tracking runs inside this
    // call.
    Progress->Panel1->repaint();
    QProgressBar* bar = Progress->ProgressBar1;
    // Sets are appended in call order, so after the clear in Setup_The_Stats, set 0 comes before
    // set 1.
    tracking_.Sets.push_back(qov_hit_rank::Track_Set_Hits(Lotto, SetIndex, [bar](int32_t percent) {
        bar->setValue(percent);
        bar->repaint();
    }));
    bar->setValue(0);
    Progress->hide();
}

// The location is set before the early return, so even a repeated request records it.
void TQOV_Lotto_Ambrit_Page::Setup_The_Stats()
{
    frame_.Location = std::string(kListTag) + "001001";
    if (filled_)
        return;
    QOV_Busy_Cursor busy;
    // filled_ is set before the work, so after a failure the stats are not set up again.
    filled_ = true;
    std::vector<TMainFrame_Lotto_Ambrit_List*> lists{Frame_Lotto_Ambrit_List1};
    if (Frame_Lotto_Ambrit_List2)
        lists.push_back(Frame_Lotto_Ambrit_List2);
    // The commands of every list are revealed before the tracking starts.
    for (TMainFrame_Lotto_Ambrit_List* list : lists)
        list->Show_Filled_Commands();
    try {
        // The database as it is now: the tracking sizes everything to the
        // draws it walks, however many a reload added since the opening.
        const TQOV_Lotto* lotto = frame_.Host_Lotto<TQOV_Lotto>();
        if (!lotto)
            throw std::runtime_error("no draw database");
        tracking_.Sets.clear();
        trackSet(0, *lotto);
        // The second set is tracked only if its list exists and the database still tracks a second
        // set.
        if (Frame_Lotto_Ambrit_List2 && qov_hit_rank::Tracks_Second_Set(*lotto))
            trackSet(1, *lotto);
        frame_.Location = std::string(kTag) + "Winning Hits Pages 001001";
        // The division hits are filed from the finished tracking before the lists reload.
        divisions_.File_Division_Hits(tracking_);
    } catch (...) {
        Progress->hide();
        frame_.Report_Error(false, QStringLiteral("Error while Setting up Tracking Hits (Quarvel)"));
    }
    // This runs after success and failure alike. After a failure the lists show whatever sets the
    // tracking holds.
    for (TMainFrame_Lotto_Ambrit_List* list : lists)
        list->Rows_Changed();
    Divisions->Show_Totals();
    Divisions->Refresh_Status();
}

void TQOV_Lotto_Ambrit_Page::selectionChanged()
{
    // Each tab keeps the draw its own list has selected.
    for (int t = 0; t < 2; ++t) {
        // Any list's change recomputes both tabs, and a tab whose list is missing keeps its value.
        TMainFrame_Lotto_Ambrit_List* list = t == 1 ? Frame_Lotto_Ambrit_List2 : Frame_Lotto_Ambrit_List1;
        if (list)
            tabSelectedDraw_[static_cast<std::size_t>(t)] = list->Single_Selected_Draw();
    }
    if (Divisions)
        Divisions->Refresh_Status();
}

void TQOV_Lotto_Ambrit_Page::Highlight_Entries(TMainFrame_Lotto_Ambrit_List* List)
{
    frame_.Location = std::string(kListTag) + "001030";
    try {
        // The selected draws are the rows' draw indexes, with the extra row already left out.
        std::vector<int32_t> draws = List->Selected_Draws();
        // Draws the host's database no longer holds are not asked for.
        const TQOV_Lotto* lotto = frame_.Host_Lotto<TQOV_Lotto>();
        const int32_t present = lotto ? lotto->Draws.Length() : 0;
        // With 100 draws held, a selection of {5, 120} becomes {5}.
        std::erase_if(draws, [present](int32_t d) { return d >= present; });
        auto* record = frame_.Write<LottoList_Map_Framework>(qov_cell::QOV_LottoList_Map);
        // Nothing is sent when no draws remain, when the cell is not mapped, or when no list
        // window is recorded.
        if (draws.empty() || !record || record->List_Window == 0)
            return;
        const WindowHandle window = record->List_Window;
        // The host must answer 1 to the resize and its Indices must have exactly the draw count
        // before anything is written.
        if (qov_platform::SendMessage(window, WM_LOTTOLIST_RESIZE, static_cast<qov_platform::WParam>(draws.size()),
                                      0) != 1 ||
            record->Indices.Length() != static_cast<int32_t>(draws.size()))
            return;
        for (std::size_t k = 0; k < draws.size(); ++k)
            record->Indices[static_cast<int32_t>(k)] = draws[k];
        // Highlighting is asked for only after every index has been written.
        qov_platform::SendMessage(window, WM_LOTTOLIST_HIGHLIGHT, 0, 0);
    } catch (...) {
        frame_.Report_Error(false, QStringLiteral("Error while Highlighting Entries."));
    }
}

bool TQOV_Lotto_Ambrit_Page::Store_Send_Selection(TMainFrame_Lotto_Ambrit_List* List)
{
    frame_.Location = std::string(kListTag) + "001026";
    auto* record = dragDrop_.As<DragDrop_Framework>();
    const TQOV_Lotto* lotto = frame_.Host_Lotto<TQOV_Lotto>();
    if (!record || !lotto || !outgoing_)
        return false;
    // Each selected row becomes a draw index as Row_Number - 1, and the rows go to
    // Fill_Send_Entries.
    const std::vector<int> rows = List->Selected_Source_Rows();
    const WindowHandle sizer = record->Host_Window;
    // The first resize reserves room for one index per selected row.
    if (qov_platform::SendMessage(sizer, WM_DRAGDROP_RESIZE, static_cast<qov_platform::WParam>(rows.size()), 0) != 1)
        return false;
    std::vector<int32_t> indices;
    try {
        frame_.Location = std::string(kListTag) + "001027";
        std::vector<int32_t> draws;
        draws.reserve(rows.size());
        for (int row : rows)
            draws.push_back(static_cast<int32_t>(List->Rank_Model()->Row_Number(row) - 1));
        // Rows without a Matrix ID (the extra row) add no entry.
        indices = qov_hit_rank::Fill_Send_Entries(tracking_, *lotto, List->Rank_Model()->Tag(), draws, *outgoing_,
                                                  frame_.Location);
    } catch (...) {
        frame_.Report_Error(false, QStringLiteral("Error seting up DragDrop Listings."));
        return false;
    }
    // The second resize uses the count that Fill_Send_Entries returned, which can be smaller than
    // the number of rows, and the host's Indices must match it.
    if (qov_platform::SendMessage(sizer, WM_DRAGDROP_RESIZE, static_cast<qov_platform::WParam>(indices.size()),
                                  0) != 1 ||
        record->Indices.Length() != static_cast<int32_t>(indices.size()))
        return false;
    for (std::size_t k = 0; k < indices.size(); ++k)
        record->Indices[static_cast<int32_t>(k)] = indices[k];
    return true;
}

void TQOV_Lotto_Ambrit_Page::Select_Division_Draws(int Range, int Division)
{
    frame_.Location = std::string(kTag) + "Winning Divisions 001004";
    const qov_hit_rank::Division_Range* range = divisions_.Range(Range);
    // A range or division out of bounds is ignored.
    if (!range || Division < 0 || Division >= static_cast<int>(range->Rows.size()))
        return;
    const std::vector<int32_t>& draws = range->Rows[static_cast<std::size_t>(Division)].Draw_Indices;
    QOV_Busy_Cursor busy;
    for (TMainFrame_Lotto_Ambrit_List* list : {Frame_Lotto_Ambrit_List1, Frame_Lotto_Ambrit_List2}) {
        // Lists with no rows, as before setup, are skipped.
        if (!list || list->Model()->rowCount() == 0)
            continue;
        // Each list reports its own error, so a failure in one list still lets the other select
        // its draws.
        try {
            list->Select_Draws(draws);
        } catch (...) {
            frame_.Report_Error(false, QStringLiteral("Error Selecting Lotto Entries."));
        }
    }
}
