// The finder's kept table in both of its forms (a rank where C(H, k) < 2^32,
// a mask beyond), counted in one table and in passes, against a plain count;
// counts whose bound on the kept combinations passes the memory limit while
// the combinations themselves fit; and counts shared with a helper thread.
#include "modules/shared/finder/combination_finder.h"
#include "modules/shared/finder/waiting_thread.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace qov_finder;

namespace {

using Draws = std::vector<std::vector<int32_t>>;

struct Row {
    std::vector<int32_t> numbers;
    int32_t count = 0;
    int32_t first_draw = 0;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Row& r)
{
    for (const int32_t v : r.numbers)
        os << v << ' ';
    return os << "x" << r.count << " @" << r.first_draw;
}

struct Plain {
    std::vector<Row> rows; // held at least `keep` times, in listing order
    std::size_t distinct = 0;
    int32_t minimum = 0, maximum = 0;
};

// Every k-subset of every draw (k <= 8) written out as its numbers, one a
// byte, and grouped by sorting; listed by smallest number, then by first
// meeting (draw order, and in a draw the order of the subsets' numbers).
Plain plainCount(const Draws& draws, int32_t k, int32_t keep)
{
    struct Seen {
        uint64_t key; // the numbers from the highest byte down: sorts like them
        int64_t sequence;
        int32_t draw;
    };
    std::vector<Seen> all;
    for (std::size_t d = 0; d < draws.size(); ++d) {
        std::vector<int32_t> numbers = draws[d];
        std::sort(numbers.begin(), numbers.end());
        const std::size_t n = numbers.size();
        if (static_cast<std::size_t>(k) > n)
            continue;
        std::vector<bool> pick(n, false);
        std::fill(pick.begin(), pick.begin() + k, true);
        do {
            uint64_t key = 0;
            int32_t at = 0;
            for (std::size_t i = 0; i < n; ++i)
                if (pick[i])
                    key |= static_cast<uint64_t>(numbers[i]) << (56 - 8 * at++);
            all.push_back({key, static_cast<int64_t>(all.size()), static_cast<int32_t>(d)});
        } while (std::prev_permutation(pick.begin(), pick.end()));
    }
    std::sort(all.begin(), all.end(),
              [](const Seen& a, const Seen& b) { return std::tie(a.key, a.sequence) < std::tie(b.key, b.sequence); });
    Plain p;
    std::vector<std::pair<Seen, int32_t>> groups; // first meeting, count
    for (const Seen& s : all) {
        if (!groups.empty() && groups.back().first.key == s.key)
            ++groups.back().second;
        else
            groups.push_back({s, 1});
    }
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
        return std::make_pair(a.first.key >> 56, a.first.sequence) <
               std::make_pair(b.first.key >> 56, b.first.sequence);
    });
    for (const auto& [first, count] : groups) {
        ++p.distinct;
        p.minimum = p.minimum == 0 ? count : std::min(p.minimum, count);
        p.maximum = std::max(p.maximum, count);
        if (count < keep)
            continue;
        Row row{{}, count, first.draw};
        for (int32_t i = 0; i < k; ++i)
            row.numbers.push_back(static_cast<int32_t>((first.key >> (56 - 8 * i)) & 0xFF));
        p.rows.push_back(row);
    }
    return p;
}

std::vector<Row> rowsOf(const CombinationFinder& f)
{
    std::vector<Row> rows;
    for (std::size_t i = 0; i < f.TableSize(); ++i) {
        const FoundCombination c = f.At(i);
        rows.push_back({c.Numbers(f.Base()), c.count, c.first_draw});
    }
    return rows;
}

// Fresh draws and copies of earlier ones with a number or two changed, so
// that large subsets repeat too.
Draws history(int32_t highest, int32_t picks, int32_t count, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<int32_t> pool(static_cast<std::size_t>(highest));
    for (int32_t i = 0; i < highest; ++i)
        pool[static_cast<std::size_t>(i)] = i + 1;
    Draws draws;
    for (int32_t d = 0; d < count; ++d) {
        std::shuffle(pool.begin(), pool.end(), rng);
        if (!draws.empty() && rng() % 3 == 0) {
            std::vector<int32_t> copy = draws[rng() % draws.size()];
            for (const int32_t v : pool) {
                if (std::find(copy.begin(), copy.end(), v) == copy.end()) {
                    copy[rng() % copy.size()] = v;
                    break;
                }
            }
            std::shuffle(copy.begin(), copy.end(), rng);
            draws.push_back(copy);
        } else {
            draws.emplace_back(pool.begin(), pool.begin() + picks);
        }
    }
    return draws;
}

void load(CombinationFinder& f, int32_t highest, const Draws& draws)
{
    ASSERT_EQ(f.Reset(highest), FinderStatus::kOk);
    for (const auto& d : draws)
        f.AddDraw(std::span<const int32_t>(d));
}

const char* nameOf(FinderMethod m)
{
    switch (m) {
    case FinderMethod::kAuto:
        return "auto";
    case FinderMethod::kRankTable:
        return "rank table";
    case FinderMethod::kSubsetHash:
        return "subset hash";
    case FinderMethod::kDrawPairs:
        return "draw pairs";
    }
    return "?";
}

struct TableCase {
    const char* name;
    int32_t highest, picks, draws, k;
    uint64_t entry_bytes; // 12 for a rank, 24 for a mask
    bool rank_table;      // whether one counter a combination can be had
    bool rank_passes;     // whether rank ranges can be counted in passes
};

class KeptTable : public ::testing::TestWithParam<TableCase> {};

// One table and passes, every method: the same rows in the same order, with
// the same counts, first draws, minimum, maximum and distinct count as the
// plain count, in whichever form the table keeps them.
TEST_P(KeptTable, BothFormsMatchAPlainCountInOneTableAndInPasses)
{
    const TableCase& tc = GetParam();
    const Draws draws = history(tc.highest, tc.picks, tc.draws, 4242u + static_cast<uint32_t>(tc.k));
    CombinationFinder f;
    load(f, tc.highest, draws);
    EXPECT_EQ(f.EntryBytes(tc.k), tc.entry_bytes);
    const Plain plain = plainCount(draws, tc.k, 2);
    ASSERT_FALSE(plain.rows.empty());
    std::vector<std::string> sortedTexts;
    for (const Row& r : plain.rows) {
        std::string text;
        for (const int32_t v : r.numbers)
            text += (text.empty() ? "" : " - ") + std::string(v < 10 ? "0" : "") + std::to_string(v);
        sortedTexts.push_back(text);
    }
    std::sort(sortedTexts.begin(), sortedTexts.end());
    for (const FinderMethod method :
         {FinderMethod::kAuto, FinderMethod::kRankTable, FinderMethod::kSubsetHash, FinderMethod::kDrawPairs}) {
        for (const bool passes : {false, true}) {
            if (method == FinderMethod::kRankTable && !(passes ? tc.rank_passes : tc.rank_table))
                continue;
            SCOPED_TRACE(std::string(nameOf(method)) + (passes ? ", in passes" : ", one table"));
            SearchOptions options;
            options.method = method;
            SearchEstimate e = f.Estimate(tc.k, options);
            ASSERT_EQ(e.status, FinderStatus::kOk);
            while (passes && e.status == FinderStatus::kOk && e.passes < 2) {
                options.memory_limit = e.memory_bytes - 1;
                e = f.Estimate(tc.k, options);
            }
            ASSERT_EQ(e.status, FinderStatus::kOk);
            EXPECT_EQ(e.passes > 1, passes);
            ASSERT_EQ(f.Search(tc.k, options), FinderStatus::kOk);
            EXPECT_EQ(rowsOf(f), plain.rows);
            EXPECT_EQ(f.Minimum(), plain.minimum);
            EXPECT_EQ(f.Maximum(), plain.maximum);
            EXPECT_EQ(static_cast<uint64_t>(f.Distinct()), plain.distinct);
            // A listed row's text finds its own position.
            const std::size_t middle = f.TableSize() / 2;
            EXPECT_EQ(f.FindText(f.At(middle).Text()), static_cast<int32_t>(middle));
            // The text order lists the texts as a sorted list shows them.
            Positions order;
            ASSERT_EQ(f.TextOrder(order), FinderStatus::kOk);
            std::vector<std::string> ordered;
            for (const int32_t i : order)
                ordered.push_back(f.At(static_cast<std::size_t>(i)).Text());
            EXPECT_EQ(ordered, sortedTexts);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Games, KeptTable,
                         ::testing::Values(
                             // C(49, 4) = 211,876 and C(80, 7) = 3,176,716,400 ranks fit 32 bits.
                             TableCase{"FourOf49", 49, 6, 15000, 4, 12, true, true},
                             TableCase{"SevenOf80", 80, 12, 400, 7, 12, false, true},
                             // C(80, 8) = 28,987,537,150 and C(128, 6) = 5,423,611,200 do not.
                             TableCase{"EightOf80", 80, 12, 600, 8, 24, false, false},
                             TableCase{"SixOf128", 128, 8, 12000, 6, 24, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Bytes a list keeps per listed row, as the windows ask.
constexpr uint64_t kRowBytes = sizeof(int32_t);

// The pairs bound the repeated subsets well above their number. A limit that
// holds the combinations found and their rows, but not as many as the bound
// names, counts in passes whose table grows to what is found, in every method.
TEST(KeptTable, ACountWhoseBoundPassesTheLimitStillCountsWhatFits)
{
    const Draws draws = history(80, 20, 200, 77);
    CombinationFinder f;
    load(f, 80, draws);
    const Plain plain = plainCount(draws, 4, 2);
    const uint64_t needed = plain.rows.size() * (f.EntryBytes(4) + kRowBytes);
    for (const FinderMethod method :
         {FinderMethod::kAuto, FinderMethod::kRankTable, FinderMethod::kSubsetHash, FinderMethod::kDrawPairs}) {
        SCOPED_TRACE(nameOf(method));
        SearchOptions options;
        options.method = method;
        options.listing_bytes = kRowBytes;
        options.memory_limit = needed + needed / 4;
        const SearchEstimate e = f.Estimate(4, options);
        ASSERT_GT(e.result_bound * (f.EntryBytes(4) + kRowBytes), Count128(options.memory_limit))
            << "the bound alone does not fit";
        ASSERT_EQ(e.status, FinderStatus::kOk);
        EXPECT_GE(e.passes, 2);
        EXPECT_LE(e.memory_bytes, options.memory_limit);
        ASSERT_EQ(f.Search(4, options), FinderStatus::kOk);
        EXPECT_EQ(rowsOf(f), plain.rows);
        EXPECT_EQ(static_cast<uint64_t>(f.Distinct()), plain.distinct);
        EXPECT_EQ(f.Maximum(), plain.maximum);

        // Just too little for what is found: refused, with no table, naming
        // more than the limit.
        options.memory_limit = needed - 1;
        EXPECT_EQ(f.Search(4, options), FinderStatus::kMemoryLimit);
        EXPECT_EQ(f.TableSize(), 0u);
        EXPECT_EQ(f.Size(), 0);
        EXPECT_EQ(f.LastEstimate().status, FinderStatus::kMemoryLimit);
        EXPECT_GT(f.LastEstimate().memory_bytes, options.memory_limit);
    }
}

// A combination held by hundreds of draws among few subsets: a rank count
// of small counts still gives its count exactly, at every count around the
// largest a byte holds.
TEST(KeptTable, CountsPastTwoHundredAndFiftyFiveAreExact)
{
    for (const int32_t held : {254, 255, 256, 300, 1000}) {
        SCOPED_TRACE("01 - 02 - 03 held " + std::to_string(held) + " times");
        std::mt19937 rng(static_cast<uint32_t>(held));
        Draws draws;
        for (int32_t d = 0; d < 2000; ++d) {
            std::vector<int32_t> others(46);
            for (int32_t i = 0; i < 46; ++i)
                others[static_cast<std::size_t>(i)] = i + 4;
            std::shuffle(others.begin(), others.end(), rng);
            if (d < held)
                draws.push_back({1, 2, 3, others[0], others[1], others[2]});
            else
                draws.push_back({others[0], others[1], others[2], others[3], others[4], others[5]});
        }
        CombinationFinder f;
        load(f, 49, draws);
        SearchOptions options;
        options.method = FinderMethod::kRankTable;
        ASSERT_EQ(f.Search(3, options), FinderStatus::kOk);
        const Plain plain = plainCount(draws, 3, 2);
        EXPECT_EQ(rowsOf(f), plain.rows);
        EXPECT_EQ(f.Maximum(), held);
        EXPECT_EQ(f.Minimum(), plain.minimum);
        EXPECT_EQ(static_cast<uint64_t>(f.Distinct()), plain.distinct);
        ASSERT_GT(f.TableSize(), 0u);
        EXPECT_EQ(f.At(0).count, held);
    }
}

// Whether a threshold lists everything the table keeps, told without a copy
// of the rows, agrees with the listing itself, limits included.
TEST(KeptTable, ListsAllAgreesWithTheListing)
{
    const Draws draws = history(49, 6, 3000, 91);
    CombinationFinder f;
    load(f, 49, draws);
    for (const int32_t keep : {1, 2, 3}) {
        SearchOptions options;
        options.keep_from = keep;
        ASSERT_EQ(f.Search(4, options), FinderStatus::kOk);
        Positions order;
        ASSERT_EQ(f.TextOrder(order), FinderStatus::kOk);
        for (const int32_t threshold : {0, 1, 2, 3, 4, f.Maximum() + 1}) {
            SCOPED_TRACE("kept from " + std::to_string(keep) + ", listed from " + std::to_string(threshold));
            CountLimits listedLimits{f.Minimum() + 1, f.Maximum() - 1};
            CountLimits toldLimits = listedLimits;
            std::vector<int32_t> found;
            const FinderStatus status = f.ListAtThreshold(threshold, found, listedLimits, order);
            const bool all = status == FinderStatus::kOk && found.size() == f.TableSize();
            EXPECT_EQ(f.ListsAll(threshold, toldLimits), all);
            if (all) {
                EXPECT_EQ(std::vector<int32_t>(order.begin(), order.end()), found);
                EXPECT_EQ(toldLimits.minimum, listedLimits.minimum);
                EXPECT_EQ(toldLimits.maximum, listedLimits.maximum);
            }
        }
    }
}

// A count large enough to share: the helper thread counts the combinations
// from some smallest number up beside the caller, each in its own counters
// and stretches of the table.
struct SharedCase {
    const char* name;
    int32_t highest, picks, draws, k;
};

class SharedCount : public ::testing::TestWithParam<SharedCase> {};

bool twoProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) >= 2;
}

// The rows in listing order, their counts (past 255 too, which byte counters
// count again wider) and first draws, and the figures are those of a plain
// count, and so is the text order; the progress never goes back.
TEST_P(SharedCount, MatchesAPlainCountAndItsProgressOnlyGrows)
{
    const SharedCase& tc = GetParam();
    const Draws draws = history(tc.highest, tc.picks, tc.draws, 9000u + static_cast<uint32_t>(tc.k));
    CombinationFinder f;
    load(f, tc.highest, draws);
    const Plain plain = plainCount(draws, tc.k, 2);
    ASSERT_FALSE(plain.rows.empty());
    WaitingThread helper;
    SearchOptions options;
    options.method = FinderMethod::kRankTable;
    options.helper = &helper;
    std::vector<int32_t> percents;
    ASSERT_EQ(f.Search(tc.k, options,
                       [&](int32_t percent) {
                           percents.push_back(percent);
                           return true;
                       }),
              FinderStatus::kOk);
    if (twoProcessors()) {
        EXPECT_GE(helper.Given(), 1) << "the count was not shared";
    }
    EXPECT_EQ(rowsOf(f), plain.rows);
    EXPECT_EQ(f.Minimum(), plain.minimum);
    EXPECT_EQ(f.Maximum(), plain.maximum);
    EXPECT_EQ(static_cast<uint64_t>(f.Distinct()), plain.distinct);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    // The text order, which the helper shares where the table is large and
    // fills most ranks, is the one the caller makes alone.
    Positions shared, alone;
    ASSERT_EQ(f.TextOrder(shared, {}, &helper), FinderStatus::kOk);
    ASSERT_EQ(f.TextOrder(alone), FinderStatus::kOk);
    EXPECT_EQ(shared, alone);
}

INSTANTIATE_TEST_SUITE_P(Games, SharedCount,
                         ::testing::Values(
                             // Each pair held about 500 times.
                             SharedCase{"PairsOf49", 49, 6, 40000, 2}, SharedCase{"FoursOf49", 49, 6, 30000, 4},
                             SharedCase{"ThreesOf80", 80, 20, 300, 3}, SharedCase{"FivesOf40", 40, 10, 2000, 5},
                             SharedCase{"SixesOf36", 36, 12, 400, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// A cancel stops both threads; the helper then serves the next count.
TEST(SharedCount, ACancelStopsBothAndTheNextCountIsWhole)
{
    const Draws draws = history(49, 6, 40000, 31);
    CombinationFinder f;
    load(f, 49, draws);
    WaitingThread helper;
    SearchOptions options;
    options.method = FinderMethod::kRankTable;
    options.helper = &helper;
    EXPECT_EQ(f.Search(4, options, [](int32_t percent) { return percent == 0; }), FinderStatus::kCancelled);
    EXPECT_TRUE(helper.Wait_For(0)) << "the helper still counts";
    ASSERT_EQ(f.Search(4, options), FinderStatus::kOk);
    EXPECT_EQ(rowsOf(f), plainCount(draws, 4, 2).rows);
}

} // namespace
