// Adding, applying, deleting and quick picks on the working user database.
#include "tests/modules/userdb/userdb_fixture.h"

#include <algorithm>
#include <set>

using namespace userdb_test;
using qov_userdb::Card_Marks;

namespace {

class Operations : public Protocols_Test {
protected:
    // Builds card marks over the working database's number sets and clicks each number on set 0 of
    // a grid seven cells wide. Number n goes to column (n-1)%7 and row (n-1)/7, so 44 lands in
    // column 1, row 6.
    Card_Marks CardsWith(std::vector<int> numbers)
    {
        Card_Marks marks;
        marks.Build(W().Number_Sets);
        for (int n : numbers)
            marks.Cell_Click(0, (n - 1) % 7, (n - 1) / 7);
        return marks;
    }
};

TEST_F(Operations, AddingFromTheCardsAppendsAnUnlabelledSortedEntry)
{
    // The card entry is appended at index 0 of the empty database. Its numbers come back sorted
    // and its label is empty.
    const int32_t e = protocols->AddCardEntry(CardsWith({44, 45, 46, 47, 48, 49}));
    ASSERT_EQ(e, 0);
    EXPECT_EQ(NumbersOf(0), (std::vector<int>{44, 45, 46, 47, 48, 49}));
    EXPECT_EQ(W().Entries[0].Label.Str(), "");
    // The offsets checked here and below fit a 1-based lexicographic rank among all 6-of-49
    // combinations: 1,2,3,4,5,7 ranks second, and 44..49 is the last of the C(49,6) = 13983816
    // combinations.
    EXPECT_EQ(W().Entries[0].Matrix_Offset, 13983816);
    EXPECT_TRUE(protocols->Modified());
    EXPECT_EQ(views.Added, 1);
    EXPECT_EQ(published, &W());
}

// ApplyCardToEntry replaces the numbers of entry 1 only and clears that entry's label to empty,
// while entry 0 keeps its numbers and its label "a.qd5". The offset of 2 for 1,2,3,4,5,7 fits the
// same ranking as the 13983816 above. Index 2 is past the two entries, so that call returns false.
TEST_F(Operations, ApplyingOverwritesOnlyTheNamedEntry)
{
    AddEntries({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}, "a.qd5");
    EXPECT_TRUE(protocols->ApplyCardToEntry(1, CardsWith({1, 2, 3, 4, 5, 7})));
    EXPECT_EQ(NumbersOf(0), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(NumbersOf(1), (std::vector<int>{1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(W().Entries[1].Matrix_Offset, 2);
    EXPECT_EQ(W().Entries[1].Label.Str(), "");
    EXPECT_EQ(W().Entries[0].Label.Str(), "a.qd5");
    EXPECT_FALSE(protocols->ApplyCardToEntry(2, CardsWith({1, 2, 3, 4, 5, 7})));
}

// Builds ten entries labelled e1..e10, where entry i-1 starts with number i. Deleting indexes 1
// and 4 removes the entries that start with 2 and 5, which leaves first numbers 1,3,4,6,7,8,9,10
// with their labels still matched.
TEST_F(Operations, DeletingEntriesTwoAndFiveOfTenKeepsTheOthersInOrder)
{
    for (int i = 1; i <= 10; ++i)
        AddEntries({{i, i + 1, i + 2, i + 3, i + 4, i + 5}}, ("e" + std::to_string(i)).c_str());
    // Selected rows in whatever order a sorted list hands them, one twice,
    // one not an entry at all.
    EXPECT_EQ(protocols->DeleteSelectedEntries({4, 1, 4, 99, -1}), 2);
    // The summary window is told each deleted entry once, in ascending order.
    EXPECT_EQ(views.Deleted, (std::vector<int32_t>{1, 4}));
    ASSERT_EQ(W().Entries.Length(), 8);
    const std::vector<int> firsts = {1, 3, 4, 6, 7, 8, 9, 10};
    for (int32_t e = 0; e < 8; ++e) {
        EXPECT_EQ(NumbersOf(e)[0], firsts[static_cast<std::size_t>(e)]);
        EXPECT_EQ(W().Entries[e].Label.Str(), "e" + std::to_string(firsts[static_cast<std::size_t>(e)]));
    }
    EXPECT_EQ(views.Resets, 1);
    EXPECT_TRUE(protocols->Modified());
}

// SortedEntryIndexes(given, count) sorts the indexes, drops repeats, and drops any below 0 or at
// or past count. With count 10, index 10 is outside the range.
TEST(EntryIndexes, ComeAscendingOnceEachWithinTheEntries)
{
    struct Case {
        std::vector<int32_t> Given, Expected;
    } cases[] = {
        {{1, 4, 7}, {1, 4, 7}},         // already so: passed on
        {{7, 1, 4}, {1, 4, 7}},
        {{1, 4, 4, 7}, {1, 4, 7}},      // a repeat
        {{1, 4, 10}, {1, 4}},           // past the last entry
        {{-1, 2}, {2}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qov_userdb::SortedEntryIndexes(c.Given, 10), c.Expected);
}

// With one entry, an empty selection and index 1 both delete nothing. Neither call marks the
// database modified or resets the views.
TEST_F(Operations, DeletingNothingChangesNothing)
{
    AddEntries({{1, 2, 3, 4, 5, 6}});
    EXPECT_EQ(protocols->DeleteSelectedEntries({}), 0);
    EXPECT_EQ(protocols->DeleteSelectedEntries({1}), 0);
    EXPECT_EQ(W().Entries.Length(), 1);
    EXPECT_FALSE(protocols->Modified());
    EXPECT_EQ(views.Resets, 0);
}

// In the default game of 1..49 with six picks, 200 quick picks give 1200 numbers. Each pick must
// be strictly ascending, within 1..49 and labelled "Quick Pick".
TEST_F(Operations, QuickPicksAreSixDistinctAscendingNumbers)
{
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(protocols->AddQuickPick());
    std::set<int> seen;
    for (int32_t e = 0; e < W().Entries.Length(); ++e) {
        const std::vector<int> n = NumbersOf(e);
        EXPECT_TRUE(std::is_sorted(n.begin(), n.end()));
        EXPECT_EQ(std::adjacent_find(n.begin(), n.end()), n.end());
        EXPECT_GE(n.front(), 1);
        EXPECT_LE(n.back(), 49);
        EXPECT_EQ(W().Entries[e].Label.Str(), "Quick Pick");
        seen.insert(n.begin(), n.end());
    }
    EXPECT_EQ(seen.size(), 49u); // every number comes up in 1200 picks
    EXPECT_TRUE(protocols->Modified());
}

// Quick picks take the numbers the card shows, Lowest_Value .. Highest_Value,
// whatever the lowest number of the game.
TEST_F(Operations, QuickPicksStayWithinTheNumbersOfTheGame)
{
    struct Game {
        int lowest, highest, picks;
    };
    // The three games differ in lowest number, highest number and pick count, and one of them
    // starts at 0.
    for (const Game g : {Game{5, 40, 5}, Game{1, 49, 6}, Game{0, 9, 4}}) {
        SCOPED_TRACE(std::to_string(g.lowest) + ".." + std::to_string(g.highest));
        // Entries are cleared directly between games, so each game's checks and its set of seen
        // numbers cover only that game's picks.
        W().Entries.SetLength(0);
        Lotto_Numbers_Framework& set = W().Number_Sets[0];
        set.Lowest_Value = g.lowest;
        set.Highest_Value = g.highest;
        set.Total_Selections = g.picks;
        std::set<int> seen;
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(protocols->AddQuickPick());
        for (int32_t e = 0; e < W().Entries.Length(); ++e) {
            const std::vector<int> n = NumbersOf(e);
            ASSERT_EQ(n.size(), static_cast<std::size_t>(g.picks));
            EXPECT_TRUE(std::is_sorted(n.begin(), n.end()));
            EXPECT_EQ(std::adjacent_find(n.begin(), n.end()), n.end());
            EXPECT_GE(n.front(), g.lowest);
            EXPECT_LE(n.back(), g.highest);
            seen.insert(n.begin(), n.end());
        }
        // Every number of the range must come up. For 0..9 that is 10 numbers across 300 picks of
        // four.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(g.highest - g.lowest + 1));
    }
}

// 5 numbers from 36 (5..40) can be picked; 5 from the 4 numbers 37..40 cannot.
TEST_F(Operations, QuickPickCountsTheNumbersFromTheLowestUp)
{
    // With 37..40 there are only four numbers for five picks, so the pick is refused and one
    // message names the shortfall. Lowering the lowest to 36 gives exactly five numbers, so the
    // only possible pick is 36..40.
    Lotto_Numbers_Framework& set = W().Number_Sets[0];
    set.Lowest_Value = 37;
    set.Highest_Value = 40;
    set.Total_Selections = 5;
    EXPECT_FALSE(protocols->AddQuickPick());
    EXPECT_EQ(W().Entries.Length(), 0);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].Msg.contains("asks for 5 numbers out of 4.")) << pages[0].Msg.toStdString();
    set.Lowest_Value = 36;
    EXPECT_TRUE(protocols->AddQuickPick());
    EXPECT_EQ(NumbersOf(0), (std::vector<int>{36, 37, 38, 39, 40}));
}

// With the highest number set to 5 and the default of six picks, the set has fewer numbers than
// picks. The quick pick is refused with an "Error" page, and nothing is added or marked modified.
TEST_F(Operations, QuickPickIsRefusedWhenASetHasFewerNumbersThanPicks)
{
    // A foreign database can say so; the pick would never end.
    W().Number_Sets[0].Highest_Value = 5;
    EXPECT_FALSE(protocols->AddQuickPick());
    EXPECT_EQ(W().Entries.Length(), 0);
    EXPECT_FALSE(protocols->Modified());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].Caption, "Error");
    EXPECT_TRUE(pages[0].Msg.contains("Quick Pick")) << pages[0].Msg.toStdString();
}

// Each result is a list of entry indexes in ascending order. With the fourth argument 1, entry 0
// is not found even though it holds 6. With the third argument 3, nothing is found.
TEST_F(Operations, EntriesWithANumber)
{
    AddEntries({{1, 2, 3, 4, 5, 6}, {5, 10, 15, 20, 25, 30}, {6, 7, 8, 9, 10, 11}});
    EXPECT_EQ(qov_userdb::EntriesWithNumber(W(), 5, true, 0, 0), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(qov_userdb::EntriesWithNumber(W(), 10, false, 0, 0), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(qov_userdb::EntriesWithNumber(W(), 6, false, 0, 1), (std::vector<int32_t>{2}));
    EXPECT_EQ(qov_userdb::EntriesWithNumber(W(), 6, false, 3, 1), (std::vector<int32_t>{}));
}

} // namespace
