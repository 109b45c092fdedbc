// The size of a wheel is the place of the marked number in its set, on games
// numbered from 0, 1, 5 or 12: what the count label shows, what the list
// holds and what the saved wheel file names.
#include "tests/host/host_fixture.h"
#include "generators/sample_db/sample_db.h"
#include "framework/user_dbase.h"
#include "platform/qov_shell.h"

#include <QAction>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace host_test;

namespace {

struct Game_Case {
    const char* name;
    int total, lowest, highest, columns;
    int marked;        // the number clicked on the main card
    const char* count; // "Possible Combinations"
    int played;        // the wheel's size: the highest position it names
};

// Failures name the case, not its bytes.
void PrintTo(const Game_Case& c, std::ostream* os)
{
    *os << c.name;
}

class VintrelSizes : public HostFixture, public ::testing::WithParamInterface<Game_Case> {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        const Game_Case& c = GetParam();
        qov_sample::MakeSampleDatabase(game_, 0);
        for (Lotto_Numbers_Framework* s : {&game_.Main_Number_Sets[0], &game_.User_Number_Sets[0]}) {
            s->Total_Selections = c.total;
            s->User_Selections = c.total;
            s->Lowest_Value = c.lowest;
            s->Highest_Value = c.highest;
            s->Grid.Columns.Count = c.columns;
            s->Grid.Rows.Count = (c.highest - c.lowest + c.columns) / c.columns;
        }
        game_.File_Name = folder_.File("Databases/default.qvx");
        std::string location;
        ASSERT_TRUE(game_.SaveToFile(location));
        folder_.Write_Module_List({addModule(VINTREL_MODULE, "Vintrel")});
        Start();
        ASSERT_EQ(plugins()->Menu_List().Length(), 1);
        manager()->Run_Entry(plugins()->Menu_List()[0]);
        pump();
        ASSERT_NE(window(), nullptr);
    }

    QWidget* window()
    {
        QOV_Plugin_Data_Framework* e = entryOf(plugins()->Menu_List(), 0);
        return e ? qov_platform::WidgetOf(e->Window) : nullptr;
    }
    QToolButton* button(int i) { return window()->findChild<QToolButton*>(QStringLiteral("ToolButton%1").arg(i)); }
    QLabel* label(const char* name) { return window()->findChild<QLabel*>(QString::fromLatin1(name)); }
    QTableView* view() { return window()->findChild<QTableView*>(QStringLiteral("ListView1")); }

    // Clicks number n on card s: cells of 18 pixels, row by row from the set's lowest number.
    void mark(int s, int n)
    {
        const Lotto_Numbers_Framework& set = game_.User_Number_Sets[s];
        const int cell = n - set.Lowest_Value;
        QWidget* frame = window()->findChild<QWidget*>(QStringLiteral("TMainFrame_UDBase_Selections"));
        QWidget* card = frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).at(s);
        QTest::mouseClick(card, Qt::LeftButton, {},
                          QPoint((cell % set.Grid.Columns.Count) * 18 + 8, (cell / set.Grid.Columns.Count) * 18 + 8));
        pump();
    }

    TQOV_Lotto game_;
};

TEST_P(VintrelSizes, TheMarkedNumbersPlaceIsTheWheelsSize)
{
    const Game_Case& c = GetParam();
    mark(0, c.marked);
    mark(1, 1); // the bonus plays its one number: one way
    EXPECT_EQ(label("Label4")->text(), QString::fromLatin1(c.count));
    if (!button(2)->isEnabled())
        return; // too many lines for the list; the count is what the window shows

    button(2)->click();
    pump();
    ASSERT_GT(view()->model()->rowCount(), 0);
    const std::string path = folder_.File("wheel.qvw");
    answers_.Queue(QStringLiteral("file:") + QString::fromStdString(path));
    window()->findChild<QAction*>(QStringLiteral("Save_QD5_DBase"))->trigger();
    pump();

    std::string location;
    TQOV_User_Lotto_DBase back(game_.File_Name.Str(), location);
    ASSERT_TRUE(back.LoadFromFile(false, path, location));
    EXPECT_EQ(QString::number(back.Entries.Length()), QString::fromLatin1(c.count));
    int highest = 0;
    int lowest = 255;
    for (const TQOV_User_Database_Structure& e : back.Entries)
        for (uint8_t p : e.Numbers[0]) {
            highest = std::max<int>(highest, p);
            lowest = std::min<int>(lowest, p);
        }
    EXPECT_EQ(lowest, 1);
    EXPECT_EQ(highest, c.played) << "the file names positions 1 .. the wheel's size";
    EXPECT_LE(highest, c.highest - c.lowest + 1) << "and none beyond the set";
}

// 3 of 5..9: the 5th number, 9, marks a wheel of all five numbers; 5 of
// 12..60: 16 marks a wheel of 5, 22 one of 11; 0..9: 9 marks all ten.
const Game_Case kGames[] = {
    {"from1_6of49_8", 6, 1, 49, 7, 8, "28", 8},
    {"from0_3of0to9_9", 3, 0, 9, 5, 9, "120", 10},
    {"from0_3of0to9_2", 3, 0, 9, 5, 2, "1", 3},
    {"from5_3of5to9_9", 3, 5, 9, 5, 9, "10", 5},
    {"from5_5of5to40_40", 5, 5, 40, 6, 40, "376,992", 36},
    {"from5_5of5to40_14", 5, 5, 40, 6, 14, "252", 10},
    {"from12_5of12to60_16", 5, 12, 60, 7, 16, "1", 5},
    {"from12_5of12to60_22", 5, 12, 60, 7, 22, "462", 11},
};

INSTANTIATE_TEST_SUITE_P(Games, VintrelSizes, ::testing::ValuesIn(kGames),
                         [](const ::testing::TestParamInfo<Game_Case>& info) { return std::string(info.param.name); });

} // namespace
