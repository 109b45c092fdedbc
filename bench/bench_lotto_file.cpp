// Loading a 10,000-draw database and rebuilding its machine and ball-set lists.
#include "sample_db.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unistd.h>

namespace {

const std::string& sampleFile()
{
    static const std::string path = [] {
        std::string p = "/tmp/qov_bench_" + std::to_string(::getpid()) + ".qvx";
        TQOV_Lotto db;
        qov_sample::MakeSampleDatabase(db, 10000);
        db.File_Name = p;
        std::string loc;
        if (!db.SaveToFile(loc))
            std::abort();
        std::atexit([] { ::unlink(sampleFile().c_str()); });
        return p;
    }();
    return path;
}

void BM_LoadWholeDatabase(benchmark::State& state)
{
    TQOV_Lotto db;
    db.File_Name = sampleFile();
    std::string loc;
    for (auto _ : state) {
        if (!db.LoadFromFile(false, loc))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(db.Draws.Data());
    }
    state.counters["draws"] = db.Draws.Length();
}
BENCHMARK(BM_LoadWholeDatabase)->Unit(benchmark::kMillisecond);

void BM_LoadIntoFreshObject(benchmark::State& state)
{
    std::string loc;
    for (auto _ : state) {
        TQOV_Lotto db;
        db.File_Name = sampleFile();
        if (!db.LoadFromFile(false, loc))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(db.Draws.Data());
    }
}
BENCHMARK(BM_LoadIntoFreshObject)->Unit(benchmark::kMillisecond);

void BM_LoadHeaderOnly(benchmark::State& state)
{
    std::string loc;
    for (auto _ : state) {
        TQOV_Lotto_Temp db;
        db.File_Name = sampleFile();
        benchmark::DoNotOptimize(db.LoadFromFile(true, loc));
    }
}
BENCHMARK(BM_LoadHeaderOnly)->Unit(benchmark::kMicrosecond);

void BM_BuildMachineStats(benchmark::State& state)
{
    TQOV_Lotto db;
    db.File_Name = sampleFile();
    std::string loc;
    if (!db.LoadFromFile(false, loc))
        state.SkipWithError("load failed");
    for (auto _ : state) {
        db.BuildMachineStats(loc);
        benchmark::DoNotOptimize(db.Machine_BallSets.Data());
    }
    state.counters["pairs"] = db.Machine_BallSets.Length();
}
BENCHMARK(BM_BuildMachineStats)->Unit(benchmark::kMicrosecond);

} // namespace
