// The combination finder as a combinations tab runs it: load the draws, count
// size k, list at threshold 2. On the bundled 6-of-49 game and on a generated
// 3,000-draw 20-of-80 history.
#include "modules/shared/finder/combination_finder.h"
#include "modules/shared/finder/combination_list_model.h"
#include "modules/shared/finder/combination_list_view.h"
#include "bench/bench_app.h"
#include "modules/shared/finder/finder_job.h"
#include "generators/sample_db/sample_db.h"

#include <benchmark/benchmark.h>

#include <QAbstractListModel>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <random>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace qov_finder;

using Draws = std::vector<std::vector<int32_t>>;

const Draws& bundledDraws()
{
    static const Draws draws = [] {
        TQOV_Lotto db;
        qov_sample::MakeSampleDatabase(db, qov_sample::kDefaultDraws);
        Draws d;
        for (int32_t i = 0; i < db.Draws.Length(); ++i) {
            const DynArray<uint8_t>& n = db.Draws[i].Numbers[0];
            d.emplace_back(n.Data(), n.Data() + n.Length());
        }
        return d;
    }();
    return draws;
}

Draws randomTwentyOf80(std::size_t count)
{
    std::mt19937_64 rng(80203000);
    std::vector<int32_t> pool(80);
    std::iota(pool.begin(), pool.end(), 1);
    Draws d(count);
    for (auto& draw : d) {
        std::shuffle(pool.begin(), pool.end(), rng);
        draw.assign(pool.begin(), pool.begin() + 20);
    }
    return d;
}

const Draws& twentyOf80()
{
    static const Draws draws = [] {
        std::mt19937_64 rng(80203000);
        std::vector<int32_t> pool(80);
        std::iota(pool.begin(), pool.end(), 1);
        Draws d(3000);
        for (auto& draw : d) {
            std::shuffle(pool.begin(), pool.end(), rng);
            draw.assign(pool.begin(), pool.begin() + 20);
        }
        return d;
    }();
    return draws;
}

void runSearch(benchmark::State& state, const Draws& draws, int32_t highest, int32_t k,
               const SearchOptions& options = {})
{
    CombinationFinder f;
    std::vector<int32_t> found;
    for (auto _ : state) {
        f.Reset(highest);
        for (const auto& d : draws)
            f.AddDraw(std::span<const int32_t>(d));
        const FinderStatus status = f.Search(k, options, [](int32_t) { return true; });
        if (status != FinderStatus::kOk) {
            state.SkipWithError("search refused");
            return;
        }
        CountLimits limits{f.Minimum(), f.Maximum()};
        f.ListAtThreshold(2, found, limits);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["listed"] = static_cast<double>(found.size());
    state.counters["distinct"] = static_cast<double>(f.Distinct());
    state.counters["max"] = f.Maximum();
    state.counters["method"] = static_cast<double>(f.Method());
    state.counters["MB_predicted"] = static_cast<double>(f.Estimate(k).memory_bytes) / (1 << 20);
}

void BM_FinderBundled(benchmark::State& state)
{
    runSearch(state, bundledDraws(), 49, static_cast<int32_t>(state.range(0)));
}
BENCHMARK(BM_FinderBundled)->DenseRange(2, 6)->Unit(benchmark::kMillisecond);

// The editor's search on 50,000 random 6-of-49 entries, as its worker runs it:
// the count, the text order and the default listing.
void BM_FinderEditorEntries(benchmark::State& state)
{
    static const Draws entries = [] {
        std::mt19937 rng(20261215);
        std::vector<int32_t> pool(49);
        std::iota(pool.begin(), pool.end(), 1);
        Draws d(50000);
        for (auto& e : d) {
            std::shuffle(pool.begin(), pool.end(), rng);
            e.assign(pool.begin(), pool.begin() + 6);
            std::sort(e.begin(), e.end());
        }
        return d;
    }();
    const int32_t k = static_cast<int32_t>(state.range(0));
    CombinationFinder f;
    Positions order;
    std::vector<int32_t> found;
    for (auto _ : state) {
        f.Reset(49);
        for (const auto& e : entries)
            f.AddDraw(std::span<const int32_t>(e));
        if (f.Search(k, {}, [](int32_t) { return true; }) != FinderStatus::kOk ||
            f.TextOrder(order) != FinderStatus::kOk) {
            state.SkipWithError("search refused");
            return;
        }
        CountLimits limits{f.Minimum(), f.Maximum()};
        f.ListAtThreshold(2, found, limits, order);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["listed"] = static_cast<double>(found.size());
}
BENCHMARK(BM_FinderEditorEntries)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_Finder20Of80(benchmark::State& state)
{
    runSearch(state, twentyOf80(), 80, static_cast<int32_t>(state.range(0)));
}
BENCHMARK(BM_Finder20Of80)->Arg(3)->Arg(4)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

// The planner's choice across history lengths: draws, k, then the method
// (0 its own choice, 1 rank table, 2 subset hash, 3 draw pairs). The chosen
// method should run about as fast as the fastest forced one at every length.
void BM_FinderPlan20Of80(benchmark::State& state)
{
    static const Draws all = randomTwentyOf80(10000);
    const Draws draws(all.begin(), all.begin() + state.range(0));
    SearchOptions options;
    options.method = static_cast<FinderMethod>(state.range(2));
    runSearch(state, draws, 80, static_cast<int32_t>(state.range(1)), options);
}
BENCHMARK(BM_FinderPlan20Of80)
    ->ArgsProduct({benchmark::CreateDenseRange(1000, 10000, 1000), {3}, {0, 1, 2, 3}})
    ->ArgsProduct({{1000, 3000, 6000}, {4, 5, 6, 7}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

// Bits of 4,096 words: 0 the compiler's builtin in a generic build, 1 the
// portable count, 2 CountBits (inline: the instruction where the processor
// has it), 3 the instruction itself in a loop built for it (the goal).
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("popcnt")))
#endif
int64_t instructionBits(const std::vector<uint64_t>& words)
{
    int64_t total = 0;
    for (const uint64_t w : words) {
        benchmark::DoNotOptimize(w);
        total += __builtin_popcountll(w);
    }
    return total;
}

void BM_FinderCountBits(benchmark::State& state)
{
    std::mt19937_64 rng(64);
    std::vector<uint64_t> words(4096);
    for (uint64_t& w : words)
        w = rng();
    const int64_t way = state.range(0);
    if (way == 3 && !HasPopcountInstruction()) {
        state.SkipWithError("no popcount instruction");
        return;
    }
    for (auto _ : state) {
        int64_t total = 0;
        if (way == 3) {
            total = instructionBits(words);
        } else {
            for (const uint64_t w : words) {
                benchmark::DoNotOptimize(w);
                total += way == 0 ? __builtin_popcountll(w) : way == 1 ? CountBitsPortable(w) : CountBits(w);
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(words.size()));
}
BENCHMARK(BM_FinderCountBits)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// What a combinations tab does for a size: copy the draws, count, order by
// text and list at 2 on the worker, move the rows into the model and make the
// texts of a first screen (40 rows). The peak resident size of the process is reported
// as well (run one size alone for its own peak).
void runTab(benchmark::State& state, const Draws& draws, int32_t highest)
{
    const int32_t k = static_cast<int32_t>(state.range(0));
    int32_t listed = 0;
    for (auto _ : state) {
        auto result = std::make_unique<FinderResult>();
        result->finder.Reset(highest);
        for (const auto& d : draws)
            result->finder.AddDraw(std::span<const int32_t>(d));
        SearchOptions options;
        options.listing_bytes = kListingBytes;
        FinderJob job;
        job.Start(std::move(result), k, options);
        std::unique_ptr<FinderResult> shown = job.Take();
        if (!shown || shown->status != FinderStatus::kOk) {
            state.SkipWithError("search refused");
            return;
        }
        TQOV_Combination_List_Model model;
        model.Show_Listing(std::move(shown), true);
        for (int r = 0; r < 40 && r < model.rowCount(); ++r)
            benchmark::DoNotOptimize(model.index(r, 0).data());
        listed = model.Listed();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["listed"] = listed;
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_Tab20Of80(benchmark::State& state) { runTab(state, twentyOf80(), 80); }
BENCHMARK(BM_Tab20Of80)->Arg(4)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(1);

// Text typed in a combinations list as long as a 20-of-80 "Above 1 incl."
// listing (20,576,560 rows, in text order): each key finds its row by
// halving the list, so one costs microseconds, not a pass over the rows.
class Sorted_Texts : public QAbstractListModel {
public:
    explicit Sorted_Texts(int Rows) : rows_(Rows) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return QStringLiteral("%1").arg(index.row(), 8, 10, QLatin1Char('0'));
    }

private:
    int rows_;
};

void BM_CombinationListTypedText(benchmark::State& state)
{
    qov_bench::Application();
    Sorted_Texts model(20'576'560);
    TQOV_Combination_List_View view;
    view.setModel(&model);
    view.resize(200, 300);
    const QString typed[] = {QStringLiteral("2"), QStringLiteral("15"), QStringLiteral("0999"), QStringLiteral("x")};
    for (auto _ : state) {
        for (const QString& text : typed) {
            view.keyboardSearch(QString()); // a new text
            view.keyboardSearch(text);
        }
        benchmark::DoNotOptimize(view.currentIndex().row());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(typed)));
}
BENCHMARK(BM_CombinationListTypedText)->Unit(benchmark::kMicrosecond);

} // namespace
