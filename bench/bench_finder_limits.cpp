// The combination finder against its limits: the editor's size-4 search on
// 50,000 entries as a user meets it (the window shown, the size picked in its
// box, until the list is filled), and the plain C++ limit of that search: the
// fewest steps that give the same listing (counters indexed by lexicographic
// rank, so that walking them is the text order) with nothing of the finder.
// Goals: both searches under 25 ms and within 1.3 times the limit. The
// count alone as the window runs it, and what the window paints on each
// search, split the box search's time.
#include "bench/bench_app.h"
#include "bench/bench_entries.h"
#include "framework/lotto.h"
#include "framework/user_dbase.h"
#include "generators/sample_db/sample_db.h"
#include "modules/shared/finder/combination_list_model.h"
#include "modules/shared/finder/finder_job.h"
#include "modules/userdb/analysis/combination_search.h"
#include "modules/userdb/udbase_operations.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

namespace {

using namespace qov_analysis;

constexpr int kEntries = 50000;

struct Limits_Host : UDBase_Analysis_Host {
    TQOV_Lotto lotto;
    TQOV_User_Lotto_DBase db;
    TQOV_User_Lotto_DBase* Database() override { return &db; }
    TQOV_Lotto_Misc* Lotto() override { return &lotto; }

    // Random entries of the bundled 6-of-49 game, numbers ascending.
    Limits_Host()
    {
        qov_sample::MakeSampleDatabase(lotto, 0);
        db.Number_Sets = lotto.User_Number_Sets;
        qov_bench::Append_Sample_Entries(db, lotto, kEntries);
    }
};

// The search window shown over the entries, as the user opens it.
struct Shown_Search {
    Limits_Host host;
    TQOV_Tessaly_ComboSearch_Page page{host};

    Shown_Search()
    {
        page.SetupSearch();
        page.show();
        QCoreApplication::processEvents();
    }
};

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Picks size `k` in tab 1's box, as a user does, and waits until the list
// shows the count's result; the seconds it took.
double pickInBox(TQOV_Tessaly_ComboSearch_Page& page, int k)
{
    QComboBox& box = *page.ComboBox[0];
    const auto from = std::chrono::steady_clock::now();
    box.setCurrentIndex(k - 2);
    // Waits as the window's event loop does: asleep until the count's end
    // (or the progress timer) posts an event.
    while (page.Counting(1))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The window shown with no size picked: the next pick searches.
void unpick(TQOV_Tessaly_ComboSearch_Page& page)
{
    page.ComboBox[0]->blockSignals(true);
    page.ComboBox[0]->setCurrentIndex(-1);
    page.ComboBox[0]->blockSignals(false);
}

// The repeated search: size 4 picked again and again in the shown window.
void BM_FinderBoxSearch(benchmark::State& state)
{
    qov_bench::Application();
    Shown_Search shown;
    TQOV_Tessaly_ComboSearch_Page& page = shown.page;
    pickInBox(page, 4); // the first search, measured on its own below
    double cpu = 0;
    for (auto _ : state) {
        unpick(page);
        const double before = cpuSeconds();
        state.SetIterationTime(pickInBox(page, 4));
        cpu += cpuSeconds() - before;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["found"] = page.Lines[0]->Listed();
}
BENCHMARK(BM_FinderBoxSearch)->UseManualTime()->Unit(benchmark::kMillisecond);

// The split of the box search: the count as the window runs it (the entries
// copied into a finder of its own, counted, ordered and listed on a worker)
// with no window. The box search less this is the window's own share.
void BM_FinderBoxCount(benchmark::State& state)
{
    Limits_Host host;
    qov_finder::FinderJob job;
    std::size_t listed = 0;
    for (auto _ : state) {
        auto result = std::make_unique<qov_finder::FinderResult>();
        qov_finder::CombinationFinder& finder = result->finder;
        finder.Reset(49);
        finder.Reserve(host.db.Entries.Length());
        for (int32_t e = 0; e < host.db.Entries.Length(); ++e) {
            const auto& numbers = host.db.Entries[e].Numbers[0];
            finder.AddDraw(std::span<const uint8_t>(numbers.begin(), numbers.end()));
        }
        qov_finder::SearchOptions options;
        options.listing_bytes = qov_finder::kListingBytes;
        job.Start(std::move(result), 4, options, {});
        const std::unique_ptr<qov_finder::FinderResult> done = job.Take();
        if (!done || done->status != qov_finder::FinderStatus::kOk) {
            state.SkipWithError("the count failed");
            break;
        }
        listed = done->all_listed ? done->text_order.size() : done->rows.size();
    }
    state.counters["found"] = static_cast<double>(listed);
}
BENCHMARK(BM_FinderBoxCount)->Unit(benchmark::kMillisecond);

// Counts the paints of a window's widgets and the window's resizes.
struct Paint_Tally : QObject {
    QWidget* window = nullptr;
    int64_t painted = 0, resized = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window)
            ++painted;
        else if (event->type() == QEvent::Resize && watched == window)
            ++resized;
        return false;
    }
};

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// What the window does on each repeated search: the widgets it paints, its
// resizes, and the window thread's time (which includes this loop's waiting
// for the count's end). A search should paint the list and the figures,
// never the whole window, and never resize it.
void BM_FinderBoxSearchPaints(benchmark::State& state)
{
    qov_bench::Application();
    Shown_Search shown;
    TQOV_Tessaly_ComboSearch_Page& page = shown.page;
    pickInBox(page, 4);
    Paint_Tally tally;
    tally.window = &page;
    QCoreApplication::instance()->installEventFilter(&tally);
    double window = 0;
    for (auto _ : state) {
        unpick(page);
        const double before = threadSeconds();
        state.SetIterationTime(pickInBox(page, 4));
        window += threadSeconds() - before;
    }
    QCoreApplication::instance()->removeEventFilter(&tally);
    state.counters["window_thread_ms"] = benchmark::Counter(window * 1000, benchmark::Counter::kAvgIterations);
    state.counters["painted"] =
        benchmark::Counter(static_cast<double>(tally.painted), benchmark::Counter::kAvgIterations);
    state.counters["resized"] =
        benchmark::Counter(static_cast<double>(tally.resized), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FinderBoxSearchPaints)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first search in a newly shown window, in a process of its own.
int firstBoxSearch()
{
    qov_bench::Application();
    Shown_Search shown;
    TQOV_Tessaly_ComboSearch_Page& page = shown.page;
    const double before = cpuSeconds();
    const double seconds = pickInBox(page, 4);
    std::printf("%.9f %.9f %d\n", seconds, cpuSeconds() - before, page.Lines[0]->Listed());
    return 0;
}
[[maybe_unused]] const bool firstBoxRegistered = qov_bench::Add_Child_Task("finder-first-box-search", firstBoxSearch);

void BM_FinderBoxSearchFirst(benchmark::State& state)
{
    double cpu = 0;
    int found = 0;
    for (auto _ : state) {
        const QByteArray out = qov_bench::Run_In_Child("finder-first-box-search");
        double seconds = 0, cpuSeconds = 0;
        if (std::sscanf(out.constData(), "%lf %lf %d", &seconds, &cpuSeconds, &found) != 3) {
            state.SkipWithError("the search in a process of its own failed");
            break;
        }
        state.SetIterationTime(seconds);
        cpu += cpuSeconds;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["found"] = found;
}
BENCHMARK(BM_FinderBoxSearchFirst)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The limit: the entries' numbers, every 4-subset counted at its
// lexicographic rank with its first entry noted, then the ranks walked in
// order, listing the subsets held twice or more, in text order.
class Limit_Count {
public:
    explicit Limit_Count(const TQOV_User_Lotto_DBase& db) : entries_(static_cast<std::size_t>(db.Entries.Length()))
    {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            for (int p = 0; p < 6; ++p)
                entries_[i][static_cast<std::size_t>(p)] = db.Entries[static_cast<int32_t>(i)].Numbers[0][p];
        // Position j (1..K) holding v after a previous value p: the subsets
        // with a smaller value there, summed from p + 1 to v - 1.
        for (int j = 1; j <= K; ++j)
            for (int v = 0; v <= H; ++v)
                before_[static_cast<std::size_t>(j)][static_cast<std::size_t>(v)] =
                    static_cast<uint32_t>(choose(H, K - j + 1) - choose(H - v, K - j + 1));
    }

    // The combinations listed.
    std::size_t Run()
    {
        const std::size_t possible = choose(H, K);
        std::vector<uint16_t> count(possible);
        std::vector<int32_t> first(possible);
        const auto& before = before_;
        for (std::size_t e = 0; e < entries_.size(); ++e) {
            const auto& n = entries_[e];
            for (int a = 0; a < 3; ++a)
                for (int b = a + 1; b < 4; ++b)
                    for (int c = b + 1; c < 5; ++c)
                        for (int d = c + 1; d < 6; ++d) {
                            // before[j][v] - before[j][p] counts the subsets
                            // between the previous number p and v at position j.
                            const uint32_t r = before[1][n[a] - 1] + before[2][n[b] - 1] - before[2][n[a]] +
                                               before[3][n[c] - 1] - before[3][n[b]] + before[4][n[d] - 1] -
                                               before[4][n[c]];
                            if (count[r]++ == 0)
                                first[r] = static_cast<int32_t>(e);
                        }
        }
        listed_.clear();
        for (std::size_t r = 0; r < possible; ++r)
            if (count[r] >= 2)
                listed_.push_back({static_cast<uint32_t>(r), count[r], first[r]});
        benchmark::DoNotOptimize(listed_.data());
        return listed_.size();
    }

private:
    static constexpr int H = 49, K = 4;
    static uint64_t choose(int n, int k)
    {
        if (k < 0 || n < k)
            return 0;
        uint64_t c = 1;
        for (int i = 1; i <= k; ++i)
            c = c * static_cast<uint64_t>(n - k + i) / static_cast<uint64_t>(i);
        return c;
    }
    struct Found {
        uint32_t rank;
        int32_t count, first;
    };
    std::vector<std::array<uint8_t, 6>> entries_;
    // Lexicographic rank: the subsets before a < b < c < d.
    std::array<std::array<uint32_t, H + 1>, K + 1> before_{};
    std::vector<Found> listed_;
};

void BM_FinderBoxSearchLimit(benchmark::State& state)
{
    static Limit_Count limit{Limits_Host().db};
    std::size_t listed = 0;
    for (auto _ : state)
        listed = limit.Run();
    state.counters["found"] = static_cast<double>(listed);
}
BENCHMARK(BM_FinderBoxSearchLimit)->Unit(benchmark::kMillisecond);

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The box search and the limit one after the other, again and again: the
// machine's pace, which changes from second to second, is then the same for
// both, and the median ratio is the goal's figure (at most 1.3).
void BM_FinderBoxSearchAgainstLimit(benchmark::State& state)
{
    qov_bench::Application();
    Shown_Search shown;
    TQOV_Tessaly_ComboSearch_Page& page = shown.page;
    Limit_Count limit{shown.host.db};
    pickInBox(page, 4);
    std::vector<double> box, plain, ratio;
    for (auto _ : state) {
        const auto from = std::chrono::steady_clock::now();
        if (limit.Run() != static_cast<std::size_t>(page.Lines[0]->Listed())) {
            state.SkipWithError("the limit lists other combinations than the window");
            break;
        }
        plain.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count());
        unpick(page);
        box.push_back(pickInBox(page, 4));
        ratio.push_back(box.back() / plain.back());
        state.SetIterationTime(box.back());
    }
    state.counters["box_ms"] = median(box) * 1000;
    state.counters["limit_ms"] = median(plain) * 1000;
    state.counters["ratio"] = median(ratio);
}
BENCHMARK(BM_FinderBoxSearchAgainstLimit)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
