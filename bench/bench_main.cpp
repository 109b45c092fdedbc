// The benchmark program's main: Google Benchmark's own steps, then the end of
// the fixtures and the application while Qt is whole.
#include "bench/bench_app.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qov_bench::End();
    return 0;
}
