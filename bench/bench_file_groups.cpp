// The ticket checker's file groups at the size of a daily game checked for
// years: the settings file read and its section sorted into groups, as the
// module does when it opens. Goal: 100,000 dates within 1 s.
#include "modules/winnings/engine/winnings_settings.h"
#include "platform/qov_ini.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_Winnings_Read_File_Groups(benchmark::State& state)
{
    const int dates = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("Lotto_Prellis.ini")).toStdString();
    {
        qov_winnings::File_Groups groups(static_cast<std::size_t>(dates));
        for (int n = 0; n < dates; ++n) {
            groups[n].Date = "Draw " + std::to_string(n + 1);
            groups[n].Files.push_back({"/home/joe/Tickets/week " + std::to_string(n % 52) + ".qd5", n % 2 == 0});
        }
        qov_platform::IniFile ini(path);
        if (!qov_winnings::Write_File_Groups(ini, "S", groups) || !ini.UpdateFile())
            state.SkipWithError("write failed");
    }
    for (auto _ : state) {
        qov_platform::IniFile ini(path);
        const qov_winnings::File_Groups groups = qov_winnings::Read_File_Groups(ini, "S");
        if (groups.size() != static_cast<std::size_t>(dates))
            state.SkipWithError("groups lost");
        benchmark::DoNotOptimize(groups.data());
    }
    state.counters["dates"] = dates;
}
BENCHMARK(BM_Winnings_Read_File_Groups)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
