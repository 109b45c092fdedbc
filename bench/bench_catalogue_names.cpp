// New names in a catalogue of many countries and regions none of which the
// user renamed ("New Country", "New Country 2", ...), as the file centre's
// "New Country" and "New Region" find them. Goal: a new name within 10 ms at
// 20,000 entries. And the catalogue's tree filled, as the host's file centre
// does at its start (20,000 countries used to add over a second there).
#include "bench/bench_app.h"
#include "host/shared/qov_catalogue.h"
#include "host/shared/qov_file_list.h"

#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string numbered(const std::string& base, int n)
{
    return n == 1 ? base : base + " " + std::to_string(n);
}

void BM_Catalogue_Unique_Country_Name(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Lotto_DBase_Catalogue catalogue(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n)
        catalogue[n - 1].Name = numbered("New Country", n);
    for (auto _ : state) {
        const std::string name = qov_catalogue::Unique_Country_Name(catalogue, "New Country");
        if (name != numbered("New Country", count + 1))
            state.SkipWithError("wrong name");
        benchmark::DoNotOptimize(name.data());
    }
    state.counters["countries"] = count;
}
BENCHMARK(BM_Catalogue_Unique_Country_Name)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_Catalogue_Unique_Region_Name(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Lotto_DBase_File_Country_Framework country;
    country.Regions.resize(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n)
        country.Regions[n - 1].Name = numbered("New Region", n);
    for (auto _ : state) {
        const std::string name = qov_catalogue::Unique_Region_Name(country, "New Region");
        if (name != numbered("New Region", count + 1))
            state.SkipWithError("wrong name");
        benchmark::DoNotOptimize(name.data());
    }
    state.counters["regions"] = count;
}
BENCHMARK(BM_Catalogue_Unique_Region_Name)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Countries, each with one region.
void BM_Catalogue_Fill_Tree(benchmark::State& state)
{
    qov_bench::Application();
    const int count = static_cast<int>(state.range(0));
    Lotto_DBase_Catalogue catalogue(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) {
        catalogue[n].Name = "Country " + std::to_string(n);
        catalogue[n].Regions.push_back({"North", {}});
    }
    for (auto _ : state) {
        QTreeWidget tree;
        qov_file_list::Set_Up_Tree(tree);
        qov_file_list::Fill_Tree(tree, catalogue, true);
        if (tree.topLevelItemCount() != count)
            state.SkipWithError("nodes lost");
    }
    state.counters["countries"] = count;
}
BENCHMARK(BM_Catalogue_Fill_Tree)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
