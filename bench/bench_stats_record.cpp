// Building the statistics record: the bundled sample game, and a long history
// of a 20-of-80 game.
#include "sample_db.h"
#include "stats_record.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void fill20of80(TQOV_Lotto& db, int draws)
{
    db.Main_Number_Sets.SetLength(1);
    Lotto_Numbers_Framework& set = db.Main_Number_Sets[0];
    set.Title = "Numbers";
    set.Total_Selections = 20;
    set.Highest_Value = 80;
    set.Lowest_Value = 1;
    uint64_t state = 8020;
    db.Draws.SetLength(draws);
    for (TQOV_Database_Structure& d : db.Draws) {
        d.Numbers.SetLength(1);
        d.Numbers[0].SetLength(20);
        bool taken[81] = {};
        for (int i = 0; i < 20;) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            const int n = 1 + static_cast<int>((state >> 33) % 80);
            if (!taken[n]) {
                taken[n] = true;
                d.Numbers[0][i++] = static_cast<uint8_t>(n);
            }
        }
    }
}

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
    fill20of80(db, static_cast<int>(state.range(0)));
    Static_Stats_Framework record;
    for (auto _ : state) {
        qov_stats::Build_Static_Stats(db, record);
        benchmark::DoNotOptimize(record.Draw_Summaries.Data());
    }
    state.counters["draws"] = db.Draws.Length();
}
BENCHMARK(BM_BuildRecord20Of80)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
