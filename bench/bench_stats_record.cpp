// Building the statistics record: the bundled sample game, and a long history
// of a 20-of-80 game.
#include "bench/bench_games.h"
#include "generators/sample_db/sample_db.h"
#include "framework/stats_record.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void BM_BuildRecordBundledDatabase(benchmark::State& state)
{
    TQOV_Lotto db;
    qov_sample::MakeSampleDatabase(db, qov_sample::kDefaultDraws);
    Static_Stats_Framework record;
    for (auto _ : state) {
        qov_stats::Build_Static_Stats(db, record);
        benchmark::DoNotOptimize(record.Draw_Summaries.Data());
    }
    state.counters["draws"] = db.Draws.Length();
}
BENCHMARK(BM_BuildRecordBundledDatabase)->Unit(benchmark::kMillisecond);

void BM_BuildRecord20Of80(benchmark::State& state)
{
    TQOV_Lotto db;
    qov_bench::Fill_20_Of_80(db, static_cast<int>(state.range(0)));
    Static_Stats_Framework record;
    for (auto _ : state) {
        qov_stats::Build_Static_Stats(db, record);
        benchmark::DoNotOptimize(record.Draw_Summaries.Data());
    }
    state.counters["draws"] = db.Draws.Length();
}
BENCHMARK(BM_BuildRecord20Of80)->Arg(100000)->Unit(benchmark::kMillisecond);

// Into a new record each time, the old one freed afterwards (as the host
// rebuilds): nothing to reuse.
void BM_BuildFreshRecord20Of80(benchmark::State& state)
{
    TQOV_Lotto db;
    qov_bench::Fill_20_Of_80(db, static_cast<int>(state.range(0)));
    Static_Stats_Framework previous;
    for (auto _ : state) {
        Static_Stats_Framework record;
        qov_stats::Build_Static_Stats(db, record);
        benchmark::DoNotOptimize(record.Draw_Summaries.Data());
        previous = std::move(record);
    }
    state.counters["draws"] = db.Draws.Length();
}
BENCHMARK(BM_BuildFreshRecord20Of80)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
