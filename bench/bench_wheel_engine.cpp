// The full 49/6 wheel of the sample game (13,983,816 lines) into a text file
// and into a user database.
#include "generators/sample_db/sample_db.h"
#include "modules/wheels/engine/wheel_generator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace {

const std::vector<int32_t> kFullWheel = {49, 1};

// Removed with the static at exit. An atexit handler registered while the
// static was being made ran after it was gone and read a dead name.
struct Bench_File {
    std::string Path;
    ~Bench_File() { ::unlink(Path.c_str()); }
};

const std::string& sampleGame()
{
    // The process id in the name keeps two benchmark runs at the same time from sharing one file;
    // being a function static, the file is named once and removed only at exit.
    static const Bench_File file{"/tmp/qov_bench_wheel_" + std::to_string(::getpid()) + ".qvx"};
    // Runs once, on the first call: the sample game with 10 draws is saved to that path, and every
    // later call returns the same path.
    static const bool saved = [] {
        TQOV_Lotto db;
        qov_sample::MakeSampleDatabase(db, 10);
        db.File_Name = file.Path;
        std::string loc;
        return db.SaveToFile(loc);
    }();
    // A failed save stops the run here, before any benchmark opens a file that was never written.
    if (!saved)
        std::abort();
    return file.Path;
}

// Resident memory of the process in bytes.
int64_t residentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    // Each line of the status file starts with a key; a line that is not VmRSS is skipped up to
    // its newline. The value is in kB, so "VmRSS: 2048 kB" gives 2,097,152 bytes. With no such
    // line, or no file, the result is 0.
    while (status >> key) {
        if (key == "VmRSS:") {
            int64_t kb = 0;
            status >> kb;
            return kb * 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

int64_t heapInUse()
{
    // In glibc, uordblks counts bytes in allocated arena chunks and hblkhd bytes in mmapped
    // blocks, so large allocations are counted too.
    const struct mallinfo2 m = ::mallinfo2();
    return static_cast<int64_t>(m.uordblks + m.hblkhd);
}

void BM_FullWheelToTextFile(benchmark::State& state)
{
    std::string loc;
    TQOV_User_Lotto_DBase user(sampleGame(), loc);
    const std::string out = "/tmp/qov_bench_wheel_" + std::to_string(::getpid()) + ".txt";
    int64_t lines = 0, growth = 0;
    for (auto _ : state) {
        const int64_t before = residentBytes();
        int64_t peak = before;
        // The progress callback samples resident memory on each call, so growth is the highest
        // peak above the start over all iterations.
        const qov_wheel::WheelResult r =
            qov_wheel::GenerateWheelToFile(user.Number_Sets, kFullWheel, out, [&](int64_t, int64_t) {
                peak = std::max(peak, residentBytes());
                return true;
            });
        if (r.Outcome != qov_wheel::WheelOutcome::Done)
            state.SkipWithError("generation failed");
        lines += r.Lines;
        growth = std::max(growth, peak - before);
    }
    ::unlink(out.c_str());
    // kIsRate divides the lines of all iterations by the elapsed time, which is wall-clock time
    // under UseRealTime.
    state.counters["lines_per_s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
    state.counters["rss_growth_KB"] = static_cast<double>(growth) / 1024.0;
}
BENCHMARK(BM_FullWheelToTextFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_FullWheelIntoUserDatabase(benchmark::State& state)
{
    std::string loc;
    int64_t entries = 0, heap = 0, resident = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The database is made and freed with timing paused, so only the generation is timed. Heap
        // and resident growth are taken before the delete.
        auto* user = new TQOV_User_Lotto_DBase(sampleGame(), loc);
        const int64_t heapBefore = heapInUse();
        const int64_t residentBefore = residentBytes();
        state.ResumeTiming();
        const qov_wheel::WheelResult r = qov_wheel::GenerateWheelIntoDatabase(*user, kFullWheel);
        state.PauseTiming();
        if (r.Outcome != qov_wheel::WheelOutcome::Done)
            state.SkipWithError("generation failed");
        entries = user->Entries.Length();
        heap = heapInUse() - heapBefore;
        resident = residentBytes() - residentBefore;
        delete user;
        state.ResumeTiming();
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["heap_MB"] = static_cast<double>(heap) / 1e6;
    state.counters["rss_MB"] = static_cast<double>(resident) / 1e6;
    state.counters["bytes_per_entry"] = entries ? static_cast<double>(heap) / static_cast<double>(entries) : 0.0;
}
BENCHMARK(BM_FullWheelIntoUserDatabase)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
