// The entry summary lists and their window: row statistics, tabs, rows kept
// in step with additions, changes and deletions, sorted or not.
#include "tests/modules/userdb/analysis/analysis_fixture.h"
#include "modules/userdb/analysis/combination_search.h"
#include "modules/userdb/analysis/frequency_graph.h"
#include "modules/userdb/analysis/summary_list.h"
#include "modules/list_frame/csv_writer.h"
#include "tests/support/test_waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <numeric>

using namespace qov_analysis;

namespace {

// Reads the display text of one cell by display row, so in a sorted list the row number is the
// shown position and not the entry index.
QString cell(TMainFrame_UDBase_StatsSummary_List* list, int displayRow, int column)
{
    return list->Model()->index(displayRow, column).data().toString();
}

// Collects the text of every column of one display row, in column order, so a whole row can be
// compared at once.
QStringList rowTexts(TMainFrame_UDBase_StatsSummary_List* list, int displayRow)
{
    QStringList texts;
    for (int c = 0; c < list->Model()->columnCount(); ++c)
        texts << cell(list, displayRow, c);
    return texts;
}

// Returns the horizontal header captions in column order; column 0 is the sequence column and the
// decade captions start at column 1.
QStringList headers(TMainFrame_UDBase_StatsSummary_List* list)
{
    QStringList texts;
    for (int c = 0; c < list->Model()->columnCount(); ++c)
        texts << list->Model()->headerData(c, Qt::Horizontal).toString();
    return texts;
}

TEST(Summary, RowOfTheWorkedExample)
{
    analysis_test::Test_Host host;
    analysis_test::SixOf49(host);
    TQOV_Tessaly_StatsSummary_Page page(host);
    page.RebuildTabs();
    // The entry 3, 11, 17, 28, 36, 44 gives one number in 01 - 09, two (11 and 17) in 10 - 19 and
    // one in each later decade; the sum is 3 + 11 + 17 + 28 + 36 + 44 = 139; there are three even
    // numbers (28, 36, 44) and three odd ones (3, 11, 17).
    const int32_t e = host.Add({{3, 11, 17, 28, 36, 44}});
    page.AddEntryRows(e);
    ASSERT_EQ(page.Summary_Lists().size(), 1u);
    auto* list = page.Summary_Lists()[0];
    EXPECT_EQ(headers(list), (QStringList{"Seq.", "01 - 09", "10 - 19", "20 - 29", "30 - 39", "40 - 49", "Sum", "Even",
                                          "Odd", "Matrix Offset "}));
    const QStringList row = rowTexts(list, 0);
    // The first nine columns are the caption ("1" for entry index 0), five decade counts, the sum,
    // the even count and the odd count.
    EXPECT_EQ(row.mid(0, 9), (QStringList{"1", "1", "2", "1", "1", "1", "139", "3", "3"}));
    std::string loc;
    // The offset cell is compared with the database's own offset formatted by the current locale,
    // so the expected text follows the locale's digit grouping.
    EXPECT_EQ(row[9], QLocale().toString(host.db.EntryMatrixOffset(e, loc)));
    EXPECT_TRUE(row[9].contains(QLatin1Char(','))); // thousands separators
}

// 20 of 80 with a user set of 10 of 80: an entry's index does not fit the
// offset, so the list, its CSV and its HTML rows show none.
TEST(Summary, AGamePastTheExactRangeShowsNoOffsetInTheListOrItsCsv)
{
    analysis_test::Test_Host host;
    qov_test::MakeBuilderDatabase(host.lotto);
    qov_test::SetNumbers(host.lotto.Main_Number_Sets[0], "Main", 20, 80, false);
    qov_test::SetNumbers(host.lotto.User_Number_Sets[0], "Main", 10, 80, false);
    host.Take_Sets();
    TQOV_Tessaly_StatsSummary_Page page(host);
    page.RebuildTabs();
    const int32_t last = host.Add({{71, 72, 73, 74, 75, 76, 77, 78, 79, 80}});
    const int32_t other = host.Add({{3, 11, 17, 28, 36, 44, 50, 61, 70, 79}});
    page.AddEntryRows(last);
    page.AddEntryRows(other);
    // A Matrix_Offset of 0 is how the database marks an entry whose index does not fit the offset.
    EXPECT_EQ(host.db.Entries[last].Matrix_Offset, 0);
    auto* list = page.Summary_Lists()[0];
    // The matrix offset is the last column, which the header check below confirms before any row
    // is read.
    const int offsetColumn = list->Model()->columnCount() - 1;
    ASSERT_EQ(list->Model()->headerData(offsetColumn, Qt::Horizontal).toString(), QStringLiteral("Matrix Offset "));
    // Both rows are checked, the one past the range and the ordinary one, and each must show an
    // empty offset cell.
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(cell(list, row, offsetColumn), QString()) << row;
        QOV_Csv_Line line;
        list->Model()->Csv_Row(row, line);
        // A CSV row ends with an empty quoted offset field, then the quoted tab caption, with ";"
        // separators and a CRLF line end.
        const QString ending = QStringLiteral(";\"\";\"") + list->Model()->Tab_Caption() + QStringLiteral("\"\r\n");
        EXPECT_TRUE(line.Finished().endsWith(ending)) << line.Finished().toStdString();
    }
}

TEST(Summary, NumberColumnsAreAtLeastAsWideAsTheirWidestValue)
{
    analysis_test::Test_Host host;
    analysis_test::SixOf49(host);
    TQOV_Tessaly_StatsSummary_Page page(host);
    page.RebuildTabs();
    auto* list = page.Summary_Lists()[0];
    auto* view = list->findChild<QTableView*>(QStringLiteral("ListView1"));
    ASSERT_NE(view, nullptr);
    QHeaderView* header = view->horizontalHeader();
    // One focus-frame margin plus a pixel on each side, added to the text's advance, gives the
    // width a column needs to show a value without clipping.
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    auto needs = [&](const QString& text) { return view->fontMetrics().horizontalAdvance(text) + margin; };

    // The last combination of 6 of 49 has the highest offset.
    const int32_t e = host.Add({{44, 45, 46, 47, 48, 49}});
    page.AddEntryRows(e);
    const int offsetColumn = list->Model()->columnCount() - 1;
    // 13983816 is C(49,6), the number of 6-of-49 combinations, so the last combination's offset
    // equals that count.
    ASSERT_EQ(cell(list, 0, offsetColumn), QLocale().toString(13983816));
    EXPECT_GE(header->sectionSize(offsetColumn), needs(cell(list, 0, offsetColumn)));

    // Rows added one by one, and in bulk after a clear.
    // One bulk append: a hundred thousand single ones copy the list each time.
    std::string location;
    // A single call appends 99999 entries and returns the index of the first new one; each new
    // entry gets the numbers 1 to 6 and a recomputed offset, making 100000 entries with the
    // earlier one at index 0.
    for (int32_t i = qov_userdb::Append_User_Entries(host.db, &host.lotto, 99999, location);
         i < host.db.Entries.Length(); ++i) {
        for (int p = 0; p < 6; ++p)
            host.db.Entries[i].Numbers[0][p] = static_cast<uint8_t>(p + 1);
        qov_userdb::Update_Matrix_Offset(host.db, i, location);
    }
    // Rows are added while the lists are marked as updating; the width checks below run only after
    // updating is switched off.
    page.SetListsUpdating(true);
    // The loop starts at 1 because entry 0 already has its row.
    for (int32_t i = 1; i < host.db.Entries.Length(); ++i)
        page.AddEntryRows(i);
    page.SetListsUpdating(false);
    // Without a sort the display row equals the entry index and the caption is index + 1, so
    // display row 99999 reads "100000".
    ASSERT_EQ(cell(list, 99999, 0), QStringLiteral("100000"));
    EXPECT_GE(header->sectionSize(0), needs(QStringLiteral("100000")));
    page.ClearLists();
    // Clearing the lists sets the sequence column back to its width of 50 pixels.
    EXPECT_EQ(header->sectionSize(0), 50) << "back to its width without rows";
}

TEST(Summary, DecadeCaptionsFollowTheSet)
{
    struct Case {
        int highest, lowest;
        QString first, last;
        int decades;
    };
    // Each case traced: 1..50 gives 01 - 09 up to 50 - 59, six bands; 0..49 gives 00 - 09 up to 40
    // - 49, five; 1..9 gives a single band; a highest of 300 is limited to 255, giving bands 0 to
    // 25, twenty-six in all, the last 250 - 259.
    for (const Case& c : {Case{50, 1, "01 - 09", "50 - 59", 6}, Case{49, 0, "00 - 09", "40 - 49", 5},
                          Case{9, 1, "01 - 09", "01 - 09", 1},
                          // A damaged header: the bands of the numbers a byte holds.
                          Case{300, 1, "01 - 09", "250 - 259", 26}}) {
        analysis_test::Test_Host host;
        analysis_test::SixOf49(host);
        host.lotto.User_Number_Sets[0].Highest_Value = c.highest;
        host.lotto.User_Number_Sets[0].Lowest_Value = c.lowest;
        host.Take_Sets();
        TQOV_Tessaly_StatsSummary_Page page(host);
        page.RebuildTabs();
        auto* list = page.Summary_Lists()[0];
        // Each case builds a new host and page, so a case's set limits never carry over to the
        // next one.
        EXPECT_EQ(list->Model()->Decade_Columns(), c.decades) << c.highest;
        EXPECT_EQ(headers(list)[1], c.first);
        // Header index c.decades is the last decade column because column 0 holds the sequence
        // caption.
        EXPECT_EQ(headers(list)[c.decades], c.last);
    }
    // 0 is counted in the first decade and as even.
    analysis_test::Test_Host host;
    analysis_test::SixOf49(host);
    // In 0, 2, 3, 50, 51, 9, decade 0 holds 0, 2, 3 and 9 (four numbers) and decade 5 holds 50 and
    // 51 (two); 0, 2 and 50 are even and 3, 51 and 9 are odd.
    const int32_t e = host.Add({{0, 2, 3, 50, 51, 9}});
    // The arguments are the database, the entry index, the set index and the decade index.
    EXPECT_EQ(DecadeCount(host.db, e, 0, 0), 4);
    EXPECT_EQ(DecadeCount(host.db, e, 0, 5), 2);
    EXPECT_EQ(EvenCount(host.db, e, 0), 3);
    EXPECT_EQ(OddCount(host.db, e, 0), 3);
}

// A set's title is the user's text: an "&" in it shows as written in the
// editor's tabs (Qt shows "&&" as "&"), never as a shortcut letter.
TEST(Summary, AnAmpersandInASetsTitleShowsInTheEditorsTabs)
{
    analysis_test::Test_Host host;
    analysis_test::Bundled(host);
    host.lotto.User_Number_Sets[0].Title = "R&D";
    host.lotto.User_Number_Sets[1].Title = "Stars & Co";
    host.Take_Sets();

    TQOV_Tessaly_StatsSummary_Page summary(host);
    summary.RebuildTabs();
    ASSERT_EQ(summary.PageControl1->count(), 2);
    // The tab text doubles each "&", so Qt draws it literally instead of underlining the next
    // letter as a shortcut.
    EXPECT_EQ(summary.PageControl1->tabText(0).toStdString(), "R&&D");
    EXPECT_EQ(summary.PageControl1->tabText(1).toStdString(), "Stars && Co");

    TQOV_Tessaly_Graph_Tabs graphs(host);
    graphs.Setup();
    ASSERT_GE(graphs.count(), 1);
    EXPECT_EQ(graphs.tabText(0).toStdString(), "R&&D");

    // Two sets of several picks each name their combination tabs.
    host.lotto.User_Number_Sets[1].Total_Selections = 2;
    TQOV_Tessaly_ComboSearch_Page search(host);
    search.SetupSearch();
    // Combination tabs wrap the set title in "Combo's (...)" and escape its "&" the same way as
    // the summary tabs.
    EXPECT_EQ(search.PageControl1->tabText(0).toStdString(), "Combo's (R&&D)");
    EXPECT_EQ(search.PageControl1->tabText(1).toStdString(), "Combo's (Stars && Co)");
}

TEST(Summary, OneTabPerSetThatIsNoMultiplier)
{
    analysis_test::Test_Host host;
    analysis_test::Bundled(host);
    TQOV_Tessaly_StatsSummary_Page page(host);
    page.RebuildTabs();
    ASSERT_EQ(page.PageControl1->count(), 2);
    EXPECT_EQ(page.PageControl1->tabText(0), "Main Numbers");
    EXPECT_EQ(page.PageControl1->tabText(1), "Bonus Ball");
    EXPECT_EQ(page.PageControl1->widget(1)->objectName(), "tsStatGraph1");
    EXPECT_EQ(page.windowTitle(), "User Database Statistics Summary");
    // Empty lists show all their columns.
    EXPECT_EQ(page.Summary_Lists()[1]->Model()->rowCount(), 0);
    // The bonus list has the Seq column, two decade columns and the four fixed columns Sum, Even,
    // Odd and Matrix Offset.
    EXPECT_EQ(page.Summary_Lists()[1]->Model()->columnCount(), 1 + 2 + 4);

    // The second set of numbers is the bonus ball, so 10 falls in the bonus list's second decade
    // column.
    const int32_t e = host.Add({{1, 2, 3, 4, 5, 6}, {10}});
    page.AddEntryRows(e);
    EXPECT_EQ(page.Summary_Lists()[0]->Model()->rowCount(), 1);
    EXPECT_EQ(cell(page.Summary_Lists()[1], 0, 2), "1"); // 10 - 19 of the bonus ball

    // Marking the second set as a multiplier removes its tab at the next rebuild, leaving only the
    // main numbers.
    host.lotto.User_Number_Sets[1].Multiplier = true;
    page.RebuildTabs();
    EXPECT_EQ(page.PageControl1->count(), 1);
    EXPECT_EQ(page.Summary_Lists()[0]->Model()->rowCount(), 1); // rebuilt tabs show the entries

    analysis_test::Test_Host wheels;
    analysis_test::SixOf49(wheels);
    // The wheels variant is told apart here only by its window title.
    TQOV_Tessaly_StatsSummary_Page wheelPage(wheels, Summary_Variant::Wheels());
    EXPECT_EQ(wheelPage.windowTitle(), "User Database Statistics Summary (Wheels)");
}

class Summary_Rows : public ::testing::Test {
protected:
    void SetUp() override
    {
        analysis_test::SixOf49(host);
        page.RebuildTabs();
        // Sums 21 + 10 * i: entry i's sum tells which it is.
        for (int i = 0; i < 7; ++i) {
            // The last number is 6 + 10 * i until that passes 49: i = 5 gives 44 and i = 6 gives
            // 43, so the sums run 21, 31, 41, 51, 61, 59, 58 for captions 1 to 7.
            const int32_t e = host.Add({{1, 2, 3, 4, 5, 6 + 10 * i > 49 ? 49 - i : 6 + 10 * i}});
            page.AddEntryRows(e);
        }
        // Set 0's list is kept so each test reads the main numbers' rows.
        list = page.Summary_Lists()[0];
    }

    // Reads column 0, the caption, of every display row in display order.
    QStringList captions() const
    {
        QStringList c;
        for (int r = 0; r < list->Model()->rowCount(); ++r)
            c << cell(list, r, 0);
        return c;
    }

    analysis_test::Test_Host host;
    TQOV_Tessaly_StatsSummary_Page page{host};
    TMainFrame_UDBase_StatsSummary_List* list = nullptr;
};

TEST_F(Summary_Rows, AChangedEntryUpdatesItsRowInASortedList)
{
    const int sum = list->Model()->Sum_Column();
    // Sorting by sum with false gives descending order: 61, 59, 58, 51, 41, 31, 21, which are
    // captions 5, 6, 7, 4, 3, 2, 1.
    list->Frame()->Set_Sort_Order(sum, false);
    EXPECT_EQ(captions(), (QStringList{"5", "6", "7", "4", "3", "2", "1"}));
    // Entry 2 (caption 3) becomes the smallest.
    host.db.Entries[2].Numbers[0][5] = 7;
    // The display row is read before the update; UpdateEntryRows refreshes the row where it stands
    // without moving it.
    const int shown = list->Model()->Display_Row(2);
    page.UpdateEntryRows(2);
    EXPECT_EQ(cell(list, shown, 0), "3");
    // Changing 26 to 7 turns the sum 41 into 1 + 2 + 3 + 4 + 5 + 7 = 22.
    EXPECT_EQ(cell(list, shown, sum), "22");
    page.ResortLists();
    // Only ResortLists moves the row: 22 now falls between 31 (caption 2) and 21 (caption 1).
    EXPECT_EQ(captions(), (QStringList{"5", "6", "7", "4", "2", "3", "1"}));
}

TEST_F(Summary_Rows, DeletingEntriesRenumbersAndKeepsTheSort)
{
    const int sum = list->Model()->Sum_Column();
    // Ascending by sum the rows read 1 (21), 2 (31), 3 (41), 4 (51), 7 (58), 6 (59), 5 (61).
    list->Frame()->Set_Sort_Order(sum, true);
    // The editor deletes entries 2 and 5 (indexes 1 and 4), highest first.
    const int32_t removed[] = {4, 1};
    // Deletion runs in three steps: step 1 opens the batch, step 2 follows each database delete
    // with its entry index, step 3 ends the batch.
    page.SetListsUpdating(true);
    page.DeleteEntryRowsStep(1, -1);
    for (int32_t e : removed) {
        // The entry is removed from the database before step 2 is told its index.
        host.db.Entries.Delete(e);
        page.DeleteEntryRowsStep(2, e);
    }
    page.DeleteEntryRowsStep(3, -1);
    page.SetListsUpdating(false);
    EXPECT_EQ(list->Model()->rowCount(), 5);
    EXPECT_EQ(list->Frame()->Sort_Column(), sum);
    // The entries left are old 0, 2, 3, 5 and 6, renumbered 1 to 5 with sums 21, 41, 51, 59, 58;
    // the sum order keeps caption 5 (58) before caption 4 (59).
    EXPECT_EQ(captions(), (QStringList{"1", "2", "3", "5", "4"}));
    list->Frame()->Set_Sort_Order(0, true);
    EXPECT_EQ(captions(), (QStringList{"1", "2", "3", "4", "5"}));
    // The rows now read the entries that stayed.
    EXPECT_EQ(cell(list, 1, sum), "41");
    EXPECT_EQ(cell(list, 3, sum), "59");

    // One more, on its own.
    host.db.Entries.Delete(0);
    // A single deletion after the database delete uses DeleteEntryRows alone, without the step
    // calls.
    page.DeleteEntryRows(0);
    EXPECT_EQ(captions(), (QStringList{"1", "2", "3", "4"}));
    // After old entry 0 goes, old entry 2 (sum 41) becomes caption 1.
    EXPECT_EQ(cell(list, 0, sum), "41");
}

TEST_F(Summary_Rows, SeveralAddedEntriesTakeTheirPlacesSortedOrNot)
{
    const int sum = list->Model()->Sum_Column();
    for (bool sorted : {true, false}) {
        SCOPED_TRACE(sorted ? "sorted by sum" : "natural order");
        // Column 0 ascending is the natural entry order; the sum column ascending puts the
        // smallest sums first.
        list->Frame()->Set_Sort_Order(sorted ? sum : 0, true);
        const int32_t before = host.db.Entries.Length();
        // Sums 22 and 23: both belong between captions 1 and 2 by sum.
        const int32_t a = host.Add({{1, 2, 3, 4, 5, 7}});
        const int32_t b = host.Add({{1, 2, 3, 4, 5, 8}});
        // Both entries are added in one call; the first pass sorted by sum puts 22 and 23 right
        // after caption 1 (21).
        page.AddEntriesRows({a, b});
        ASSERT_EQ(list->Model()->rowCount(), before + 2);
        // Captions are entry index + 1: in the first pass a and b are 7 and 8, so "8" and "9".
        const QString first = QString::number(a + 1), second = QString::number(b + 1);
        if (sorted) {
            EXPECT_EQ(captions().mid(0, 3), (QStringList{"1", first, second}));
        } else {
            // Unsorted, new rows go after the rows that were there before.
            EXPECT_EQ(captions().mid(before), (QStringList{first, second}));
        }
        // Display_Row maps an entry index to its current display row, so the check holds in both
        // orders.
        EXPECT_EQ(cell(list, list->Model()->Display_Row(b), sum), "23");
    }
}

TEST_F(Summary_Rows, AnAddedEntryInASortedListFindsItsPlace)
{
    const int sum = list->Model()->Sum_Column();
    list->Frame()->Set_Sort_Order(sum, true);
    const int32_t e = host.Add({{1, 2, 3, 4, 5, 7}});
    page.AddEntryRows(e);
    // The sum of 22 puts the new entry, caption 8, right after caption 1 (21) once the lists are
    // resorted.
    page.ResortLists();
    EXPECT_EQ(list->Model()->rowCount(), 8);
    EXPECT_EQ(cell(list, 0, 0), "1");
    EXPECT_EQ(cell(list, 1, 0), "8");
    page.ClearLists();
    EXPECT_EQ(list->Model()->rowCount(), 0);
}

} // namespace

TEST(Summary, ResortingTellsTheOwnerExceptWhileTheModuleCloses)
{
    // The host reports closing through the overridden Closing(), which the test switches between
    // the two resorts.
    struct Closing_Host : analysis_test::Test_Host {
        bool closing = false;
        bool Closing() override { return closing; }
    } host;
    analysis_test::SixOf49(host);
    TQOV_Tessaly_StatsSummary_Page page(host);
    page.RebuildTabs();
    int resorted = 0;
    QObject::connect(&page, &TQOV_Tessaly_StatsSummary_Page::Resorted, [&resorted] { ++resorted; });
    page.ResortLists();
    EXPECT_EQ(resorted, 1);
    host.closing = true;
    page.ResortLists();
    // ResortLists still runs, but the Resorted signal is not emitted while the host reports
    // closing.
    EXPECT_EQ(resorted, 1) << "nothing searches again while the module closes";
}

TEST(Summary, WithoutAStoredSizeTheWindowOpensAsWideAsItsColumnsNeed)
{
    analysis_test::Test_Host host;
    analysis_test::Bundled(host);
    TQOV_Tessaly_StatsSummary_Page page(host);
    page.RebuildTabs();
    page.Stats_Geometry = {70, 70, 200, 0}; // no "Stats Width" stored
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, qov_test::kWaitMs));
    QCoreApplication::processEvents();
    // Each tab is made current and events are processed before its view is measured, so the view
    // has been laid out.
    for (int tab = 0; tab < page.PageControl1->count(); ++tab) {
        page.PageControl1->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        auto* view = page.Summary_Lists()[static_cast<std::size_t>(tab)]->Frame()->findChild<QTableView*>(
            QStringLiteral("ListView1"));
        const int last = view->model()->columnCount() - 1;
        // The right edge of the last column, its position plus its size, must lie inside the
        // viewport.
        EXPECT_LE(view->horizontalHeader()->sectionViewportPosition(last) + view->horizontalHeader()->sectionSize(last),
                  view->viewport()->width())
            << "every column shows, the last one (Matrix Offset) too";
    }
    page.hide();
    // Hiding the window writes its width back into Stats_Geometry, so the width chosen for the
    // columns is kept.
    EXPECT_GT(page.Stats_Geometry.Width, 470) << "what the window was is kept";

    // A stored width is the user's.
    page.Stats_Geometry.Width = 480;
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, qov_test::kWaitMs));
    QCoreApplication::processEvents();
    // With a width stored, the frame opens at exactly that width and is not widened for the
    // columns.
    EXPECT_EQ(page.frameGeometry().width(), 480);
}

// The shipped report templates repeat their band and number columns: a
// 20-of-80 report has nine bands, up to 80 - 89, a 6-of-49 one five, with no
// empty sixth, and a game of two sets two number columns.
TEST(Summary, TheShippedReportsHaveAColumnForEveryBandAndSet)
{
    struct Game {
        const char* name;
        std::function<void(analysis_test::Test_Host&)> make;
        std::vector<std::vector<std::vector<int>>> entries;
        std::vector<std::string> wanted;
        std::vector<std::string> unwanted;
    };
    auto keno = [](analysis_test::Test_Host& h) {
        qov_test::MakeBuilderDatabase(h.lotto);
        for (auto* sets : {&h.lotto.Main_Number_Sets, &h.lotto.User_Number_Sets})
            qov_test::SetNumbers((*sets)[0], "Keno", 20, 80, false);
        h.Take_Sets();
    };
    // The first keno entry is 1 to 17 plus 60, 69 and 70; the second is 61 to 80.
    std::vector<int> first(17), second(20);
    std::iota(first.begin(), first.end(), 1);
    first.insert(first.end(), {60, 69, 70});
    std::iota(second.begin(), second.end(), 61);
    // Traced for keno: the entry rows share one cell per column joined by <BR>: 50 - 59 holds 0
    // and 0, 60 - 69 holds 2 (60, 69) and 9 (61 to 69), 70 - 79 holds 1 and 10, 80 - 89 holds 0
    // and 1, and the first sum is 153 + 60 + 69 + 70 = 352.
    const Game games[] = {
        {"20 of 80", keno, {{first}, {second}},
         {"<th>Keno</th><th>01 - 09</th><th>10 - 19</th><th>20 - 29</th><th>30 - 39</th><th>40 - 49</th>"
          "<th>50 - 59</th><th>60 - 69</th><th>70 - 79</th><th>80 - 89</th><th>Sum</th>",
          "<td>0<BR>0<BR></td><td>2<BR>9<BR></td><td>1<BR>10<BR></td><td>0<BR>1<BR></td><td>352<BR>"},
         {}},
        {"6 of 49 and a bonus ball", [](analysis_test::Test_Host& h) { analysis_test::Bundled(h); },
         {{{3, 11, 17, 28, 36, 44}, {7}}},
         {"<th>Main Numbers</th><th>Bonus Ball</th><th>01 - 09</th>", "<th>40 - 49</th><th>Sum</th>",
          "<td>03 - 11 - 17 - 28 - 36 - 44<BR></td><td>07<BR></td><td>1<BR></td><td>2<BR></td>"},
         {"50 - 59", "<th></th>", "<#"}},
    };
    // The process id in the file name keeps separate test processes from writing the same file.
    const QString out =
        QDir::temp().absoluteFilePath(QStringLiteral("summary_bands_%1.html").arg(QCoreApplication::applicationPid()));
    // Both templates are run through both games and must give the same bands and columns.
    for (const char* tmpl : {"UDBase_Stats_Summary_List.html", "Orbels_UDBase_Stats_Summary_List.html"}) {
        for (const Game& g : games) {
            SCOPED_TRACE(std::string(tmpl) + ", " + g.name);
            analysis_test::Test_Host host;
            g.make(host);
            TQOV_Tessaly_StatsSummary_Page page(host);
            page.RebuildTabs();
            for (const auto& entry : g.entries) {
                std::string location;
                // Entries are appended directly and their numbers written set by set and position
                // by position; the offset is recomputed before the row is added.
                const int32_t e = qov_userdb::Append_User_Entry(host.db, &host.lotto, location);
                for (std::size_t s = 0; s < entry.size(); ++s)
                    for (std::size_t p = 0; p < entry[s].size(); ++p)
                        host.db.Entries[e].Numbers[static_cast<int32_t>(s)][static_cast<int32_t>(p)] =
                            static_cast<uint8_t>(entry[s][p]);
                qov_userdb::Update_Matrix_Offset(host.db, e, location);
                page.AddEntryRows(e);
            }
            TQOV_List_Frame* frame = page.Summary_Lists()[0]->Frame();
            frame->Select_Rows_By_Mode(1);
            ASSERT_TRUE(frame->SaveHtmlFile(QStringLiteral(QOV_HTML_SOURCES "/") + QLatin1String(tmpl), out));
            QFile file(out);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const std::string html = file.readAll().toStdString();
            for (const std::string& w : g.wanted)
                EXPECT_NE(html.find(w), std::string::npos) << w << "\n" << html;
            for (const std::string& u : g.unwanted)
                EXPECT_EQ(html.find(u), std::string::npos) << u << "\n" << html;
        }
    }
    // The temporary report is removed only after every template and game has been checked.
    QFile::remove(out);
}
