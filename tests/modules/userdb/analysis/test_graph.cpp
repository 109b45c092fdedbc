// The number-frequency graphs: counts by group, set and position, the order,
// and what a user sees when organizing and clicking.
#include "tests/modules/userdb/analysis/analysis_fixture.h"
#include "modules/userdb/analysis/frequency_graph.h"

#include <QAction>
#include <QMenu>

using namespace qov_analysis;

namespace {

std::vector<int> barNumbers(TMainFrame_UDBase_Graph* g, int count)
{
    std::vector<int> n;
    for (int i = 0; i < count && i < g->Chart1->Bar_Count(); ++i)
        n.push_back(g->Chart1->Number_Of_Bar(i));
    return n;
}

TEST(Entry_Hits, ASeparatelyDrawnFirstSetOpensGroupZero)
{
    analysis_test::Test_Host host;
    analysis_test::Bundled(host);
    // A first set marked as drawn on its own, a second set from the same pool
    // (1..10) and a third drawn on its own from 1..20.
    host.db.Number_Sets[0].Separate_Draw = true;
    host.db.Number_Sets[1].Separate_Draw = false;
    host.db.Number_Sets.SetLength(3);
    qov_test::SetNumbers(host.db.Number_Sets[2], "Extra", 1, 20, true);
    host.lotto.Main_Number_Sets = host.db.Number_Sets;
    host.Add({{1, 2, 3, 4, 5, 6}, {6}, {20}});
    host.Add({{1, 7, 8, 9, 10, 11}, {2}, {20}});
    EXPECT_EQ(Entry_Set_Groups(host.db), (std::vector<int32_t>{0, 0, 1}));

    UDBase_Ball_Hit_FrameWork stats;
    ComputeEntryStatistics(host.db, stats);
    ASSERT_EQ(stats.Group_Hits.size(), 2u);
    // Each group has the numbers of its own highest set.
    EXPECT_EQ(stats.Group_Hits[0].size(), 49u);
    EXPECT_EQ(stats.Group_Hits[1].size(), 20u);
    // 6 is held by entry 0 twice (main and bonus) but counted once.
    EXPECT_EQ(stats.Group_Hits[0][5].Count, 1);
    EXPECT_EQ(stats.Group_Hits[0][1].Count, 2); // 2: main of entry 0, bonus of entry 1
    EXPECT_EQ(stats.Group_Hits[0][1].First, 0);
    EXPECT_EQ(stats.Group_Hits[0][1].Last, 1);
    EXPECT_EQ(stats.Group_Hits[1][19].Count, 2);
    EXPECT_EQ(stats.Group_Hits[0][48].First, -1);
    EXPECT_EQ(stats.Set_Hits[0][0].Count, 2);
    EXPECT_EQ(stats.Position_Hits[0][1][1], 1); // 2 at the second position once
    EXPECT_EQ(stats.Position_Hits[0][1][6], 1); // 7 there once
    EXPECT_EQ(stats.Group_Order[0][0], 1);
    EXPECT_EQ(stats.Group_Order[0][1], 2);
}

class Graph_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        analysis_test::SixOf49(host);
        // 3 and 5 twice, 7 once.
        host.Add({{3, 5, 7, 0, 0, 0}});
        host.Add({{3, 5, 0, 0, 0, 0}});
        tabs.Setup();
        graph = tabs.Graph(0);
    }

    analysis_test::Test_Host host;
    TQOV_Tessaly_Graph_Tabs tabs{host};
    TMainFrame_UDBase_Graph* graph = nullptr;
};

TEST_F(Graph_Test, OrganizingOrdersByCountThenNumber)
{
    ASSERT_EQ(graph->Chart1->Bar_Count(), 49);
    EXPECT_EQ(graph->Chart1->Title(), "User Numbers - Not Organized ");
    EXPECT_EQ(graph->Chart1->Bar_At(2).Value, 2);
    graph->Organize();
    EXPECT_EQ(barNumbers(graph, 5), (std::vector<int>{3, 5, 7, 1, 2}));
    EXPECT_EQ(graph->Chart1->Title(), "User Numbers - Organized ");
    EXPECT_EQ(graph->Chart1->Bar_At(0).Label, "03");
    graph->PopupMenu1->aboutToShow();
    EXPECT_EQ(graph->OrganizeGraph1->text(), "Unorganize Graph");
}

TEST_F(Graph_Test, ClickingABarMarksItsEntriesAndStaysRedWhenOrganized)
{
    emit graph->Chart1->Bar_Clicked(4); // number 5
    EXPECT_EQ(host.selected, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(host.statsFor, "05");
    EXPECT_EQ(host.occurrences, "2 Times");
    EXPECT_EQ(graph->Chart1->Highlighted_Bar(), 4);
    graph->Organize();
    EXPECT_EQ(graph->Chart1->Highlighted_Bar(), 1); // 5 is second by count
    EXPECT_EQ(graph->Chart1->Hint_For(1), "User Numbers: 05\rTotal Times Selected: 2 Times ");

    // An entry change redraws with the new counts and forgets the mark: no
    // red bar, no selection made for it, both labels back to "---".
    host.Add({{5, 9, 0, 0, 0, 0}});
    tabs.Refresh();
    EXPECT_EQ(graph->Chart1->Bar_At(0).Number, 5);
    EXPECT_EQ(graph->Chart1->Bar_At(0).Value, 3);
    EXPECT_EQ(graph->Chart1->Highlighted_Bar(), -1);
    EXPECT_EQ(graph->Marked_Number(), -1);
    EXPECT_TRUE(host.selected.empty());
    EXPECT_EQ(host.statsFor, "---");
    EXPECT_EQ(host.occurrences, "---");

    // Nor does a later change bring it back.
    host.selected = {1};
    host.Add({{5, 11, 0, 0, 0, 0}});
    tabs.Refresh();
    EXPECT_EQ(host.selected, (std::vector<int32_t>{1})) << "a selection the graph did not make stays";
    EXPECT_EQ(host.statsFor, "---");
}

// A set of 3 of 0..9 or of 5..40: one bar per number of the set, from its
// lowest; the bar of that number counts, marks and selects its entries.
TEST(Graph, BarsRunOverTheSetsOwnNumbers)
{
    for (const int lowest : {0, 5}) {
        SCOPED_TRACE(lowest);
        const int highest = lowest == 0 ? 9 : 40;
        analysis_test::Test_Host host;
        analysis_test::OneSetFrom(host, "Digits", 3, lowest, highest);
        host.Add({{lowest, lowest + 2, lowest + 4}});
        host.Add({{lowest, lowest + 3, lowest + 4}});
        host.Add({{lowest + 1, lowest + 2, lowest + 4}});
        TQOV_Tessaly_Graph_Tabs tabs{host};
        tabs.Setup();
        TMainFrame_UDBase_Graph* g = tabs.Graph(0);
        ASSERT_EQ(g->Chart1->Bar_Count(), highest - lowest + 1);
        EXPECT_EQ(barNumbers(g, 3), (std::vector<int>{lowest, lowest + 1, lowest + 2}));
        EXPECT_EQ(g->Chart1->Bar_At(0).Value, 2);
        EXPECT_EQ(g->Chart1->Bar_At(4).Value, 3);
        emit g->Chart1->Bar_Clicked(0);
        EXPECT_EQ(g->Marked_Number(), lowest);
        EXPECT_EQ(host.selected, (std::vector<int32_t>{0, 1}));
        EXPECT_EQ(host.occurrences, "2 Times");
        g->Organize();
        EXPECT_EQ(barNumbers(g, 3), (std::vector<int>{lowest + 4, lowest, lowest + 2}));
        EXPECT_EQ(g->Chart1->Highlighted_Bar(), 1);
        EXPECT_EQ(g->Chart1->Bar_Count(), highest - lowest + 1);
    }
}

TEST_F(Graph_Test, BallMenuAndPositionCounts)
{
    const QList<QAction*> items = graph->SpecificBalls1->actions();
    ASSERT_EQ(items.size(), 7);
    EXPECT_EQ(items[0]->text(), "Any Order");
    EXPECT_EQ(items[2]->text(), "User Numbers 2");
    items[2]->trigger();
    EXPECT_EQ(graph->Chart1->Title(), "User Numbers (Ball: 2) - Not Organized ");
    EXPECT_EQ(graph->Chart1->Bar_At(4).Value, 2); // 5 is second in both entries
    EXPECT_EQ(graph->Chart1->Bar_At(2).Value, 0);

    analysis_test::Test_Host one;
    analysis_test::Bundled(one);
    TQOV_Tessaly_Graph_Tabs bundled(one);
    bundled.Setup();
    EXPECT_FALSE(bundled.Graph(1)->SpecificBalls1->menuAction()->isVisible());
}

TEST(Graph, NoEntriesEmptiesTheGraphs)
{
    analysis_test::Test_Host host;
    analysis_test::SixOf49(host);
    TQOV_Tessaly_Graph_Tabs tabs(host);
    tabs.Setup();
    EXPECT_EQ(tabs.Graph(0)->Chart1->Bar_Count(), 0);
    EXPECT_EQ(host.statsFor, "---");
    EXPECT_EQ(host.occurrences, "---");
}

} // namespace
