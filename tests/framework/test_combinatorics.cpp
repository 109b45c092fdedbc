/*
 * Checks the combination arithmetic, and the lotto database routines built on it, against a table
 * of worked values. It also checks them against literal versions in the namespace literal, which
 * repeat the same wrapping 32- and 64-bit arithmetic with a plain search. Small helpers build a
 * database of the needed shape through setShape, call one routine and return its result as text,
 * so every table row compares strings. Ranks count from 1 in lexicographic order, and the inverse
 * writes its numbers one-based into v[1..k]. Later tests cover refused input, the shapes where
 * offsets are exact or in range, and games numbered from 0.
 */
#include "framework/combinatorics.h"
#include "framework/lotto.h"
#include "framework/user_dbase.h"
#include "tests/support/lotto_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Location text that each routine writes into. The helpers share it and ignore what is written,
// while LocationCodes reads a string of its own.
std::string loc;

std::string rankOf(int32_t n, std::vector<int32_t> c)
{
    // The set size passed is the vector's length, so {17} asks for the rank of one number out of
    // n.
    return std::to_string(CombinationRank(n, static_cast<int32_t>(c.size()), c.data(), loc));
}

std::string fromRank(int32_t n, int32_t k, int32_t rank)
{
    // The inverse fills positions 1..k, so the buffer has k + 1 slots, and slot 0 is left out of
    // the joined text.
    std::vector<int32_t> v(static_cast<std::size_t>(k) + 1, 0);
    // A refused rank becomes the word refused, which no joined combination can equal.
    if (!CombinationFromRank(n, k, rank, v.data(), loc))
        return "refused";
    std::string s;
    for (int32_t i = 1; i <= k; ++i)
        s.append(i > 1 ? "-" : "").append(std::to_string(v[static_cast<std::size_t>(i)]));
    return s;
}

// Makes a set of total numbers from 1 to highest, all picked by the user, on a grid of 10 columns;
// separate and multiplier set the two flags.
void setShape(Lotto_Numbers_Framework& s, int total, int highest, bool separate = false, bool multiplier = false)
{
    s.Total_Selections = total;
    s.User_Selections = total;
    s.Highest_Value = highest;
    s.Lowest_Value = 1;
    s.Separate_Draw = separate;
    s.Multiplier = multiplier;
    s.Grid.Columns.Count = 10;
}

// A user database of 5 of 50 and a separately drawn 2 of 12, with one entry.
TQOV_User_Lotto_DBase pairGame()
{
    // One entry whose first set holds 5 numbers and whose second holds 2, so the helpers below can
    // write its numbers before ranking or decoding.
    TQOV_User_Lotto_DBase db;
    db.Number_Sets.SetLength(2);
    setShape(db.Number_Sets[0], 5, 50);
    setShape(db.Number_Sets[1], 2, 12, true);
    db.Entries.SetLength(1);
    const int32_t lengths[2] = {5, 2};
    db.AllocEntry(0, 2, lengths, loc);
    return db;
}

std::string pairIndex(std::vector<uint8_t> a, std::vector<uint8_t> b)
{
    TQOV_User_Lotto_DBase db = pairGame();
    for (int i = 0; i < 5; ++i)
        db.Entries[0].Numbers[0][i] = a[static_cast<std::size_t>(i)];
    for (int i = 0; i < 2; ++i)
        db.Entries[0].Numbers[1][i] = b[static_cast<std::size_t>(i)];
    // The worked values show the offset is (rank of the five − 1) × 66 + rank of the pair, where
    // 66 is C(12, 2). For example, 1-2-3-4-6 ranks 2 over 1..50, so with 1-2 it gives 66 + 1 = 67.
    return std::to_string(db.EntryMatrixOffset(0, loc));
}

std::string pairDecode(int32_t offset)
{
    TQOV_User_Lotto_DBase db = pairGame();
    // Only the stored offset is set; EntryFromMatrixOffset rebuilds both sets from it, and they
    // are joined as a-b-c-d-e with f-g.
    db.Entries[0].Matrix_Offset = offset;
    std::vector<std::vector<int32_t>> sets(2);
    db.EntryFromMatrixOffset(0, sets, loc);
    std::string s;
    for (std::size_t k = 0; k < sets.size(); ++k) {
        if (k)
            s += " with ";
        for (std::size_t i = 0; i < sets[k].size(); ++i)
            s.append(i ? "-" : "").append(std::to_string(sets[k][i]));
    }
    return s;
}

std::string drawKind(int userSets, bool secondMainSeparate)
{
    // The kind depends on the count of user sets and on whether the second main set is drawn
    // apart. One user set gives 1; two give 2 when the second is drawn apart and 3 when it is
    // drawn with the first.
    TQOV_Lotto db;
    db.Main_Number_Sets.SetLength(2);
    setShape(db.Main_Number_Sets[0], 6, 49);
    setShape(db.Main_Number_Sets[1], 1, 10, secondMainSeparate);
    db.User_Number_Sets.SetLength(userSets);
    for (int i = 0; i < userSets; ++i)
        setShape(db.User_Number_Sets[i], i == 0 ? 6 : 1, i == 0 ? 49 : 10, i > 0);
    return std::to_string(db.GameKind());
}

std::string label(int32_t value)
{
    TQOV_Lotto db;
    db.Main_Number_Sets.SetLength(1);
    setShape(db.Main_Number_Sets[0], 6, 100);
    // The text starts as stale, so the expected 07 shows that NumberLabel replaces the text rather
    // than adding to it. On a set reaching 100, 7 is padded to two digits and 100 keeps three.
    std::string text = "stale";
    db.NumberLabel(value, 0, loc, text);
    return text;
}

std::string drawText(std::vector<uint8_t> numbers)
{
    TQOV_Lotto db;
    db.Main_Number_Sets.SetLength(1);
    // The set's size follows the draw, so every drawn number counts; the worked value shows the
    // labels joined by a spaced dash.
    setShape(db.Main_Number_Sets[0], static_cast<int>(numbers.size()), 49);
    db.Draws.SetLength(1);
    db.Draws[0].Numbers.SetLength(1);
    db.Draws[0].Numbers[0].SetLength(static_cast<int32_t>(numbers.size()));
    for (std::size_t i = 0; i < numbers.size(); ++i)
        db.Draws[0].Numbers[0][static_cast<int32_t>(i)] = numbers[i];
    std::string text;
    db.DrawNumbersText(0, 0, loc, text);
    return text;
}

std::string grid(int32_t first, int32_t perRow, int32_t value)
{
    TQOV_Lotto db;
    // Gives row, then column, of value on a grid of perRow columns whose first cell holds first.
    // Counting from 1, 23 on 10 columns is row 3, column 3. Counting from 0, 10 is the first cell
    // of row 2. With no columns, both are 0.
    return std::to_string(db.GridPosition(first, perRow, value, true, loc)) + "/" +
           std::to_string(db.GridPosition(first, perRow, value, false, loc));
}

std::string templatePath(const std::string& database, const std::string& name)
{
    TQOV_Lotto db;
    db.File_Name = database;
    // The worked values show the template lies in an html folder beside the database, in a
    // subfolder named by the file name up to its first dot, with ./ when the path has no folder.
    return db.HtmlFilePath(name);
}

std::string percent(int64_t a, int64_t b)
{
    TQOV_Lotto db;
    const int32_t p = db.Percent(a, b);
    // Each call also checks that the database's Percent agrees with Progress_Percent. Ties go to
    // even: 12.5 gives 12 and 37.5 gives 38. 0/50 gives 2 and 5/0 gives 500, the values 1/50 and
    // 5/1 would give. A result past 32 bits stops at INT32_MAX.
    EXPECT_EQ(p, Progress_Percent(a, b)) << a << "/" << b;
    return std::to_string(p);
}

// One row of the table: a label for the failure message, a call that produces the result as text,
// and the text expected.
struct Worked {
    const char* what;
    std::function<std::string()> got;
    std::string want;
};

TEST(NumberRoutines, WorkedValues)
{
    const std::vector<Worked> table = {
        {"rank 1-2-3-4-5-6", [] { return rankOf(49, {1, 2, 3, 4, 5, 6}); }, "1"},
        {"rank 1-2-3-4-5-7", [] { return rankOf(49, {1, 2, 3, 4, 5, 7}); }, "2"},
        {"rank 1-2-3-4-5-49", [] { return rankOf(49, {1, 2, 3, 4, 5, 49}); }, "44"},
        {"rank 1-2-3-4-6-7", [] { return rankOf(49, {1, 2, 3, 4, 6, 7}); }, "45"},
        {"rank 2-3-4-5-6-7", [] { return rankOf(49, {2, 3, 4, 5, 6, 7}); }, "1712305"}, // C(48,5) + 1
        {"rank 44..49", [] { return rankOf(49, {44, 45, 46, 47, 48, 49}); }, "13983816"},
        {"rank of one number", [] { return rankOf(49, {17}); }, "17"},
        {"Binomial(49, 6)", [] { return std::to_string(Binomial(49, 6, loc)); }, "13983816"},
        {"Binomial(10, 3)", [] { return std::to_string(Binomial(10, 3, loc)); }, "120"},
        {"Binomial(5, 0)", [] { return std::to_string(Binomial(5, 0, loc)); }, "1"},
        {"Binomial64(49, 6)", [] { return std::to_string(Binomial64(49, 6, loc)); }, "13983816"},
        {"Binomial64(5, 0)", [] { return std::to_string(Binomial64(5, 0, loc)); }, "1"},
        {"inverse 45", [] { return fromRank(49, 6, 45); }, "1-2-3-4-6-7"},
        {"inverse 1", [] { return fromRank(49, 6, 1); }, "1-2-3-4-5-6"},
        {"inverse 44", [] { return fromRank(49, 6, 44); }, "1-2-3-4-5-49"},
        {"inverse 1712305", [] { return fromRank(49, 6, 1712305); }, "2-3-4-5-6-7"},
        {"inverse last", [] { return fromRank(49, 6, 13983816); }, "44-45-46-47-48-49"},
        {"game kind, one user set and a bonus", [] { return drawKind(1, true); }, "1"},
        {"game kind, second set drawn apart", [] { return drawKind(2, true); }, "2"},
        {"game kind, second set drawn with the first", [] { return drawKind(2, false); }, "3"},
        {"pair 1-2-3-4-5 with 1-2", [] { return pairIndex({1, 2, 3, 4, 5}, {1, 2}); }, "1"},
        {"pair 1-2-3-4-5 with 11-12", [] { return pairIndex({1, 2, 3, 4, 5}, {11, 12}); }, "66"},
        {"pair 1-2-3-4-6 with 1-2", [] { return pairIndex({1, 2, 3, 4, 6}, {1, 2}); }, "67"},
        {"pair of the last combination", [] { return pairIndex({46, 47, 48, 49, 50}, {11, 12}); },
         std::to_string(2118760 * 66)},
        {"decode 66", [] { return pairDecode(66); }, "1-2-3-4-5 with 11-12"},
        {"decode 67", [] { return pairDecode(67); }, "1-2-3-4-6 with 1-2"},
        {"decode 1", [] { return pairDecode(1); }, "1-2-3-4-5 with 1-2"},
        {"decode last", [] { return pairDecode(2118760 * 66); }, "46-47-48-49-50 with 11-12"},
        {"grid 23 on 10 columns", [] { return grid(1, 10, 23); }, "3/3"},
        {"grid 10 on 10 columns", [] { return grid(1, 10, 10); }, "1/10"},
        {"grid 11 on 10 columns", [] { return grid(1, 10, 11); }, "2/1"},
        {"grid from 0", [] { return grid(0, 10, 10); }, "2/1"},
        {"grid without columns", [] { return grid(1, 0, 23); }, "0/0"},
        {"label 7", [] { return label(7); }, "07"},
        {"label 23", [] { return label(23); }, "23"},
        {"label 100", [] { return label(100); }, "100"},
        {"text of 5, 12, 33", [] { return drawText({5, 12, 33}); }, "05 - 12 - 33"},
        {"percent 1/3", [] { return percent(1, 3); }, "33"},
        {"percent 1/8", [] { return percent(1, 8); }, "12"},
        {"percent 3/8", [] { return percent(3, 8); }, "38"},
        {"percent 0/50", [] { return percent(0, 50); }, "2"},
        {"percent 5/0", [] { return percent(5, 0); }, "500"},
        {"percent 1/40 (half to even)", [] { return percent(1, 40); }, "2"},
        {"percent 7/200 (half to even)", [] { return percent(7, 200); }, "4"},
        {"percent of huge values", [] { return percent(INT64_MAX, 1); }, "2147483647"},
        {"template", [] { return templatePath("/data/Lotto 6-49.qvx", "Tessaly_List.html"); },
         "/data/html/Lotto 6-49/Tessaly_List.html"},
        {"template, dotted name", [] { return templatePath("/d/a.b.qvx", "List.html"); }, "/d/html/a/List.html"},
        {"template, no folder", [] { return templatePath("a.qvx", "List.html"); }, "./html/a/List.html"},
    };
    // Every row is checked, so one wrong value does not hide the rest.
    for (const Worked& w : table)
        EXPECT_EQ(w.got(), w.want) << w.what;
}

// The next combination in lexicographic order; false after the last.
bool nextCombination(std::array<int32_t, 6>& c, int32_t n)
{
    // Finds the rightmost position still below its largest possible value n − 5 + i, which is n −
    // 5 for the first position and n for the last. If there is none, c was the last combination.
    int i = 5;
    while (i >= 0 && c[static_cast<std::size_t>(i)] == n - 5 + i)
        --i;
    if (i < 0)
        return false;
    // The found position steps up and every later one follows it by 1. From 1-2-3-4-5-49, position
    // 4 goes from 5 to 6 and the last becomes 7, giving 1-2-3-4-6-7: rank 44 becomes 45.
    ++c[static_cast<std::size_t>(i)];
    for (int j = i + 1; j < 6; ++j)
        c[static_cast<std::size_t>(j)] = c[static_cast<std::size_t>(j - 1)] + 1;
    return true;
}

TEST(NumberRoutines, EveryRankOfSixOf49RoundTrips)
{
    // expected walks every combination in order alongside rank, and values is one-based like the
    // inverse's output.
    std::array<int32_t, 6> expected = {1, 2, 3, 4, 5, 6};
    std::array<int32_t, 7> values{};
    int32_t rank = 1;
    for (;; ++rank) {
        // Cleared each time, so a decode that writes nothing cannot pass with the previous rank's
        // numbers.
        values.fill(0);
        const bool decoded = CombinationFromRank(49, 6, rank, values.data(), loc);
        // The inverse gives the rank-th combination in order, so the ranks are
        // a one-to-one mapping, not just consistent with each other.
        const bool inOrder = std::equal(expected.begin(), expected.end(), values.begin() + 1);
        // Stops at the first mismatch, so a broken routine reports one rank instead of millions of
        // failures.
        if (!decoded || !inOrder || CombinationRank(49, 6, values.data() + 1, loc) != rank) {
            ADD_FAILURE() << "rank " << rank << " decodes to " << values[1] << "-" << values[2] << "-" << values[3]
                          << "-" << values[4] << "-" << values[5] << "-" << values[6];
            return;
        }
        if (!nextCombination(expected, 49))
            break;
    }
    // The walk ends at the last combination, whose rank is C(49, 6); one rank past it must be
    // refused.
    EXPECT_EQ(rank, 13983816);
    EXPECT_FALSE(CombinationFromRank(49, 6, rank + 1, values.data(), loc));
}

// The routines as their arithmetic is defined: a plain search over every
// position with binomials computed afresh, in the same widths.
namespace literal {

// Both k! and the product of n − k + 1..n wrap in 64 bits before the signed division. A k! that
// wraps to zero gives 0 instead of a division by zero.
int64_t binomial64(int32_t n, int32_t k)
{
    uint64_t den = 1, num = 1;
    for (int32_t i = 1; i <= k; ++i)
        den *= static_cast<uint64_t>(i);
    for (int64_t j = static_cast<int64_t>(n) - k + 1; j <= n; ++j)
        num *= static_cast<uint64_t>(j);
    if (den == 0)
        return 0;
    return static_cast<int64_t>(num) / static_cast<int64_t>(den);
}

int32_t binomial(int32_t n, int32_t k)
{
    // Builds C(M + i, i) for i = 2..m, starting from r = M + 1 and multiplying in unsigned 32 bits
    // so overflow wraps. For C(10, 3): 8, then 8 × 9 / 2 = 36, then 36 × 10 / 3 = 120.
    const int32_t m = std::min(k, n - k), M = std::max(k, n - k);
    if (m == 0)
        return 1;
    int32_t r = M + 1;
    for (int32_t i = 2; i <= m; ++i)
        r = static_cast<int32_t>(static_cast<uint32_t>(r) * static_cast<uint32_t>(i + M)) / i;
    return r;
}

// For each position i below k, counts the combinations whose number there is smaller: it sums C(n
// − x, k − i) for x from just past the previous number up to c[i − 1], then takes back the last
// term. The last position adds its gap from the one before it. For 1-2-3-4-5-7 every sum is 0, and
// the gap 7 − 5 gives rank 2.
int32_t rank(int32_t n, int32_t k, const int32_t* c)
{
    if (k == 1)
        return c[0];
    int64_t s = 0;
    int32_t x = 0;
    for (int32_t i = 1; i < k; ++i) {
        int64_t t;
        do {
            // x keeps its value across positions and the loop always runs once. So a number not
            // above the previous one adds and takes back a single term; this is how unsorted or
            // repeated entries get ranked.
            ++x;
            // Each term is cut to its low 32 bits, read as signed, before it is added.
            t = static_cast<int32_t>(static_cast<uint32_t>(binomial64(n - x, k - i)));
            s += t;
        } while (x < c[i - 1]);
        s -= t;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(c[k - 1] - c[k - 2]) + static_cast<uint32_t>(s));
}

// For each position but the last, steps v[i] up from the previous number, adding C(n − v[i], k −
// i) until the running total reaches r, then takes back the last term. The last number is the
// remainder past v[k − 1]. For rank 45 of 6 of 49, positions 1 to 4 stay at 1..4. Position 5 moves
// to 6, because 44 + 43 reaches 45, leaving 44. The last is 6 + 45 − 44 = 7.
void fromRank(int32_t n, int32_t k, int32_t r, int32_t* v)
{
    uint32_t a = 0;
    for (int32_t i = 1; i < k; ++i) {
        v[i] = i == 1 ? 0 : v[i - 1];
        uint32_t t;
        do {
            ++v[i];
            t = static_cast<uint32_t>(binomial(n - v[i], k - i));
            a += t;
        } while (static_cast<int32_t>(a) < r);
        a -= t;
    }
    v[k] = static_cast<int32_t>(static_cast<uint32_t>(v[k - 1]) + static_cast<uint32_t>(r) - a);
}

} // namespace literal

TEST(NumberRoutines, BinomialsFollowTheirArithmetic)
{
    // Every n up to 127 with every k from 0 to n, in both widths, including the shapes where the
    // arithmetic wraps.
    for (int32_t n = 0; n <= 127; ++n)
        for (int32_t k = 0; k <= n; ++k) {
            ASSERT_EQ(Binomial64(n, k, loc), literal::binomial64(n, k)) << n << " " << k;
            ASSERT_EQ(Binomial(n, k, loc), literal::binomial(n, k)) << n << " " << k;
        }
    // Above the table the same arithmetic is used.
    EXPECT_EQ(Binomial64(200, 3, loc), literal::binomial64(200, 3));
    // Exact in 32 bits: 998 × 999 / 2 = 498501, and 498501 × 1000 / 3 = 166167000; both products
    // stay below 2^31.
    EXPECT_EQ(Binomial(1000, 3, loc), 166167000);
    EXPECT_EQ(Binomial(70000, 2, loc), literal::binomial(70000, 2)); // wraps in 32 bits
    // 100 × 99 × ... × 93 stays below 2^64, so this value is exact.
    EXPECT_EQ(Binomial64(100, 8, loc), 186087894300LL);
}

TEST(NumberRoutines, BinomialEdgesGiveZeroInsteadOfGarbageOrATrap)
{
    struct Case {
        int32_t n, k;
        int64_t b64;
        int32_t b32;
    };
    // In 64 bits, k! wraps to zero once it holds 64 factors of 2. 70! holds 67, so that case
    // expects 0, while the 32-bit version never forms a factorial.
    const Case cases[] = {
        {5, 7, 0, 0},         // more picks than numbers
        {3, -1, 0, 0},        // negative count
        {-4, 2, 0, 0},        // negative pool
        {0, 0, 1, 1},         //
        {100, 70, 0, literal::binomial(100, 70)}, // 70! wraps to zero in 64 bits: no division by it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Binomial64(c.n, c.k, loc), c.b64) << c.n << " " << c.k;
        EXPECT_EQ(Binomial(c.n, c.k, loc), c.b32) << c.n << " " << c.k;
    }
    // 1000! wraps to zero in 64 bits, so the result is 0 and no division is made.
    EXPECT_EQ(Binomial64(2000000000, 1000, loc), 0); // stops at the zero divisor
    // 65! holds only 63 factors of 2, so its low 64 bits are not zero and the quotient follows the
    // literal arithmetic.
    EXPECT_EQ(Binomial64(2000000000, 65, loc), literal::binomial64(2000000000, 65));
}

TEST(NumberRoutines, RankMatchesThePlainSearchAlsoWhereItWraps)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 20000; ++round) {
        // k runs from 2 to 12, and n from k to 100.
        const int32_t k = 2 + static_cast<int32_t>(rng() % 11); // up to 12: far outside the exact range
        const int32_t n = k + static_cast<int32_t>(rng() % static_cast<uint32_t>(101 - k));
        std::vector<int32_t> c(static_cast<std::size_t>(k));
        // Two rounds in three use distinct sorted numbers; every third uses k numbers drawn at
        // random, unsorted and possibly repeated.
        const bool sorted = round % 3 != 0;
        if (sorted) {
            std::vector<int32_t> pool(static_cast<std::size_t>(n));
            for (int32_t i = 0; i < n; ++i)
                pool[static_cast<std::size_t>(i)] = i + 1;
            std::shuffle(pool.begin(), pool.end(), rng);
            std::copy(pool.begin(), pool.begin() + k, c.begin());
            std::sort(c.begin(), c.end());
        } else { // entries read from files keep their order and may repeat numbers
            for (auto& v : c)
                v = 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(n));
        }
        // Compared with the literal search even where the sums wrap, so the routine under test
        // must wrap the same way.
        ASSERT_EQ(CombinationRank(n, k, c.data(), loc), literal::rank(n, k, c.data())) << n << " " << k;
    }
}

TEST(NumberRoutines, InverseMatchesThePlainSearchInTheExactRange)
{
    std::mt19937 rng(11);
    const std::pair<int32_t, int32_t> shapes[] = {{49, 6}, {50, 5}, {12, 2}, {100, 4}, {58, 8}, {47, 9}, {40, 10},
                                                  {90, 5}, {10, 1}, {7, 7}};
    for (auto [n, k] : shapes) {
        // The count of every shape here is a positive int32, so ranks can be drawn within it.
        const int32_t total = CombinationTotal(n, k, loc);
        ASSERT_GT(total, 0) << n << " " << k;
        for (int i = 0; i < 2000; ++i) {
            // The first two ranks are the ends, 1 and the total; the rest are random between them.
            const int32_t r = i < 2 ? (i == 0 ? 1 : total)
                                    : 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(total));
            std::vector<int32_t> mine(static_cast<std::size_t>(k) + 1, 0), plain(mine);
            ASSERT_TRUE(CombinationFromRank(n, k, r, mine.data(), loc)) << n << " " << k << " " << r;
            literal::fromRank(n, k, r, plain.data());
            // The whole vectors are compared, so slot 0 must come back as the 0 both started with.
            ASSERT_EQ(mine, plain) << n << " " << k << " " << r;
            // The decoded numbers must rank back to r.
            ASSERT_EQ(CombinationRank(n, k, mine.data() + 1, loc), r);
        }
    }
}

TEST(NumberRoutines, EmptySetsAndRanksOutsideTheCountAreRefused)
{
    const int32_t someNumbers[6] = {1, 2, 3, 4, 5, 6};
    // Zero picks, more picks than numbers, or a null pointer all rank as 0; CombinationTotal also
    // gives 0 for k = 0, although C(49, 0) is 1.
    EXPECT_EQ(CombinationRank(49, 0, someNumbers, loc), 0);
    EXPECT_EQ(CombinationRank(3, 6, someNumbers, loc), 0);
    EXPECT_EQ(CombinationRank(49, 6, nullptr, loc), 0);
    EXPECT_EQ(CombinationTotal(49, 0, loc), 0);
    EXPECT_EQ(CombinationTotal(3, 6, loc), 0);
    EXPECT_EQ(CombinationTotal(49, 1, loc), 49);

    struct Case {
        int32_t n, k, rank;
    };
    // Refused: ranks outside 1..C(n, k), shapes with no combinations, and 2 of 200, even though
    // its count is small.
    const Case refused[] = {{49, 6, 0}, {49, 6, -1}, {49, 6, 13983817}, {49, 6, INT32_MAX}, {49, 6, INT32_MIN},
                            {49, 0, 1}, {3, 6, 1},   {0, 1, 1},         {10, 1, 11},       {200, 2, 5}};
    for (const Case& c : refused) {
        // The slots start at 99, so the check below shows that a refusal clears output positions
        // 1..k to 0.
        std::vector<int32_t> v(8, 99);
        v[0] = 0;
        EXPECT_FALSE(CombinationFromRank(c.n, c.k, c.rank, v.data(), loc)) << c.n << " " << c.k << " " << c.rank;
        for (int32_t i = 1; i <= std::max(c.k, 0) && i < 8; ++i)
            EXPECT_EQ(v[static_cast<std::size_t>(i)], 0) << c.n << " " << c.k << " " << c.rank;
    }
    // A null output is refused even for a valid rank.
    EXPECT_FALSE(CombinationFromRank(49, 6, 1, nullptr, loc));
}

TEST(NumberRoutines, InverseEndsOutsideTheExactRange)
{
    // Counts of these sets do not fit 32 bits; whatever the inverse makes of a
    // rank it must end, and anything it accepts is a valid combination.
    std::mt19937 rng(3);
    const std::pair<int32_t, int32_t> shapes[] = {{100, 10}, {100, 50}, {127, 63}, {60, 9}, {127, 127}, {127, 2}};
    for (auto [n, k] : shapes) {
        for (int i = 0; i < 300; ++i) {
            // INT32_MAX first, then ranks straight from the generator. Whether a rank is refused
            // is not checked; an accepted one must be strictly increasing within 1..n.
            const int32_t r = i == 0 ? INT32_MAX : static_cast<int32_t>(rng());
            std::vector<int32_t> v(static_cast<std::size_t>(k) + 1, 0);
            if (CombinationFromRank(n, k, r, v.data(), loc)) {
                for (int32_t j = 1; j <= k; ++j) {
                    ASSERT_GE(v[static_cast<std::size_t>(j)], 1);
                    ASSERT_LE(v[static_cast<std::size_t>(j)], n);
                    if (j > 1) {
                        ASSERT_GT(v[static_cast<std::size_t>(j)], v[static_cast<std::size_t>(j - 1)]);
                    }
                }
            }
        }
    }
}

TEST(NumberRoutines, LocationCodes)
{
    std::string l;
    const int32_t c[2] = {1, 2};
    int32_t v[3] = {0, 0, 0};
    // Each call overwrites l with its own routine's code, so each expectation reads the code of
    // the call just before it.
    CombinationRank(5, 2, c, l);
    EXPECT_EQ(l, "QOV SubMain-Misc 001008");
    CombinationFromRank(5, 2, 1, v, l);
    EXPECT_EQ(l, "QOV SubMain-Misc 001011");
    Binomial64(5, 2, l);
    EXPECT_EQ(l, "QOV SubMain-Misc 001009");
    Binomial(5, 2, l);
    EXPECT_EQ(l, "QOV SubMain-Misc 001012");
    TQOV_Lotto db;
    db.GridPosition(1, 10, 5, true, l);
    EXPECT_EQ(l, "QOV SubMain-Misc 001002");
}

} // namespace

TEST(NumberRoutines, OffsetsAreExactOnlyWhereRankAndInverseAgreeWithTheTrueCount)
{
    struct Case {
        int H, K;
        bool exact;
    };
    // The boundary is not where the count passes 2^31. C(48, 9) = 1677106640 and C(41, 10) =
    // 1121099408 are both below it, yet neither shape is exact.
    const Case cases[] = {
        {49, 6, true},  {49, 1, true},  {100, 5, true},   {50, 8, true},   {47, 9, true},  {48, 9, false},
        {40, 10, true}, {41, 10, false}, {80, 10, false}, {80, 20, false}, {5, 0, false}, {4, 5, false},
        {127, 1, true}, {128, 1, false}, {-1, 1, false},
    };
    std::string loc;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.K) + " of " + std::to_string(c.H));
        EXPECT_EQ(CombinationOffsetsExact(c.H, c.K), c.exact);
        // One pick needs no round trip, because its rank is the number itself.
        if (!c.exact || c.K < 2)
            continue;
        // Inside the range the last combination's rank is the true count and decodes back.
        std::vector<int32_t> last(static_cast<std::size_t>(c.K));
        for (int i = 0; i < c.K; ++i)
            last[static_cast<std::size_t>(i)] = c.H - c.K + 1 + i;
        // The last combination's rank must equal the count.
        const int32_t rank = CombinationRank(c.H, c.K, last.data(), loc);
        EXPECT_EQ(rank, Binomial64(c.H, c.K, loc));
        std::vector<int32_t> back(static_cast<std::size_t>(c.K) + 1, 0);
        ASSERT_TRUE(CombinationFromRank(c.H, c.K, rank, back.data(), loc));
        EXPECT_EQ(std::vector<int32_t>(back.begin() + 1, back.end()), last);
    }
}

TEST(NumberRoutines, DrawOffsetsAreInRangeForGamesWithoutOffsetsOrInsideTheExactRange)
{
    struct Case {
        const char* name;
        std::vector<std::vector<int>> main; // K, H, separate
        int userSets;
        bool inRange;
    };
    // 5 of 50 with 3 of 50 drawn apart gives 2118760 × 19600 pairs, which is past 2^31. 20 of 80
    // alone is out of range, but with a ball from the same pool it is in range.
    const Case cases[] = {
        {"6 of 49", {{6, 49, 0}}, 1, true},
        {"20 of 80", {{20, 80, 0}}, 1, false},
        {"6 of 49 + 1 of 10", {{6, 49, 0}, {1, 10, 1}}, 2, true},
        {"5/50 + 3/50, pairs past 2^31", {{5, 50, 0}, {3, 50, 1}}, 2, false},
        {"20 of 80 + a ball from the same pool (kind 3)", {{20, 80, 0}, {1, 80, 0}}, 2, true},
        {"no main set", {}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQOV_Lotto db;
        db.Main_Number_Sets.SetLength(static_cast<int32_t>(c.main.size()));
        for (std::size_t s = 0; s < c.main.size(); ++s)
            qov_test::SetNumbers(db.Main_Number_Sets[static_cast<int32_t>(s)], "Set", c.main[s][0], c.main[s][1],
                                 c.main[s][2] != 0);
        db.User_Number_Sets.SetLength(c.userSets);
        EXPECT_EQ(GameOffsetsInRange(db), c.inRange);
    }
}

// The rank counts the numbers from 1: a game whose numbers start at 0 has no
// offsets anywhere (entries, draws, the search's range), as a game past the
// exact range; a game starting above 1 keeps its ranks over 1..H.
TEST(NumberRoutines, GamesNumberedFromZeroHaveNoOffsets)
{
    struct Case {
        const char* name;
        int lowest, highest, total;
        bool exact;
    };
    const Case cases[] = {
        {"1 of 0..9", 0, 9, 1, false},   {"3 of 0..9", 0, 9, 3, false}, {"5 of 5..40", 5, 40, 5, true},
        {"6 of 1..49", 1, 49, 6, true},  {"below 0", -2, 9, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lotto_Numbers_Framework set;
        setShape(set, c.total, c.highest);
        set.Lowest_Value = c.lowest;
        // The three checks must agree: the set's own exactness, the game's exactness with no
        // second set, and having no reason given.
        EXPECT_EQ(SetOffsetsExact(set), c.exact);
        EXPECT_EQ(GameOffsetsExact(set, nullptr), c.exact);
        EXPECT_EQ(NoOffsetsReason(set, nullptr).empty(), c.exact);
    }

    // Three sets of 1 of 0..9, each drawn on its own (kind 2 by its first two).
    TQOV_Lotto db;
    db.Main_Number_Sets.SetLength(3);
    for (int s = 0; s < 3; ++s) {
        qov_test::SetNumbers(db.Main_Number_Sets[s], "Digit", 1, 9, s > 0);
        db.Main_Number_Sets[s].Lowest_Value = 0;
    }
    // The user sets copy the main ones, so the user database below shares their numbering from 0.
    db.User_Number_Sets = db.Main_Number_Sets;
    EXPECT_EQ(db.GameKind(), 2);
    EXPECT_FALSE(GameOffsetsInRange(db));
    EXPECT_FALSE(GameOffsetsExact(db.Main_Number_Sets[0], &db.Main_Number_Sets[1]));
    EXPECT_EQ(NoOffsetsReason(db.Main_Number_Sets[0], &db.Main_Number_Sets[1]),
              "Matrix offsets count the numbers from 1 and this game's numbers start at 0");
    Lotto_Numbers_Framework big;
    setShape(big, 20, 80);
    EXPECT_EQ(NoOffsetsReason(big, nullptr), "This game has too many combinations for exact matrix offsets");

    TQOV_User_Lotto_DBase u;
    u.Number_Sets = db.User_Number_Sets;
    u.Entries.SetLength(1);
    const int32_t lengths[] = {1, 1, 1};
    // One entry of three sets with one number each.
    u.AllocEntry(0, 3, lengths, loc);
    const uint8_t digits[] = {0, 2, 4};
    for (int s = 0; s < 3; ++s)
        u.Entries[0].Numbers[s][0] = digits[s];
    EXPECT_FALSE(u.OffsetsInRange());
    EXPECT_EQ(u.EntryMatrixOffset(0, loc), 0) << "0 2 4 ranked over 1..9 would be -7";

    // Numbered from 5 the offsets stay the ranks over 1..40.
    for (auto* sets : {&db.Main_Number_Sets, &db.User_Number_Sets, &u.Number_Sets}) {
        sets->SetLength(1);
        setShape((*sets)[0], 5, 40);
        (*sets)[0].Lowest_Value = 5;
    }
    EXPECT_EQ(db.GameKind(), 1);
    EXPECT_TRUE(GameOffsetsInRange(db));
    EXPECT_TRUE(u.OffsetsInRange());
    const uint8_t five[] = {5, 6, 7, 8, 9};
    // The entry was allocated as three sets of one, so it is reshaped to one set of five.
    u.Entries[0].Numbers.SetLength(1);
    u.Entries[0].Numbers[0].SetLength(5);
    for (int i = 0; i < 5; ++i)
        u.Entries[0].Numbers[0][i] = five[i];
    // 281017 = C(39, 4) + C(38, 4) + C(37, 4) + C(36, 4) + 1 = 82251 + 73815 + 66045 + 58905 + 1:
    // all combinations starting at 1 to 4, then 5-6-7-8-9 itself.
    EXPECT_EQ(u.EntryMatrixOffset(0, loc), 281017) << "the rank of 5..9 over 1..40";
    // Moving only the lowest value back to 0 takes the offsets away again.
    db.Main_Number_Sets[0].Lowest_Value = 0;
    EXPECT_FALSE(GameOffsetsInRange(db));
}
