// The ticket check: 100,000 entries against 1,000 draws of the sample 6/49
// game (a separate bonus ball of 1..10, 8 divisions); and sorting its result list.
#include "bench/bench_app.h"
#include "modules/winnings/result_model.h"
#include "generators/sample_db/sample_db.h"
#include "modules/winnings/engine/winnings_check.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>

namespace {

constexpr int kDraws = 1000;
constexpr int kEntries = 100000;

struct Winnings_Fixture {
    TQOV_Lotto db;
    qov_winnings::Loaded_Files files;
    std::vector<int32_t> indexes;

    Winnings_Fixture()
    {
        qov_sample::MakeSampleDatabase(db, kDraws);
        files = qov_winnings::Load_Checked_Files(db, {{"ALL", true, {{"/bench/tickets.qd5", true, kEntries}}}});
        TQOV_User_Lotto_DBase& u = *files[1].User_Database;
        u.Entries.SetLength(kEntries);
        std::mt19937 rnd(20261215);
        std::vector<int> pool(49);
        std::string loc;
        const int32_t lengths[] = {6, 1};
        for (int k = 0; k < kEntries; ++k) {
            u.AllocEntry(k, 2, lengths, loc);
            std::iota(pool.begin(), pool.end(), 1);
            for (int j = 0; j < 6; ++j) {
                std::swap(pool[static_cast<std::size_t>(j)], pool[static_cast<std::size_t>(j + rnd() % (49 - j))]);
                u.Entries[k].Numbers[0][j] = static_cast<uint8_t>(pool[static_cast<std::size_t>(j)]);
            }
            std::sort(u.Entries[k].Numbers[0].begin(), u.Entries[k].Numbers[0].end());
            u.Entries[k].Numbers[1][0] = static_cast<uint8_t>(1 + rnd() % 10);
        }
        indexes.resize(kDraws);
        std::iota(indexes.begin(), indexes.end(), 0);
    }
};

Winnings_Fixture& fixture()
{
    static Winnings_Fixture f;
    return f;
}

void checkWinnings(benchmark::State& state, bool withResultDatabase)
{
    Winnings_Fixture& f = fixture();
    TQOV_User_Lotto_DBase result;
    result.Number_Sets = f.db.User_Number_Sets;
    // Kept from check to check, as the module keeps it.
    qov_winnings::Check_Result r;
    for (auto _ : state) {
        qov_winnings::Check_Winnings(f.db, f.files, f.indexes.data(), kDraws, r,
                                     withResultDatabase ? &result : nullptr);
        benchmark::DoNotOptimize(r.Totals.Total_Winnings);
    }
    const std::size_t rows = r.Rows.size();
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["ns_per_pair"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kEntries * kDraws,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CheckWinnings(benchmark::State& state)
{
    checkWinnings(state, true);
}

void BM_CheckWinningsWithoutCopies(benchmark::State& state)
{
    checkWinnings(state, false);
}

} // namespace

BENCHMARK(BM_CheckWinnings)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CheckWinningsWithoutCopies)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Sorting the result list of a big check: ten million winning rows over the
// fixture's files and draws, sorted by each kind of column.
namespace {

constexpr int kSortRows = 10000000;

struct Sort_Fixture {
    qov_winnings::Check_Result result;
    std::unique_ptr<TQOV_Winnings_Model> model;

    Sort_Fixture()
    {
        Winnings_Fixture& f = fixture();
        std::mt19937 rnd(7);
        result.Rows.resize(kSortRows);
        for (qov_winnings::Winning_Row& row : result.Rows) {
            row.Draw_Index = static_cast<int32_t>(rnd() % kDraws);
            row.File_Index = 1;
            row.Entry_Index = static_cast<int32_t>(rnd() % kEntries);
            row.Division = static_cast<int32_t>(rnd() % 8);
        }
        model = std::make_unique<TQOV_Winnings_Model>([&f] { return &f.db; }, f.files, result);
        model->Build_Result_Columns();
        model->Show_Rows(kSortRows);
        model->Reload();
    }
};

// Kept with the other fixtures: its model is a Qt object, which must go
// before Qt's own teardown.
Sort_Fixture& sortFixture()
{
    static Sort_Fixture& f = qov_bench::Keep(std::make_unique<Sort_Fixture>());
    return f;
}

// Arguments: the column (0 caption, 1 date, 2 main numbers, 3 bonus ball, 4 division, 5 file).
void BM_SortTenMillionResultRows(benchmark::State& state)
{
    Sort_Fixture& f = sortFixture();
    const int column = static_cast<int>(state.range(0));
    bool ascending = false;
    for (auto _ : state) {
        // Alternating directions, so every pass really reorders the rows.
        f.model->Sort_Rows(column, ascending);
        ascending = !ascending;
        benchmark::DoNotOptimize(f.model->Source_Row(0));
    }
    state.counters["rows"] = kSortRows;
}

} // namespace

BENCHMARK(BM_SortTenMillionResultRows)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(2);
