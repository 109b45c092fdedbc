// Loading a 10,000-draw database and rebuilding its machine and ball-set lists.
#include "generators/sample_db/sample_db.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unistd.h>

namespace {

// Removed with the static at exit. An atexit handler registered while the
// static was being made ran after it was gone and read a dead name.
struct Bench_File {
    std::string Path;
    // The file is unlinked when this static is destroyed at exit, while Path is still alive.
    ~Bench_File() { ::unlink(Path.c_str()); }
};

// Returns the sample database path; the file is created and saved on the first call only.
const std::string& sampleFile()
{
    // The process id in the name keeps concurrent runs from sharing one file.
    static const Bench_File file{"/tmp/qov_bench_" + std::to_string(::getpid()) + ".qvx"};
    // Runs once, on first use, so no later call pays for building and saving 10,000 draws.
    static const bool saved = [] {
        TQOV_Lotto db;
        qov_sample::MakeSampleDatabase(db, 10000);
        db.File_Name = file.Path;
        std::string loc;
        return db.SaveToFile(loc);
    }();
    // Every benchmark here needs the file, so a failed save stops the program.
    if (!saved)
        std::abort();
    return file.Path;
}

void BM_LoadWholeDatabase(benchmark::State& state)
{
    // One object is reused by every iteration, unlike BM_LoadIntoFreshObject, which builds a new
    // one each time.
    TQOV_Lotto db;
    db.File_Name = sampleFile();
    std::string loc;
    for (auto _ : state) {
        if (!db.LoadFromFile(false, loc))
            state.SkipWithError("load failed");
        // Keeps the loaded draws observable so the load is not optimised away.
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
    // The file is loaded once before timing, so only BuildMachineStats is measured.
    if (!db.LoadFromFile(false, loc))
        state.SkipWithError("load failed");
    for (auto _ : state) {
        db.BuildMachineStats(loc);
        benchmark::DoNotOptimize(db.Machine_BallSets.Data());
    }
    // Reports the list length left by the last build.
    state.counters["pairs"] = db.Machine_BallSets.Length();
}
BENCHMARK(BM_BuildMachineStats)->Unit(benchmark::kMicrosecond);

} // namespace
