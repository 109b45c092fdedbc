// The number cards: which clicks mark a number under each pick rule, what the
// cards show, and the painted card a user clicks on.
#include "tests/support/lotto_fixtures.h"
#include "modules/userdb/udbase_cards.h"
#include "tests/support/test_waits.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using qov_userdb::Card_Marks;
using qov_userdb::TMainFrame_UDBase_Selections;

namespace {

// Sets up a number set with its pick count, highest number and separate flag, then fixes the
// card's grid to cols by rows.
void SetGrid(Lotto_Numbers_Framework& s, const char* title, int total, int highest, bool separate, int cols, int rows)
{
    qov_test::SetNumbers(s, title, total, highest, separate);
    s.Grid.Columns.Count = cols;
    s.Grid.Rows.Count = rows;
}

// A click names a set index and a cell by column and row on that set's card.
struct Click {
    int Set, Col, Row;
};

struct Rule_Case {
    const char* Name;
    std::function<void(DynArray<Lotto_Numbers_Framework>&)> Sets;
    std::vector<Click> Clicks;
    // Complete is the value Card_Marks::Complete() must return after all the clicks.
    std::vector<std::vector<uint8_t>> Marked; // per set, ascending
    bool Complete;
};

class Pick_Rules : public ::testing::TestWithParam<Rule_Case> {};

TEST_P(Pick_Rules, ClicksMarkWhatTheRuleAllows)
{
    const Rule_Case& c = GetParam();
    DynArray<Lotto_Numbers_Framework> sets;
    c.Sets(sets);
    Card_Marks marks;
    marks.Build(sets);
    for (const Click& k : c.Clicks)
        marks.Cell_Click(k.Set, k.Col, k.Row);
    ASSERT_EQ(marks.Set_Count(), static_cast<int32_t>(c.Marked.size()));
    for (int32_t s = 0; s < marks.Set_Count(); ++s) {
        EXPECT_EQ(marks.Marked_Numbers(s), c.Marked[static_cast<std::size_t>(s)]) << "set " << s;
        EXPECT_EQ(marks.Count(s), static_cast<int32_t>(c.Marked[static_cast<std::size_t>(s)].size()));
    }
    EXPECT_EQ(marks.Complete(), c.Complete);
}

// On a 7 by 7 card from 1, cell (col, row) holds row * 7 + col + 1, so (0, 0) is 1 and (6, 6) is
// 49.
auto sixOf49 = [](DynArray<Lotto_Numbers_Framework>& sets) {
    sets.SetLength(1);
    SetGrid(sets[0], "Main", 6, 49, false, 7, 7);
};

INSTANTIATE_TEST_SUITE_P(
    Cards, Pick_Rules,
    ::testing::Values(
        Rule_Case{"SeventhMarkIgnored", sixOf49,
                  {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}, {0, 5, 0}, {0, 6, 6}},
                  {{1, 2, 3, 4, 5, 6}}, true},
        Rule_Case{"SecondClickUnmarks", sixOf49, {{0, 2, 1}, {0, 3, 1}, {0, 2, 1}}, {{11}}, false},
        Rule_Case{"FullCardStillUnmarks", sixOf49,
                  {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}, {0, 5, 0}, {0, 0, 0}, {0, 6, 6}},
                  {{2, 3, 4, 5, 6, 49}}, true},
        Rule_Case{"EmptyCellsOfAWideCard",
                  [](DynArray<Lotto_Numbers_Framework>& sets) {
                      sets.SetLength(1);
                      SetGrid(sets[0], "Main", 6, 49, false, 8, 7);
                  },
                  {{0, 0, 6}, {0, 1, 6}, {0, 7, 6}, {0, 8, 0}},
                  {{49}}, false},
        Rule_Case{"OnePerCardRow",
                  [](DynArray<Lotto_Numbers_Framework>& sets) {
                      sixOf49(sets);
                      sets[0].Grid.Columns.One_Per_Line = 1;
                  },
                  // 1 then 2 (same row) refused; 8 (next row) taken; 1 unmarked, then 2 taken.
                  {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {0, 1, 0}},
                  {{2, 8}}, false},
        Rule_Case{"OnePerCardColumn",
                  [](DynArray<Lotto_Numbers_Framework>& sets) {
                      sixOf49(sets);
                      sets[0].Grid.Rows.One_Per_Line = 1;
                  },
                  // 1 then 8 (same column) refused; 2 taken.
                  {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                  {{1, 2}}, false},
        Rule_Case{"SharedPoolNeverRepeatsANumber",
                  [](DynArray<Lotto_Numbers_Framework>& sets) {
                      sets.SetLength(3);
                      SetGrid(sets[0], "First", 2, 49, false, 7, 7);
                      SetGrid(sets[1], "Second", 2, 49, false, 7, 7);
                      SetGrid(sets[2], "Bonus", 1, 49, true, 7, 7);
                  },
                  // 5 on the first card; 5 refused on the second; the bonus takes 5.
                  {{0, 4, 0}, {1, 4, 0}, {1, 5, 0}, {2, 4, 0}},
                  {{5}, {6}, {5}}, false},
        Rule_Case{"PoolsOfOtherShapesAreApart",
                  [](DynArray<Lotto_Numbers_Framework>& sets) {
                      sets.SetLength(2);
                      SetGrid(sets[0], "First", 1, 49, false, 7, 7);
                      SetGrid(sets[1], "Other", 1, 49, false, 10, 5);
                  },
                  {{0, 4, 0}, {1, 4, 0}},
                  {{5}, {5}}, true}),
    [](const ::testing::TestParamInfo<Rule_Case>& info) { return std::string(info.param.Name); });

TEST(Cards, ShowingAnEntryCountsOnlyRealMarks)
{
    TQOV_User_Lotto_DBase db;
    db.Number_Sets.SetLength(1);
    SetGrid(db.Number_Sets[0], "Main", 6, 49, false, 7, 7);
    const int32_t lengths[] = {6};
    std::string location;
    const std::vector<std::vector<uint8_t>> entries = {{3, 9, 12, 30, 41, 49}, {3, 3, 0, 50, 200, 7}};
    for (const auto& numbers : entries) {
        db.Entries.SetLength(db.Entries.Length() + 1);
        // Each new entry is allocated with one number set of six places before its numbers are
        // written.
        db.AllocEntry(db.Entries.Length() - 1, 1, lengths, location);
        for (int j = 0; j < 6; ++j)
            db.Entries[db.Entries.Length() - 1].Numbers[0][j] = numbers[static_cast<std::size_t>(j)];
    }
    Card_Marks marks;
    marks.Build(db.Number_Sets);
    marks.Show_Entry(db, 0);
    EXPECT_TRUE(marks.Complete());
    EXPECT_EQ(marks.Marked_Numbers(0), (std::vector<uint8_t>{3, 9, 12, 30, 41, 49}));
    // Repeats and numbers off the card make a short card, never a complete one.
    marks.Show_Entry(db, 1);
    // Of 3, 3, 0, 50, 200, 7 only 3 and 7 are on a 1 to 49 card, and the repeated 3 is marked
    // once, so two of six places are marked.
    EXPECT_EQ(marks.Marked_Numbers(0), (std::vector<uint8_t>{3, 7}));
    EXPECT_EQ(marks.Count(0), 2);
    EXPECT_FALSE(marks.Complete());
}

// The card shows Lowest_Value .. Highest_Value: an entry of a game from 0
// marks its 0, and one of a game from 5 marks nothing below 5.
TEST(Cards, ShowingAnEntryMarksTheNumbersTheCardShows)
{
    struct Case {
        int lowest, highest;
        std::vector<uint8_t> numbers, marked;
    };
    const Case cases[] = {
        {0, 9, {0, 2, 4}, {0, 2, 4}},
        {5, 40, {1, 2, 3, 4, 5}, {5}},
        {5, 40, {5, 6, 7, 8, 40}, {5, 6, 7, 8, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lowest) + ".." + std::to_string(c.highest));
        const int32_t picks = static_cast<int32_t>(c.numbers.size());
        TQOV_User_Lotto_DBase db;
        db.Number_Sets.SetLength(1);
        // A 10 by 4 card holds forty cells from Lowest_Value: 0 to 9 from 0, or 5 to 40 from 5.
        SetGrid(db.Number_Sets[0], "Main", picks, c.highest, false, 10, 4);
        db.Number_Sets[0].Lowest_Value = c.lowest;
        db.Entries.SetLength(1);
        std::string location;
        db.AllocEntry(0, 1, &picks, location);
        for (int32_t j = 0; j < picks; ++j)
            db.Entries[0].Numbers[0][j] = c.numbers[static_cast<std::size_t>(j)];
        Card_Marks marks;
        marks.Build(db.Number_Sets);
        marks.Show_Entry(db, 0);
        EXPECT_EQ(marks.Marked_Numbers(0), c.marked);
        EXPECT_EQ(marks.Count(0), static_cast<int32_t>(c.marked.size()));
        // The card is complete only when every number of the entry was marked.
        EXPECT_EQ(marks.Complete(), c.marked == c.numbers);
        // Every marked number must be the number of some cell, so nothing is marked that the card
        // does not show.
        for (uint8_t n : marks.Marked_Numbers(0)) {
            bool onCard = false;
            for (int col = 0; col < 10; ++col)
                for (int row = 0; row < 4; ++row)
                    onCard = onCard || marks.Cell_Number(0, col, row) == n;
            EXPECT_TRUE(onCard) << int(n);
        }
    }
}

// A header past the byte range shows the numbers a byte holds, and no cell
// for a number no entry could keep.
TEST(Cards, ADamagedHeaderShowsOnlyTheNumbersABytesHolds)
{
    TQOV_User_Lotto_DBase db;
    db.Number_Sets.SetLength(1);
    // With 10 columns from 1, cell (col, row) holds row * 10 + col + 1: (4, 25) is 255, (5, 25)
    // would be 256 and (9, 29) would be 300.
    SetGrid(db.Number_Sets[0], "Main", 6, 300, false, 10, 30);
    db.Number_Sets[0].Lowest_Value = 1;
    Card_Marks marks;
    marks.Build(db.Number_Sets);
    EXPECT_EQ(marks.Cell_Number(0, 4, 25), 255);
    // Cell_Number returns -1 for a cell that shows no number.
    EXPECT_EQ(marks.Cell_Number(0, 5, 25), -1) << "256 is no byte";
    EXPECT_EQ(marks.Cell_Number(0, 9, 29), -1);
    // A click on a cell with no number returns false and marks nothing.
    EXPECT_FALSE(marks.Cell_Click(0, 5, 25));
    EXPECT_TRUE(marks.Cell_Click(0, 4, 25));
    EXPECT_EQ(marks.Marked_Numbers(0), std::vector<uint8_t>{255});
}

TEST(Cards, CopyWritesTheMarksAscendingAndEmptiesTheLabel)
{
    TQOV_User_Lotto_DBase db;
    db.Number_Sets.SetLength(1);
    SetGrid(db.Number_Sets[0], "Main", 6, 49, false, 7, 7);
    db.Entries.SetLength(1);
    const int32_t lengths[] = {6};
    std::string location;
    db.AllocEntry(0, 1, lengths, location);
    db.Entries[0].Label = "old.qd5";
    Card_Marks marks;
    marks.Build(db.Number_Sets);
    // The clicks mark 49, 1, 18, 2, 7 and 22, in that order.
    for (const Click& k : std::vector<Click>{{0, 6, 6}, {0, 0, 0}, {0, 3, 2}, {0, 1, 0}, {0, 6, 0}, {0, 0, 3}})
        marks.Cell_Click(k.Set, k.Col, k.Row);
    // The entry gets the marks in ascending order whatever order they were clicked in, and its
    // label is emptied.
    marks.Copy_To_Entry(db, 0);
    const DynArray<uint8_t>& n = db.Entries[0].Numbers[0];
    EXPECT_EQ(std::vector<uint8_t>(n.begin(), n.end()), (std::vector<uint8_t>{1, 2, 7, 18, 22, 49}));
    EXPECT_EQ(db.Entries[0].Label.Str(), "");
}

class Card_Widget : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.Number_Sets.SetLength(2);
        SetGrid(db.Number_Sets[0], "Main", 6, 49, false, 7, 7);
        SetGrid(db.Number_Sets[1], "Bonus", 1, 10, true, 5, 2);
        // Each Marks_Changed signal increments changes, so a test can count how often the buttons
        // were told.
        QObject::connect(&frame, &TMainFrame_UDBase_Selections::Marks_Changed, [this] { ++changes; });
        frame.BuildCards(db);
        // The frame is sized to its hint and shown, so the cards are laid out and can be grabbed
        // and clicked.
        frame.resize(frame.sizeHint());
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame, qov_test::kWaitMs));
    }

    // Returns a point 8 pixels into the cell from its top-left corner.
    static QPoint centre(int col, int row)
    {
        return QPoint(col * TMainFrame_UDBase_Selections::Cell_Pitch + 8, row * TMainFrame_UDBase_Selections::Cell_Pitch + 8);
    }

    // Grabs the card as an image and samples one pixel 15 pixels into the cell from its top-left
    // corner.
    QColor colourAt(int set, int col, int row)
    {
        const QImage image = frame.Card(set)->grab().toImage();
        return image.pixelColor(col * TMainFrame_UDBase_Selections::Cell_Pitch + 15,
                                row * TMainFrame_UDBase_Selections::Cell_Pitch + 15);
    }

    TQOV_User_Lotto_DBase db;
    TMainFrame_UDBase_Selections frame;
    int changes = 0;
};

TEST_F(Card_Widget, CardsAreStackedAndSizedByTheirGrids)
{
    ASSERT_EQ(frame.Card_Count(), 2);
    // Cells are 18 pixels square; cards start at (5, 5), and the second card sits 17 pixels below
    // the first one's 126-pixel height.
    EXPECT_EQ(frame.Card(0)->geometry(), QRect(5, 5, 7 * 18, 7 * 18));
    EXPECT_EQ(frame.Card(1)->geometry(), QRect(5, 5 + 7 * 18 + 17, 5 * 18, 2 * 18));
    EXPECT_EQ(frame.Cell_Text(0, 0, 0), "01");
    EXPECT_EQ(frame.Cell_Text(0, 6, 0), "07");
    EXPECT_EQ(frame.Cell_Text(0, 0, 6), "43");
    EXPECT_EQ(frame.Cell_Text(0, 6, 6), "49");
    // On the 5 by 2 bonus card from 1, cell (4, 1) holds 1 * 5 + 4 + 1 = 10.
    EXPECT_EQ(frame.Cell_Text(1, 4, 1), "10");

    db.Grid_Horizontal = true;
    frame.BuildCards(db);
    // With Grid_Horizontal set and the cards rebuilt, the second card sits 17 pixels to the right
    // of the first one.
    EXPECT_EQ(frame.Card(1)->geometry(), QRect(5 + 7 * 18 + 17, 5, 5 * 18, 2 * 18));
}

TEST_F(Card_Widget, ClickingACellPaintsItRedAndTellsTheButtons)
{
    // An unmarked cell is painted (200, 200, 200) and a marked one (255, 0, 0).
    EXPECT_EQ(colourAt(0, 2, 3), QColor(200, 200, 200));
    QTest::mouseClick(frame.Card(0), Qt::LeftButton, {}, centre(2, 3));
    // Cell (2, 3) of the main card holds 3 * 7 + 2 + 1 = 24.
    EXPECT_TRUE(frame.Marks().Marked(0, 24));
    EXPECT_EQ(colourAt(0, 2, 3), QColor(255, 0, 0));
    EXPECT_EQ(changes, 1);
    QTest::mouseClick(frame.Card(0), Qt::LeftButton, {}, centre(2, 3));
    EXPECT_FALSE(frame.Marks().Marked(0, 24));
    EXPECT_EQ(colourAt(0, 2, 3), QColor(200, 200, 200));
}

TEST_F(Card_Widget, CursorKeysMarkTheCellTheyMoveTo)
{
    QTest::mouseClick(frame.Card(0), Qt::LeftButton, {}, centre(0, 0));
    QTest::keyClick(frame.Card(0), Qt::Key_Right);
    QTest::keyClick(frame.Card(0), Qt::Key_Down);
    // The click marks 1; Right moves to (1, 0) and marks 2; Down moves to (1, 1) and marks 1 * 7 +
    // 1 + 1 = 9.
    EXPECT_EQ(frame.Marks().Marked_Numbers(0), (std::vector<uint8_t>{1, 2, 9}));
    // Off the card: nothing moves, nothing changes.
    QTest::keyClick(frame.Card(1), Qt::Key_Up);
    EXPECT_EQ(frame.Marks().Count(1), 0);
}

TEST_F(Card_Widget, CompleteOnlyWhenEveryCardIsFull)
{
    for (int c = 0; c < 6; ++c)
        QTest::mouseClick(frame.Card(0), Qt::LeftButton, {}, centre(c, 0));
    // Six marks fill the main card, but the bonus card still has none.
    EXPECT_FALSE(frame.CardsComplete());
    // Cell (3, 1) of the bonus card is 9, its single pick, which makes every card full.
    QTest::mouseClick(frame.Card(1), Qt::LeftButton, {}, centre(3, 1));
    EXPECT_TRUE(frame.CardsComplete());
    frame.ClearCards();
    EXPECT_FALSE(frame.CardsComplete());
    // Clearing removes the marks and repaints the cells grey.
    EXPECT_EQ(colourAt(0, 0, 0), QColor(200, 200, 200));
}

} // namespace
