// The benchmark program's main: Google Benchmark's own steps, then the end of
// the fixtures and the application while Qt is whole; or one task of a
// measurement that needs a process of its own. A run in which a benchmark
// reported an error ends with a failure, so a script or check sees it.
#include "bench/bench_app.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The reporter the flags ask for, noting whether any run reported an error.
class Error_Noting_Reporter : public benchmark::BenchmarkReporter {
public:
    explicit Error_Noting_Reporter(benchmark::BenchmarkReporter& Shown) : shown_(Shown) {}

    bool ReportContext(const Context& context) override { return shown_.ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            failed_ = failed_ || run.error_occurred;
        shown_.ReportRuns(runs);
    }
    void Finalize() override { shown_.Finalize(); }

    bool Failed() const { return failed_; }

private:
    benchmark::BenchmarkReporter& shown_;
    bool failed_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    // A measurement in a process of its own (bench_app.h).
    if (argc == 2 && std::strncmp(argv[1], qov_bench::kChildOption, sizeof(qov_bench::kChildOption) - 1) == 0)
        return qov_bench::Run_Child_Task(argv[1] + sizeof(qov_bench::kChildOption) - 1);
    // For the check that an error fails the run: one benchmark that reports one.
    if (std::getenv("QOV_BENCH_FAILING_CASE"))
        benchmark::RegisterBenchmark("BM_Failing_Case", [](benchmark::State& state) {
            for (auto _ : state)
                state.SkipWithError("asked to fail");
        });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The library's own reporter for the flags given; it keeps it itself.
    Error_Noting_Reporter reporter(*benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    qov_bench::End();
    return reporter.Failed() ? 1 : 0;
}
