/*
 * Draws bar graphs of how many entries hold each number, one graph per user number set, as pages
 * of a tab widget. Each graph reads its counts and orders from the UDBase_Ball_Hit_FrameWork that
 * the tab widget recomputes in Refresh. A graph picks its slice by its tag (a set, or a group when
 * negative) and by ball_ (0 for all positions, p for position p). Clicking a bar marks a number.
 * The tab widget records the graph clicked last, enables marking only on that graph and clears the
 * other graphs' highlights, while the host selects the entries holding the number.
 */
#include "modules/userdb/analysis/frequency_graph.h"
#include "platform/qov_pending_paint.h"

#include "framework/combinatorics.h"
#include "framework/lotto.h"
#include "framework/set_numbers.h"
#include "framework/ui/number_text.h"
#include "host/shared/qov_error_report.h"
#include "framework/ui/qt_text.h"
#include "framework/user_dbase.h"

#include <QAction>
#include <QCoreApplication>
#include <QLocale>
#include <QMenu>

namespace qov_analysis {

namespace {

// Plain counts let the chart receive the same type as the position tables.
std::vector<int32_t> countsOf(const std::vector<Ball_Hit_Record>& Hits)
{
    std::vector<int32_t> counts(Hits.size());
    for (std::size_t i = 0; i < Hits.size(); ++i)
        counts[i] = Hits[i].Count;
    return counts;
}

} // namespace

TMainFrame_UDBase_Graph::TMainFrame_UDBase_Graph(TQOV_Tessaly_Graph_Tabs& Tabs, int Tag, QWidget* parent)
    : TQOV_Ball_Graph_Frame(Tag, parent), tabs_(Tabs), tag_(Tag)
{
    setObjectName(QStringLiteral("TMainFrame_UDBase_Graph"));
    connect(OrganizeGraph1, &QAction::triggered, this, [this] { Organize(); });
    // The Reset item is hidden here and again each time the menu opens.
    ResetGraphs1->setVisible(false);
    PopupMenu1->addSeparator();
    CombinationSearch1 = PopupMenu1->addAction(QStringLiteral("Combination Search"));
    CombinationSearch1->setObjectName(QStringLiteral("CombinationSearch1"));
    // Every graph's menu item feeds the single signal of the tab widget.
    connect(CombinationSearch1, &QAction::triggered, &tabs_, &TQOV_Tessaly_Graph_Tabs::Combination_Search_Requested);
}

void TMainFrame_UDBase_Graph::Menu_Opening()
{
    ResetGraphs1->setVisible(false);
}

// Returns null when the index or ball lies outside the statistics, for example when they are
// empty. Group and set counts are copied into countCache_, which is mutable for this reason, so
// that pointer stays good only until the next call. Position counts are returned in place, with
// ball p reading table p - 1.
const std::vector<int32_t>* TMainFrame_UDBase_Graph::counts() const
{
    const UDBase_Ball_Hit_FrameWork& s = tabs_.Entry_Hit_Statistics();
    const std::size_t i = static_cast<std::size_t>(index());
    if (isGroup()) {
        if (i >= s.Group_Hits.size())
            return nullptr;
        countCache_ = countsOf(s.Group_Hits[i]);
    } else if (ball_ > 0) {
        // ball_ may equal the number of positions, since it reads table ball_ - 1.
        if (i >= s.Position_Hits.size() || static_cast<std::size_t>(ball_) > s.Position_Hits[i].size())
            return nullptr;
        return &s.Position_Hits[i][static_cast<std::size_t>(ball_ - 1)];
    } else {
        if (i >= s.Set_Hits.size())
            return nullptr;
        countCache_ = countsOf(s.Set_Hits[i]);
    }
    return &countCache_;
}

const std::vector<uint8_t>* TMainFrame_UDBase_Graph::order() const
{
    const UDBase_Ball_Hit_FrameWork& s = tabs_.Entry_Hit_Statistics();
    const std::size_t i = static_cast<std::size_t>(index());
    if (isGroup())
        return i < s.Group_Order.size() ? &s.Group_Order[i] : nullptr;
    if (ball_ > 0) {
        if (i >= s.Position_Order.size() || static_cast<std::size_t>(ball_) > s.Position_Order[i].size())
            return nullptr;
        return &s.Position_Order[i][static_cast<std::size_t>(ball_ - 1)];
    }
    return i < s.Set_Order.size() ? &s.Set_Order[i] : nullptr;
}

// Groups, and sets whose label comes back empty, fall back to the two-digit number text.
QString TMainFrame_UDBase_Graph::label(int Number) const
{
    TQOV_Lotto_Misc* lotto = tabs_.Host().Lotto();
    std::string location, text;
    if (lotto && !isGroup() && lotto->User_Number_Sets.InRange(index()))
        text = qov_numbers::NumberLabelOf(lotto->User_Number_Sets[index()], Number);
    if (text.empty())
        return qov_text::Two_Digits(Number);
    return qov_text::FromLatin1(text);
}

void TMainFrame_UDBase_Graph::SetTitle(const QString& Caption, const QString& Suffix, const QString& Extra)
{
    // title_ keeps the bare caption so that DrawGraph can append a new ball suffix without
    // stacking suffixes.
    title_ = Caption;
    suffix_ = Suffix;
    Set_Graph_Title(Caption + Suffix, Extra);
}

void TMainFrame_UDBase_Graph::Empty()
{
    Chart1->Set_Bars({});
}

// ball_ is stored before counts() and order() run, because both of them read it. A missing table
// becomes an empty vector, and a missing lowest defaults to 1. Progress is reset to 0 after the
// attempt whether or not it throws.
void TMainFrame_UDBase_Graph::DrawGraph(int Ball, bool Mark, bool Organized)
{
    tabs_.Host().Location("QOV Tessaly 005011");
    QOV_Busy_Cursor busy;
    tabs_.Host().Set_Progress(0);
    Set_Organized(Organized);
    ball_ = Ball;
    SetTitle(title_, Ball_Text(Ball), QString());
    try {
        const std::vector<int32_t>* c = counts();
        const std::vector<uint8_t>* o = order();
        const std::vector<int32_t> numbers = o ? std::vector<int32_t>(o->begin(), o->end()) : std::vector<int32_t>();
        const UDBase_Ball_Hit_FrameWork& s = tabs_.Entry_Hit_Statistics();
        const std::vector<int32_t>& lows = isGroup() ? s.Group_Lowest : s.Set_Lowest;
        const std::size_t i = static_cast<std::size_t>(index());
        const int32_t lowest = i < lows.size() ? lows[i] : 1;
        Show_Counts(c ? *c : std::vector<int32_t>(), numbers, [this](int n) { return label(n); },
                    qov_stats::Hit_Base(lowest), lowest);
        // Only the graph clicked last re-marks its stored number, which selects its entries again
        // for the new ball.
        if (Mark && Marking_Enabled)
            MarkNumber(marked_);
    } catch (...) {
        // A graph that cannot be drawn stays as it was.
    }
    tabs_.Host().Set_Progress(0);
}

// Ball items are offered only for a set, not a group, with at least two selections. Choosing ball
// p redraws at that ball in the current organization, marks the stored number and highlights its
// bar.
void TMainFrame_UDBase_Graph::BuildBallMenu()
{
    tabs_.Host().Location("QOV Tessaly 005014");
    try {
        const TQOV_User_Lotto_DBase* db = tabs_.Host().Database();
        const int picks = db && !isGroup() && db->Number_Sets.InRange(index())
                              ? qov_numbers::SelectionsOf(db->Number_Sets[index()])
                              : 0;
        const bool offered = picks >= 2;
        Build_Ball_Menu(offered, offered ? qov_text::FromShort(db->Number_Sets[index()].Title) : QString(), picks,
                        [this](int p) {
                            tabs_.Host().Location("QOV Tessaly 005016");
                            qov_platform::Paint_Pending();
                            DrawGraph(p, true, Organized());
                            HighlightBar(MarkedBarIndex());
                        });
    } catch (...) {
        tabs_.Host().Report_Error(QStringLiteral("Error while setting up Statistics menu items."));
    }
}

void TMainFrame_UDBase_Graph::Organize()
{
    tabs_.Host().Location("QOV Tessaly 005012");
    qov_platform::Paint_Pending();
    // Mark is false, so the entry selection is not redone. The highlight is then placed on the
    // marked number's bar, which moves when the order flips.
    DrawGraph(ball_, false, !Organized());
    HighlightBar(MarkedBarIndex());
}

void TMainFrame_UDBase_Graph::MarkNumber(int Number)
{
    tabs_.Host().Location("QOV Tessaly 005021");
    marked_ = Number;
    UDBase_Analysis_Host& host = tabs_.Host();
    // A negative number resets the labels but leaves the entry selection as it is.
    if (Number < 0) {
        host.Show_Marked_Number(QStringLiteral("---"), QStringLiteral("---"));
        return;
    }
    const TQOV_User_Lotto_DBase* db = host.Database();
    std::vector<int32_t> entries;
    if (db) {
        for (int32_t e = 0; e < db->Entries.Length(); ++e) {
            const auto& sets = db->Entries[e].Numbers;
            if (!sets.InRange(index()))
                continue;
            const DynArray<uint8_t>& numbers = sets[index()];
            bool holds = false;
            // With ball p, an entry matches only if its number at index p - 1 equals Number; with
            // ball 0, any position matches.
            if (ball_ > 0)
                holds = numbers.InRange(ball_ - 1) && numbers[ball_ - 1] == Number;
            else
                for (uint8_t n : numbers)
                    holds = holds || n == Number;
            if (holds)
                entries.push_back(e);
        }
    }
    host.Select_Entries(entries);
    // The shown count is whatever the host reports as selected after Select_Entries.
    host.Show_Marked_Number(label(Number) + suffix_,
                            qov_text::Grouped_Number(host.Selected_Entry_Count()) + QStringLiteral(" Times"));
}

void TMainFrame_UDBase_Graph::HighlightBar(int BarIndex)
{
    tabs_.Host().Location("QOV Tessaly 005018");
    // Other graphs are cleared through the tab widget, which spares the graph clicked last.
    Chart1->Clear_Highlight();
    tabs_.Clear_Other_Highlights();
    if (BarIndex != -1)
        Chart1->Highlight_Bar(BarIndex);
}

void TMainFrame_UDBase_Graph::ClearHighlight()
{
    Chart1->Clear_Highlight();
    // The marked number is forgotten as well, so a later MarkedBarIndex no longer refers to it.
    marked_ = -1;
}

int TMainFrame_UDBase_Graph::MarkedBarIndex() const
{
    return Bar_Of(marked_);
}

QString TMainFrame_UDBase_Graph::TimesText(int BarIndex) const
{
    // The bar's value is truncated to a whole number for display.
    const int64_t value = static_cast<int64_t>(Chart1->Bar_At(BarIndex).Value);
    return QStringLiteral("Total Times Selected: ") + qov_text::Grouped_Number(value) +
           QStringLiteral(" Times ");
}

void TMainFrame_UDBase_Graph::Bar_Clicked(int Bar)
{
    tabs_.Host().Location("QOV Tessaly 005017");
    Click_Bar(Bar);
}

void TMainFrame_UDBase_Graph::Number_Clicked(int Number, int Bar)
{
    // The tab widget is told first, so that this graph gets marking and becomes the one spared
    // when highlights are cleared.
    tabs_.Clicked(this);
    MarkNumber(Number);
    HighlightBar(Bar);
}

bool TMainFrame_UDBase_Graph::Click_Failed()
{
    tabs_.Host().Report_Error(QStringLiteral("Error while displaying Statistics."));
    return true;
}

QString TMainFrame_UDBase_Graph::Bar_Hint(int Bar) const
{
    tabs_.Host().Location("QOV Tessaly 005025");
    // No hint is given while the host is closing or for a bar outside the chart.
    if (tabs_.Host().Closing() || Bar < 0 || Bar >= Chart1->Bar_Count())
        return QString();
    const int number = Chart1->Number_Of_Bar(Bar);
    return title_ + QStringLiteral(": ") + label(number) +
           Ball_Text(ball_) + QStringLiteral("\r") + TimesText(Bar);
}

// ---------------------------------------------------------------------------

TQOV_Tessaly_Graph_Tabs::TQOV_Tessaly_Graph_Tabs(UDBase_Analysis_Host& Host, QWidget* parent)
    : QTabWidget(parent), host_(Host)
{
    setObjectName(QStringLiteral("PageControl1"));
}

TMainFrame_UDBase_Graph* TQOV_Tessaly_Graph_Tabs::Graph(int Tab) const
{
    // The static_cast relies on every page being a TMainFrame_UDBase_Graph; Setup adds only such
    // pages.
    return static_cast<TMainFrame_UDBase_Graph*>(widget(Tab));
}

void TQOV_Tessaly_Graph_Tabs::Setup()
{
    // Pages are removed from the last one and deleted, so no page outlives its tab.
    while (count() > 0) {
        QWidget* page = widget(count() - 1);
        removeTab(count() - 1);
        delete page;
    }
    clickedLast_ = -1;
    const TQOV_User_Lotto_DBase* db = host_.Database();
    if (!db)
        return;
    for (int32_t s = 0; s < db->Number_Sets.Length(); ++s) {
        // Each page gets a non-negative tag, so these tabs show sets, not groups.
        auto* graph = new TMainFrame_UDBase_Graph(*this, s);
        const QString title = qov_text::FromShort(db->Number_Sets[s].Title);
        graph->SetTitle(title, QString(), QString());
        addTab(graph, qov_text::Caption_Text(title));
        graph->BuildBallMenu();
    }
    // Refresh fills the statistics and draws every new graph.
    Refresh();
}

void TQOV_Tessaly_Graph_Tabs::Refresh()
{
    host_.Location("QOV Tessaly 005001");
    // The entries changed: a marked number no longer describes them, so the
    // mark, the selection it made and its labels go.
    bool marked = false;
    // Marking is switched off and every highlight cleared before the statistics change, so no
    // graph re-marks from old counts.
    for (int t = 0; t < count(); ++t) {
        TMainFrame_UDBase_Graph* graph = Graph(t);
        marked = marked || (graph->Marking_Enabled && graph->Marked_Number() >= 0);
        graph->Marking_Enabled = false;
        graph->ClearHighlight();
    }
    clickedLast_ = -1;
    // The selection is cleared only if a mark made it, so a selection made otherwise stays.
    if (marked)
        host_.Select_Entries({});
    host_.Show_Marked_Number(QStringLiteral("---"), QStringLiteral("---"));
    const TQOV_User_Lotto_DBase* db = host_.Database();
    if (db)
        ComputeEntryStatistics(*db, stats_);
    else
        stats_ = {};
    for (int t = 0; t < count(); ++t) {
        TMainFrame_UDBase_Graph* graph = Graph(t);
        // With no database or no entries, each graph is emptied instead of drawn.
        if (!db || db->Entries.Length() == 0)
            graph->Empty();
        else
            graph->DrawGraph(graph->Ball(), false, graph->Organized());
    }
}

void TQOV_Tessaly_Graph_Tabs::Clicked(TMainFrame_UDBase_Graph* Clicked)
{
    for (int t = 0; t < count(); ++t) {
        // Exactly one graph, the one clicked, keeps marking enabled.
        Graph(t)->Marking_Enabled = Graph(t) == Clicked;
        if (Graph(t) == Clicked)
            clickedLast_ = t;
    }
}

void TQOV_Tessaly_Graph_Tabs::Clear_Other_Highlights()
{
    for (int t = 0; t < count(); ++t) {
        if (t != clickedLast_)
            Graph(t)->ClearHighlight();
    }
}

} // namespace qov_analysis
