// The editor's working database and entry list over a million entries: open a
// .qd5 file into them, sort by the number column, delete 100,000 selected
// entries, save. Each step's time is a counter (seconds), and the memory the
// loaded database and list hold per entry is another.
#include "bench/bench_app.h"
#include "bench/bench_games.h"
#include "modules/userdb/udbase_list.h"
#include "modules/userdb/udbase_protocols.h"

#include <QApplication>
#include <QDir>
#include <QItemSelection>
#include <QItemSelectionModel>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

namespace {

// The list written holds kEntries entries, and kDeleted of its rows, one in every ten, are
// selected and deleted later.
constexpr int kEntries = 1000000;
constexpr int kDeleted = 100000;

void ensureApplication()
{
    qov_bench::Application();
}

// Both files sit in the system temp folder, for example "list.qd5" becomes
// <temp>/qov_bench_editor_list.qd5, and both are removed after the run.
std::string tempFile(const char* name)
{
    return (QDir::tempPath() + "/qov_bench_editor_" + name).toStdString();
}

// A 6-of-49 game and a .qd5 of a million random entries for it.
void writeFiles(const std::string& game, const std::string& list)
{
    // The game is saved first, because the entry database is built from its file name and from the
    // location its save fills in.
    TQOV_Lotto lotto;
    qov_bench::Make_6_Of_49(lotto);
    lotto.Kind = "Lotto";
    lotto.Games.SetLength(1);
    lotto.File_Name = game;
    std::string location;
    lotto.SaveToFile(location);

    TQOV_User_Lotto_DBase db(game, location);
    qov_bench::Fill_6_Of_49_Entries(db, kEntries, 7);
    db.SaveToFile(list, location);
}

// Forwards the protocols' row resets and label changes to the list frame, so List must be set
// before any file is loaded.
struct List_Views : qov_userdb::UDBase_Views {
    qov_userdb::TMainFrame_UDBase_List* List = nullptr;
    void List_Reset() override { List->Reset_Rows(); }
    void Labels_Changed() override { List->Labels_Changed(); }
};

double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Editor_Million_Entries(benchmark::State& state)
{
    ensureApplication();
    const std::string game = tempFile("game.qvx");
    const std::string list = tempFile("list.qd5");
    writeFiles(game, list);
    TQOV_Lotto lotto;
    std::string location;
    lotto.File_Name = game;
    // The game is loaded once, outside the timed loop, and each pass builds its working database
    // on it.
    lotto.LoadFromFile(false, location);

    for (auto _ : state) {
        List_Views views;
        qov_userdb::UDBase_Dialogs dialogs;
        // Every message is answered OK and every error dropped, so no dialog waits for a user
        // during the run.
        dialogs.Message_Page = [](const QString&, const QString&, int, const QList<int>&, const QStringList&) {
            return qov_userdb::Answer_OK;
        };
        dialogs.Report_Error = [](bool, const QString&) {};
        qov_userdb::TMainFrame_UDBase_Protocols protocols(views, dialogs);
        protocols.CreateWorkingDatabase(&lotto, nullptr);
        auto* model = new qov_userdb::TQOV_UDBase_List_Model();
        qov_userdb::TMainFrame_UDBase_List frame(QOV_List_Module{}, qov_userdb::TMainFrame_UDBase_List::Editor_Kind(),
                                                 model);
        views.List = &frame;
        model->Set_Database(&protocols.Working(), &lotto);
        frame.BuildColumns();
        frame.resize(640, 480);

        // uordblks is the heap in use, so growth over the open divided by kEntries gives bytes per
        // entry; 80,000,000 bytes gained would count as 80.
        const size_t heapBefore = mallinfo2().uordblks;
        auto t = std::chrono::steady_clock::now();
        protocols.Set_Open_Files({list});
        protocols.LoadFiles(true, true, false, -1);
        state.counters["open_s"] = since(t);
        const double bytes = double(mallinfo2().uordblks - heapBefore) / kEntries;

        t = std::chrono::steady_clock::now();
        // A click on column 1 sorts the list by its number column.
        frame.ListView1ColumnClick(1);
        state.counters["sort_s"] = since(t);

        // Every tenth row on screen selected.
        {
            QList<int> rows;
            // r runs 0, 10, 20 and so on, reaching 100,000 rows at r = 999,990, so both limits end
            // together.
            for (int r = 0; r < kEntries && rows.size() < kDeleted; r += 10)
                rows.append(r);
            frame.Select_Row_List(rows);
        }

        t = std::chrono::steady_clock::now();
        std::vector<int32_t> entries = frame.Selected_Entries();
        // The frame is told which entries go before the database deletes them.
        frame.Expect_Removal(entries);
        protocols.DeleteSelectedEntries(entries);
        state.counters["delete_s"] = since(t);

        t = std::chrono::steady_clock::now();
        protocols.SaveCurrentFile();
        state.counters["save_s"] = since(t);

        state.counters["bytes_per_entry"] = bytes;
        state.counters["entries_left"] = protocols.Working().Entries.Length();
    }
    std::remove(list.c_str());
    std::remove(game.c_str());
}

} // namespace

// One iteration, because each pass writes, opens, sorts and saves a million entries.
BENCHMARK(BM_Editor_Million_Entries)->Iterations(1)->Unit(benchmark::kMillisecond);
