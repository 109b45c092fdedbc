/*
 * Builds a bar graph and its popup menu, and routes the graph's left clicks and hint requests to
 * the frame's virtual Bar_Clicked and Bar_Hint. Derived graphs fill the bars with Show_Counts, the
 * title with Set_Graph_Title and the submenu with Build_Ball_Menu. A click goes through Click_Bar,
 * which holds hints off around Number_Clicked. The organized_ flag, set by the derived graph,
 * decides the bar order and labels, the title's wording and the menu item's name.
 */
#include "modules/shared/chart_frame/ball_graph_frame.h"
#include "platform/qov_pending_paint.h"

#include "framework/ui/qt_text.h"
#include "host/shared/qov_error_report.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

TQOV_Ball_Graph_Frame::TQOV_Ball_Graph_Frame(int Chart_Tag, QWidget* parent) : QWidget(parent)
{
    Chart1 = new TQOV_Bar_Graph(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setProperty("Chart_Tag", Chart_Tag);
    connect(Chart1, &TQOV_Bar_Graph::Bar_Clicked, this, [this](int bar) { Bar_Clicked(bar); });
    Chart1->Set_Hint_Source([this](int bar) { return Bar_Hint(bar); });
    Chart1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Chart1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    OrganizeGraph1 = PopupMenu1->addAction(QStringLiteral("Organize Graph"));
    OrganizeGraph1->setObjectName(QStringLiteral("OrganizeGraph1"));
    SpecificBalls1 = PopupMenu1->addMenu(QStringLiteral("Specific Entry/Ball"));
    SpecificBalls1->setObjectName(QStringLiteral("SpecificBalls1"));
    ResetGraphs1 = PopupMenu1->addAction(QStringLiteral("Reset Graphs"));
    ResetGraphs1->setObjectName(QStringLiteral("ResetGraphs1"));
    // The organize item is renamed each time the menu opens, so it follows organized_ whichever
    // code last changed it.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        Chart1->Hide_Hint();
        OrganizeGraph1->setText(organized_ ? QStringLiteral("Unorganize Graph") : QStringLiteral("Organize Graph"));
        Menu_Opening();
    });
    connect(Chart1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(Chart1->mapToGlobal(pos)); });
}

TQOV_Ball_Graph_Frame::~TQOV_Ball_Graph_Frame()
{
    // The chart outlives this part of the object: nothing may reach the
    // graph's hooks while it goes.
    disconnect(Chart1, nullptr, this, nullptr);
    Chart1->Set_Hint_Source(nullptr);
}

QString TQOV_Ball_Graph_Frame::Ball_Text(int Position)
{
    // Zero or a negative position gives an empty text.
    return Position > 0 ? QStringLiteral(" (Ball: %1)").arg(Position) : QString();
}

void TQOV_Ball_Graph_Frame::Set_Graph_Title(const QString& Head, const QString& Extra)
{
    // Head "Set 1" and Extra "x" give "Set 1 - Not Organized x".
    Chart1->Set_Title(Head + (organized_ ? QStringLiteral(" - Organized") : QStringLiteral(" - Not Organized")) +
                      QStringLiteral(" ") + Extra);
}

void TQOV_Ball_Graph_Frame::Show_Counts(const std::vector<int32_t>& Counts, const std::vector<int32_t>& Order,
                                        const std::function<QString(int)>& Label, int32_t First, int32_t Lowest)
{
    // Counts for 1..49 with First 1 give last 49. With Lowest 5 the bars run 5..49, and number n
    // reads Counts[n - First].
    const int32_t last = First + static_cast<int32_t>(Counts.size()) - 1;
    const int32_t lowest = std::max(First, Lowest);
    std::vector<TQOV_Bar_Graph::Bar> bars;
    // The loop takes one place per number from lowest to last, so an order never adds bars beyond
    // that count.
    for (int32_t i = 0; lowest + i <= last; ++i) {
        // An order shorter than the counts leaves the rest in number order.
        const std::size_t place = static_cast<std::size_t>(i);
        const int number = organized_ && place < Order.size() ? Order[place] : lowest + i;
        // An Order entry outside lowest..last is skipped, so an organized graph can show fewer
        // bars.
        if (number < lowest || number > last)
            continue;
        bars.push_back({number, static_cast<double>(Counts[static_cast<std::size_t>(number - First)]),
                        organized_ ? Label(number) : QString::number(number)});
    }
    Chart1->Set_Bars(bars);
    Chart1->Set_Values_Visible(organized_);
    Chart1->Set_Axes_Visible(!organized_);
}

void TQOV_Ball_Graph_Frame::Build_Ball_Menu(bool Offered, const QString& Set_Title, int Positions,
                                            const std::function<void(int)>& Chosen)
{
    // Old items are cleared first, so repeated builds do not pile up entries.
    SpecificBalls1->clear();
    SpecificBalls1->menuAction()->setEnabled(Offered);
    SpecificBalls1->menuAction()->setVisible(Offered);
    if (!Offered)
        return;
    // Positions + 1 items: place 0 is "Any Order" and passes 0 to Chosen, place p passes p.
    for (int p = 0; p <= Positions; ++p) {
        QAction* item =
            SpecificBalls1->addAction(p == 0 ? QStringLiteral("Any Order")
                                             : qov_text::Caption_Text(Set_Title + QStringLiteral(" %1").arg(p)));
        item->setData(p);
        // Chosen and p are captured by value, so each item keeps its own position after this call
        // returns.
        connect(item, &QAction::triggered, this, [Chosen, p] { Chosen(p); });
    }
}

int TQOV_Ball_Graph_Frame::Bar_Of(int Number) const
{
    return Number < 0 ? -1 : Chart1->Bar_Of_Number(Number);
}

void TQOV_Ball_Graph_Frame::Click_Bar(int Bar)
{
    // An index outside the bars gives -1 and the click is ignored.
    const int number = Chart1->Number_Of_Bar(Bar);
    if (number < 0)
        return;
    try {
        Chart1->Hide_Hint();
        qov_platform::Paint_Pending();
        Chart1->Set_Hints_Enabled(false);
        {
            // The busy cursor's scope ends before hints come back on.
            QOV_Busy_Cursor busy;
            Number_Clicked(number, Bar);
        }
        Chart1->Set_Hints_Enabled(true);
    } catch (...) {
        Chart1->Set_Hints_Enabled(true);
        if (!Click_Failed())
            throw;
    }
}
