// The ball graph on the bar graph, with a small graph of its own standing in
// for the statistics and editor graphs: its bars, title, menu and the click
// that marks a number.
#include "modules/shared/chart_frame/ball_graph_frame.h"

#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QMenu>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// The Qt environment is test_bar_graph.cpp's, in the same executable.

QBarSet* barSet(TQOV_Bar_Graph& graph)
{
    // The first set of the chart's first series. The cast relies on that series being a
    // QBarSeries, as the graphs tested here have it.
    return static_cast<QBarSeries*>(graph.chart()->series().front())->barSets().front();
}

// Records what the frame hands it; a click may throw to show how a failed
// click ends.
class Probe_Graph : public TQOV_Ball_Graph_Frame {
public:
    // Builds the frame with no parent; the tag comes back as the chart's Chart_Tag property.
    explicit Probe_Graph(int Tag) : TQOV_Ball_Graph_Frame(Tag, nullptr) {}

    using TQOV_Ball_Graph_Frame::Bar_Of;
    using TQOV_Ball_Graph_Frame::Build_Ball_Menu;
    using TQOV_Ball_Graph_Frame::Set_Graph_Title;
    using TQOV_Ball_Graph_Frame::Set_Organized;
    using TQOV_Ball_Graph_Frame::Show_Counts;

    struct Click {
        int Number, Bar;
        bool Busy;            // the cursor showed the wait while it ran
        QString Hint_Meanwhile; // what hovering a bar showed meanwhile
    };
    std::vector<Click> Clicks;
    bool Throw = false;
    bool Report = false;
    int Failures = 0;
    int Menus = 0;

protected:
    void Number_Clicked(int Number, int Bar) override
    {
        // Hovers bar 0 while the click is being handled, so Hint_Meanwhile shows whether hints are
        // held off during a click.
        emit barSet(*Chart1)->hovered(true, 0);
        Clicks.push_back({Number, Bar, QApplication::overrideCursor() != nullptr, Chart1->Hint_Text()});
        // With Throw set the click fails, which sends the frame down its failure path through
        // Click_Failed.
        if (Throw)
            throw std::runtime_error("click");
    }
    // Counts each failure. The tests show that returning true (Report) ends the failure here,
    // while false lets the exception leave the click.
    bool Click_Failed() override
    {
        ++Failures;
        return Report;
    }
    QString Bar_Hint(int Bar) const override { return QStringLiteral("bar %1").arg(Bar); }
    void Menu_Opening() override { ++Menus; }
};

// The Number of every bar, in bar order.
std::vector<int> numbersOf(const TQOV_Bar_Graph& g)
{
    std::vector<int> n;
    for (int i = 0; i < g.Bar_Count(); ++i)
        n.push_back(g.Bar_At(i).Number);
    return n;
}

// With the default first number 1, index i holds the count of number i + 1: 1 has 4, 2 and 4 have
// 9, 3 has 1 and 5 has 0. kOrder is the organized order.
const std::vector<int32_t> kCounts = {4, 9, 1, 9, 0};
const std::vector<int32_t> kOrder = {2, 4, 1, 3, 5};

QString label(int n)
{
    return QStringLiteral("N%1").arg(n);
}

TEST(BallGraphFrame, BarsFollowNumberOrderOrTheGivenOrderWithTheirCounts)
{
    Probe_Graph g(-3);
    EXPECT_EQ(g.Chart1->objectName(), "Chart1");
    EXPECT_EQ(g.Chart1->property("Chart_Tag").toInt(), -3);

    g.Show_Counts(kCounts, kOrder, label);
    // Unorganized, bar 1 is number 2 with its 9, and the bar labels are plain numbers rather than
    // label()'s text.
    EXPECT_EQ(numbersOf(*g.Chart1), (std::vector<int>{1, 2, 3, 4, 5})) << "not organized: the order is not used";
    EXPECT_EQ(g.Chart1->Bar_At(1).Value, 9);
    EXPECT_EQ(g.Chart1->Bar_At(4).Label, "5");
    EXPECT_FALSE(g.Chart1->Values_Visible());
    EXPECT_TRUE(g.Chart1->Axes_Visible());

    g.Set_Organized(true);
    g.Show_Counts(kCounts, kOrder, label);
    // Organized, bar 0 is number 2 (count 9, label N2) and bar 2 is number 1 (count 4), so
    // Bar_Of(1) is 2. Numbers with no bar give -1.
    EXPECT_EQ(numbersOf(*g.Chart1), (std::vector<int>{2, 4, 1, 3, 5}));
    EXPECT_EQ(g.Chart1->Bar_At(0).Value, 9);
    EXPECT_EQ(g.Chart1->Bar_At(2).Value, 4);
    EXPECT_EQ(g.Chart1->Bar_At(0).Label, "N2");
    EXPECT_TRUE(g.Chart1->Values_Visible());
    EXPECT_FALSE(g.Chart1->Axes_Visible());
    EXPECT_EQ(g.Bar_Of(1), 2);
    EXPECT_EQ(g.Bar_Of(0), -1);
    EXPECT_EQ(g.Bar_Of(9), -1);

    // An order that stops early leaves the rest in number order.
    g.Show_Counts(kCounts, {5, 1}, label);
    EXPECT_EQ(numbersOf(*g.Chart1), (std::vector<int>{5, 1, 3, 4, 5}));

    g.Show_Counts({}, kOrder, label);
    EXPECT_EQ(g.Chart1->Bar_Count(), 0);
}

// Counts that begin at 0 (a game from 0) or at 1 for a game from 3: one bar
// per number of the game, and a click names the number under the bar.
TEST(BallGraphFrame, BarsRunFromTheGamesLowestNumber)
{
    // First is the number that kCounts[0] counts, and Lowest is the game's lowest number. For
    // First 1 and Lowest 3 the bars are 3, 4, 5, and bar 0 shows kCounts[3 - 1], which is 1.
    struct Case {
        int32_t First, Lowest;
        std::vector<int> Plain, Organized;
        int Clicked; // the number under bar 0 when organized
    };
    const Case cases[] = {
        {0, 0, {0, 1, 2, 3, 4}, {1, 3, 0, 2, 4}, 1},
        {1, 3, {3, 4, 5}, {4, 3, 5}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Lowest);
        Probe_Graph g(0);
        const std::vector<int32_t> order = c.Lowest == 0 ? std::vector<int32_t>{1, 3, 0, 2, 4}
                                                         : std::vector<int32_t>{4, 3, 5};
        g.Show_Counts(kCounts, order, label, c.First, c.Lowest);
        EXPECT_EQ(numbersOf(*g.Chart1), c.Plain);
        EXPECT_EQ(g.Chart1->Bar_At(0).Value, kCounts[static_cast<std::size_t>(c.Lowest - c.First)]);
        EXPECT_EQ(g.Chart1->Bar_At(0).Label, QString::number(c.Lowest));
        EXPECT_EQ(g.Bar_Of(c.Lowest), 0);
        g.Set_Organized(true);
        g.Show_Counts(kCounts, order, label, c.First, c.Lowest);
        EXPECT_EQ(numbersOf(*g.Chart1), c.Organized);
        // Organized, the lowest number sits at index 2 of {1, 3, 0, 2, 4} or at index 1 of {4, 3,
        // 5}.
        EXPECT_EQ(g.Bar_Of(c.Lowest), c.Lowest == 0 ? 2 : 1);
        emit barSet(*g.Chart1)->clicked(0);
        ASSERT_EQ(g.Clicks.size(), 1u);
        EXPECT_EQ(g.Clicks[0].Number, c.Clicked);
    }
    Probe_Graph g(0);
    // Unorganized with an empty order, bar 0 holds number 0, and its click reports 0 rather than
    // being dropped.
    g.Show_Counts(kCounts, {}, label, 0, 0);
    emit barSet(*g.Chart1)->clicked(0);
    ASSERT_EQ(g.Clicks.size(), 1u) << "the bar of 0 can be clicked";
    EXPECT_EQ(g.Clicks[0].Number, 0);
}

TEST(BallGraphFrame, TheTitleSaysWhetherTheGraphIsOrganized)
{
    Probe_Graph g(0);
    // The expected text shows that Ball_Text(2) gives " (Ball: 2)" and Ball_Text(0) adds nothing.
    // The state and the second text follow " - ", and the space after the state stays when that
    // text is empty.
    g.Set_Graph_Title(QStringLiteral("Main Numbers") + TQOV_Ball_Graph_Frame::Ball_Text(2), QStringLiteral("Even"));
    EXPECT_EQ(g.Chart1->Title(), "Main Numbers (Ball: 2) - Not Organized Even");
    g.Set_Organized(true);
    g.Set_Graph_Title(QStringLiteral("Main Numbers") + TQOV_Ball_Graph_Frame::Ball_Text(0), QString());
    EXPECT_EQ(g.Chart1->Title(), "Main Numbers - Organized ");
}

TEST(BallGraphFrame, TheMenuNamesTheOrganizeItemAndAsksTheGraphForTheRest)
{
    Probe_Graph g(0);
    ASSERT_NE(g.findChild<QAction*>(QStringLiteral("ResetGraphs1")), nullptr);
    ASSERT_NE(g.findChild<QMenu*>(QStringLiteral("SpecificBalls1")), nullptr);
    g.Set_Organized(true);
    // Emitting aboutToShow stands in for opening the menu. The item's text follows the organized
    // state, and Menu_Opening runs once per opening.
    emit g.PopupMenu1->aboutToShow();
    EXPECT_EQ(g.OrganizeGraph1->text(), "Unorganize Graph");
    EXPECT_EQ(g.Menus, 1);
    g.Set_Organized(false);
    emit g.PopupMenu1->aboutToShow();
    EXPECT_EQ(g.OrganizeGraph1->text(), "Organize Graph");
    EXPECT_EQ(g.Menus, 2);
}

TEST(BallGraphFrame, TheBallMenuOffersEveryPositionOrNothing)
{
    Probe_Graph g(0);
    std::vector<int> chosen;
    // The items are Any Order with data 0, then one per position, Main 1 to Main 3 with data 1 to
    // 3. Triggering an item hands its data to the callback.
    g.Build_Ball_Menu(true, QStringLiteral("Main"), 3, [&chosen](int p) { chosen.push_back(p); });
    const QList<QAction*> items = g.SpecificBalls1->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), "Any Order");
    EXPECT_EQ(items[3]->text(), "Main 3");
    EXPECT_EQ(items[2]->data().toInt(), 2);
    EXPECT_TRUE(g.SpecificBalls1->menuAction()->isVisible());
    items[2]->trigger();
    items[0]->trigger();
    EXPECT_EQ(chosen, (std::vector<int>{2, 0}));

    // Rebuilding with false clears the old items and hides and disables the submenu.
    g.Build_Ball_Menu(false, QStringLiteral("Main"), 3, [&chosen](int p) { chosen.push_back(p); });
    EXPECT_TRUE(g.SpecificBalls1->actions().isEmpty()) << "the old items go";
    EXPECT_FALSE(g.SpecificBalls1->menuAction()->isVisible());
    EXPECT_FALSE(g.SpecificBalls1->menuAction()->isEnabled());
}

// A set's title is the user's text: an "&" in it is shown, never taken as the
// mark of a shortcut letter.
TEST(BallGraphFrame, AnAmpersandInTheSetsTitleIsShownInTheBallMenu)
{
    Probe_Graph g(0);
    // Each & in the set's text is doubled in the item text: R&D becomes R&&D and && becomes &&&&.
    // iconText, with the mnemonic marks taken out, then reads as the title.
    g.Build_Ball_Menu(true, QStringLiteral("R&D && Co"), 2, [](int) {});
    const QList<QAction*> items = g.SpecificBalls1->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[1]->text().toStdString(), "R&&D &&&& Co 1");
    EXPECT_EQ(items[2]->iconText().toStdString(), "R&D && Co 2") << "what the menu shows";
}

TEST(BallGraphFrame, AClickMarksTheNumberUnderTheBarWithHintsHeldOff)
{
    Probe_Graph g(0);
    g.Set_Organized(true);
    // Organized, bar 1 holds number 4, the second entry of kOrder.
    g.Show_Counts(kCounts, kOrder, label);
    emit barSet(*g.Chart1)->clicked(1);
    ASSERT_EQ(g.Clicks.size(), 1u);
    EXPECT_EQ(g.Clicks[0].Number, 4);
    EXPECT_EQ(g.Clicks[0].Bar, 1);
    // Busy shows that an override cursor was set while Number_Clicked ran; the check after it
    // shows the cursor removed again.
    EXPECT_TRUE(g.Clicks[0].Busy);
    EXPECT_TRUE(g.Clicks[0].Hint_Meanwhile.isEmpty()) << "no hint while the click is handled";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    emit barSet(*g.Chart1)->hovered(true, 0);
    EXPECT_EQ(g.Chart1->Hint_Text(), "bar 0") << "hints come back afterwards";

    g.Show_Counts({}, {}, label);
    emit barSet(*g.Chart1)->clicked(0);
    EXPECT_EQ(g.Clicks.size(), 1u) << "no bar, no click";
}

TEST(BallGraphFrame, AFailedClickIsReportedByTheGraphOrGoesOn)
{
    Probe_Graph g(0);
    g.Show_Counts(kCounts, {}, label);
    g.Throw = true;
    g.Report = true;
    // Bar_Clicked is emitted straight from the chart. With Report true the failure is counted and
    // the emit returns normally.
    EXPECT_NO_THROW(emit g.Chart1->Bar_Clicked(2));
    EXPECT_EQ(g.Failures, 1);
    emit barSet(*g.Chart1)->hovered(true, 2);
    EXPECT_EQ(g.Chart1->Hint_Text(), "bar 2") << "hints are on again after a reported failure";

    g.Report = false;
    // With Report false the exception leaves the emit, yet Click_Failed has still run and the
    // override cursor has been removed.
    EXPECT_THROW(emit g.Chart1->Bar_Clicked(2), std::runtime_error);
    EXPECT_EQ(g.Failures, 2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
