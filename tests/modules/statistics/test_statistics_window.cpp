// The statistics add-on opened by the real host (offscreen) on small
// databases and on the bundled one: its tabs, the bars against counts made
// here, organising, clicks that list draws, the panel, sorting, "Send To",
// the highlight exchange, the HTML report and reloads.
#include "tests/support/selected_rows.h"
#include "tests/host/host_fixture.h"
#include "host/shared/qov_lottolist_map.h"
#include "platform/qov_cells.h"
#include "platform/qov_ini.h"
#include "platform/qov_shell.h"
#include "tests/modules/statistics/stats_fixtures.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <map>

using namespace host_test;
using stats_test::Draw_Def;

namespace {

// Twelve draws of 6/49 with a bonus from the same pool: 1 in every draw,
// 2 in the first five, 49 never, 30 only as the bonus of draw 4.
std::vector<Draw_Def> twelveDraws()
{
    // Each pass builds draw d+1. For example d = 4 gives main {1, 2, 14, 25, 27, 40} and bonus 30.
    // Only d = 11 holds 21 (10 + 11), which is why 21 stands for "the newest draw alone" further
    // down.
    std::vector<Draw_Def> draws;
    for (int d = 0; d < 12; ++d) {
        // Number 25 is in every draw, like 1. Number 3 is in the seven draws from d = 5 on. Each
        // of 26, 27 and 28 comes once in three draws, four times in all. 40 and 41 alternate, six
        // times each.
        std::vector<int> main{1, d < 5 ? 2 : 3, 10 + d, 25, 26 + (d % 3), 40 + (d % 2)};
        draws.push_back({main, {d == 4 ? 30 : 44}});
    }
    return draws;
}

// Each test writes a database into the fixture folder, starts the host with the add-on and reaches
// into the add-on's widgets by their object names. The counts the bars are checked against are
// made here from expected_, never read back from the add-on.
class StatisticsWindow : public HostFixture {
protected:
    // Builds the game with stats_test::Make and saves it as the folder's Databases/default.qvx,
    // the path the add-on is opened on. It then keeps the same object as expected_, so counts made
    // here use exactly the draws that were written.
    void writeDb(const std::string& title, const std::vector<stats_test::Set_Def>& sets,
                 const std::vector<Draw_Def>& draws)
    {
        TQOV_Lotto db;
        stats_test::Make(db, title, sets, draws);
        db.File_Name = folder_.File("Databases/default.qvx");
        std::string location;
        ASSERT_TRUE(db.SaveToFile(location));
        expected_ = std::move(db);
    }
    // Both sets draw from 1..49 with the fourth field false. With these sets the add-on shows
    // three tabs: the group "All (Main, Bonus)", then Main, then Bonus.
    void writeSameBonus(const std::vector<Draw_Def>& draws, const std::string& title = "Same Pool")
    {
        writeDb(title, {{"Main", 6, 49, false}, {"Bonus", 1, 49, false}}, draws);
    }

    // Takes the extra module entries by value so the Statistics entry can be put in front of them.
    // It then starts the host and presses the button captioned "Statistics". The loop has no
    // break, so a later entry of the same caption would replace window_. If none matches, window_
    // stays null and the assertion below stops the test.
    void open(std::vector<std::string> more = {})
    {
        more.insert(more.begin(), addModule(QOV_STATISTICS_MODULE, "Statistics"));
        folder_.Write_Module_List(more);
        Start();
        qov_host::Plugin_Entry_List& buttons = plugins()->Button_List();
        for (int32_t i = 0; i < buttons.Length(); ++i) {
            QOV_Plugin_Data_Framework* entry = entryOf(buttons, i);
            if (entry && entry->Caption.Str() == "Statistics") {
                manager()->Run_Entry(buttons[i]);
                // Events are processed before the entry's Window is read, so the run has its
                // window in place.
                pump();
                window_ = qov_platform::WidgetOf(entry->Window);
            }
        }
        ASSERT_NE(window_, nullptr) << "the Statistics button opens the add-on";
        ASSERT_TRUE(window_->isVisible());
        // "PageControl1" and "ListView1" are the object names the add-on gives its tab widget and
        // its draw list. Every later helper goes through these two pointers.
        tabs_ = window_->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        view_ = window_->findChild<QTableView*>(QStringLiteral("ListView1"));
        ASSERT_NE(tabs_, nullptr);
        ASSERT_NE(view_, nullptr);
    }

    // Each tab page holds its own view named "Chart1". The search is limited to that page's
    // widget, so tab i always gives tab i's chart even though all charts share the name.
    QChartView* chart(int tab) const
    {
        return tabs_->widget(tab)->findChild<QChartView*>(QStringLiteral("Chart1"));
    }
    QBarSet* bars(int tab) const
    {
        // The first series is taken as a bar series and its first bar set as the bars. All the
        // value, selection and click helpers read only that one set.
        auto* series = static_cast<QBarSeries*>(chart(tab)->chart()->series().front());
        return series->barSets().front();
    }
    // Bar heights are qreal counts and are truncated to int for comparison with countsHere.
    std::vector<int> values(int tab) const
    {
        std::vector<int> v;
        for (int i = 0; i < bars(tab)->count(); ++i)
            v.push_back(static_cast<int>(bars(tab)->at(i)));
        return v;
    }
    QStringList categories(int tab) const
    {
        // The horizontal axis holds one label per bar: numbers in order, such as "01".."49", or in
        // height order after organising.
        auto* axis = static_cast<QBarCategoryAxis*>(chart(tab)->chart()->axes(Qt::Horizontal).front());
        return axis->categories();
    }
    // Folds the selection into one int. One selected bar gives its index, none gives -1 and
    // several give -2. A test expecting one red bar therefore fails on -2 rather than silently
    // reading the first.
    int selectedBar(int tab) const
    {
        const QList<int> selected = bars(tab)->selectedBars();
        return selected.size() == 1 ? selected.front() : (selected.isEmpty() ? -1 : -2);
    }
    // What a user does: a click in the middle of the bar.
    void clickBar(int tab, int bar, Qt::MouseButton button = Qt::LeftButton)
    {
        // The tab is made current and events are processed before any position is mapped, so the
        // chart of a hidden tab is laid out at its real size.
        tabs_->setCurrentIndex(tab);
        pump();
        QChartView* view = chart(tab);
        QAbstractSeries* series = view->chart()->series().front();
        const double value = bars(tab)->at(bar);
        // A bar of height 0 has its midpoint on the axis itself, so it cannot be hit. Such clicks
        // are emitted directly instead, as the never-drawn test does.
        ASSERT_GT(value, 0) << "a bar of no height cannot be hit";
        // The x value is the category index and y is half the height. Bar 1 of height 5 maps the
        // point (1, 2.5), the middle of the bar.
        const QPointF inChart = view->chart()->mapToPosition(QPointF(bar, value / 2), series);
        // The point is mapped from chart coordinates to the scene, then to the view's viewport
        // coordinates, where QTest delivers the press and the release.
        const QPoint at = view->mapFromScene(view->chart()->mapToScene(inChart));
        QTest::mousePress(view->viewport(), button, Qt::NoModifier, at);
        QTest::mouseRelease(view->viewport(), button, Qt::NoModifier, at);
        pump();
    }
    // Emitting aboutToShow by hand lets the add-on set up its menu items as it would just before
    // the menu pops up, without any menu being shown. The item is then found by its object name
    // and triggered.
    void triggerGraphItem(int tab, const char* name)
    {
        auto* menu = tabs_->widget(tab)->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
        ASSERT_NE(menu, nullptr);
        emit menu->aboutToShow();
        QAction* action = menu->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr);
        action->trigger();
        pump();
    }
    QString label(const char* name) const
    {
        auto* l = window_->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<none>");
    }
    // Column 0 holds the 1-based draw number, the same numbering drawsHolding returns. Rows are
    // read in view order, so the current sort shows.
    std::vector<int> listedDraws() const
    {
        std::vector<int> v;
        for (int r = 0; r < view_->model()->rowCount(); ++r)
            v.push_back(view_->model()->index(r, 0).data().toInt());
        return v;
    }
    // Reads a whole column as text in row order. This is used to check how a sort left the rows.
    QStringList column(int c) const
    {
        QStringList v;
        for (int r = 0; r < view_->model()->rowCount(); ++r)
            v << view_->model()->index(r, c).data().toString();
        return v;
    }
    // Draws (1-based) holding the number in the given sets, counted here.
    std::vector<int> drawsHolding(int number, std::vector<int> sets) const
    {
        std::vector<int> v;
        for (int32_t d = 0; d < expected_.Draws.Length(); ++d) {
            bool found = false;
            for (int s : sets) {
                const auto& numbers = expected_.Draws[d].Numbers[s];
                for (int32_t p = 0; p < numbers.Length(); ++p)
                    found = found || (numbers[p] == number && number <= expected_.Main_Number_Sets[s].Highest_Value);
            }
            if (found)
                v.push_back(d + 1);
        }
        return v;
    }
    // Entry n-1 is the number of draws holding n, for n from 1 to highest. For twelveDraws and set
    // {0}, entry 0 is 12 and entry 1 is 5. Number 0 is never counted here.
    std::vector<int> countsHere(std::vector<int> sets, int highest) const
    {
        std::vector<int> counts(static_cast<std::size_t>(highest), 0);
        for (int n = 1; n <= highest; ++n)
            counts[static_cast<std::size_t>(n - 1)] = static_cast<int>(drawsHolding(n, sets).size());
        return counts;
    }
    void reload()
    {
        // Posts the change message to the host's main window and processes events. The add-on has
        // then read the file again before the next check.
        qov_platform::PostMessage(appWindow(), WM_DATABASE_CHANGED_1, 0, 0);
        pump();
    }

    // The database as written by writeDb, or as loaded from the bundled file. It is the only
    // source of the expected counts and dates.
    TQOV_Lotto expected_;
    QWidget* window_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTableView* view_ = nullptr;
};

} // namespace

TEST_F(StatisticsWindow, OneSetGivesOneTab)
{
    open(); // the fixture's one-set database
    EXPECT_EQ(window_->windowTitle(), "Lotto Statistics");
    EXPECT_EQ(window_->height(), 460);
    EXPECT_GE(window_->width(), 791);
    ASSERT_EQ(tabs_->count(), 1);
    EXPECT_EQ(tabs_->tabText(0), "Main");
    // Chart_Tag holds the set's index. The group tab below carries a negative value instead.
    EXPECT_EQ(chart(0)->property("Chart_Tag").toInt(), 0);
    // Numbers 1..49 give exactly 49 bars.
    EXPECT_EQ(bars(0)->count(), 49) << "one bar per number, no hidden bar";
    // The title ends in a space after "Not Organized", and the comparison is exact.
    EXPECT_EQ(chart(0)->chart()->title(), "Main - Not Organized ");
}

TEST_F(StatisticsWindow, TabsAndTagsFollowTheNumberGroups)
{
    struct Case {
        std::vector<stats_test::Set_Def> Sets;
        QStringList Tabs;
        std::vector<int> Tags;
    };
    const Case cases[] = {
        {{{"Main", 6, 49, false}, {"Bonus", 1, 49, false}}, {"All (Main, Bonus)", "Main", "Bonus"}, {-1, 0, 1}},
        {{{"Main", 6, 49, false}, {"Bonus", 1, 10, true}}, {"Main", "Bonus"}, {0, 1}},
        {{{"A", 5, 50, false}, {"B", 2, 12, true}, {"C", 1, 12, false}}, {"All (B, C)", "A", "B", "C"}, {-2, 0, 1, 2}},
    };
    // Every case starts the host, checks it and stops it before the next writeDb, so each case
    // opens the add-on afresh on its own database.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Tabs.join('|').toStdString());
        std::vector<int> draw;
        Draw_Def one;
        // The single draw fills each set with 1..Total, so every set has in-range numbers and
        // every bar graph has data.
        for (const auto& s : c.Sets) {
            std::vector<int> numbers;
            for (int p = 0; p < s.Total; ++p)
                numbers.push_back(p + 1);
            one.push_back(numbers);
        }
        writeDb("Groups", c.Sets, {one});
        open();
        QStringList tabs;
        std::vector<int> tags;
        QSet<QString> names;
        for (int i = 0; i < tabs_->count(); ++i) {
            tabs << tabs_->tabText(i);
            tags.push_back(chart(i)->property("Chart_Tag").toInt());
            // Frame_Tag follows the tab's position, while Chart_Tag follows the set: -1 or -2 on a
            // group tab, then 0, 1, 2 for the sets.
            EXPECT_EQ(chart(i)->property("Frame_Tag").toInt(), i);
            names.insert(tabs_->widget(i)->objectName());
        }
        EXPECT_EQ(tabs, c.Tabs);
        EXPECT_EQ(tags, c.Tags);
        // A QSet keeps only distinct object names, so its size equals the tab count only if no two
        // pages share a name.
        EXPECT_EQ(names.size(), tabs_->count()) << "tab names are distinct";
        Stop();
    }
}

TEST_F(StatisticsWindow, SetTitlesShowAsTheyAreWritten)
{
    const std::string main = "Main \"N\" <i>x</i>";
    // Quotes and tags in the titles must come out as literal text everywhere, never as markup.
    writeDb("Titles", {{main.c_str(), 6, 49, false}, {"<b>Bonus</b>", 1, 10, true}}, {{{1, 2, 3, 4, 5, 6}, {7}}});
    open();
    const QString title = QString::fromStdString(main);
    ASSERT_EQ(tabs_->tabText(0), title);
    // The graph's title as it is drawn.
    QStringList drawn;
    // Collects the text the scene actually paints, so the drawn title is checked rather than only
    // the chart's title property.
    for (QGraphicsItem* item : chart(0)->scene()->items()) {
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
            drawn << text->toPlainText();
    }
    EXPECT_TRUE(drawn.contains(title + " - Not Organized ")) << drawn.join('|').toStdString();
    // The even/odd page names the sets.
    for (const char* name : {"Label14", "Label15"}) {
        auto* l = window_->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(l, nullptr);
        // Plain text format makes "<b>Bonus</b>" show its tags instead of bold text.
        EXPECT_EQ(l->textFormat(), Qt::PlainText) << name;
    }
    EXPECT_EQ(label("Label14"), title);
    EXPECT_EQ(label("Label15"), "<b>Bonus</b>");
    // Hovering bar 1 stands for number 2, which the hint writes as "02" after the set's title.
    emit bars(0)->hovered(true, 1);
    EXPECT_TRUE(chart(0)->toolTip().startsWith(title + ": 02\n")) << chart(0)->toolTip().toStdString();
}

// An "&" in a set's title is the user's text, never the mark of a shortcut
// letter: tabs and menu items show it (Qt shows "&&" as "&").
TEST_F(StatisticsWindow, AnAmpersandInASetsTitleIsShownInItsTabAndMenu)
{
    writeDb("Titles", {{"R&D", 6, 49, false}, {"Stars & Co", 1, 10, false}}, {{{1, 2, 3, 4, 5, 6}, {7}}});
    open();
    QStringList tabs;
    for (int i = 0; i < tabs_->count(); ++i)
        tabs << tabs_->tabText(i);
    // A lone "&" in a tab's text would mark a shortcut letter, so the title "R&D" must appear as
    // "R&&D" in the tab.
    EXPECT_TRUE(tabs.contains(QStringLiteral("R&&D"))) << tabs.join('|').toStdString();
    EXPECT_TRUE(tabs.contains(QStringLiteral("Stars && Co"))) << tabs.join('|').toStdString();
    const int main = static_cast<int>(tabs.indexOf(QStringLiteral("R&&D")));
    ASSERT_GE(main, 0);
    auto* positions = tabs_->widget(main)->findChild<QMenu*>(QStringLiteral("SpecificBalls1"));
    ASSERT_NE(positions, nullptr);
    ASSERT_GE(positions->actions().size(), 2);
    // iconText drops the shortcut marks, so an action whose text doubles the "&" reads back with a
    // single one. The index 1 item is the first position of the set, after "Any Order".
    EXPECT_EQ(positions->actions()[1]->iconText(), QStringLiteral("R&D 1"));
}

TEST_F(StatisticsWindow, BarsEqualCountsMadeHereAndANeverDrawnBallListsNothing)
{
    std::vector<Draw_Def> draws = twelveDraws();
    // The original sixth numbers were 41 and 40, so each of 41 and 40 now has 5 draws instead of
    // 6. The 0 and 77 fall outside 1..49 and add to no bar.
    draws[7][0][5] = 0;  // damaged: outside 1..49, skipped
    draws[8][0][5] = 77;
    writeSameBonus(draws);
    open();
    ASSERT_EQ(tabs_->count(), 3);
    // Set {0, 1} counts a draw when the number is in Main or in Bonus. For example, number 1 gives
    // 12 and 44 gives 11, because draw 5's bonus is 30.
    EXPECT_EQ(values(0), countsHere({0, 1}, 49)) << "group";
    EXPECT_EQ(values(1), countsHere({0}, 49)) << "main";
    EXPECT_EQ(values(2), countsHere({1}, 49)) << "bonus";
    EXPECT_EQ(values(0)[48], 0) << "49 is never drawn";
    EXPECT_EQ(values(0)[29], 1) << "30 only as a bonus, counted in the group";

    // A zero bar cannot be hit by the mouse; its click as the chart reports it.
    tabs_->setCurrentIndex(0);
    // The chart's click signal is emitted directly because the zero bar of number 49 has no area
    // to press.
    emit bars(0)->clicked(48);
    pump();
    EXPECT_TRUE(listedDraws().empty());
    EXPECT_EQ(label("Label2").trimmed(), "49");
    EXPECT_EQ(label("Label4"), "Never Occured");
    EXPECT_EQ(label("Label6"), "Never Occured");
    EXPECT_EQ(label("Label9"), "Never Occured");
    EXPECT_EQ(label("Label7"), "---");
    EXPECT_EQ(label("Label10"), "---");
    auto* popup = view_->parentWidget()->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    ASSERT_NE(popup, nullptr);
    // With no draws listed, the refreshed menu must leave select-all, highlight and Send To
    // disabled.
    emit popup->aboutToShow();
    for (const char* item : {"SelectAll1", "HighlightEntries1"})
        EXPECT_FALSE(popup->findChild<QAction*>(QString::fromLatin1(item))->isEnabled()) << item;
    EXPECT_FALSE(popup->findChild<QMenu*>(QStringLiteral("SendTo1"))->menuAction()->isEnabled());
}

TEST_F(StatisticsWindow, ABarClickListsExactlyItsDrawsAndThePanelSummarisesThem)
{
    writeSameBonus(twelveDraws());
    open();
    // Number 2 is in draws 1 to 5. First drawn is draw 1, 12 - 1 = 11 draws ago. Last drawn is
    // draw 5, 12 - 5 = 7 draws ago, and the panel's dates are those of draws 1 and 5.
    clickBar(1, 1); // number 2 of the main set
    EXPECT_EQ(listedDraws(), drawsHolding(2, {0}));
    EXPECT_EQ(label("Label1"), "Statistics for Ball");
    EXPECT_EQ(label("Label2").trimmed(), "02");
    EXPECT_EQ(label("Label4"), "5 Times");
    EXPECT_EQ(label("Label6"), "11 Draws Ago");
    EXPECT_EQ(label("Label7"), QString::fromStdString(expected_.Draws[0].Date.Str()));
    EXPECT_EQ(label("Label9"), "7 Draws Ago");
    EXPECT_EQ(label("Label10"), QString::fromStdString(expected_.Draws[4].Date.Str()));
    EXPECT_EQ(selectedBar(1), 1) << "the clicked bar is red";

    // The right button is the menu's.
    clickBar(1, 0, Qt::RightButton);
    EXPECT_EQ(listedDraws(), drawsHolding(2, {0}));

    // The group graph: the number in any set of the group, marks and all.
    clickBar(0, 29);
    EXPECT_EQ(listedDraws(), std::vector<int>{5});
    EXPECT_EQ(selectedBar(0), 29);
    EXPECT_EQ(selectedBar(1), -1) << "one red bar in the whole window";

    // The newest draw alone.
    clickBar(1, 20); // number 21: draw 12 only
    EXPECT_EQ(listedDraws(), std::vector<int>{12});
    EXPECT_EQ(label("Label4"), "1 Times");
    EXPECT_EQ(label("Label6"), "0 Draws Ago");
    EXPECT_EQ(label("Label9"), "0 Draws Ago");
    EXPECT_EQ(label("Label7"), label("Label10"));

    // Sorted by date descending, "First Drawn" is still the oldest draw.
    clickBar(1, 1);
    // Two header clicks leave the list sorted by date descending. The next fill keeps that order,
    // so of draws 1 to 5 the newest, draw 5, comes first.
    emit view_->horizontalHeader()->sectionClicked(1);
    emit view_->horizontalHeader()->sectionClicked(1);
    clickBar(1, 1);
    EXPECT_EQ(listedDraws().front(), 5) << "a new fill keeps the sort";
    EXPECT_EQ(label("Label6"), "11 Draws Ago");
}

// A game of 3 of 0..9: the graph has a bar for 0 first, and its click lists
// the draws holding 0.
TEST_F(StatisticsWindow, AGameFromZeroHasABarForZeroThatListsItsDraws)
{
    TQOV_Lotto db;
    // Make is given 9 as the highest value, and only then is the lowest value lowered to 0 before
    // saving. This gives ten numbers, 0..9, and the number 0 is in draws 1 and 2.
    stats_test::Make(db, "Digits", {{"Digits", 3, 9, false}}, {{{0, 2, 4}}, {{0, 5, 9}}, {{1, 2, 3}}});
    db.Main_Number_Sets[0].Lowest_Value = 0;
    db.File_Name = folder_.File("Databases/default.qvx");
    std::string location;
    ASSERT_TRUE(db.SaveToFile(location));
    expected_ = std::move(db);
    open();
    ASSERT_EQ(categories(0).size(), 10);
    EXPECT_EQ(categories(0).front(), "0");
    EXPECT_EQ(categories(0).back(), "9");
    EXPECT_EQ(values(0).front(), 2);
    emit bars(0)->hovered(true, 0);
    // Zero is written "00" like any number. Its dates are those of draws 1 and 2.
    EXPECT_EQ(chart(0)->toolTip(), QStringLiteral("Digits: 00\nTotal Times Drawn: 2 Times \nFirst Drawn: %1\nLast Drawn: %2")
                                       .arg(QString::fromStdString(expected_.Draws[0].Date.Str()),
                                            QString::fromStdString(expected_.Draws[1].Date.Str())));
    // The hover ends before the click, as it would when the mouse moves off the bar.
    emit bars(0)->hovered(false, 0);
    clickBar(0, 0);
    EXPECT_EQ(listedDraws(), (std::vector<int>{1, 2}));
    EXPECT_EQ(label("Label2").trimmed(), "00");
    EXPECT_EQ(label("Label4"), "2 Times");
    EXPECT_EQ(selectedBar(0), 0);
}

TEST_F(StatisticsWindow, HintsShowCountAndDates)
{
    writeSameBonus(twelveDraws());
    open();
    tabs_->setCurrentIndex(1);
    emit bars(1)->hovered(true, 1);
    const QString hint = chart(1)->toolTip();
    // Number 2 of Main: 5 draws, from draw 1 to draw 5.
    EXPECT_EQ(hint, QStringLiteral("Main: 02\nTotal Times Drawn: 5 Times \nFirst Drawn: %1\nLast Drawn: %2")
                        .arg(QString::fromStdString(expected_.Draws[0].Date.Str()),
                             QString::fromStdString(expected_.Draws[4].Date.Str())));
    emit bars(1)->hovered(true, 48);
    // For a count of 0 the hint stops after the count line, with no date lines.
    EXPECT_EQ(chart(1)->toolTip(), "Main: 49\nTotal Times Drawn: 0 Times ") << "no dates for a count of 0";
    emit bars(1)->hovered(false, 48);
    EXPECT_TRUE(chart(1)->toolTip().isEmpty());
}

TEST_F(StatisticsWindow, OrganizePutsTheTallestFirstTiesAscendingAndTheRedBarFollows)
{
    writeSameBonus(twelveDraws());
    open();
    // Number 25 is drawn 12 times, as is 1, so after organising it shares the top with 1.
    clickBar(1, 24); // number 25: every draw, like 1
    triggerGraphItem(1, "OrganizeGraph1");
    const std::vector<int> counts = countsHere({0}, 49);
    std::vector<int> numbers(49);
    for (int i = 0; i < 49; ++i)
        numbers[static_cast<std::size_t>(i)] = i + 1;
    // A stable sort of ascending numbers by count, highest first, keeps equal counts in ascending
    // order, which is the order the graph must show. Here the order begins 1 and 25 (12 each),
    // then 3 (7), then 40 and 41 (6 each).
    std::stable_sort(numbers.begin(), numbers.end(), [&](int a, int b) { return counts[a - 1] > counts[b - 1]; });
    QStringList wanted;
    std::vector<int> wantedValues;
    for (int n : numbers) {
        // Numbers are padded to two digits: 1 becomes "01".
        wanted << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        wantedValues.push_back(counts[static_cast<std::size_t>(n - 1)]);
    }
    EXPECT_EQ(categories(1), wanted);
    EXPECT_EQ(values(1), wantedValues);
    EXPECT_EQ(categories(1).mid(0, 2), (QStringList{"01", "25"})) << "ties ascending";
    // The red bar moves with number 25 from index 24 to index 1.
    EXPECT_EQ(selectedBar(1), 1) << "25 moved to the second bar";
    EXPECT_TRUE(chart(1)->chart()->title().contains(" - Organized"));
    auto* series = static_cast<QBarSeries*>(chart(1)->chart()->series().front());
    EXPECT_TRUE(series->isLabelsVisible()) << "values on the bars";

    // A click on an organised bar selects the number it shows.
    clickBar(1, 2);
    EXPECT_EQ(listedDraws(), drawsHolding(numbers[2], {0}));
    // Organising again toggles back to number order. The red bar of number 3 then sits at index 2
    // and the value labels are hidden.
    triggerGraphItem(1, "OrganizeGraph1");
    EXPECT_EQ(selectedBar(1), numbers[2] - 1) << "back in number order";
    EXPECT_FALSE(series->isLabelsVisible());
}

TEST_F(StatisticsWindow, APositionChoiceCountsThatPositionAndListsAgain)
{
    writeSameBonus(twelveDraws());
    open();
    auto* positions = tabs_->widget(1)->findChild<QMenu*>(QStringLiteral("SpecificBalls1"));
    ASSERT_NE(positions, nullptr);
    QStringList captions;
    for (QAction* a : positions->actions())
        captions << a->text();
    // One item per position of a six-number set, after "Any Order".
    EXPECT_EQ(captions, (QStringList{"Any Order", "Main 1", "Main 2", "Main 3", "Main 4", "Main 5", "Main 6"}));
    EXPECT_FALSE(tabs_->widget(2)->findChild<QMenu*>(QStringLiteral("SpecificBalls1"))->menuAction()->isVisible())
        << "a one-number set";
    EXPECT_FALSE(tabs_->widget(0)->findChild<QMenu*>(QStringLiteral("SpecificBalls1"))->menuAction()->isVisible())
        << "a group";

    // In twelveDraws, position 1 is always 1 and position 2 is 2 in draws 1 to 5. So counting only
    // position 2 gives number 2 five and number 1 nothing.
    clickBar(1, 1); // number 2, always drawn second
    positions->actions()[2]->trigger();
    pump();
    EXPECT_TRUE(chart(1)->chart()->title().startsWith("Main (Ball: 2) - Not Organized"));
    EXPECT_EQ(values(1)[1], 5);
    EXPECT_EQ(values(1)[0], 0) << "1 is never drawn second";
    EXPECT_EQ(listedDraws(), drawsHolding(2, {0}));
    // Item 1 counts position 1 only. Number 2 never stands there, so the list of the
    // still-selected number 2 empties.
    positions->actions()[1]->trigger();
    pump();
    EXPECT_TRUE(listedDraws().empty()) << "2 is never drawn first";
}

TEST_F(StatisticsWindow, XAgoSortsByValueAndEvenSelectsByDrawNumber)
{
    writeSameBonus(twelveDraws());
    open();
    // Number 1 is in all 12 draws, so "X Ago" runs from 11 down to 0.
    clickBar(1, 0); // number 1: every draw
    ASSERT_EQ(listedDraws().size(), 12u);
    const int xAgo = view_->model()->columnCount() - 1;
    ASSERT_EQ(view_->model()->headerData(xAgo, Qt::Horizontal).toString(), "X Ago");
    emit view_->horizontalHeader()->sectionClicked(xAgo);
    // The sort is by value. A text sort would place "10" and "11" before "2", while the numeric
    // order puts 8..11 on rows 8..11.
    EXPECT_EQ(column(xAgo).mid(8, 4), (QStringList{"8", "9", "10", "11"}));
    QAction* even = view_->parentWidget()->findChild<QAction*>(QStringLiteral("SelectEven1"));
    // Even is judged by the draw number in column 0, not by row position. After the sort the
    // selected draws are 2, 4, ..., 12, wherever their rows are.
    even->trigger();
    std::vector<int> selected;
    for (int row : Selected_View_Rows(view_))
        selected.push_back(view_->model()->index(row, 0).data().toInt());
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<int>{2, 4, 6, 8, 10, 12}));
}

TEST_F(StatisticsWindow, SendToReachesAModuleThatTakesDrawsWithTheDrawIndexes)
{
    writeSameBonus(twelveDraws());
    // Only "Drawer" takes draws, so it is the only module offered. "Taker" takes entries alone and
    // must not appear.
    open({addModule(QOV_TEST_MODULE_GOOD, "Drawer", {.Accepts_Draws = true, .Accepts_Entries = false}),
          addModule(QOV_TEST_MODULE_GOOD, "Taker", {.Accepts_Draws = false, .Accepts_Entries = true})});
    clickBar(1, 1); // draws 1..5
    emit view_->horizontalHeader()->sectionClicked(0); // descending: 5, 4, ...
    // In descending order, rows 0, 2 and 4 are draws 5, 3 and 1. Sent as 0-based draw indexes in
    // row order, they become 4,2,0.
    Select_View_Rows(view_, {0, 2, 4}, true);
    auto* popup = view_->parentWidget()->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    emit popup->aboutToShow();
    auto* sendTo = popup->findChild<QMenu*>(QStringLiteral("SendTo1"));
    QStringList offered;
    for (QAction* a : sendTo->actions())
        offered << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(offered, (QStringList{"Drawer", "-", "Plugin"}));
    // Earlier events are cleared so the search below can only find the drop made by this send.
    folder_.Clear_Events();
    sendTo->actions().front()->trigger();
    pump();
    EXPECT_GE(Find_Event(events("Drawer"), "drop kind=1 source=QOV_Mem_Map indices=4,2,0"), 0);
}

namespace {

// The host's draw-list window as far as the exchange goes: it names itself in
// the cell and sizes its array as told, or to less, or refuses.
class Draw_List_Stand_In : public QWidget {
public:
    // Opens the shared cell sized as LottoList_Map_Framework and writes its own handle into
    // List_Window. The add-on only reaches a draw-list window through this record.
    Draw_List_Stand_In()
    {
        cell_.Open(qov_cell::QOV_LottoList_Map, sizeof(LottoList_Map_Framework));
        record()->List_Window = qov_platform::HandleOf(this);
        auto* dispatcher = new qov_platform::MessageDispatcher(this);
        // When Answer is 1 the array is sized to the asked length, capped at Room: asked 5 with
        // Room 2 gives 2. Answer itself is returned, so 0 reports a refusal and leaves the array
        // as it was.
        dispatcher->On(WM_LOTTOLIST_RESIZE, [this](const qov_platform::MessageRecord& m) -> qov_platform::LResult {
            if (Answer == 1)
                record()->Indices.SetLength(std::min<int32_t>(static_cast<int32_t>(m.wParam), Room));
            return Answer;
        });
        // Copies whatever Indices holds at that moment and counts the call, so a test can see both
        // what was written and how often the highlight came.
        dispatcher->On(WM_LOTTOLIST_HIGHLIGHT, [this](const qov_platform::MessageRecord&) -> qov_platform::LResult {
            Highlighted.clear();
            for (int32_t i = 0; i < record()->Indices.Length(); ++i)
                Highlighted.push_back(record()->Indices[i]);
            ++Highlights;
            return 1;
        });
    }
    // Clears the handle and the array, so the cell no longer names this widget once it is gone.
    ~Draw_List_Stand_In() override
    {
        record()->List_Window = 0;
        record()->Indices.SetLength(0);
    }
    LottoList_Map_Framework* record() { return cell_.As<LottoList_Map_Framework>(); }

    // The reply to the resize message. 1 accepts the resize and any other value returns without
    // touching the array.
    qov_platform::LResult Answer = 1;
    // The most entries the array is resized to, whatever length is asked for.
    int32_t Room = 1000;
    std::vector<int32_t> Highlighted;
    int Highlights = 0;

private:
    qov_platform::SharedCell cell_;
};

} // namespace

TEST_F(StatisticsWindow, HighlightEntriesHandsTheSelectedDrawsToTheDrawListWindow)
{
    writeSameBonus(twelveDraws());
    open();
    auto* highlight = view_->parentWidget()->findChild<QAction*>(QStringLiteral("HighlightEntries1"));
    ASSERT_NE(highlight, nullptr);
    clickBar(1, 1); // draws 1..5
    // All five listed draws (1 to 5) are selected, so their 0-based indexes are 0..4.
    view_->selectAll();

    highlight->trigger(); // no draw-list window: goes nowhere, nothing reported
    // Without a window named in the cell, the trigger must not even produce the add-on's log file.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder_.File("modules/Statistics/qov.log"))));

    Draw_List_Stand_In list;
    highlight->trigger();
    EXPECT_EQ(list.Highlighted, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    // Asked for 5 with room for 2, only the first two indexes fit.
    list.Room = 2; // says yes but holds less: never written past it
    highlight->trigger();
    EXPECT_EQ(list.Highlighted, (std::vector<int32_t>{0, 1}));
    list.Answer = 0; // refuses: nothing written, the highlight still asked for
    // A value planted by hand survives the refused resize, which shows nothing was written to the
    // array.
    list.record()->Indices[0] = 77;
    highlight->trigger();
    EXPECT_EQ(list.Highlighted, (std::vector<int32_t>{77, 1}));
    // Three triggers with a window present give three highlight messages, the refused one
    // included.
    EXPECT_EQ(list.Highlights, 3);
}

TEST_F(StatisticsWindow, TheHtmlReportIsFilledAndEscaped)
{
    // The title carries "<", "&" and ">" to check the report's escaping.
    writeSameBonus(twelveDraws(), "Lotto <A&B>");
    // The report template is placed in Databases/html/default, next to the database named default.
    QDir().mkpath(QString::fromStdString(folder_.File("Databases/html/default")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QOV_DRAW_LIST_TEMPLATE),
                            QString::fromStdString(folder_.File("Databases/html/default/Lotto_Statistics_List.html"))));
    open();
    auto* save = view_->parentWidget()->findChild<QAction*>(QStringLiteral("SavetoHTMLFile1"));
    auto* popup = view_->parentWidget()->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    emit popup->aboutToShow();
    // Before any number is shown in the panel there is nothing to report, so the menu leaves the
    // item disabled.
    EXPECT_FALSE(save->isEnabled()) << "nothing shown in the panel yet";
    clickBar(1, 1);
    emit popup->aboutToShow();
    ASSERT_TRUE(save->isEnabled());
    const std::string out = folder_.File("report.html");
    // The queued answer is the file name the save takes, and the report is read back from that
    // same file below.
    answers_.Queue(QStringLiteral("file:") + QString::fromStdString(out));
    save->trigger();
    pump();
    const std::string html = folder_.Read_Text("report.html");
    EXPECT_NE(html.find("<h1>Lotto &lt;A&amp;B&gt;</h1>"), std::string::npos) << html;
    // The first cell lists the draw numbers of number 2, 1 to 5, each followed by "<BR>".
    EXPECT_NE(html.find("<td class=\"left\">1<BR>2<BR>3<BR>4<BR>5<BR></td>"), std::string::npos);
    // One column per set of the game, none for a third set it does not have.
    EXPECT_NE(html.find("<th>Main</th><th>Bonus</th><th>X Ago</th>"), std::string::npos) << html;
    // Draw 1's main numbers come out padded and joined by " - ".
    EXPECT_NE(html.find("<td>01 - 02 - 10 - 25 - 26 - 40<BR>"), std::string::npos);
    // Bonuses of draws 1 to 4 are 44 and draw 5's is 30.
    EXPECT_NE(html.find("<td>44<BR>44<BR>44<BR>44<BR>30<BR></td><td>"), std::string::npos);
    EXPECT_EQ(html.find("<td><BR></td>"), std::string::npos);
    EXPECT_NE(html.find("5 Times"), std::string::npos);
}

TEST_F(StatisticsWindow, ADatabaseWithoutTemplatesUsesThoseShippedWithTheProgram)
{
    // The build ships the templates in "html" of the program folder.
    const QDir program = QFileInfo(QStringLiteral(QOV_STATISTICS_MODULE)).dir().absoluteFilePath(QStringLiteral(".."));
    EXPECT_TRUE(QFile::exists(program.absoluteFilePath(QStringLiteral("html/Lotto_Statistics_List.html"))));
    EXPECT_TRUE(QFile::exists(program.absoluteFilePath(QStringLiteral("html/Lotto_Stats_Summary_List_01.html"))));

    // A database of its own folder, which has no "html" folder at all.
    writeSameBonus(twelveDraws(), "Downloaded");
    // Here the template copy is placed under "html" at the root of the test folder, and no
    // Databases/html folder exists yet.
    QDir().mkpath(QString::fromStdString(folder_.File("html")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QOV_DRAW_LIST_TEMPLATE),
                            QString::fromStdString(folder_.File("html/Lotto_Statistics_List.html"))));
    open();
    auto* save = view_->parentWidget()->findChild<QAction*>(QStringLiteral("SavetoHTMLFile1"));
    auto* popup = view_->parentWidget()->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    clickBar(1, 1);
    emit popup->aboutToShow();
    ASSERT_TRUE(save->isEnabled()) << "the program's template serves";
    const std::string out = folder_.File("shipped.html");
    answers_.Queue(QStringLiteral("file:") + QString::fromStdString(out));
    save->trigger();
    pump();
    const std::string html = folder_.Read_Text("shipped.html");
    EXPECT_NE(html.find("<h1>Downloaded</h1>"), std::string::npos) << html;
    EXPECT_NE(html.find("<td class=\"left\">1<BR>2<BR>3<BR>4<BR>5<BR></td>"), std::string::npos);

    // The database's own template wins over the program's.
    QDir().mkpath(QString::fromStdString(folder_.File("Databases/html/default")));
    // A minimal template whose only tag is the database title, so the whole output can be compared
    // exactly.
    QFile own(QString::fromStdString(folder_.File("Databases/html/default/Lotto_Statistics_List.html")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("own <#Lotto_DBase_Caption>");
    own.close();
    answers_.Queue(QStringLiteral("file:") + QString::fromStdString(out));
    save->trigger();
    pump();
    // The same output file is written again: "own Downloaded" shows the tag was filled and that
    // this template was the one chosen.
    EXPECT_EQ(folder_.Read_Text("shipped.html"), "own Downloaded");
}

// The lowest int as a level must not be stepped down before the range check
// (the sanitized build stops on the overflow).
TEST_F(StatisticsWindow, ANumberSetCaptionOutsideTheSetsIsEmpty)
{
    writeSameBonus(twelveDraws());
    QDir().mkpath(QString::fromStdString(folder_.File("Databases/html/default")));
    QFile tmpl(QString::fromStdString(folder_.File("Databases/html/default/Lotto_Statistics_List.html")));
    ASSERT_TRUE(tmpl.open(QIODevice::WriteOnly));
    // Levels probe the ends of the int range around the two sets: the lowest int, 0, 2 and the
    // highest int.
    tmpl.write("[<#Lotto_Numbers_Caption Level=-2147483648>][<#Lotto_Numbers_Caption Level=0>]"
               "[<#Lotto_Numbers_Caption Level=2>][<#Lotto_Numbers_Caption Level=2147483647>]");
    tmpl.close();
    open();
    auto* save = view_->parentWidget()->findChild<QAction*>(QStringLiteral("SavetoHTMLFile1"));
    auto* popup = view_->parentWidget()->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    clickBar(1, 1);
    emit popup->aboutToShow();
    ASSERT_TRUE(save->isEnabled());
    const std::string out = folder_.File("report.html");
    answers_.Queue(QStringLiteral("file:") + QString::fromStdString(out));
    save->trigger();
    pump();
    // Level 2 gives the second set's title, "Bonus". Level 0 and the two extreme levels each give
    // an empty caption.
    EXPECT_EQ(folder_.Read_Text("report.html"), "[][][Bonus][]");
}

TEST_F(StatisticsWindow, AReloadWithMoreDrawsRefreshesAndOneOfAnotherShapeSetsUpAgain)
{
    writeSameBonus(twelveDraws());
    open();
    clickBar(1, 1);
    ASSERT_EQ(listedDraws().size(), 5u);

    std::vector<Draw_Def> more = twelveDraws();
    // Draw 13 holds 2, so number 2 rises to 6 draws and its last draw is the newest.
    more.push_back({{2, 3, 4, 5, 6, 7}, {8}});
    writeSameBonus(more);
    reload();
    ASSERT_EQ(tabs_->count(), 3);
    EXPECT_EQ(values(1), countsHere({0}, 49));
    // After a reload of the same shape, the selected number stays selected and is listed again
    // from the new draws.
    EXPECT_EQ(listedDraws(), drawsHolding(2, {0})) << "the selected number listed again";
    EXPECT_EQ(label("Label4"), "6 Times");
    EXPECT_EQ(label("Label9"), "0 Draws Ago");
    EXPECT_EQ(selectedBar(1), 1);

    // Two sets of other sizes with the fourth field of Stars true. This gives two tabs and no
    // group, so the add-on must rebuild its tabs and columns.
    writeDb("Other", {{"Main", 5, 50, false}, {"Stars", 2, 12, true}},
            {{{1, 2, 3, 4, 50}, {1, 12}}, {{5, 6, 7, 8, 9}, {2, 3}}});
    reload();
    ASSERT_EQ(tabs_->count(), 2);
    EXPECT_EQ(tabs_->tabText(0), "Main");
    EXPECT_EQ(tabs_->tabText(1), "Stars");
    EXPECT_EQ(values(0), countsHere({0}, 50));
    EXPECT_EQ(values(1), countsHere({1}, 12));
    // A game of another shape starts with no selection, so the list and the panel are empty.
    EXPECT_TRUE(listedDraws().empty());
    EXPECT_EQ(label("Label2"), "---");
    EXPECT_EQ(view_->model()->headerData(3, Qt::Horizontal).toString(), "Stars");
    // Bar 11 of Stars is number 12, present only in draw 1.
    clickBar(1, 11);
    EXPECT_EQ(listedDraws(), std::vector<int>{1});
}

TEST_F(StatisticsWindow, TheBundledDatabaseOpensWithItsTwoSets)
{
    const QString bundled = QStringLiteral(QOV_STATISTICS_MODULE);
    // The bundled database lies in "Databases" of the program folder, the parent of the module's
    // folder.
    const QString db = QFileInfo(bundled).dir().absoluteFilePath(QStringLiteral("../Databases/default.qvx"));
    ASSERT_TRUE(QFile::exists(db)) << db.toStdString();
    QFile::remove(QString::fromStdString(folder_.File("Databases/default.qvx")));
    ASSERT_TRUE(QFile::copy(db, QString::fromStdString(folder_.File("Databases/default.qvx"))));
    expected_.File_Name = folder_.File("Databases/default.qvx");
    std::string location;
    // expected_ is loaded from the copied file, so the counts below come from the same data the
    // add-on reads.
    ASSERT_TRUE(expected_.LoadFromFile(false, location));
    open();
    // Only two tabs, so this database's sets produce no group tab.
    ASSERT_EQ(tabs_->count(), 2) << "the bonus is drawn on its own";
    EXPECT_EQ(values(0), countsHere({0}, 49));
    EXPECT_EQ(values(1), countsHere({1}, expected_.Main_Number_Sets[1].Highest_Value));
    // Bar 6 of Main is number 7.
    clickBar(0, 6);
    EXPECT_EQ(listedDraws(), drawsHolding(7, {0}));
}

namespace {

// Draws of a game of two sets of 20 from 80, whose draw list wants more room
// than the screen has.
std::vector<Draw_Def> eightyDraws(int sets)
{
    std::vector<Draw_Def> draws;
    for (int d = 0; d < 3; ++d) {
        Draw_Def draw;
        for (int s = 0; s < sets; ++s) {
            std::vector<int> numbers;
            for (int i = 0; i < 20; ++i)
                numbers.push_back(1 + (d + s + i * 4) % 80);
            std::sort(numbers.begin(), numbers.end());
            draw.push_back(numbers);
        }
        draws.push_back(draw);
    }
    return draws;
}

} // namespace

// A game whose draw list needs more room widens the window, never past the
// screen (its frame included, whichever library framed the first window);
// back on a game that needs less it has the width it had, and that width is
// what its settings keep meanwhile.
TEST_F(StatisticsWindow, AWiderGameWidensTheWindowWithinTheScreenAndTheNextGameHasItsOwnWidth)
{
    writeSameBonus(twelveDraws());
    open();
    pump();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame width is used, so title bar and borders count toward the screen limit.
    const int first = window_->frameGeometry().width();
    ASSERT_LT(first, screen.width());

    writeDb("Eighty", {{"Main", 20, 80, false}}, eightyDraws(1));
    reload();
    pump();
    const int wide = window_->frameGeometry().width();
    ASSERT_GT(wide, first) << "twenty numbers need a wider list";

    writeDb("Eighty Twice", {{"Main", 20, 80, false}, {"Second", 20, 80, true}}, eightyDraws(2));
    reload();
    pump();
    // With two sets of 20 numbers the window may want more room than the screen has, but its frame
    // must still lie within the screen's available area.
    EXPECT_TRUE(screen.contains(window_->frameGeometry()))
        << "frame " << window_->frameGeometry().x() << "," << window_->frameGeometry().width() << " on a screen "
        << screen.width() << " wide";

    writeSameBonus(twelveDraws());
    reload();
    pump();
    // Returning to the 6/49 game restores the width measured before the wide games, not the
    // widened one.
    EXPECT_EQ(window_->frameGeometry().width(), first) << "the width it had before the wider games";

    writeDb("Eighty", {{"Main", 20, 80, false}}, eightyDraws(1));
    reload();
    pump();
    ASSERT_EQ(window_->frameGeometry().width(), wide);
    // Stop comes first, so the add-on has written its settings before the file is read.
    Stop();
    const qov_platform::IniFile ini(folder_.File("modules/Statistics/Lotto_Statistics.ini"));
    // The section is the user's name followed by " Q.O.V Plugins", or just that suffix when no
    // user name is known. Width holds the first game's width even though the window was last at
    // the wide width.
    EXPECT_EQ(ini.ReadInteger(qov_platform::UserName().value_or("") + " Q.O.V Plugins", "Width", 0), first)
        << "saved: the player's width, which the next game starts from";
}
