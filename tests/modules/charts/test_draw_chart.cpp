/*
 * Exercises the Calvory draw chart, which lays each matrix offset on a plane of rows one million
 * wide: X is the offset modulo 1,000,000 and Y its millions. The tests build a game, save it, plot
 * its draws and then read back the plotted series through Points, the axis limits, the hint text,
 * the chart's signals and pixels of the grabbed widget. Tests call Create_Chart_Database before
 * Plot_Borders and before appending dropped entries, which Plot_Dropped_Entries then turns into
 * points. The remaining cases cover zooming, scrolling, panning, hovering, Ctrl-clicks and game
 * kinds whose offsets cannot be placed or use a larger scale.
 */
#include "tests/modules/charts/chart_games.h"
#include "modules/charts/draw_chart.h"
#include "tests/support/qt_test_environment.h"
#include "generators/sample_db/sample_db.h"
#include "tests/support/test_waits.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

namespace {

// The English locale makes QLocale group offsets with commas, as in "13,983,816", which several
// expectations compare against.
qov_test::QtTestOptions options()
{
    qov_test::QtTestOptions o;
    o.Name = "draw_chart_tests";
    o.EnglishLocale = true;
    o.KeepRunningWithoutWindows = true;
    return o;
}

// Registered during static initialization; the variable is kept only for that registration.
[[maybe_unused]] ::testing::Environment* const qtEnvironment = qov_test::AddQtTestEnvironment(options());

using Chart = TMainFrame_Calvory_Graphs;

// The colour checks use wide thresholds, so shading at a point's edge still counts as that colour.
bool isRed(QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }
bool isLime(QColor c) { return c.green() > 200 && c.red() < 60 && c.blue() < 60; }
bool isAqua(QColor c) { return c.green() > 200 && c.blue() > 200 && c.red() < 60; }
bool isYellow(QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() < 80; }

// Ranks a combination of N numbers through CombinationRank; callers pass the numbers in ascending
// order.
int32_t rankOf(std::vector<int32_t> numbers, int N = 49)
{
    std::string loc;
    return CombinationRank(N, static_cast<int32_t>(numbers.size()), numbers.data(), loc);
}

class DrawChart : public ::testing::Test {
protected:
    // Draw 0 is written out of order but still lands on the last combination; the chart is shown
    // and exposed before plotting, so pixel checks read a painted window.
    void SetUp() override
    {
        qov_test::MakeSingleSetGame(db, 6, 49);
        qov_test::AddDraw(db, {49, 44, 45, 46, 47, 48}); // the last combination
        qov_test::AddDraw(db, {1, 2, 3, 4, 5, 6});
        qov_test::AddDraw(db, {2, 3, 4, 5, 6, 7});
        qov_test::AddDraw(db, {10, 20, 30, 40, 41, 42});
        db.File_Name = qov_test::TempPath("chart_6_of_49.qvx");
        std::string loc;
        ASSERT_TRUE(db.SaveToFile(loc));
        chart.resize(900, 420);
        chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart, qov_test::kWaitMs));
        chart.Plot_Draws(&db, true);
    }

    // Maps a plane position to the widget pixel it is drawn at.
    QPoint at(double x, double y) const { return chart.Widget_Position(x, y).toPoint(); }
    QPoint atDraw(int i) const
    {
        // An offset splits into column and row, for example 13983816 into X 983816 and Y 13.
        const int32_t m = db.Draws[i].Matrix_Offset;
        return at(m % 1000000, m / 1000000);
    }
    QColor pixel(QPoint p) { return chart.grab().toImage().pixelColor(p); }

    TQOV_Lotto db;
    Chart chart;
};

TEST_F(DrawChart, SixOfFortyNinePlacesTheLastCombinationOnTheTopRow)
{
    // The top row is 13, from 13983816 / 1000000, and both axes get 0.2 of margin on each side.
    EXPECT_EQ(chart.Chart_Y_Max(), 13);
    EXPECT_DOUBLE_EQ(chart.Y_Min(), -0.2);
    EXPECT_DOUBLE_EQ(chart.Y_Max(), 13.2);
    EXPECT_DOUBLE_EQ(chart.X_Min(), -0.2);
    EXPECT_DOUBLE_EQ(chart.X_Max(), 1000000.2);

    const auto& draws = chart.Points(Chart::Draw_Series);
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(db.Draws[0].Matrix_Offset, 13983816);
    EXPECT_DOUBLE_EQ(draws[0].X, 983816.0);
    EXPECT_EQ(draws[0].Y, 13);
    // Label is the draw's number counted from 1.
    EXPECT_EQ(draws[0].Label, 1);
    // What the user sees: a red point there, none in an empty spot.
    EXPECT_TRUE(isRed(pixel(atDraw(0))));
    EXPECT_TRUE(isRed(pixel(atDraw(3))));
    // The spot at X 500000, row 7 holds no draw and serves as the miss in later tests too.
    EXPECT_FALSE(isRed(pixel(at(500000, 7))));
}

TEST_F(DrawChart, BordersSitHalfAStepBeforeEachNewLowestNumber)
{
    ASSERT_TRUE(chart.Create_Chart_Database());
    chart.Plot_Borders();
    const auto& borders = chart.Points(Chart::Border_Series);
    // One border for each lowest number from 2 to 45 that opens a new block.
    ASSERT_EQ(borders.size(), 44u);
    // v = 2: the first combination 2-3-4-5-6-7 is C(48, 5) + 1.
    EXPECT_DOUBLE_EQ(borders.front().X, 712304.5);
    EXPECT_EQ(borders.front().Y, 1);
    // The label 1712304 counts the combinations led by 1, and the mark sits half a step before
    // offset 1712305: row 1, X 712304.5.
    EXPECT_EQ(borders.front().Label, 1712304);
    // v = 45 closes the last block: offset 13,983,817.
    EXPECT_EQ(chart.Border_Offset(45), 13983817);
    // The last border, half a step before 13983817, falls at 13983816.5: row 13, X 983816.5.
    EXPECT_DOUBLE_EQ(borders.back().X, 983816.5);
    EXPECT_EQ(borders.back().Y, 13);
    EXPECT_EQ(QLocale().toString(static_cast<qlonglong>(borders.back().Label)), "13,983,816");
    // Borders rise strictly by their flattened position, Y times a million plus X.
    for (std::size_t i = 1; i < borders.size(); ++i)
        EXPECT_LT(borders[i - 1].Y * 1e6 + borders[i - 1].X, borders[i].Y * 1e6 + borders[i].X);

    // A tall yellow mark above and below the point row.
    const QPoint mark = at(borders.front().X, borders.front().Y) + QPoint(0, -7);
    EXPECT_TRUE(isYellow(pixel(mark)));
    // Hiding borders removes the yellow mark from the painted chart.
    chart.Set_Show_Borders(false);
    EXPECT_FALSE(isYellow(pixel(mark)));
}

TEST_F(DrawChart, ZoomMagnifiesTheHorizontalRangeOnly)
{
    const double fullWidth = chart.X_Max() - chart.X_Min();
    chart.Zoom_Percent(125);
    // A 125 percent zoom divides the width of 1000000.4 by 1.25 around the centre 500000 and
    // leaves the vertical limits alone.
    EXPECT_NEAR(chart.X_Max() - chart.X_Min(), fullWidth / 1.25, 1e-6);
    EXPECT_NEAR((chart.X_Max() + chart.X_Min()) / 2, 500000.0, 1e-6);
    EXPECT_DOUBLE_EQ(chart.Y_Min(), -0.2);
    EXPECT_DOUBLE_EQ(chart.Y_Max(), 13.2);
    // Ten 75 percent steps would go past the whole plane, so they end at its full limits.
    for (int i = 0; i < 10; ++i)
        chart.Zoom_Percent(75);
    // Zooming out stops at the whole plane.
    EXPECT_DOUBLE_EQ(chart.X_Min(), -0.2);
    EXPECT_DOUBLE_EQ(chart.X_Max(), 1000000.2);
}

TEST_F(DrawChart, ScrollingStopsAtThePlanesEdges)
{
    // Two zooms leave a width of 1000000.4 / 1.5625.
    chart.Zoom_Percent(125);
    chart.Zoom_Percent(125);
    const double width = chart.X_Max() - chart.X_Min();
    struct Case {
        double delta;
        double min, max;
    };
    // Going by the cases, a far left scroll stops at 0 and a far right one at 1000000, not at the
    // margins; half a step past 1000000 is allowed, a second half step would reach 1000001 and
    // snaps back to the edge, and -1000 then shifts both ends by 1000.
    const Case cases[] = {
        {-10000000.0, 0.0, width},
        {-5.0, 0.0, width}, // already at the left edge
        {10000000.0, 1000000.0 - width, 1000000.0},
        {0.5, 1000000.5 - width, 1000000.5}, // short of the limit: allowed
        {0.5, 1000000.0 - width, 1000000.0}, // would reach 1,000,001: back to the edge
        {-1000.0, 1000000.0 - width - 1000.0, 1000000.0 - 1000.0},
    };
    for (const Case& c : cases) {
        chart.Scroll_Horizontally(c.delta);
        EXPECT_NEAR(chart.X_Min(), c.min, 1e-6) << c.delta;
        EXPECT_NEAR(chart.X_Max(), c.max, 1e-6) << c.delta;
    }

    // Dragging with the right button pans; the plane's edge holds it.
    const QPoint middle(450, 200);
    // Dragging 300 pixels left pans toward higher X until the right edge holds it at 1000000;
    // dragging back right leaves the edge and keeps the width.
    QTest::mousePress(&chart, Qt::RightButton, {}, middle);
    QTest::mouseMove(&chart, middle + QPoint(-300, 0));
    QTest::mouseRelease(&chart, Qt::RightButton, {}, middle + QPoint(-300, 0));
    EXPECT_NEAR(chart.X_Max(), 1000000.0, 1e-6);
    QTest::mousePress(&chart, Qt::RightButton, {}, middle);
    QTest::mouseMove(&chart, middle + QPoint(300, 0));
    QTest::mouseRelease(&chart, Qt::RightButton, {}, middle + QPoint(300, 0));
    EXPECT_LT(chart.X_Max(), 1000000.0);
    EXPECT_NEAR(chart.X_Max() - chart.X_Min(), width, 1e-6);
}

TEST_F(DrawChart, MouseZoomKeepsTheVerticalAxisAndDraggingBackUndoesIt)
{
    // A left-button drag from upper left to lower right zooms X to the dragged span, within 3000
    // to allow for pixel rounding; dragging the other way restores the whole plane.
    const QPoint from = at(200000, 6), to = at(400000, 3);
    QTest::mousePress(&chart, Qt::LeftButton, {}, from);
    QTest::mouseMove(&chart, to);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
    EXPECT_NEAR(chart.X_Min(), 200000, 3000);
    EXPECT_NEAR(chart.X_Max(), 400000, 3000);
    EXPECT_DOUBLE_EQ(chart.Y_Min(), -0.2);
    EXPECT_DOUBLE_EQ(chart.Y_Max(), 13.2);

    QTest::mousePress(&chart, Qt::LeftButton, {}, to);
    QTest::mouseMove(&chart, from);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, from);
    EXPECT_DOUBLE_EQ(chart.X_Min(), -0.2);
    EXPECT_DOUBLE_EQ(chart.X_Max(), 1000000.2);
}

TEST_F(DrawChart, HoverShowsTheDrawUnderThePointer)
{
    QSignalSpy hovered(&chart, &Chart::drawHovered);
    QTest::mouseMove(&chart, atDraw(0));
    // The hint lists the draw number from 1, its date, its numbers in stored order and the grouped
    // offset.
    const QString expected = QStringLiteral("Draw: 1\nDate: ") + QString::fromLatin1(db.Draws[0].Date.Str()) +
                             QStringLiteral("\nMain Numbers: 49 - 44 - 45 - 46 - 47 - 48\nMatrix Offset: 13,983,816");
    EXPECT_EQ(chart.Hint_Text(), expected);
    ASSERT_GE(hovered.count(), 1);
    EXPECT_EQ(hovered.last().at(0).toInt(), 0);

    // A pointer a couple of pixels off the point still hits that draw.
    QTest::mouseMove(&chart, atDraw(3) + QPoint(2, -1));
    EXPECT_TRUE(chart.Hint_Text().startsWith("Draw: 4\n")) << chart.Hint_Text().toStdString();
    EXPECT_EQ(hovered.last().at(0).toInt(), 3);

    QTest::mouseMove(&chart, at(500000, 7));
    EXPECT_TRUE(chart.Hint_Text().isEmpty());
    // Over no draw the hint is empty and the signal carries -1.
    EXPECT_EQ(hovered.last().at(0).toInt(), -1);

    // With hints off the text stays empty, yet drawHovered is still emitted.
    chart.Set_Show_Hints(false);
    QTest::mouseMove(&chart, atDraw(0));
    EXPECT_TRUE(chart.Hint_Text().isEmpty());
    EXPECT_EQ(hovered.last().at(0).toInt(), 0); // the module still hears of it
}

TEST_F(DrawChart, CtrlClickOnADrawAsksForItsHighlight)
{
    QSignalSpy clicked(&chart, &Chart::drawCtrlClicked);
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::ControlModifier, atDraw(3));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 3);
    // Neither a plain click on a draw nor a Ctrl-click on empty space emits, so the count stays 1.
    QTest::mouseClick(&chart, Qt::LeftButton, {}, atDraw(3));
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::ControlModifier, at(500000, 7));
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(DrawChart, OnlyOneKnownDrawShowsASelectedPoint)
{
    const QPoint beside = atDraw(3) + QPoint(4, 0); // inside the selection ring, outside the draw
    // Each index, negative or at least the 4 draws, clears the selection set by
    // Show_Selected_Draw(2) just before it.
    for (int32_t index : {-1, 4, 99, -7}) {
        chart.Show_Selected_Draw(2);
        chart.Show_Selected_Draw(index);
        EXPECT_TRUE(chart.Points(Chart::Selected_Series).empty()) << index;
        EXPECT_FALSE(isLime(pixel(atDraw(2) + QPoint(4, 0)))) << index;
    }
    chart.Show_Selected_Draw(3);
    ASSERT_EQ(chart.Points(Chart::Selected_Series).size(), 1u);
    // The selected point's label is the draw number 4, counted from 1.
    EXPECT_EQ(chart.Points(Chart::Selected_Series)[0].Label, 4);
    EXPECT_TRUE(isLime(pixel(beside)));
    EXPECT_TRUE(isRed(pixel(atDraw(3)))); // the draw is painted over it
}

TEST_F(DrawChart, DroppedEntriesAccumulateAndShowTheirOwnHints)
{
    ASSERT_TRUE(chart.Create_Chart_Database());
    TQOV_User_Lotto_DBase source;
    // The dropped entries use the game's own user sets.
    source.Number_Sets = db.User_Number_Sets;
    source.Entries.SetLength(3);
    const std::vector<std::vector<int>> numbers = {{5, 10, 15, 20, 25, 30}, {3, 9, 27, 31, 38, 49}, {12, 13, 14, 15, 16, 17}};
    std::string loc;
    for (int e = 0; e < 3; ++e) {
        const int32_t len = 6;
        source.AllocEntry(e, 1, &len, loc);
        for (int k = 0; k < 6; ++k)
            source.Entries[e].Numbers[0][k] = static_cast<uint8_t>(numbers[e][k]);
    }
    // Only entry 1 carries a stored offset; entries 0 and 2 hold 0.
    source.Entries[1].Matrix_Offset = rankOf({3, 9, 27, 31, 38, 49});
    source.Entries[1].Label = "tickets.qd5";
    // Indices 7 and -1 lie outside the three entries and are skipped, so 3 are appended.
    const int32_t indices[] = {0, 7, -1, 1, 2};
    EXPECT_EQ(chart.Append_Dropped_Entries(source, indices, 5), 3);
    chart.Plot_Dropped_Entries();

    const TQOV_User_Lotto_DBase& mine = *chart.Chart_Database();
    ASSERT_EQ(mine.Entries.Length(), 3);
    // A stored offset of 0 is recomputed from the numbers.
    EXPECT_EQ(mine.Entries[0].Matrix_Offset, rankOf({5, 10, 15, 20, 25, 30}));
    EXPECT_EQ(mine.Entries[1].Matrix_Offset, source.Entries[1].Matrix_Offset);
    const auto& points = chart.Points(Chart::Dropped_Series);
    ASSERT_EQ(points.size(), 3u);
    const QPoint first = at(points[0].X, points[0].Y);
    EXPECT_TRUE(isAqua(pixel(first)));

    QSignalSpy hovered(&chart, &Chart::entryHovered);
    QTest::mouseMove(&chart, at(points[1].X, points[1].Y));
    // An entry's hint shows Seq from 1, two-digit numbers, the grouped offset and its Label as the
    // file.
    EXPECT_EQ(chart.Hint_Text(), QStringLiteral("Seq: 2\nUser Numbers: 03 - 09 - 27 - 31 - 38 - 49\nMatrix Offset: ") +
                                     QLocale().toString(mine.Entries[1].Matrix_Offset) +
                                     QStringLiteral("\nFile: tickets.qd5"));
    ASSERT_GE(hovered.count(), 1);
    EXPECT_EQ(hovered.last().at(0).toInt(), 1);

    // A second drop adds to the first.
    const int32_t again[] = {2};
    // The second drop appends, giving 4 points.
    EXPECT_EQ(chart.Append_Dropped_Entries(source, again, 1), 1);
    chart.Plot_Dropped_Entries();
    EXPECT_EQ(chart.Points(Chart::Dropped_Series).size(), 4u);

    // A new chart database (a database change) leaves the points without hints.
    QTest::mouseMove(&chart, at(500000, 7));
    ASSERT_TRUE(chart.Create_Chart_Database());
    EXPECT_EQ(chart.Points(Chart::Dropped_Series).size(), 4u);
    QTest::mouseMove(&chart, at(points[1].X, points[1].Y));
    EXPECT_TRUE(chart.Hint_Text().isEmpty());

    // Clearing removes both the points and their painted aqua.
    chart.Clear_Dropped_Entries();
    EXPECT_TRUE(chart.Points(Chart::Dropped_Series).empty());
    EXPECT_FALSE(isAqua(pixel(first)));
}

// A game of 5..40 has no combinations led by 1 to 4: its first border opens
// the block led by 6, after the 185 combinations led by 1 .. 5.
TEST(DrawChartKinds, AGameFromFiveHasBordersOnlyBetweenItsOwnBlocks)
{
    TQOV_Lotto game;
    // Both sets start at 5, giving 36 numbers, while the offsets keep the 2-of-40 scale of 780
    // combinations.
    qov_test::MakeSingleSetGame(game, 2, 40);
    game.Main_Number_Sets[0].Lowest_Value = 5;
    game.User_Number_Sets[0].Lowest_Value = 5;
    qov_test::AddDraw(game, {5, 6});
    game.File_Name = qov_test::TempPath("chart_2_of_5_40.qvx");
    std::string loc;
    ASSERT_TRUE(game.SaveToFile(loc));

    Chart chart;
    chart.resize(700, 300);
    chart.Plot_Draws(&game, true);
    ASSERT_TRUE(chart.Create_Chart_Database());
    chart.Plot_Borders();
    const auto& borders = chart.Points(Chart::Border_Series);
    ASSERT_EQ(borders.size(), 35u); // led by 6 .. 39, and the end after 39-40
    // 185 is 39 + 38 + 37 + 36 + 35, the combinations led by 1 to 5.
    EXPECT_EQ(borders.front().Label, 185);
    // 780 is C(40, 2), the border closing the block led by 39.
    EXPECT_EQ(borders.back().Label, 780);
}

TEST(DrawChartKinds, OffsetsOfAGameWithoutOffsetsStayWhereStoredWithoutBorders)
{
    TQOV_Lotto six;
    qov_test::MakeSingleSetGame(six, 6, 49);
    // Two user sets, the second drawn with the first: kind 3.
    TQOV_Lotto pooled;
    qov_test::MakeSingleSetGame(pooled, 5, 50);
    pooled.Main_Number_Sets.SetLength(2);
    pooled.User_Number_Sets.SetLength(2);
    qov_test::SetNumbers(pooled.Main_Number_Sets[1], "Stars", 2, 12, false);
    qov_test::SetNumbers(pooled.User_Number_Sets[1], "Stars", 2, 12, false);
    pooled.Draws.SetLength(2);
    // Only offsets are stored for these two draws.
    pooled.Draws[0].Matrix_Offset = 5123456;
    pooled.Draws[1].Matrix_Offset = 77;
    pooled.File_Name = qov_test::TempPath("chart_pooled.qvx");
    std::string loc;
    ASSERT_TRUE(pooled.SaveToFile(loc));

    Chart chart;
    chart.resize(700, 300);
    // The 6 of 49 game first sets Chart_Y_Max to 13.
    chart.Plot_Draws(&six, true);
    ASSERT_EQ(chart.Chart_Y_Max(), 13);
    chart.Plot_Draws(&pooled, true);
    EXPECT_EQ(chart.Chart_Y_Max(), 13); // not a whole-game count: left as it was
    EXPECT_DOUBLE_EQ(chart.Y_Min(), -0.2);
    // The vertical limits follow the stored offsets: 5123456 is row 5, giving 5.2.
    EXPECT_DOUBLE_EQ(chart.Y_Max(), 5.2);
    const auto& draws = chart.Points(Chart::Draw_Series);
    ASSERT_EQ(draws.size(), 2u);
    // X is 5123456 modulo 1,000,000.
    EXPECT_DOUBLE_EQ(draws[0].X, 123456);
    EXPECT_EQ(draws[0].Y, 5);
    ASSERT_TRUE(chart.Create_Chart_Database());
    chart.Plot_Borders();
    // This kind gets no borders, and zooming keeps the vertical limit at 5.2.
    EXPECT_TRUE(chart.Points(Chart::Border_Series).empty());
    chart.Zoom_Percent(125);
    EXPECT_DOUBLE_EQ(chart.Y_Max(), 5.2);
}

// 20 of 80 with a user set of 10: the stored offsets and those of the
// player's entries have wrapped, so none of them is drawn or named.
TEST(DrawChartKinds, OffsetsPastTheExactRangeAreNeitherDrawnNorNamed)
{
    TQOV_Lotto keno;
    qov_test::MakeSingleSetGame(keno, 20, 80);
    qov_test::SetNumbers(keno.User_Number_Sets[0], "User Numbers", 10, 80, false);
    std::mt19937 rng(80);
    qov_test::AddRandomDraws(keno, 5, rng);
    keno.Draws[0].Matrix_Offset = -635151291; // as such files hold them
    keno.File_Name = qov_test::TempPath("chart_keno.qvx");
    std::string loc;
    ASSERT_TRUE(keno.SaveToFile(loc));

    Chart chart;
    chart.resize(700, 300);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart, qov_test::kWaitMs));
    chart.Plot_Draws(&keno, true);
    EXPECT_TRUE(chart.Points(Chart::Draw_Series).empty());
    // Draw 0 is not plotted, so selecting it shows nothing.
    chart.Show_Selected_Draw(0);
    EXPECT_TRUE(chart.Points(Chart::Selected_Series).empty());

    ASSERT_TRUE(chart.Create_Chart_Database());
    TQOV_User_Lotto_DBase source;
    source.Number_Sets = keno.User_Number_Sets;
    source.Entries.SetLength(2);
    for (int e = 0; e < 2; ++e) {
        const int32_t len = 10;
        source.AllocEntry(e, 1, &len, loc);
        for (int k = 0; k < 10; ++k)
            source.Entries[e].Numbers[0][k] = static_cast<uint8_t>(71 - 10 * e + k);
    }
    source.Entries[0].Matrix_Offset = 17481634; // what an older sender computed
    const int32_t indices[] = {0, 1};
    ASSERT_EQ(chart.Append_Dropped_Entries(source, indices, 2), 2);
    // Both appended offsets come out 0, the stored 17481634 included, so no entry is plotted.
    EXPECT_EQ(chart.Chart_Database()->Entries[0].Matrix_Offset, 0);
    EXPECT_EQ(chart.Chart_Database()->Entries[1].Matrix_Offset, 0);
    chart.Plot_Dropped_Entries();
    EXPECT_TRUE(chart.Points(Chart::Dropped_Series).empty());
    chart.Plot_Borders();
    EXPECT_TRUE(chart.Points(Chart::Border_Series).empty());
}

TEST(DrawChartKinds, SeparatelyDrawnSetsPutEqualMainNumbersSideBySide)
{
    TQOV_Lotto db;
    qov_sample::MakeSampleDatabase(db, 30);
    // Draw 5 copies draw 4's main numbers with bonus 4 against 3; offsets of (main - 1) * 10 +
    // bonus put them one step apart.
    db.Draws[5].Numbers[0] = db.Draws[4].Numbers[0];
    db.Draws[4].Numbers[1][0] = 3;
    db.Draws[5].Numbers[1][0] = 4;
    std::vector<int32_t> sorted(db.Draws[4].Numbers[0].begin(), db.Draws[4].Numbers[0].end());
    std::sort(sorted.begin(), sorted.end());
    const int32_t main = rankOf(sorted);
    db.Draws[4].Matrix_Offset = (main - 1) * 10 + 3;
    db.Draws[5].Matrix_Offset = (main - 1) * 10 + 4;
    db.File_Name = qov_test::TempPath("chart_sample.qvx");
    std::string loc;
    ASSERT_TRUE(db.SaveToFile(loc));

    Chart chart;
    chart.resize(700, 300);
    chart.Plot_Draws(&db, true);
    // C(49, 6) * 10 = 139838160 lies in row 139; in this case the horizontal limits are 0 and
    // 1000000.
    EXPECT_EQ(chart.Chart_Y_Max(), 139);
    EXPECT_DOUBLE_EQ(chart.X_Min(), 0.0);
    EXPECT_DOUBLE_EQ(chart.X_Max(), 1000000.0);
    const auto& draws = chart.Points(Chart::Draw_Series);
    // The two draws sit side by side unless a row boundary falls between them, in which case draw
    // 5 opens the next row at X 0.
    if (draws[4].Y == draws[5].Y)
        EXPECT_DOUBLE_EQ(draws[5].X - draws[4].X, 1.0);
    else
        EXPECT_EQ(draws[5].X, 0.0);

    ASSERT_TRUE(chart.Create_Chart_Database());
    chart.Plot_Borders();
    const auto& borders = chart.Points(Chart::Border_Series);
    ASSERT_EQ(borders.size(), 44u);
    // 13983816 * 10 + 1 = 139838161; the last border sits half a step before it, at row 139, X
    // 838160.5, labelled 139838160.
    EXPECT_EQ(chart.Border_Offset(45), 139838161);
    EXPECT_DOUBLE_EQ(borders.back().X, 838160.5);
    EXPECT_EQ(borders.back().Y, 139);
    EXPECT_EQ(borders.back().Label, 139838160);
}

} // namespace
