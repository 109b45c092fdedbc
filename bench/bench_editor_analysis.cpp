// The editor's analysis windows: the combination search over 50,000 entries
// for sizes 2 to 6 (goal: size 4 under 25 ms, the first search in a new window
// too, measured in a process of its own; the CPU column counts every thread),
// and the summary window kept in step while 10,000 entries are added one by
// one (goal: one update under 50 us). "page_faults" counts the fresh pages a
// search takes from the system.
#include "bench/bench_app.h"
#include "bench/bench_entries.h"
#include "modules/userdb/analysis/combination_search.h"
#include "modules/shared/finder/combination_list_model.h"

#include <QCoreApplication>

#include <chrono>
#include <thread>
#include "framework/lotto.h"
#include "generators/sample_db/sample_db.h"
#include "modules/userdb/analysis/summary_list.h"
#include "modules/userdb/udbase_operations.h"
#include "framework/user_dbase.h"

#include <QApplication>
#include <QComboBox>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <random>

namespace {

using namespace qov_analysis;

void ensureApplication()
{
    qov_bench::Application();
}

struct Bench_Host : UDBase_Analysis_Host {
    TQOV_Lotto lotto;
    TQOV_User_Lotto_DBase db;
    TQOV_User_Lotto_DBase* Database() override { return &db; }
    TQOV_Lotto_Misc* Lotto() override { return &lotto; }

    Bench_Host()
    {
        qov_sample::MakeSampleDatabase(lotto, 0);
        db.Number_Sets = lotto.User_Number_Sets;
    }

    // Count random entries of the bundled game, numbers ascending.
    void Fill(int Count) { qov_bench::Append_Sample_Entries(db, lotto, Count); }
};

// Waits for the tab's count as the window's poll would see it end.
void settle(TQOV_Tessaly_ComboSearch_Page& page)
{
    while (page.Counting(1)) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        QCoreApplication::processEvents();
    }
}

long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The window with size `k` chosen on tab 1 and nothing searched yet.
void chooseSize(TQOV_Tessaly_ComboSearch_Page& page, int k)
{
    page.SetupSearch();
    page.ComboBox[0]->blockSignals(true);
    page.ComboBox[0]->setCurrentIndex(k - 2);
    page.ComboBox[0]->blockSignals(false);
}

// One search of the window's tab 1, until its list and frames are shown.
void search(TQOV_Tessaly_ComboSearch_Page& page)
{
    page.SearchTab(1);
    settle(page);
    page.UpdateRangeFrames();
}

// A whole search of one size on 50,000 entries, until its list is shown.
void BM_Editor_Combination_Search(benchmark::State& state)
{
    ensureApplication();
    Bench_Host host;
    host.Fill(50000);
    TQOV_Tessaly_ComboSearch_Page page(host);
    chooseSize(page, static_cast<int>(state.range(0)));
    const long faults = pageFaults();
    for (auto _ : state)
        search(page);
    state.counters["found"] = static_cast<double>(page.Lines[0]->Listed());
    state.counters["page_faults"] =
        benchmark::Counter(static_cast<double>(pageFaults() - faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Editor_Combination_Search)->DenseRange(2, 6)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The first search of size 4 in a newly opened window on 50,000 entries, in
// a process of its own: nothing of an earlier search is left in its heap.
// Prints the seconds, the CPU seconds of all threads, the page faults and
// the combinations listed.
int firstSearchInNewProcess()
{
    ensureApplication();
    Bench_Host host;
    host.Fill(50000);
    TQOV_Tessaly_ComboSearch_Page page(host);
    chooseSize(page, 4);
    // The window as it opens, its frames filled: Qt's own first steps are behind.
    page.UpdateRangeFrames();
    QCoreApplication::processEvents();
    const long faults = pageFaults();
    const double cpu = cpuSeconds();
    const auto from = std::chrono::steady_clock::now();
    search(page);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    std::printf("%.9f %.9f %ld %d\n", seconds, cpuSeconds() - cpu, pageFaults() - faults, page.Lines[0]->Listed());
    return 0;
}
[[maybe_unused]] const bool firstSearchRegistered = qov_bench::Add_Child_Task("editor-first-search", firstSearchInNewProcess);

void BM_Editor_Combination_Search_First(benchmark::State& state)
{
    double cpu = 0, faults = 0, found = 0;
    for (auto _ : state) {
        const QByteArray out = qov_bench::Run_In_Child("editor-first-search");
        double seconds = 0, cpuSeconds = 0;
        long pages = 0;
        int listed = 0;
        if (std::sscanf(out.constData(), "%lf %lf %ld %d", &seconds, &cpuSeconds, &pages, &listed) != 4) {
            state.SkipWithError("the search in a process of its own failed");
            break;
        }
        state.SetIterationTime(seconds);
        cpu += cpuSeconds;
        faults += static_cast<double>(pages);
        found = listed;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["page_faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
    state.counters["found"] = found;
}
BENCHMARK(BM_Editor_Combination_Search_First)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// What an edit costs the window while a size is chosen on 200,000 entries:
// the refresh hands the count to the worker and returns.
void BM_Editor_Edit_With_Size_Chosen(benchmark::State& state)
{
    ensureApplication();
    Bench_Host host;
    host.Fill(200000);
    TQOV_Tessaly_ComboSearch_Page page(host);
    page.SetupSearch();
    page.ComboBox[0]->blockSignals(true);
    page.ComboBox[0]->setCurrentIndex(static_cast<int>(state.range(0)) - 2);
    page.ComboBox[0]->blockSignals(false);
    for (auto _ : state) {
        page.RefreshSearch();
        state.PauseTiming();
        settle(page);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Editor_Edit_With_Size_Chosen)->DenseRange(2, 6)->Unit(benchmark::kMillisecond);

void BM_Editor_Summary_Adds(benchmark::State& state)
{
    ensureApplication();
    constexpr int kEntries = 10000;
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<Bench_Host>();
        host->Fill(kEntries);
        auto page = std::make_unique<TQOV_Tessaly_StatsSummary_Page>(*host);
        page->RebuildTabs();
        page->ClearLists();
        page->resize(470, 200);
        page->show();
        state.ResumeTiming();
        // Each new entry reaches every tab on its own, as the editor adds it.
        for (int32_t e = 0; e < kEntries; ++e)
            page->AddEntryRows(e);
        state.PauseTiming();
        page.reset();
        host.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_Editor_Summary_Adds)->Unit(benchmark::kMillisecond);

} // namespace
