// The statistics add-on in the real host on 10,000 draws: opening its window
// (loading the module, the tabs and their graphs, the draw list's columns),
// and a bar click that lists the draws of one number and fills the panel.
// The module is the one the build ships in the program folder.
#include "bench/bench_app.h"
#include "host/host_program.h"
#include "host/plugins_page.h"
#include "platform/qov_cells.h"
#include "platform/qov_window.h"
#include "generators/sample_db/sample_db.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QAbstractItemView>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <thread>

namespace {

constexpr int kDraws = 10000;

QApplication& statisticsApp()
{
    return qov_bench::Application();
}

struct Host_On_Sample {
    QTemporaryDir folder;
    std::unique_ptr<TQOV_Host> host;
    bool ready = false;
    Plugin_Entry_Index button{}; // closing all modules empties the host's lists, not its groups

    explicit Host_On_Sample(const std::function<void(TQOV_Lotto&)>& Make)
    {
        statisticsApp();
        qov_platform::CreateSharedTable();
        const QString built =
            QCoreApplication::applicationDirPath() + QStringLiteral("/../program/Plugins/Statistics.so");
        if (!folder.isValid() || !QFile::exists(built))
            return;
        QDir(folder.path()).mkpath(QStringLiteral("data"));
        QDir(folder.path()).mkpath(QStringLiteral("Databases"));
        QDir(folder.path()).mkpath(QStringLiteral("Plugins"));
        // A copy of its own: the module keeps its settings beside its file, and
        // the built program folder is what the desktop tests copy.
        const QString module = folder.path() + QStringLiteral("/Plugins/Statistics.so");
        if (!QFile::copy(built, module))
            return;
        TQOV_Lotto db;
        Make(db);
        db.File_Name = QFile::encodeName(folder.path() + QStringLiteral("/Databases/default.qvx")).toStdString();
        std::string location;
        if (!db.SaveToFile(location))
            return;
        std::ofstream list(QFile::encodeName(folder.path() + QStringLiteral("/data/qov_plugin.ini")).toStdString(),
                           std::ios::binary);
        list << "[Total Plugins]\r\nTotal=1\r\n\r\n[Plugins]\r\nPath 1="
             << QFile::encodeName(QFileInfo(module).absoluteFilePath()).toStdString() << "\r\n";
        list.close();
        qov_host::Host_Options options;
        options.Program_Folder = folder.path();
        options.Progress_Pause_Ms = 0;
        host = std::make_unique<TQOV_Host>(options);
        host->Start(false);
        QCoreApplication::processEvents();
        ready = host->Plugins()->Button_List().Length() == 1;
        if (ready)
            button = host->Plugins()->Button_List()[0];
    }

    QWidget* open()
    {
        TQOV_Plugins_Page* plugins = host->Plugins();
        host->Manager()->Run_Entry(button);
        QCoreApplication::processEvents();
        const QOV_Plugin_Data_Framework* entry = qov_host::Find_Entry(plugins->Groups(), button);
        return entry ? qov_platform::WidgetOf(entry->Window) : nullptr;
    }
    void close()
    {
        host->Plugins()->UnloadPlugins();
        QCoreApplication::processEvents();
    }
};

void makeSample(TQOV_Lotto& db)
{
    qov_sample::MakeSampleDatabase(db, kDraws);
}

// One host at a time, each with its own folder and database: the cells a host
// creates are named, so a second host alive in the process would share them.
// Asking for another one ends the host before.
Host_On_Sample& hostOn(void (*Make)(TQOV_Lotto&))
{
    struct Current {
        std::unique_ptr<Host_On_Sample> host;
        void (*make)(TQOV_Lotto&) = nullptr;
    };
    static Current& current = qov_bench::Keep(std::make_unique<Current>());
    if (!current.host || current.make != Make) {
        current.host.reset();
        current.host = std::make_unique<Host_On_Sample>(Make);
        current.make = Make;
    }
    return *current.host;
}

Host_On_Sample& sample()
{
    return hostOn(makeSample);
}

void BM_Statistics_Open_Window(benchmark::State& state)
{
    Host_On_Sample& s = sample();
    if (!s.ready) {
        state.SkipWithError("no host with the shipped Statistics module");
        return;
    }
    for (auto _ : state) {
        QWidget* window = s.open();
        benchmark::DoNotOptimize(window);
        state.PauseTiming();
        if (!window) {
            state.SkipWithError("the add-on did not open");
            break;
        }
        s.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Statistics_Open_Window)->Unit(benchmark::kMillisecond);

void BM_Statistics_Bar_Click(benchmark::State& state)
{
    Host_On_Sample& s = sample();
    QWidget* window = s.ready ? s.open() : nullptr;
    QBarSet* bars = nullptr;
    if (window) {
        auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        auto* chart = tabs ? tabs->widget(0)->findChild<QChartView*>(QStringLiteral("Chart1")) : nullptr;
        if (chart)
            bars = static_cast<QBarSeries*>(chart->chart()->series().front())->barSets().front();
    }
    if (!bars) {
        state.SkipWithError("no graph to click");
        return;
    }
    int bar = 0;
    for (auto _ : state) {
        emit bars->clicked(bar);
        QCoreApplication::processEvents();
        bar = (bar + 7) % bars->count();
    }
    s.close();
}
BENCHMARK(BM_Statistics_Bar_Click)->Unit(benchmark::kMillisecond);

// Keno, 20 of 80, on 3,000 draws: the sample game with its main set widened.
void makeKeno(TQOV_Lotto& db)
{
    qov_sample::MakeSampleDatabase(db, 3000);
    Lotto_Numbers_Framework& main = db.Main_Number_Sets[0];
    main.Total_Selections = 20;
    main.Highest_Value = 80;
    db.Main_Number_Sets.SetLength(1);
    db.User_Number_Sets = db.Main_Number_Sets;
    std::mt19937 rng(3000);
    std::vector<int> pool(80);
    std::iota(pool.begin(), pool.end(), 1);
    for (TQOV_Database_Structure& d : db.Draws) {
        std::shuffle(pool.begin(), pool.end(), rng);
        d.Numbers.SetLength(1);
        d.Numbers[0].SetLength(20);
        for (int p = 0; p < 20; ++p)
            d.Numbers[0][p] = static_cast<uint8_t>(pool[static_cast<std::size_t>(p)]);
    }
}

// Tab "Combinations" of the real window on Keno: choosing the size k until
// the list shows its first screen. "longest_ms" is the longest the window
// thread was busy in one stretch (each round of the event loop is timed),
// "peak_MB" the process's peak resident size (run one size alone for it).
void BM_Statistics_Combinations_Keno(benchmark::State& state)
{
    Host_On_Sample& keno = hostOn(makeKeno);
    QWidget* window = keno.ready ? keno.open() : nullptr;
    auto* sizes = window ? window->findChild<QComboBox*>(QStringLiteral("ComboBox5")) : nullptr;
    auto* box = window ? window->findChild<QAbstractItemView*>(QStringLiteral("ListBox1")) : nullptr;
    auto* cancel = window ? window->findChild<QPushButton*>(QStringLiteral("CancelButton1")) : nullptr;
    if (!sizes || !box || !cancel) {
        state.SkipWithError("no combinations tab");
        return;
    }
    window->show();
    // Every tab page holding the list in front, so the view lays its rows out.
    for (QWidget* below = box; below->parentWidget(); below = below->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(below->parentWidget()->parentWidget()))
            tabs->setCurrentWidget(below);
    QCoreApplication::processEvents();
    if (!box->isVisible()) {
        state.SkipWithError("the list is not shown");
        return;
    }
    const int k = static_cast<int>(state.range(0));
    using Clock = std::chrono::steady_clock;
    double longest = 0;
    int listed = 0;
    auto round = [&longest] {
        const Clock::time_point from = Clock::now();
        QCoreApplication::processEvents();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - from).count());
    };
    for (auto _ : state) {
        const int item = sizes->findText(QStringLiteral("%1 ").arg(k), Qt::MatchStartsWith);
        sizes->setCurrentIndex(item);
        const Clock::time_point from = Clock::now();
        emit sizes->activated(item);
        longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - from).count());
        while (!cancel->isHidden()) {
            round();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The list's first screen.
        for (int i = 0; i < 5; ++i)
            round();
        box->viewport()->repaint();
        listed = box->model()->rowCount();
        state.PauseTiming();
        // Whatever the list still does after its first screen is timed too.
        for (int i = 0; i < 2000; ++i)
            round();
        // The next round counts from nothing.
        sizes->setCurrentIndex(-1);
        state.ResumeTiming();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["listed"] = listed;
    state.counters["longest_ms"] = longest;
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    keno.close();
}
BENCHMARK(BM_Statistics_Combinations_Keno)->Arg(4)->Arg(5)->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond);

// Tab "Combinations" on Keno: after a large count (size 6 keeps several
// hundred MB), choosing another size. The time is how long the window thread
// is held by the choice (manual time); the new count then runs on its worker.
void BM_Statistics_New_Size_After_Large_Count(benchmark::State& state)
{
    Host_On_Sample& keno = hostOn(makeKeno);
    QWidget* window = keno.ready ? keno.open() : nullptr;
    auto* sizes = window ? window->findChild<QComboBox*>(QStringLiteral("ComboBox5")) : nullptr;
    auto* cancel = window ? window->findChild<QPushButton*>(QStringLiteral("CancelButton1")) : nullptr;
    if (!sizes || !cancel) {
        state.SkipWithError("no combinations tab");
        return;
    }
    using Clock = std::chrono::steady_clock;
    auto choose = [&](int k) {
        const int item = sizes->findText(QStringLiteral("%1 ").arg(k), Qt::MatchStartsWith);
        sizes->setCurrentIndex(item);
        const Clock::time_point from = Clock::now();
        emit sizes->activated(item);
        return std::chrono::duration<double>(Clock::now() - from).count();
    };
    auto settle = [&] {
        while (!cancel->isHidden()) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    for (auto _ : state) {
        choose(6);
        settle();
        state.SetIterationTime(choose(2));
        settle();
    }
    keno.close();
}
BENCHMARK(BM_Statistics_New_Size_After_Large_Count)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
