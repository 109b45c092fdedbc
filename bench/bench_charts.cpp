// The hit-rank tracking on the bundled game and on a long 20-of-80 history;
// the draw chart set up with 10,000 draws and 100,000 dropped entries, and
// one hover over it.
#include "bench/bench_app.h"
#include "bench/bench_games.h"
#include "modules/charts/division_hits.h"
#include "modules/charts/draw_chart.h"
#include "modules/charts/hit_rank.h"
#include "generators/sample_db/sample_db.h"

#include "framework/combinatorics.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// "Setup The Stats": both lists and the division view.
void BM_HitRankBundledDatabase(benchmark::State& state)
{
    TQOV_Lotto db;
    qov_sample::MakeSampleDatabase(db, qov_sample::kDefaultDraws);
    qov_hit_rank::Division_Ranges view;
    view.Build_Division_Rows(db);
    for (auto _ : state) {
        const qov_hit_rank::Hit_Rank_Tracking tracking = qov_hit_rank::Track_All_Sets(db);
        view.File_Division_Hits(tracking);
        benchmark::DoNotOptimize(tracking.Sets.data());
    }
    state.counters["draws"] = db.Draws.Length();
}
BENCHMARK(BM_HitRankBundledDatabase)->Unit(benchmark::kMillisecond);

void BM_HitRank20Of80(benchmark::State& state)
{
    TQOV_Lotto db;
    qov_bench::Fill_20_Of_80(db, static_cast<int>(state.range(0)));
    qov_hit_rank::Division_Ranges view;
    view.Build_Division_Rows(db);
    for (auto _ : state) {
        const qov_hit_rank::Hit_Rank_Tracking tracking = qov_hit_rank::Track_All_Sets(db);
        view.File_Division_Hits(tracking);
        benchmark::DoNotOptimize(tracking.Sets.data());
    }
    state.counters["draws"] = db.Draws.Length();
}
BENCHMARK(BM_HitRank20Of80)->Arg(30000)->Unit(benchmark::kMillisecond);

// The widgets need an application; the benchmarks run without a display.
QApplication& application()
{
    return qov_bench::Application();
}

struct ChartFixture {
    TQOV_Lotto db;
    TQOV_User_Lotto_DBase source;
    std::vector<int32_t> indices;
    std::string file;

    ChartFixture(int draws, int entries)
    {
        qov_sample::MakeSampleDatabase(db, draws);
        file = "/tmp/qov_bench_chart_" + std::to_string(getpid()) + ".qvx";
        db.File_Name = file;
        std::string loc;
        db.SaveToFile(loc);
        // Tickets spread over the plane, their offsets left for the chart to compute.
        source.Number_Sets = db.User_Number_Sets;
        source.Entries.SetLength(entries);
        uint64_t state = 1234;
        const int32_t lengths[] = {6, 1};
        for (int e = 0; e < entries; ++e) {
            source.AllocEntry(e, 2, lengths, loc);
            std::vector<int> pool(49);
            for (int i = 0; i < 49; ++i)
                pool[i] = i + 1;
            for (int k = 0; k < 6; ++k) {
                std::swap(pool[k], pool[k + qov_bench::Next_Random(state) % (49 - k)]);
                source.Entries[e].Numbers[0][k] = static_cast<uint8_t>(pool[k]);
            }
            source.Entries[e].Numbers[1][0] = static_cast<uint8_t>(1 + qov_bench::Next_Random(state) % 10);
        }
        indices.resize(static_cast<std::size_t>(entries));
        for (int e = 0; e < entries; ++e)
            indices[static_cast<std::size_t>(e)] = e;
    }
    ~ChartFixture() { std::remove(file.c_str()); }

    void setUp(TMainFrame_Calvory_Graphs& chart)
    {
        chart.Plot_Draws(&db, true);
        chart.Create_Chart_Database();
        chart.Plot_Borders();
        chart.Append_Dropped_Entries(source, indices.data(), static_cast<int32_t>(indices.size()));
        chart.Plot_Dropped_Entries();
    }
};

// Plotting the draws, the borders and a drop of 100,000 entries, and the
// first paint of the plane.
void BM_ChartSetUp(benchmark::State& state)
{
    application();
    ChartFixture fixture(10000, 100000);
    for (auto _ : state) {
        TMainFrame_Calvory_Graphs chart;
        chart.resize(900, 500);
        fixture.setUp(chart);
        benchmark::DoNotOptimize(chart.grab());
    }
}
BENCHMARK(BM_ChartSetUp)->Unit(benchmark::kMillisecond);

// One pointer move onto another entry: find the point under it, make its
// hint and show it (argument 1), or only the look-up (argument 0).
void BM_ChartHover(benchmark::State& state)
{
    application();
    ChartFixture fixture(10000, 100000);
    TMainFrame_Calvory_Graphs chart;
    chart.resize(900, 500);
    fixture.setUp(chart);
    chart.show();
    chart.Set_Show_Hints(state.range(0) != 0);
    const auto& entries = chart.Points(TMainFrame_Calvory_Graphs::Dropped_Series);
    std::vector<QPoint> targets;
    for (std::size_t i = 0; i < entries.size(); i += 997)
        targets.push_back(chart.Widget_Position(entries[i].X, entries[i].Y).toPoint());
    std::size_t next = 0;
    int found = 0;
    for (auto _ : state) {
        const QPoint p = targets[next++ % targets.size()];
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&chart, &move);
        found += chart.Entry_At(p) >= 0 || chart.Draw_At(p) >= 0;
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_ChartHover)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
