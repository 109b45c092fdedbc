// The combination search: the worked example, the range limits and clicks.
#include "analysis_fixture.h"
#include "combination_search.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QSpinBox>
#include <QTabWidget>

using namespace qov_analysis;

namespace {

QStringList lines(QListView* list)
{
    QStringList l;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        l << list->model()->index(i, 0).data().toString();
    return l;
}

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
    EXPECT_EQ(page.ComboBox[0]->currentIndex(), -1);

    page.ComboBox[0]->setCurrentIndex(0);
    EXPECT_EQ(lines(page.ListBox[0]), (QStringList{"01 - 02", "01 - 03", "02 - 03"}));
    EXPECT_EQ(frame->Label4->text(), "3");
    EXPECT_EQ(frame->Label5->text(), "1");
    EXPECT_EQ(frame->Label6->text(), "2");
    EXPECT_EQ(frame->Label11->text(), "1,176");
    EXPECT_TRUE(frame->Button2->isEnabled());

    page.ComboBox[0]->setCurrentIndex(1);
    EXPECT_EQ(lines(page.ListBox[0]), (QStringList{"01 - 02 - 03"}));
    EXPECT_EQ(frame->Label11->text(), "18,424");
}

TEST_F(Search_Test, ReListBelowAndAboveTheValue)
{
    page.ComboBox[0]->setCurrentIndex(0);
    frame->RadioButton1->setChecked(true);
    frame->CheckBox1->setChecked(false);
    frame->SpinEdit1->setValue(2);
    frame->Button2->click();
    // Pairs held by exactly one entry: 15 + 15 - 3 shared pairs of each.
    EXPECT_EQ(page.ListBox[0]->model()->rowCount(), 24);
    EXPECT_EQ(frame->Label9->text(), "24");
    EXPECT_EQ(frame->Label4->text(), "3");
    EXPECT_FALSE(lines(page.ListBox[0]).contains("01 - 02"));
    EXPECT_TRUE(lines(page.ListBox[0]).contains("10 - 11"));

    frame->RadioButton3->setChecked(true);
    frame->CheckBox1->setChecked(true);
    frame->Button2->click();
    EXPECT_EQ(lines(page.ListBox[0]), (QStringList{"01 - 02", "01 - 03", "02 - 03"}));
}

TEST_F(Search_Test, NoRepeatsAndRefreshAfterAChange)
{
    page.ComboBox[0]->setCurrentIndex(3); // size 5
    EXPECT_EQ(lines(page.ListBox[0]), (QStringList{"No Combinations Found"}));
    EXPECT_EQ(frame->Label4->text(), "0");
    EXPECT_EQ(frame->Label5->text(), "0");
    EXPECT_EQ(frame->Label6->text(), "0");
    EXPECT_FALSE(frame->Button2->isEnabled());

    // Deleting an entry searches again at once.
    page.ComboBox[0]->setCurrentIndex(0);
    host.db.Entries.Delete(1);
    page.RefreshSearch();
    EXPECT_EQ(lines(page.ListBox[0]), (QStringList{"No Combinations Found"}));
}

TEST_F(Search_Test, ClickingACombinationSelectsItsEntries)
{
    host.Add({{2, 3, 20, 30, 40, 49}});
    page.ComboBox[0]->setCurrentIndex(0);
    QListView* list = page.ListBox[0];
    const int row = static_cast<int>(lines(list).indexOf("02 - 03"));
    ASSERT_GE(row, 0);
    const QModelIndex index = list->model()->index(row, 0);
    list->setCurrentIndex(index);
    emit list->clicked(index);
    EXPECT_EQ(host.selected, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(Search_Test, ASearchBeyondMemoryIsRefusedWithAWarning)
{
    page.Memory_Limit = 64;
    page.ComboBox[0]->setCurrentIndex(0);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_TRUE(host.errors[0].contains("more than the memory can hold"));
    EXPECT_EQ(lines(page.ListBox[0]), (QStringList{"No Combinations Found"}));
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

    host.lotto.User_Number_Sets[0].Total_Selections = 1;
    host.lotto.User_Number_Sets[1].Total_Selections = 1;
    page.SetupSearch();
    EXPECT_FALSE(page.PageControl1->isTabVisible(0));
    EXPECT_FALSE(page.PageControl1->isTabVisible(1));
}

} // namespace
