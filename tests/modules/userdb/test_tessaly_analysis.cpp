// The editor's analysis windows opened from the editor in a real host: Double
// Matrix Play from the play menu, the statistics summary and the decoder from
// the file menu, the combination search from a graph's menu, the graphs
// under the list, each kept in step with the entries as the user edits them.
#include "tests/support/selected_rows.h"
#include "tests/host/host_fixture.h"
#include "platform/qov_ini.h"
#include "generators/sample_db/sample_db.h"
#include "tests/support/test_waits.h"

#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QChartView>
#include <QBarSeries>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QHeaderView>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace host_test;

namespace {

// SetUp is not overridden: each test calls Open with a function that fills in the database, so
// games other than 6 of 49 can be built before the host starts. The analysis windows are then
// reached from the editor's menus and graph tab.
class Tessaly_Analysis : public HostFixture {
protected:
    // Opens the editor on the database Make writes.
    void Open(const std::function<void(TQOV_Lotto&)>& Make)
    {
        TQOV_Lotto db;
        // Make runs first and File_Name is set after it, so the path here wins over anything Make
        // sets.
        Make(db);
        db.File_Name = folder_.File("Databases/default.qvx");
        std::string location;
        ASSERT_TRUE(db.SaveToFile(location));
        folder_.Write_Module_List({addModule(TESSALY_MODULE, "Tessaly")});
        Start();
        // Tessaly is the only module, so the editor is the only button entry.
        ASSERT_EQ(plugins()->Button_List().Length(), 1);
        manager()->Run_Entry(plugins()->Button_List()[0]);
        pump();
        ASSERT_NE(window(), nullptr);
    }

    // 6 of 49 on a 7 x 7 card with the draws given, in drawn order.
    static std::function<void(TQOV_Lotto&)> SixOf49(std::vector<std::vector<int>> Draws)
    {
        // Draws is captured by value, so the function can run after SixOf49 returns. Draw d is
        // written in the order given, and SixOf49({}) makes a game with no draws.
        return [Draws](TQOV_Lotto& db) {
            Program_Folder::Make_Database(db, "Test Lotto 6/49", "Lotto", "", static_cast<int>(Draws.size()));
            db.User_Number_Sets[0].Grid.Columns.Count = 7;
            db.User_Number_Sets[0].Grid.Rows.Count = 7;
            for (std::size_t d = 0; d < Draws.size(); ++d)
                for (int i = 0; i < 6; ++i)
                    db.Draws[static_cast<int32_t>(d)].Numbers[0][i] = static_cast<uint8_t>(Draws[d][static_cast<std::size_t>(i)]);
        };
    }

    QWidget* window()
    {
        QOV_Plugin_Data_Framework* e = entryOf(plugins()->Button_List(), 0);
        return e ? qov_platform::WidgetOf(e->Window) : nullptr;
    }
    // The analysis windows are top-level widgets of their own, found by object name among all of
    // them; null when none has that name.
    static QWidget* topLevel(const char* Name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(Name))
                return w;
        return nullptr;
    }
    QToolButton* button(int i) { return window()->findChild<QToolButton*>(QStringLiteral("ToolButton%1").arg(i)); }
    QAction* action(QWidget* Where, const char* Name) { return Where->findChild<QAction*>(QString::fromLatin1(Name)); }
    QAction* action(const char* Name) { return action(window(), Name); }
    QTableView* view() { return window()->findChild<QTableView*>(QStringLiteral("ListView1")); }
    QString label(const char* Name) { return window()->findChild<QLabel*>(QString::fromLatin1(Name))->text(); }

    void mark(int n)
    {
        QWidget* frame = window()->findChild<QWidget*>(QStringLiteral("TMainFrame_UDBase_Selections"));
        QWidget* card = frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).at(0);
        QTest::mouseClick(card, Qt::LeftButton, {},
                          QPoint(((n - lowest_) % 7) * 18 + 8, ((n - lowest_) / 7) * 18 + 8));
        pump();
    }
    // Set to 5 by the 5 of 5..40 test before it marks anything.
    int lowest_ = 1; // the card's first number
    // Marks the numbers and presses "Add Numbers".
    void add(std::initializer_list<int> Numbers)
    {
        // The cards are cleared first so numbers left from an earlier add do not mix in. The
        // assertion makes a wrong click position fail here, not later.
        button(6)->click();
        for (int n : Numbers)
            mark(n);
        ASSERT_TRUE(button(2)->isEnabled());
        button(2)->click();
        pump();
    }
    static QStringList column(QAbstractItemView* View, int c)
    {
        QStringList out;
        for (int r = 0; r < View->model()->rowCount(); ++r)
            out << View->model()->index(r, c).data().toString();
        return out;
    }
    QStringList column(int c) { return column(view(), c); }
    QStringList row(QAbstractItemView* View, int r)
    {
        QStringList out;
        for (int c = 0; c < View->model()->columnCount(); ++c)
            out << View->model()->index(r, c).data().toString();
        return out;
    }
    void selectRows(std::initializer_list<int> Rows)
    {
        Select_View_Rows(view(), Rows);
        pump();
    }
    QList<int> selectedRows()
    {
        QList<int> out;
        for (int row : Selected_View_Rows(view()))
            out << row;
        // Sorted so comparisons do not depend on the order Selected_View_Rows reports.
        std::sort(out.begin(), out.end());
        return out;
    }
    void deleteRows(std::initializer_list<int> Rows)
    {
        selectRows(Rows);
        // Yes answers the delete confirmation.
        answers_.Queue(QStringLiteral("&Yes"));
        action("Delete_DBase_Entry")->trigger();
        pump();
    }
    // The play menu opened, as the user opens it.
    QAction* play(const char* Name)
    {
        QMenu* menu = window()->findChild<QMenu*>(QStringLiteral("PopupMenu2"));
        // Emitting aboutToShow updates the items as opening the menu would. They follow the
        // selection at that moment, so tests select first and then call play.
        emit menu->aboutToShow();
        return action(Name);
    }
    QAction* fileItem(const char* Name)
    {
        QMenu* menu = window()->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
        emit menu->aboutToShow();
        return action(Name);
    }
    QTableView* summaryList(QWidget* Summary, int Tab)
    {
        QWidget* frame = Summary->findChild<QWidget*>(QStringLiteral("tsStatGraph%1").arg(Tab));
        // Tab picks the frame tsStatGraph0, tsStatGraph1, and so on; null when the summary has no
        // such tab.
        return frame ? frame->findChild<QTableView*>(QStringLiteral("ListView1")) : nullptr;
    }
    // The bars of graph Tab, number 1 first.
    QBarSet* bars(int Tab)
    {
        auto* tabs = window()->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        auto* chart = tabs->widget(Tab)->findChild<QChartView*>(QStringLiteral("Chart1"));
        // The cast takes the first series of Chart1 as a bar series. Index i of its first set is
        // number i + 1, so at(43) is number 44.
        auto* series = static_cast<QBarSeries*>(chart->chart()->series().at(0));
        return series->barSets().at(0);
    }
    // Column 0, for views that show one line per item.
    static QStringList lines(QAbstractItemView* List) { return column(List, 0); }
};

TEST_F(Tessaly_Analysis, DoubleMatrixPlaysReadTheEntriesAsPlacesInTheRecencyOrder)
{
    // One draw, 7 3 11 12 40 41, given in drawn order.
    Open(SixOf49({{7, 3, 11, 12, 40, 41}}));
    add({1, 2, 3, 4, 5, 6});
    ASSERT_EQ(column(1), QStringList{"01 - 02 - 03 - 04 - 05 - 06"});

    selectRows({});
    EXPECT_FALSE(play("N2DoubleMatrixPlay1")->isEnabled()) << "a play needs a selected row";
    // The inverse item stays hidden but is still triggered below.
    EXPECT_FALSE(action("N2DoubleMatrixPlayinv1")->isVisible());

    selectRows({0});
    QAction* forward = play("N2DoubleMatrixPlay1");
    ASSERT_TRUE(forward->isEnabled());
    forward->trigger();
    pump();
    // Under order 2, the entry 01 ... 06 becomes 03 - 07 - 11 - 12 - 40 - 41, added as a second
    // entry.
    ASSERT_EQ(column(1), (QStringList{"01 - 02 - 03 - 04 - 05 - 06", "03 - 07 - 11 - 12 - 40 - 41"}));
    // Column 2 of the new entry names the order and the play.
    EXPECT_EQ(column(2).at(1), QStringLiteral("2: Double Matrix Play"));
    EXPECT_EQ(column(2).at(0), QString()) << "the source entry is left as it was";

    // The hidden inverse item gives the numbers back.
    selectRows({1});
    play("N2DoubleMatrixPlayinv1")->trigger();
    pump();
    // The inverse adds a third entry equal to the first.
    ASSERT_EQ(view()->model()->rowCount(), 3);
    EXPECT_EQ(column(1).at(2), QStringLiteral("01 - 02 - 03 - 04 - 05 - 06"));
    EXPECT_EQ(column(2).at(2), QStringLiteral("2: Double Matrix Play inv"));

    // Two rows as displayed, the last entry first after a descending sort:
    // the new entries follow the screen order. Order 3 ends with the draw.
    QHeaderView* header = view()->horizontalHeader();
    // One click on the column 0 header gives the order 3, 2, 1, which the assertion checks.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 10, 5));
    pump();
    ASSERT_EQ(column(0), (QStringList{"3", "2", "1"}));
    // Rows 0 and 1 now hold entries 3 and 2, in that screen order.
    selectRows({0, 1});
    play("N3DoubleMatrixPlay1")->trigger();
    pump();
    ASSERT_EQ(view()->model()->rowCount(), 5);
    selectRows({});
    QStringList byEntry;
    // The new entries are found by their numbers 4 and 5. Entry 4 comes from entry 3 (01 ... 06)
    // and reads places 1 to 6 of order 3: 1 2 4 5 6 8. Entry 5 comes from entry 2: place 3 is 4, 7
    // is 9, 11 is 15, 12 is 16, 40 is 46 and 41 is 47.
    for (const QString& seq : {QStringLiteral("4"), QStringLiteral("5")})
        byEntry << view()->model()->index(column(0).indexOf(seq), 1).data().toString();
    // Order 3: 1, 2, 4, 5, 6, 8, 9, 10, 13, .. 39, 42, .. 49, then 7, 3, 11, 12, 40, 41.
    EXPECT_EQ(byEntry, (QStringList{"01 - 02 - 04 - 05 - 06 - 08", "04 - 09 - 15 - 16 - 46 - 47"}));
}

// A game of 5 of 5..40: order 1 is the order of the host's statistics
// record, which lists the game's 36 numbers, so the play maps the entry.
// Counts: 40 three times, 26 twice, 6 7 9 and 11 to 17 once; the order is
// 40 26 6 7 9 11 .. 17 5 8 10 18 .. 25 27 .. 39, and number 5 + p reads place p.
TEST_F(Tessaly_Analysis, OrderOneOfAGameFromFiveIsTheRecordsOrderOfItsNumbers)
{
    Open([](TQOV_Lotto& db) {
        Program_Folder::Make_Database(db, "Test Lotto 5/40", "Lotto", "", 3);
        for (auto* sets : {&db.Main_Number_Sets, &db.User_Number_Sets}) {
            Lotto_Numbers_Framework& set = (*sets)[0];
            // Both the drawn and the user sets run from 5 to 40, with five numbers picked.
            set.Lowest_Value = 5;
            set.Highest_Value = 40;
            set.Total_Selections = 5;
            set.User_Selections = 5;
        }
        db.User_Number_Sets[0].Grid.Columns.Count = 7;
        db.User_Number_Sets[0].Grid.Rows.Count = 6;
        const int drawn[3][5] = {{6, 26, 40, 9, 7}, {26, 40, 11, 12, 13}, {40, 14, 15, 16, 17}};
        for (int d = 0; d < 3; ++d) {
            // Each draw gets exactly five numbers.
            db.Draws[d].Numbers[0].SetLength(5);
            for (int i = 0; i < 5; ++i)
                db.Draws[d].Numbers[0][i] = static_cast<uint8_t>(drawn[d][i]);
        }
    });
    // The card now starts at 5, so mark() counts from it.
    lowest_ = 5;
    add({6, 26, 27, 32, 33});
    ASSERT_EQ(column(1), QStringList{"06 - 26 - 27 - 32 - 33"});
    selectRows({0});
    play("N1DoubleMatrixPlay1")->trigger();
    pump();
    ASSERT_EQ(view()->model()->rowCount(), 2);
    // Counting places from 0 as number minus 5: 06 is place 1, giving 26; 26 and 27 are places 21
    // and 22, giving 24 and 25; 32 and 33 are places 27 and 28, giving 31 and 32. Sorted, that is
    // 24 - 25 - 26 - 31 - 32.
    EXPECT_EQ(column(1).at(1), QStringLiteral("24 - 25 - 26 - 31 - 32"));
    EXPECT_EQ(column(2).at(1), QStringLiteral("1: Double Matrix Play"));
    // The play raised no message box.
    EXPECT_TRUE(answers_.Dialogs().empty());
}

TEST_F(Tessaly_Analysis, TheSummaryWindowOpensFromTheFileMenuAndFollowsAddsAndDeletes)
{
    Open(SixOf49({}));
    QAction* item = fileItem("StatisticsSummary1");
    // The game has no draws and the list no entries yet.
    ASSERT_TRUE(item->isEnabled()) << "open with an empty list too";
    item->trigger();
    pump();
    QWidget* summary = topLevel("TQOV_Tessaly_StatsSummary_Page");
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->isVisible());
    EXPECT_EQ(summary->windowTitle(), QStringLiteral("User Database Statistics Summary"));
    QTableView* list = summaryList(summary, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), 0);
    // Column 1 is headed 01 - 09.
    EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("01 - 09"));

    add({3, 11, 17, 28, 36, 44});
    ASSERT_EQ(list->model()->rowCount(), 1);
    // Row for {3, 11, 17, 28, 36, 44}: entry number 1, then 1 number in 01 - 09 (3), 2 in the next
    // column (11, 17), then one each for 28, 36 and 44. 139 is their sum.
    EXPECT_EQ(row(list, 0).mid(0, 9), (QStringList{"1", "1", "2", "1", "1", "1", "139", "3", "3"}));

    add({1, 2, 3, 4, 5, 6});
    add({10, 20, 30, 40, 41, 49});
    add({7, 8, 9, 10, 11, 12});
    ASSERT_EQ(list->model()->rowCount(), 4);

    // Entries 2 and 3 go: the rows left are renumbered 1, 2 and keep their numbers.
    deleteRows({1, 2});
    // Entries 1 and 4 remain, renumbered 1 and 2.
    ASSERT_EQ(column(0), (QStringList{"1", "2"}));
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(column(list, 0), (QStringList{"1", "2"}));
    // The former entry 4, {7, 8, 9, 10, 11, 12}: three numbers in 01 - 09, three in the next
    // column, none in the rest, and a sum of 57.
    EXPECT_EQ(row(list, 1).mid(0, 9), (QStringList{"2", "3", "3", "0", "0", "0", "57", "3", "3"}));

    // One entry in a sorted summary: by Sum, descending.
    QHeaderView* header = list->horizontalHeader();
    // Two clicks on the Sum header; the assertion below checks that they leave 139 above 57.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(6) + 10, 5));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(6) + 10, 5));
    pump();
    ASSERT_EQ(column(list, 6), (QStringList{"139", "57"}));
    // Row 0 of the main list is entry 1, the 139 row. The summary drops that row and renumbers the
    // remaining entry 1.
    deleteRows({0});
    EXPECT_EQ(column(list, 0), QStringList{"1"});
    EXPECT_EQ(column(list, 6), QStringList{"57"});

    // New: the lists empty.
    answers_.Queue(QStringLiteral("&No"));
    // The queued No answers a prompt that New raises before it clears the list.
    action("New_QD5_File")->trigger();
    pump();
    EXPECT_EQ(list->model()->rowCount(), 0);
}

TEST_F(Tessaly_Analysis, TheSummaryWindowKeepsItsPlaceInTheSettings)
{
    Open(SixOf49({}));
    fileItem("StatisticsSummary1")->trigger();
    pump();
    QWidget* summary = topLevel("TQOV_Tessaly_StatsSummary_Page");
    ASSERT_NE(summary, nullptr);
    // Sets the client geometry; the settings keys hold the frame around it, so the frame is read
    // next.
    summary->setGeometry(150, 160, 520, 260);
    pump();
    const QRect frame = summary->frameGeometry(); // the keys keep the frame
    summary->hide();
    pump();
    const std::string ini = folder_.File("modules/Tessaly/Tessaly.ini");
    // The ini file is read after Stop(), and the test relies on the keys being on disk by then.
    Stop();
    QFile file(QString::fromStdString(ini));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Read as Latin-1 text; each Stats key must appear as key=value with the frame's figure.
    const QString text = QString::fromLatin1(file.readAll());
    for (const QString& line : {QStringLiteral("Stats Left=%1").arg(frame.left()),
                                QStringLiteral("Stats Top=%1").arg(frame.top()),
                                QStringLiteral("Stats Width=%1").arg(frame.width()),
                                QStringLiteral("Stats Height=%1").arg(frame.height())})
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();

    // A second opening reads them back.
    Start();
    // A new host on the same folder reads the settings file the first one left.
    manager()->Run_Entry(plugins()->Button_List()[0]);
    pump();
    ASSERT_NE(window(), nullptr);
    fileItem("StatisticsSummary1")->trigger();
    pump();
    summary = topLevel("TQOV_Tessaly_StatsSummary_Page");
    ASSERT_NE(summary, nullptr);
    // Reading the frame keys back gives the same client geometry that was set.
    EXPECT_EQ(summary->geometry(), QRect(150, 160, 520, 260));
}

TEST_F(Tessaly_Analysis, TheDecoderAddsTheLastCombinationOfTheBundledGame)
{
    // The sample database with 20 draws; the decoder works on its game.
    Open([](TQOV_Lotto& db) { qov_sample::MakeSampleDatabase(db, 20); });
    QAction* item = fileItem("MatrixDecoder1");
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    pump();
    QWidget* decoder = topLevel("TQOV_Tessaly_MatrixDecoder_Page");
    ASSERT_NE(decoder, nullptr);
    EXPECT_TRUE(decoder->isVisible());
    auto* offset = decoder->findChild<QLineEdit*>(QStringLiteral("SpinEdit1"));
    auto* numbers = decoder->findChild<QLabel*>(QStringLiteral("Label2"));
    auto* addButton = decoder->findChild<QPushButton*>(QStringLiteral("Button1"));

    // One past the last offset: nothing decodes, the label shows "---" and Add stays off.
    offset->setText(QStringLiteral("139838161"));
    EXPECT_EQ(numbers->text(), QStringLiteral("---"));
    EXPECT_FALSE(addButton->isEnabled());
    // The last valid offset decodes to the game's last combination.
    offset->setText(QStringLiteral("139838160"));
    // The label's second line is what column 2 shows once the entry is added.
    EXPECT_EQ(numbers->text(), QStringLiteral("44 - 45 - 46 - 47 - 48 - 49\n10\n"));
    ASSERT_TRUE(addButton->isEnabled());
    EXPECT_EQ(view()->model()->rowCount(), 0);

    QTest::mouseClick(addButton, Qt::LeftButton);
    pump();
    ASSERT_EQ(view()->model()->rowCount(), 1);
    EXPECT_EQ(column(1), QStringList{"44 - 45 - 46 - 47 - 48 - 49"});
    EXPECT_EQ(column(2), QStringList{"10"});
    EXPECT_TRUE(button(2)->isEnabled()) << "the cards hold the decoded numbers";
    // Bar 43 is number 44, counted once for the added entry.
    EXPECT_EQ(bars(0)->at(43), 1.0) << "the graph counts the added entry";
}

TEST_F(Tessaly_Analysis, TheGraphFollowsTheEntriesAndAClickSelectsTheEntriesOfANumber)
{
    Open(SixOf49({}));
    auto* tabs = window()->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_NE(tabs, nullptr);
    // The game has one number set, so there is one graph tab.
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Main"));
    // No number has been clicked yet.
    EXPECT_EQ(label("Stats_For_Label"), QStringLiteral("---"));

    add({1, 2, 3, 4, 5, 6});
    QBarSet* set = bars(0);
    // One bar per number, 1 to 49.
    ASSERT_EQ(set->count(), 49);
    EXPECT_EQ(set->at(0), 1.0);
    EXPECT_EQ(set->at(6), 0.0);
    add({1, 7, 8, 9, 10, 11});
    set = bars(0);
    EXPECT_EQ(set->at(0), 2.0);
    EXPECT_EQ(set->at(6), 1.0);

    // A click on number 1 selects both entries and names it below the list.
    emit set->clicked(0);
    pump();
    EXPECT_EQ(selectedRows(), (QList<int>{0, 1}));
    EXPECT_EQ(label("Stats_For_Label"), QStringLiteral("01"));
    // Number 1 is in both entries.
    EXPECT_EQ(label("Total_Label"), QStringLiteral("2 Times"));

    deleteRows({0});
    // Bar 1 is number 2, which only the deleted entry held; number 1 is still in the remaining
    // entry.
    EXPECT_EQ(bars(0)->at(1), 0.0) << "the deleted entry's numbers are no longer counted";
    EXPECT_EQ(bars(0)->at(0), 1.0);
    // The edit ends the mark: nothing selected for it, both labels cleared.
    EXPECT_EQ(label("Stats_For_Label"), QStringLiteral("---"));
    EXPECT_EQ(label("Total_Label"), QStringLiteral("---"));
    EXPECT_TRUE(selectedRows().isEmpty());
}

TEST_F(Tessaly_Analysis, AddingAfterABarClickAddsTheCardsAndKeepsThemThere)
{
    Open(SixOf49({}));
    add({1, 7, 8, 9, 10, 11});
    add({2, 3, 4, 5, 6, 12});
    // Bar 6 is number 7, held only by the first entry.
    emit bars(0)->clicked(6); // number 7
    pump();
    ASSERT_EQ(selectedRows(), QList<int>{0});
    ASSERT_EQ(label("Stats_For_Label"), QStringLiteral("07"));

    // add() clears the cards with button 6, marks and adds; the refresh after the add drops the
    // earlier bar selection.
    add({13, 14, 15, 16, 17, 18});
    ASSERT_EQ(view()->model()->rowCount(), 3);
    EXPECT_EQ(column(1).last(), QStringLiteral("13 - 14 - 15 - 16 - 17 - 18"));
    EXPECT_TRUE(selectedRows().isEmpty()) << "the refresh does not select the 7-entry again";
    EXPECT_EQ(label("Stats_For_Label"), QStringLiteral("---"));
    EXPECT_EQ(label("Total_Label"), QStringLiteral("---"));
    EXPECT_FALSE(button(3)->isEnabled()) << "Apply needs a selection";
    EXPECT_FALSE(button(4)->isEnabled()) << "Delete needs a selection";

    // The cards still hold 13..18, so Add adds them once more.
    ASSERT_TRUE(button(2)->isEnabled());
    // Adds the same six again without marking anything.
    button(2)->click();
    pump();
    ASSERT_EQ(view()->model()->rowCount(), 4);
    EXPECT_EQ(column(1).last(), QStringLiteral("13 - 14 - 15 - 16 - 17 - 18"));
    EXPECT_TRUE(selectedRows().isEmpty());
}

TEST_F(Tessaly_Analysis, TheCombinationSearchOpensFromTheGraphAndSearchesAgainAfterEachChange)
{
    Open(SixOf49({}));
    add({1, 2, 3, 4, 5, 6});
    add({1, 2, 3, 10, 11, 12});
    auto* tabs = window()->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    // The item belongs to the graph tab's widget, not to the editor's menus.
    QAction* item = action(tabs->widget(0), "CombinationSearch1");
    ASSERT_NE(item, nullptr);
    item->trigger();
    pump();
    QWidget* search = topLevel("TQOV_Tessaly_ComboSearch_Page");
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->isVisible());
    auto* sizes = search->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    auto* found = search->findChild<QAbstractItemView*>(QStringLiteral("ListBox1"));
    QWidget* limits = search->findChild<QWidget*>(QStringLiteral("Frame_UDBase_Combo_Sensitivity1"));
    auto figure = [limits](const char* Name) { return limits->findChild<QLabel*>(QString::fromLatin1(Name))->text(); };
    // A count runs on its own thread: it has ended once its list shows.
    auto counted = [&](const QStringList& Lines) {
        pump();
        return QTest::qWaitFor([&] { return lines(found) == Lines; }, qov_test::kWaitMs);
    };
    // Five sizes are offered; index 0 searches pairs.
    ASSERT_EQ(sizes->count(), 5);
    sizes->setCurrentIndex(0);
    // {1, 2, 3, 4, 5, 6} and {1, 2, 3, 10, 11, 12} share 01, 02 and 03, giving three pairs.
    ASSERT_TRUE(counted({"01 - 02", "01 - 03", "02 - 03"})) << lines(found).join(u',').toStdString();
    // Label4 matches the three pairs listed.
    EXPECT_EQ(figure("Label4"), QStringLiteral("3"));
    EXPECT_EQ(figure("Label5"), QStringLiteral("1"));
    EXPECT_EQ(figure("Label6"), QStringLiteral("2"));
    EXPECT_EQ(figure("Label11"), QStringLiteral("1,176"));

    // A click on a combination selects the entries holding it.
    selectRows({});
    // The current index is set before the click, so the click lands on the current row.
    found->setCurrentIndex(found->model()->index(1, 0));
    QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, found->visualRect(found->model()->index(1, 0)).center());
    pump();
    // Row 1 is 01 - 03, which both entries hold.
    EXPECT_EQ(selectedRows(), (QList<int>{0, 1}));

    // An added entry and a delete search again at once.
    add({2, 3, 20, 21, 22, 23});
    // The third entry also holds 02 and 03, so Label6 moves from 2 to 3 once the new count ends,
    // while the list keeps the same three pairs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return figure("Label6") == QLatin1String("3"); }, qov_test::kWaitMs));
    EXPECT_EQ(lines(found), (QStringList{"01 - 02", "01 - 03", "02 - 03"}));
    deleteRows({0});
    // Without the first entry, only 02 - 03 is shared, by {1, 2, 3, 10, 11, 12} and {2, 3, 20, 21,
    // 22, 23}.
    EXPECT_TRUE(counted({"02 - 03"})) << lines(found).join(u',').toStdString();
    deleteRows({0});
    // With a single entry left there is nothing to share.
    EXPECT_TRUE(counted({"No Combinations Found"})) << lines(found).join(u',').toStdString();
}

// The keys that move through the found combinations select the entries of
// the row they reach, as a click on it does.
TEST_F(Tessaly_Analysis, TheCombinationSearchsKeysSelectTheEntriesOfTheHighlightedCombination)
{
    Open(SixOf49({}));
    add({1, 2, 3, 4, 5, 6});
    add({1, 2, 10, 11, 12, 13});
    add({2, 3, 20, 21, 22, 23});
    // Entry 0 shares one pair with each of the others: 01 - 02 with entry 1, 02 - 03 with entry 2,
    // and 05 - 06 with entry 3.
    add({5, 6, 30, 31, 32, 33});
    auto* tabs = window()->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    action(tabs->widget(0), "CombinationSearch1")->trigger();
    pump();
    QWidget* search = topLevel("TQOV_Tessaly_ComboSearch_Page");
    ASSERT_NE(search, nullptr);
    auto* sizes = search->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    auto* found = search->findChild<QAbstractItemView*>(QStringLiteral("ListBox1"));
    sizes->setCurrentIndex(0);
    pump();
    const QStringList pairs{"01 - 02", "02 - 03", "05 - 06"};
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines(found) == pairs; }, qov_test::kWaitMs))
        << lines(found).join(u',').toStdString();
    // Clicking the first pair selects entries 0 and 1, the starting point for the steps.
    QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, found->visualRect(found->model()->index(0, 0)).center());
    pump();
    ASSERT_EQ(selectedRows(), (QList<int>{0, 1}));
    struct Step {
        Qt::Key key;       // a key pressed, or
        const char* typed; // text typed after a pause, as one search
        QList<int> entries;
    };
    // The steps run in order from the clicked row. Down reaches 02 - 03 (entries 0 and 2), End and
    // PageDown reach 05 - 06 (0 and 3), Home returns to 01 - 02 (0 and 1), and typing 02 finds 02
    // - 03.
    const Step steps[] = {
        {Qt::Key_Down, "", {0, 2}},   {Qt::Key_End, "", {0, 3}},      {Qt::Key_Home, "", {0, 1}},
        {Qt::Key_PageDown, "", {0, 3}}, {Qt::Key_unknown, "02", {0, 2}},
    };
    for (const Step& s : steps) {
        // Key_unknown marks a step that types text instead of pressing a key.
        if (s.key != Qt::Key_unknown) {
            QTest::keyClick(found, s.key);
        } else {
            qov_test::Type_New_Search(found, QString::fromLatin1(s.typed));
        }
        pump();
        // On a mismatch, the message shows the row the keys reached.
        EXPECT_EQ(selectedRows(), s.entries) << found->currentIndex().data().toString().toStdString();
    }
}

} // namespace
