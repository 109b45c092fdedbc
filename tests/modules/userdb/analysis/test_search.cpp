// The combination search: the worked example, the range limits and clicks.
#include "tests/modules/userdb/analysis/analysis_fixture.h"
#include "modules/userdb/analysis/combination_search.h"
#include "modules/shared/finder/combination_list_model.h"
#include "tests/support/test_waits.h"

#include <QComboBox>
#include <QLabel>
#include "modules/shared/finder/combination_list_view.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QCoreApplication>
#include <QThread>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

#include <random>

using namespace qov_analysis;

namespace {

// Reads column 0 of every row of the list's model as text. A list that shows "No Combinations
// Found" gives that one line, and an empty model gives an empty list.
QStringList lines(QAbstractItemView* list)
{
    QStringList l;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        l << list->model()->index(i, 0).data().toString();
    return l;
}

using analysis_test::Twenty_Of_80;

// Counts run on a worker thread: wait for them as the window would.
void settle(TQOV_Tessaly_ComboSearch_Page& page)
{
    // Waits until neither count 1 nor count 2 runs, up to kWaitMs. A failed ASSERT here returns
    // only from settle, so the calling test goes on to its own checks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.Counting(1) && !page.Counting(2); }, qov_test::kWaitMs))
        << "a count never ended";
}

// Two six-of-49 entries share 1, 2 and 3. Of their pairs, only 01 - 02, 01 - 03 and 02 - 03 are
// held twice; every other pair is held once.
class Search_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        analysis_test::SixOf49(host);
        host.Add({{1, 2, 3, 4, 5, 6}});
        host.Add({{1, 2, 3, 10, 11, 12}});
        page.SetupSearch();
        frame = page.Frame_Sensitivity[0];
    }

    // Declared before page: members are built in declaration order, so page{host} gets a host that
    // already exists.
    analysis_test::Test_Host host;
    TQOV_Tessaly_ComboSearch_Page page{host};
    TMainFrame_UDBase_Combo_Sensitivity* frame = nullptr;
};

TEST_F(Search_Test, TheWorkedExample)
{
    EXPECT_EQ(page.PageControl1->tabText(0), "Combinations");
    EXPECT_FALSE(page.PageControl1->isTabVisible(1));
    ASSERT_EQ(page.ComboBox[0]->count(), 5);
    EXPECT_EQ(page.ComboBox[0]->itemText(0), "2 User Numbers");
    // No size is chosen until a test picks one, so setting an index is what starts a count.
    EXPECT_EQ(page.ComboBox[0]->currentIndex(), -1);

    // Index 0 is the first size in the box, two numbers.
    page.ComboBox[0]->setCurrentIndex(0);

    settle(page);
    EXPECT_EQ(lines(page.ListBox[0]), (QStringList{"01 - 02", "01 - 03", "02 - 03"}));
    EXPECT_EQ(frame->Label4->text(), "3");
    EXPECT_EQ(frame->Label5->text(), "1");
    EXPECT_EQ(frame->Label6->text(), "2");
    // Label11 is C(49, 2) = 49 × 48 / 2 = 1,176, and for size 3 it is C(49, 3) = 18,424.
    EXPECT_EQ(frame->Label11->text(), "1,176");
    EXPECT_TRUE(frame->Button2->isEnabled());

    page.ComboBox[0]->setCurrentIndex(1);

    settle(page);
    EXPECT_EQ(lines(page.ListBox[0]), (QStringList{"01 - 02 - 03"}));
    EXPECT_EQ(frame->Label11->text(), "18,424");
}

TEST_F(Search_Test, ReListBelowAndAboveTheValue)
{
    page.ComboBox[0]->setCurrentIndex(0);
    settle(page);
    // The box is unchecked and the value is 2, so this re-list keeps the pairs below 2, those held
    // once. Label9 shows that re-listed count while Label4 keeps the three found pairs.
    frame->RadioButton1->setChecked(true);
    frame->CheckBox1->setChecked(false);
    frame->SpinEdit1->setValue(2);
    frame->Button2->click();
    settle(page);
    // Pairs held by exactly one entry: 15 + 15 - 3 shared pairs of each.
    EXPECT_EQ(page.ListBox[0]->model()->rowCount(), 24);
    EXPECT_EQ(frame->Label9->text(), "24");
    EXPECT_EQ(frame->Label4->text(), "3");
    EXPECT_FALSE(lines(page.ListBox[0]).contains("01 - 02"));
    EXPECT_TRUE(lines(page.ListBox[0]).contains("10 - 11"));

    // The other radio button with the box checked lists the pairs at 2 or more, which brings back
    // the three shared pairs.
    frame->RadioButton3->setChecked(true);
    frame->CheckBox1->setChecked(true);
    frame->Button2->click();
    settle(page);
    EXPECT_EQ(lines(page.ListBox[0]), (QStringList{"01 - 02", "01 - 03", "02 - 03"}));
}

TEST_F(Search_Test, NoRepeatsAndRefreshAfterAChange)
{
    // The two entries share only three numbers, so no five is in both. The found count is 0, the
    // list shows its empty text and Button2 is disabled.
    page.ComboBox[0]->setCurrentIndex(3); // size 5
    settle(page);
    EXPECT_EQ(lines(page.ListBox[0]), (QStringList{"No Combinations Found"}));
    EXPECT_EQ(frame->Label4->text(), "0");
    EXPECT_EQ(frame->Label5->text(), "0");
    EXPECT_EQ(frame->Label6->text(), "0");
    EXPECT_FALSE(frame->Button2->isEnabled());

    // Deleting an entry searches again at once.
    page.ComboBox[0]->setCurrentIndex(0);
    settle(page);
    // With entry 1 gone, no pair is in two entries, so the pairs found before are not listed any
    // more.
    host.db.Entries.Delete(1);
    page.RefreshSearch();
    settle(page);
    EXPECT_EQ(lines(page.ListBox[0]), (QStringList{"No Combinations Found"}));
}

TEST_F(Search_Test, ClickingACombinationSelectsItsEntries)
{
    // The third entry holds 2 and 3, so "02 - 03" is in all three entries. The row is looked up by
    // its text.
    host.Add({{2, 3, 20, 30, 40, 49}});
    page.ComboBox[0]->setCurrentIndex(0);
    settle(page);
    QAbstractItemView* list = page.ListBox[0];
    const int row = static_cast<int>(lines(list).indexOf("02 - 03"));
    ASSERT_GE(row, 0);
    // The view is shown and its events handled so that visualRect has real geometry. scrollTo puts
    // the row in view before the click.
    page.show();
    QCoreApplication::processEvents();
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    EXPECT_EQ(host.selected, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(Search_Test, ASearchBeyondMemoryIsRefusedWithAWarning)
{
    // With the limit lowered to 64, even the pair search is refused. There is one error naming the
    // need and the limit, and no combinations are listed.
    page.Memory_Limit = 64;
    page.ComboBox[0]->setCurrentIndex(0);
    settle(page);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_TRUE(host.errors[0].contains("more than the memory can hold"));
    EXPECT_TRUE(host.errors[0].contains("would need about")) << "names what it needs";
    EXPECT_TRUE(host.errors[0].contains("(1 MB)")) << "and the limit";
    EXPECT_EQ(lines(page.ListBox[0]), (QStringList{"No Combinations Found"}));
}

TEST_F(Search_Test, AChangeDuringACountShowsTheNewEntriesOnly)
{
    // A fixed seed gives the same 100,000 entries on every run. Each entry gets the first six
    // numbers of a shuffled 1..49 pool, sorted, so its six numbers are distinct and ascending.
    std::mt19937 rng(49);
    std::vector<int> pool(49);
    for (int i = 0; i < 49; ++i)
        pool[static_cast<std::size_t>(i)] = i + 1;
    // One bulk append: a hundred thousand single ones copy the list each time.
    std::string location;
    // Returns the index of the first appended entry; the loop fills from there to the end.
    const int32_t first = qov_userdb::Append_User_Entries(host.db, &host.lotto, 100000, location);
    for (int32_t e = first; e < host.db.Entries.Length(); ++e) {
        std::shuffle(pool.begin(), pool.end(), rng);
        std::sort(pool.begin(), pool.begin() + 6);
        for (int p = 0; p < 6; ++p)
            host.db.Entries[e].Numbers[0][p] = static_cast<uint8_t>(pool[static_cast<std::size_t>(p)]);
    }
    // The size-5 count starts on the 100,000 entries. The truncation and the refresh then happen
    // while it may still run.
    page.ComboBox[0]->setCurrentIndex(3); // size 5, on the old entries
    // The entries change: the first two only are left, which share 01 - 02 - 03.
    host.db.Entries.SetLength(2);
    host.Add({{1, 2, 3, 20, 30, 40}});
    page.RefreshSearch();
    settle(page);
    page.ComboBox[0]->setCurrentIndex(1); // size 3
    settle(page);
    EXPECT_EQ(lines(page.ListBox[0]), (QStringList{"01 - 02 - 03"}));
    // All three entries hold 1, 2 and 3, so their one shared triple is held three times.
    EXPECT_EQ(frame->Label6->text(), "3");
}

TEST(Search, CancelStopsACountAndShowsNothingOfIt)
{
    // Twenty of 80 in 3,000 entries: fives take seconds to count.
    analysis_test::Test_Host host;
    ASSERT_NO_FATAL_FAILURE(Twenty_Of_80(host, 3000, 80));
    TQOV_Tessaly_ComboSearch_Page page(host);
    page.SetupSearch();
    page.ComboBox[0]->setCurrentIndex(3); // size 5
    // The count is already running right after the index changes, before any event is handled.
    ASSERT_TRUE(page.Counting(1));
    // Cancel comes with the count's first progress.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.CancelButton->isHidden(); }, qov_test::kWaitMs));
    ASSERT_TRUE(page.Counting(1));
    page.CancelButton->click();
    // Cancel stops the count at once: Counting is false with no wait. Handling the events
    // afterwards lets any late result arrive, and the list must still show none of it.
    EXPECT_FALSE(page.Counting(1));
    EXPECT_TRUE(page.CancelButton->isHidden());
    QCoreApplication::processEvents();
    EXPECT_TRUE(lines(page.ListBox[0]).isEmpty()) << "nothing of a stopped count";
    EXPECT_EQ(page.Frame_Sensitivity[0]->Label4->text(), "0");
}

TEST_F(Search_Test, ReListNeedsNoTypingWhenEveryCountIsAboveTwo)
{
    // The index is the size minus two, so 3 picks size 5.
    page.ComboBox[0]->setCurrentIndex(5 - 2); // size 5
    settle(page);
    host.db.Entries.SetLength(0);
    for (int i = 0; i < 3; ++i)
        host.Add({{1, 2, 3, 4, 5, 6}});
    page.RefreshSearch();
    settle(page);
    // Three identical entries: each of their C(6, 5) = 6 fives is held three times. The value
    // follows the minimum up to 3, so Button2 is usable without typing.
    EXPECT_EQ(frame->Label5->text(), "3");
    EXPECT_EQ(frame->SpinEdit1->value(), 3) << "the value held at the minimum";
    EXPECT_TRUE(frame->Button2->isEnabled());
    frame->RadioButton2->setChecked(true);
    frame->Button2->click();
    settle(page);
    EXPECT_EQ(frame->Label9->text(), "6"); // C(6, 5) fives, each held three times
}

// A set of 3 of 0..9: the entries holding 0 are counted, 0 is listed as 00
// and a click on such a combination selects its entries.
TEST(Search, AGameFromZeroCountsTheEntriesHoldingZero)
{
    analysis_test::Test_Host host;
    analysis_test::OneSetFrom(host, "Digits", 3, 0, 9);
    host.Add({{0, 2, 4}});
    host.Add({{0, 2, 5}});
    host.Add({{1, 2, 6}});
    TQOV_Tessaly_ComboSearch_Page page(host);
    page.SetupSearch();
    page.ComboBox[0]->setCurrentIndex(0);
    settle(page);
    QAbstractItemView* list = page.ListBox[0];
    // Only 0 and 2 are together in two entries, 0 and 1; 2 is in all three entries but with a
    // different partner in each. The pair is listed as "00 - 02".
    EXPECT_EQ(lines(list), (QStringList{"00 - 02"}));
    ASSERT_EQ(list->model()->rowCount(), 1);
    page.show();
    QCoreApplication::processEvents();
    const QModelIndex index = list->model()->index(0, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    EXPECT_EQ(host.selected, (std::vector<int32_t>{0, 1}));
}

// "Combo's" counts the combinations of the set's own numbers: a game of 0..9
// has C(10, 2) pairs, one of 5..40 C(36, k) combinations of k.
TEST(Search, CombosCountTheCombinationsOfTheSetsOwnNumbers)
{
    // Holds one game layout and the Label11 text it should show for each size from 2 to picks.
    struct Case {
        int picks, lowest, highest;
        std::vector<QString> combos; // sizes 2 .. picks
    };
    const Case cases[] = {
        {3, 0, 9, {"45", "120"}},
        {5, 5, 40, {"630", "7,140", "58,905", "376,992"}},
        {6, 1, 49, {"1,176", "18,424", "211,876", "1,906,884", "13,983,816"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.picks) + " of " + std::to_string(c.lowest) + ".." + std::to_string(c.highest));
        analysis_test::Test_Host host;
        analysis_test::OneSetFrom(host, "Main", c.picks, c.lowest, c.highest);
        // One entry of the set's lowest numbers.
        const int32_t e = host.Add({{}});
        for (int p = 0; p < c.picks; ++p)
            host.db.Entries[e].Numbers[0][p] = static_cast<uint8_t>(c.lowest + p);
        TQOV_Tessaly_ComboSearch_Page page(host);
        page.SetupSearch();
        // The box offers one size for each of 2..picks, so it has picks − 1 items.
        ASSERT_EQ(page.ComboBox[0]->count(), static_cast<int>(c.combos.size()));
        for (int i = 0; i < page.ComboBox[0]->count(); ++i) {
            page.ComboBox[0]->setCurrentIndex(i);
            settle(page);
            EXPECT_EQ(page.Frame_Sensitivity[0]->Label11->text(), c.combos[static_cast<std::size_t>(i)])
                << "size " << i + 2;
        }
    }
}

TEST(Search, TwoSeparateSetsAndASinglePick)
{
    analysis_test::Test_Host host;
    analysis_test::Bundled(host);
    host.lotto.User_Number_Sets[1].Total_Selections = 2;
    TQOV_Tessaly_ComboSearch_Page page(host);
    page.SetupSearch();
    EXPECT_EQ(page.PageControl1->tabText(0), "Combo's (Main Numbers)");
    EXPECT_EQ(page.PageControl1->tabText(1), "Combo's (Bonus Ball)");
    EXPECT_TRUE(page.PageControl1->isTabVisible(1));

    // With a single pick in each set, no size of two or more exists, so both tabs are hidden.
    host.lotto.User_Number_Sets[0].Total_Selections = 1;
    host.lotto.User_Number_Sets[1].Total_Selections = 1;
    page.SetupSearch();
    EXPECT_FALSE(page.PageControl1->isTabVisible(0));
    EXPECT_FALSE(page.PageControl1->isTabVisible(1));
}

} // namespace

// The window may be closed, and the entries changed, at any moment of a count
// and from inside the window's own work when a count ends (here: when its list
// is reset). The end of a count that comes after is dropped; nothing crashes.
TEST(Search_Moments, CloseOrEditAtAnyMomentOfACountIsSafe)
{
    analysis_test::Test_Host host;
    ASSERT_NO_FATAL_FAILURE(Twenty_Of_80(host, 250, 81));
    // Stands for the moment right after the list model's first reset, inside the window's own work
    // at a count's end. The other moments are numbers of event rounds.
    constexpr int kInside = -1;
    for (const bool close : {true, false}) {
        for (const int moment : {0, 1, 4, 12, kInside}) {
            SCOPED_TRACE(::testing::Message() << (close ? "close" : "edit") << " at " << moment);
            // A QPointer becomes null when the page is deleted, so act and the waits below can
            // tell that it was closed.
            QPointer<TQOV_Tessaly_ComboSearch_Page> page = new TQOV_Tessaly_ComboSearch_Page(host);
            page->show();
            page->SetupSearch();
            page->ComboBox[0]->setCurrentIndex(2); // size 4
            ASSERT_TRUE(page->Counting(1));
            // Deletes the page or refreshes its search, and does nothing if the page is already
            // gone.
            auto act = [&page, close] {
                if (!page)
                    return;
                if (close)
                    delete page.data();
                else
                    page->RefreshSearch();
            };
            if (moment == kInside) {
                // Shared by every copy of the slot, so act is queued only at the first reset. The
                // page is the connection's context, so deleting the page drops the connection.
                auto armed = std::make_shared<bool>(false);
                QObject::connect(page->Lines[0], &QAbstractItemModel::modelReset, page.data(), [act, armed] {
                    if (!*armed) {
                        *armed = true;
                        // A zero-time timer runs act from the event loop after the reset's
                        // handling returns, not in the middle of it.
                        QTimer::singleShot(0, act);
                    }
                });
            } else {
                // Each round handles the pending events and then sleeps 2 ms, so the count gets
                // further before act.
                for (int i = 0; i < moment; ++i) {
                    QCoreApplication::processEvents();
                    QThread::msleep(2);
                }
                act();
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return !page || !page->Counting(1); }, qov_test::kWaitMs))
                << "a count never ended";
            QCoreApplication::processEvents();
            // A close must leave the page deleted, and an inside edit must leave it alive.
            if (moment == kInside || close)
                EXPECT_EQ(page.isNull(), close);
            if (page) {
                // An edit counts again: the list shows the entries as they are.
                settle(*page);
                EXPECT_FALSE(lines(page->ListBox[0]).isEmpty());
                // Each round deletes its page, so the next round starts with a new one.
                delete page.data();
            }
            QCoreApplication::processEvents();
        }
    }
}
