// Double Matrix Play on big sorted lists: 100,000 entries sorted by their
// numbers, 1,000 of them selected, one new entry each (goal: under 300 ms).
// The first time covers the play and the entry list taking the new rows in its
// sort; the second the summary window doing the same with a sorted tab.
#include "bench/bench_app.h"
#include "bench/bench_games.h"
#include "modules/userdb/analysis/double_matrix.h"
#include "modules/userdb/analysis/summary_list.h"
#include "modules/userdb/udbase_list.h"

#include <QItemSelection>
#include <QItemSelectionModel>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>

namespace {

// Each iteration rebuilds, with timing paused, the database, its play orders and the view that
// shows it, so additions from one run never carry into the next; the first benchmark times the
// play plus the sorted entry list taking its rows, the second plays untimed and times only the
// summary page taking them. Both report the row count afterwards.
constexpr int kEntries = 100000;
constexpr int kSelected = 1000;

void makeGame(TQOV_Lotto& lotto)
{
    qov_bench::Make_6_Of_49(lotto);
}

void fill(TQOV_User_Lotto_DBase& db)
{
    // Both benchmarks fill through this one call, so they start from the same kind and count of
    // entries.
    qov_bench::Fill_6_Of_49_Entries(db, kEntries, 11);
}

void BM_Editor_Double_Matrix_Play_Sorted(benchmark::State& state)
{
    qov_bench::Application();
    TQOV_Lotto lotto;
    makeGame(lotto);
    for (auto _ : state) {
        state.PauseTiming();
        // The play appends entries, so a fresh database per iteration keeps each run starting at
        // kEntries.
        TQOV_User_Lotto_DBase db;
        db.Number_Sets = lotto.User_Number_Sets;
        fill(db);
        qov_analysis::Double_Matrix_Orders orders;
        orders.Build(lotto, db);
        auto* model = new qov_userdb::TQOV_UDBase_List_Model();
        qov_userdb::TMainFrame_UDBase_List frame(QOV_List_Module{}, qov_userdb::TMainFrame_UDBase_List::Editor_Kind(),
                                                 model);
        model->Set_Database(&db, &lotto);
        frame.BuildColumns();
        frame.resize(640, 480);
        frame.Reset_Rows();
        // Sorting after Reset_Rows means AddEntryRows must place each new row within the sort, not
        // at the end.
        frame.ListView1ColumnClick(1); // sorted by "Main Numbers"
        QList<int> rows;
        // The step is 100000 / 1000 = 100, giving rows 0, 100, ..., 99900, which is exactly
        // kSelected rows.
        for (int r = 0; r < kEntries && rows.size() < kSelected; r += kEntries / kSelected)
            rows.append(r);
        frame.Select_Row_List(rows);
        // Read back from the frame, so the sources are the entries at those sorted rows, not
        // entries 0, 100, ...
        const std::vector<int32_t> sources = frame.Selected_Entries();
        std::string location;
        state.ResumeTiming();

        const qov_analysis::Play_Result played =
            qov_analysis::DoubleMatrixPlay(db, &lotto, orders, nullptr, sources, false, 2, location);
        frame.AddEntryRows(played.Added);

        state.PauseTiming();
        // Set while paused and overwritten each iteration, so they show the last run.
        state.counters["added"] = static_cast<double>(played.Added.size());
        state.counters["rows"] = model->rowCount();
        state.ResumeTiming();
    }
}

struct Play_Host : qov_analysis::UDBase_Analysis_Host {
    TQOV_Lotto lotto;
    TQOV_User_Lotto_DBase db;
    TQOV_User_Lotto_DBase* Database() override { return &db; }
    TQOV_Lotto_Misc* Lotto() override { return &lotto; }
};

void BM_Editor_Double_Matrix_Play_Sorted_Summary(benchmark::State& state)
{
    qov_bench::Application();
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<Play_Host>();
        makeGame(host->lotto);
        host->db.Number_Sets = host->lotto.User_Number_Sets;
        fill(host->db);
        auto page = std::make_unique<qov_analysis::TQOV_Tessaly_StatsSummary_Page>(*host);
        page->RebuildTabs();
        // The page first takes all the filled entries, then its first list is sorted by column 6.
        page->FollowListReset(host->db.Entries.Length());
        page->Summary_Lists()[0]->Frame()->ListView1ColumnClick(6); // sorted by "Sum"
        std::vector<int32_t> sources;
        // Here the sources are taken by entry index directly, without any view selection.
        for (int32_t e = 0; e < kEntries; e += kEntries / kSelected)
            sources.push_back(e);
        qov_analysis::Double_Matrix_Orders orders;
        orders.Build(host->lotto, host->db);
        std::string location;
        const qov_analysis::Play_Result played =
            qov_analysis::DoubleMatrixPlay(host->db, &host->lotto, orders, nullptr, sources, false, 2, location);
        state.ResumeTiming();

        // Only this call is timed: the page merging the played rows into its sorted tab.
        page->AddEntriesRows(played.Added);

        state.PauseTiming();
        state.counters["rows"] = page->Summary_Lists()[0]->Model()->rowCount();
        // The page is built on *host, so it goes first.
        page.reset();
        host.reset();
        state.ResumeTiming();
    }
}

} // namespace

// Three iterations only, as each builds 100,000 entries and a view untimed.
BENCHMARK(BM_Editor_Double_Matrix_Play_Sorted)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Editor_Double_Matrix_Play_Sorted_Summary)->Iterations(3)->Unit(benchmark::kMillisecond);
