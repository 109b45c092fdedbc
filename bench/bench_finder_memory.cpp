// A Statistics combinations count on a long history as its worker runs it
// (count, text order and the listing at 2) in a process of its own, so that
// the peak resident size is the count's: 6,000 draws of a 20-of-80 game at
// size 6 keep about 54.6 million combinations. Goal: counted, and the memory
// the count adds within the finder's 1 GiB limit; either failing is an error.
#include "bench/bench_app.h"
#include "modules/shared/finder/finder_job.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace {

using namespace qov_finder;

// The peak resident size of this program since it started: the address
// space's own high-water mark, which unlike the process's maximum does not
// carry over from the benchmark run that started it.
long peakKilobytes()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    long kilobytes = 0;
    while (std::fgets(line, sizeof(line), status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1)
            break;
    std::fclose(status);
    return kilobytes;
}

int countLongHistory()
{
    auto result = std::make_unique<FinderResult>();
    CombinationFinder& f = result->finder;
    f.Reset(80);
    std::mt19937_64 rng(80203000);
    std::vector<int32_t> pool(80);
    std::iota(pool.begin(), pool.end(), 1);
    for (int d = 0; d < 6000; ++d) {
        std::shuffle(pool.begin(), pool.end(), rng);
        f.AddDraw(std::span<const int32_t>(pool.data(), 20));
    }
    const long before = peakKilobytes();
    SearchOptions options;
    options.listing_bytes = kListingBytes;
    const auto from = std::chrono::steady_clock::now();
    FinderJob job;
    job.Start(std::move(result), 6, options);
    const std::unique_ptr<FinderResult> done = job.Take();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    const bool counted = done && done->status == FinderStatus::kOk && done->listing_status == FinderStatus::kOk;
    const std::size_t listed = !done ? 0 : done->all_listed ? done->text_order.size() : done->rows.size();
    std::printf("%d %.6f %ld %ld %zu\n", counted ? 1 : 0, seconds, before, peakKilobytes(), listed);
    return 0;
}
[[maybe_unused]] const bool longHistoryRegistered = qov_bench::Add_Child_Task("finder-long-history", countLongHistory);

void BM_FinderTabLongHistory(benchmark::State& state)
{
    for (auto _ : state) {
        const QByteArray out = qov_bench::Run_In_Child("finder-long-history");
        int counted = 0;
        double seconds = 0;
        long before = 0, peak = 0;
        std::size_t listed = 0;
        if (std::sscanf(out.constData(), "%d %lf %ld %ld %zu", &counted, &seconds, &before, &peak, &listed) != 5 ||
            !counted) {
            state.SkipWithError("the count in a process of its own was refused or failed");
            return;
        }
        state.SetIterationTime(seconds);
        const double addedMB = static_cast<double>(peak - before) / 1024.0;
        state.counters["listed"] = static_cast<double>(listed);
        state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
        state.counters["count_MB"] = addedMB;
        if (addedMB > static_cast<double>(kDefaultMemoryLimit >> 20)) {
            state.SkipWithError("the count took more memory than its limit");
            return;
        }
    }
}
BENCHMARK(BM_FinderTabLongHistory)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
