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
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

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

    Host_On_Sample()
    {
        statisticsApp();
        qov_platform::CreateSharedTable();
        const QString module =
            QCoreApplication::applicationDirPath() + QStringLiteral("/../program/Plugins/Statistics.so");
        if (!folder.isValid() || !QFile::exists(module))
            return;
        QDir(folder.path()).mkpath(QStringLiteral("data"));
        QDir(folder.path()).mkpath(QStringLiteral("Databases"));
        TQOV_Lotto db;
        qov_sample::MakeSampleDatabase(db, kDraws);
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

Host_On_Sample& sample()
{
    static Host_On_Sample s;
    return s;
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

} // namespace
