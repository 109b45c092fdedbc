// Double Matrix Play: the orders from the draws, the plays and their labels.
#include "tests/modules/userdb/analysis/analysis_fixture.h"
#include "modules/userdb/analysis/double_matrix.h"

using namespace qov_analysis;
using analysis_test::NumbersOf;

namespace {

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
    EXPECT_TRUE(Usable_Order(front, 49));
    EXPECT_TRUE(Usable_Order(back, 49));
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

    // Order 1 from a record whose order repeats a number: the numbers stay.
    Static_Stats_Framework stats;
    stats.Set_Order.SetLength(1);
    stats.Set_Order[0].SetLength(49);
    for (int i = 0; i < 49; ++i)
        stats.Set_Order[0][i] = static_cast<uint8_t>(i < 10 ? 1 : i + 1);
    r = DoubleMatrixPlay(host.db, &host.lotto, orders, &stats, {good}, false, 1, location);
    ASSERT_EQ(r.Added.size(), 1u);
    EXPECT_EQ(NumbersOf(host.db, r.Added[0]), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(host.db.Entries[r.Added[0]].Label.View(), "1: Double Matrix Play");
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

} // namespace
