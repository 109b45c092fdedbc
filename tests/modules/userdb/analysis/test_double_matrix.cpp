// Double Matrix Play: the orders from the draws, the plays and their labels.
#include "tests/modules/userdb/analysis/analysis_fixture.h"
#include "modules/userdb/analysis/double_matrix.h"

using namespace qov_analysis;
using analysis_test::NumbersOf;

namespace {

// The builder's game with its first set (main and user) made Lowest..Highest,
// drawing Picks numbers.
void Make_One_Set_Game(analysis_test::Test_Host& host, int lowest, int highest, int picks)
{
    qov_test::MakeBuilderDatabase(host.lotto);
    for (auto* sets : {&host.lotto.Main_Number_Sets, &host.lotto.User_Number_Sets}) {
        Lotto_Numbers_Framework& set = (*sets)[0];
        set.Lowest_Value = lowest;
        set.Highest_Value = highest;
        set.Total_Selections = picks;
        set.User_Selections = picks;
    }
    host.Take_Sets();
}

class Double_Matrix_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        analysis_test::SixOf49(host);
        // One draw, stored in drawn order.
        host.lotto.Draws.SetLength(1);
        host.lotto.Draws[0].Numbers.SetLength(1);
        host.lotto.Draws[0].Numbers[0].SetLength(6);
        const int drawn[] = {7, 3, 11, 12, 40, 41};
        for (int p = 0; p < 6; ++p)
            host.lotto.Draws[0].Numbers[0][p] = static_cast<uint8_t>(drawn[p]);
        orders.Build(host.lotto, host.db);
    }

    Play_Result play(std::vector<int32_t> sources, bool inverse, int mode)
    {
        return DoubleMatrixPlay(host.db, &host.lotto, orders, nullptr, std::move(sources), inverse, mode, location);
    }

    analysis_test::Test_Host host;
    Double_Matrix_Orders orders;
    std::string location;
};

TEST_F(Double_Matrix_Test, OrdersPutTheDrawFirstOrLast)
{
    const std::vector<uint8_t> front = orders.Order(2, 0, nullptr);
    ASSERT_EQ(front.size(), 49u);
    const std::vector<uint8_t> head(front.begin(), front.begin() + 9);
    EXPECT_EQ(head, (std::vector<uint8_t>{7, 3, 11, 12, 40, 41, 1, 2, 4}));
    EXPECT_EQ(front[48], 49);
    const std::vector<uint8_t> back = orders.Order(3, 0, nullptr);
    const std::vector<uint8_t> tail(back.begin() + 43, back.end());
    EXPECT_EQ(tail, (std::vector<uint8_t>{7, 3, 11, 12, 40, 41}));
    EXPECT_EQ(back[0], 1);
    EXPECT_TRUE(Usable_Order(front, {1, 49}));
    EXPECT_TRUE(Usable_Order(back, {1, 49}));
}

TEST_F(Double_Matrix_Test, ForwardAndInversePlaysOfTheWorkedExample)
{
    const int32_t e = host.Add({{1, 2, 3, 4, 5, 6}});
    Play_Result r = play({e}, false, 2);
    ASSERT_EQ(r.Added.size(), 1u);
    EXPECT_EQ(NumbersOf(host.db, r.Added[0]), (std::vector<int>{3, 7, 11, 12, 40, 41}));
    EXPECT_EQ(host.db.Entries[r.Added[0]].Label.View(), "2: Double Matrix Play");
    // The offset the list shows beside the new entry is its own.
    std::string loc;
    EXPECT_EQ(host.db.Entries[r.Added[0]].Matrix_Offset, host.db.EntryMatrixOffset(r.Added[0], loc));

    r = play({r.Added[0]}, true, 2);
    ASSERT_EQ(r.Added.size(), 1u);
    EXPECT_EQ(NumbersOf(host.db, r.Added[0]), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(host.db.Entries[r.Added[0]].Label.View(), "2: Double Matrix Play inv");
    EXPECT_EQ(Play_Label(1, true), "1: Double Matrix Play inv");
}

TEST_F(Double_Matrix_Test, SeveralSourcesAreCopiedBeforeTheAppends)
{
    // Enough entries that appending moves the array.
    for (int i = 0; i < 40; ++i)
        host.Add({{1, 2, 3, 4, 5, 6 + i % 40}});
    const std::vector<int> before = NumbersOf(host.db, 5);
    const Play_Result r = play({30, 5, 12}, false, 2);
    ASSERT_EQ(r.Added, (std::vector<int32_t>{40, 41, 42}));
    EXPECT_EQ(NumbersOf(host.db, 5), before);
    // Row order on screen is kept: the second new entry comes from entry 5.
    const Play_Result single = play({5}, false, 2);
    EXPECT_EQ(NumbersOf(host.db, 41), NumbersOf(host.db, single.Added[0]));
}

TEST_F(Double_Matrix_Test, NumbersOutsideTheSetAndUnusableOrdersAreSafe)
{
    const int32_t bad = host.Add({{0, 2, 3, 4, 5, 60}});
    const int32_t good = host.Add({{1, 2, 3, 4, 5, 6}});
    Play_Result r = play({bad, 99, good}, false, 2);
    EXPECT_EQ(r.Skipped, 2);
    ASSERT_EQ(r.Added.size(), 1u);
    EXPECT_EQ(NumbersOf(host.db, r.Added[0]), (std::vector<int>{3, 7, 11, 12, 40, 41}));

    // Order 1 from a record whose order repeats a number, or none at all: no
    // entry is made, and the play says why instead of copying the entry
    // under the play's label.
    Static_Stats_Framework stats;
    stats.Set_Order.SetLength(1);
    stats.Set_Order[0].SetLength(49);
    for (int i = 0; i < 49; ++i)
        stats.Set_Order[0][i] = static_cast<uint8_t>(i < 10 ? 1 : i + 1);
    const int32_t before = host.db.Entries.Length();
    const Static_Stats_Framework* records[] = {&stats, nullptr};
    for (const Static_Stats_Framework* record : records) {
        r = DoubleMatrixPlay(host.db, &host.lotto, orders, record, {good}, false, 1, location);
        EXPECT_TRUE(r.Added.empty());
        EXPECT_EQ(r.Skipped, 1);
        EXPECT_EQ(r.Refused, "No entries were made: order 1 of User Numbers does not list each of its numbers once.");
    }
    r = DoubleMatrixPlay(host.db, &host.lotto, orders, &stats, {good}, true, 4, location);
    EXPECT_TRUE(r.Added.empty());
    EXPECT_FALSE(r.Refused.empty());
    EXPECT_EQ(host.db.Entries.Length(), before);
}

TEST(Double_Matrix, WithoutDrawsOrdersTwoAndThreeKeepTheNumbers)
{
    analysis_test::Test_Host host;
    analysis_test::SixOf49(host);
    Double_Matrix_Orders orders;
    orders.Build(host.lotto, host.db);
    const int32_t e = host.Add({{4, 9, 17, 23, 38, 49}});
    std::string location;
    for (int mode : {2, 3}) {
        for (bool inverse : {false, true}) {
            const Play_Result r = DoubleMatrixPlay(host.db, &host.lotto, orders, nullptr, {e}, inverse, mode, location);
            ASSERT_EQ(r.Added.size(), 1u);
            EXPECT_EQ(NumbersOf(host.db, r.Added[0]), (std::vector<int>{4, 9, 17, 23, 38, 49}));
        }
    }
}

// The orders run over the numbers of the set, Lowest_Value .. Highest_Value,
// so every play of every order gives numbers of the game and the inverse play
// undoes the forward one.
TEST(Double_Matrix, PlaysKeepToTheNumbersOfTheGame)
{
    struct Game {
        int lowest, highest, picks;
        std::vector<int> drawn, entry;
    };
    const Game games[] = {
        {5, 40, 5, {38, 6, 21, 5, 40}, {5, 6, 7, 8, 40}},
        {1, 49, 6, {7, 3, 11, 12, 40, 41}, {1, 2, 3, 4, 5, 49}},
    };
    for (const Game& g : games) {
        SCOPED_TRACE(std::to_string(g.lowest) + ".." + std::to_string(g.highest));
        analysis_test::Test_Host host;
        Make_One_Set_Game(host, g.lowest, g.highest, g.picks);
        host.lotto.Draws.SetLength(1);
        host.lotto.Draws[0].Numbers.SetLength(1);
        host.lotto.Draws[0].Numbers[0].SetLength(g.picks);
        for (int p = 0; p < g.picks; ++p)
            host.lotto.Draws[0].Numbers[0][p] = static_cast<uint8_t>(g.drawn[static_cast<std::size_t>(p)]);
        Double_Matrix_Orders orders;
        orders.Build(host.lotto, host.db);
        const std::size_t size = static_cast<std::size_t>(g.highest - g.lowest + 1);

        const std::vector<uint8_t> front = orders.Order(2, 0, nullptr);
        ASSERT_EQ(front.size(), size);
        EXPECT_TRUE(Usable_Order(front, {g.lowest, g.highest}));
        EXPECT_TRUE(Usable_Order(orders.Order(3, 0, nullptr), {g.lowest, g.highest}));
        EXPECT_EQ(std::vector<int>(front.begin(), front.begin() + g.picks), g.drawn);
        EXPECT_EQ(front[static_cast<std::size_t>(g.picks)], g.lowest == 5 ? 7 : 1); // the first one not drawn

        // Order 1 from the record: the numbers of the set from the highest down.
        Static_Stats_Framework stats;
        stats.Set_Order.SetLength(1);
        stats.Set_Order[0].SetLength(static_cast<int32_t>(size));
        for (std::size_t i = 0; i < size; ++i)
            stats.Set_Order[0][static_cast<int32_t>(i)] = static_cast<uint8_t>(g.highest - static_cast<int>(i));

        std::string location;
        const int32_t e = qov_userdb::Append_User_Entry(host.db, &host.lotto, location);
        for (int p = 0; p < g.picks; ++p)
            host.db.Entries[e].Numbers[0][p] = static_cast<uint8_t>(g.entry[static_cast<std::size_t>(p)]);
        qov_userdb::Update_Matrix_Offset(host.db, e, location);
        for (int mode : {1, 2, 3}) {
            SCOPED_TRACE(mode);
            const Play_Result forward = DoubleMatrixPlay(host.db, &host.lotto, orders, &stats, {e}, false, mode, location);
            ASSERT_EQ(forward.Added.size(), 1u);
            const std::vector<int> mapped = NumbersOf(host.db, forward.Added[0]);
            EXPECT_GE(mapped.front(), g.lowest);
            EXPECT_LE(mapped.back(), g.highest);
            EXPECT_EQ(std::adjacent_find(mapped.begin(), mapped.end()), mapped.end());
            const Play_Result back =
                DoubleMatrixPlay(host.db, &host.lotto, orders, &stats, {forward.Added[0]}, true, mode, location);
            ASSERT_EQ(back.Added.size(), 1u);
            EXPECT_EQ(NumbersOf(host.db, back.Added[0]), g.entry);
        }
        // The lowest number of the set is the first place of the order.
        const Play_Result first = DoubleMatrixPlay(host.db, &host.lotto, orders, &stats, {e}, false, 1, location);
        EXPECT_EQ(NumbersOf(host.db, first.Added[0]).back(), g.highest);
    }
}

// Order 1 as the statistics record of the game gives it: its own numbers,
// Lowest_Value .. Highest_Value, most drawn first, so a play on a game of
// 5..40 or 0..9 maps the entry instead of copying it.
TEST(Double_Matrix, OrderOneIsTheRecordsOrderOfTheGamesNumbers)
{
    struct Game {
        int lowest, highest, picks;
        std::vector<std::vector<int>> draws;
        std::vector<int> entry, forward;
    };
    const Game games[] = {
        // Counts: 40 three times, 26 twice, 6 7 9 and 11 to 17 once; the order
        // is 40 26 6 7 9 11 .. 17, then 5 8 10 18 .. 25 27 .. 39. Number 5 + p
        // reads place p: 06 -> 26, 26 -> 24, 27 -> 25, 32 -> 31, 33 -> 32.
        {5, 40, 5, {{6, 26, 40, 9, 7}, {26, 40, 11, 12, 13}, {40, 14, 15, 16, 17}}, {6, 26, 27, 32, 33},
         {24, 25, 26, 31, 32}},
        // Counts: 3 twice, 0 1 2 5 once; the order is 3 0 1 2 5 4 6 7 8 9:
        // 0 -> 3, 2 -> 1, 4 -> 5.
        {0, 9, 3, {{3, 0, 5}, {3, 1, 2}}, {0, 2, 4}, {1, 3, 5}},
    };
    for (const Game& g : games) {
        SCOPED_TRACE(std::to_string(g.lowest) + ".." + std::to_string(g.highest));
        analysis_test::Test_Host host;
        Make_One_Set_Game(host, g.lowest, g.highest, g.picks);
        host.lotto.Draws.SetLength(static_cast<int32_t>(g.draws.size()));
        for (std::size_t d = 0; d < g.draws.size(); ++d) {
            DynArray<DynArray<uint8_t>>& numbers = host.lotto.Draws[static_cast<int32_t>(d)].Numbers;
            numbers.SetLength(1);
            numbers[0].SetLength(g.picks);
            for (int p = 0; p < g.picks; ++p)
                numbers[0][p] = static_cast<uint8_t>(g.draws[d][static_cast<std::size_t>(p)]);
        }
        Static_Stats_Framework stats;
        qov_stats::Build_Static_Stats(host.lotto, stats);
        Double_Matrix_Orders orders;
        orders.Build(host.lotto, host.db);
        std::string location;
        const int32_t e = qov_userdb::Append_User_Entry(host.db, &host.lotto, location);
        for (int p = 0; p < g.picks; ++p)
            host.db.Entries[e].Numbers[0][p] = static_cast<uint8_t>(g.entry[static_cast<std::size_t>(p)]);
        const Play_Result forward = DoubleMatrixPlay(host.db, &host.lotto, orders, &stats, {e}, false, 1, location);
        ASSERT_EQ(forward.Added.size(), 1u) << forward.Refused;
        EXPECT_EQ(NumbersOf(host.db, forward.Added[0]), g.forward);
        EXPECT_EQ(host.db.Entries[forward.Added[0]].Label.View(), "1: Double Matrix Play");
        const Play_Result back =
            DoubleMatrixPlay(host.db, &host.lotto, orders, &stats, {forward.Added[0]}, true, 1, location);
        ASSERT_EQ(back.Added.size(), 1u);
        EXPECT_EQ(NumbersOf(host.db, back.Added[0]), g.entry);
    }
}

} // namespace
