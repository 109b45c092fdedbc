// The benchmark program's main: Google Benchmark's own steps, then the end of
// the fixtures and the application while Qt is whole; or one task of a
// measurement that needs a process of its own.
#include "bench/bench_app.h"

#include <benchmark/benchmark.h>

#include <cstring>

int main(int argc, char** argv)
{
    // A measurement in a process of its own (bench_app.h).
    if (argc == 2 && std::strncmp(argv[1], qov_bench::kChildOption, sizeof(qov_bench::kChildOption) - 1) == 0)
        return qov_bench::Run_Child_Task(argv[1] + sizeof(qov_bench::kChildOption) - 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qov_bench::End();
    return 0;
}
