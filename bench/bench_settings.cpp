// Settings files at many times the size of the shipped ones: the catalogue
// (data/dbFiles.ini) read and saved as the host and the download manager do
// at their start and close, the download manager's window started over it and
// closed, the module list, and a settings file of one long section and of
// many sections. Goal: 20,000 countries read and saved within 1 s by each
// program.
#include "bench/bench_app.h"
#include "host/shared/plugin_tables.h"
#include "host/shared/qov_catalogue.h"
#include "platform/qov_ini.h"
#include "tools/download/quorrel_main.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A program folder whose catalogue has Countries countries, each with a file
// of its own and a region with one file, all in one database folder.
class Catalogue_Folder {
public:
    explicit Catalogue_Folder(int Countries)
    {
        QDir().mkpath(dir_.filePath(QStringLiteral("data")));
        QDir().mkpath(dir_.filePath(QStringLiteral("Databases")));
        std::ofstream out(File(), std::ios::binary);
        out << "[Countries]\r\nTotal=" << Countries << "\r\n";
        for (int i = 0; i < Countries; ++i)
            out << "Country " << qov_catalogue::Index_Text(static_cast<std::size_t>(i)) << "=" << name(i) << "\r\n";
        for (int i = 0; i < Countries; ++i) {
            const std::string c = name(i);
            out << "\r\n[Countries :: " << c << "]\r\nFiles Total=1\r\nCountry File 000=./Databases/" << c
                << ".qvx\r\nCountry File Download 000=http://127.0.0.1/" << c << ".7z\r\n";
            out << "\r\n[" << c << " :: Regions]\r\nTotal=1\r\n Region 000=North\r\n";
            out << "\r\n[" << c << " :: Region :: 000]\r\nFiles Total=1\r\nRegion File 000=./Databases/" << c
                << " North.qvx\r\nRegion File Download 000=\r\n";
        }
    }
    std::string Folder() const { return dir_.path().toStdString(); }
    std::string File() const { return Folder() + "/data/dbFiles.ini"; }

private:
    static std::string name(int i) { return "Country " + std::to_string(i); }

    QTemporaryDir dir_;
};

Catalogue_Folder& folderOf(int Countries)
{
    static std::vector<std::pair<int, Catalogue_Folder*>> made;
    for (const auto& [n, folder] : made)
        if (n == Countries)
            return *folder;
    Catalogue_Folder& folder = qov_bench::Keep(std::make_unique<Catalogue_Folder>(Countries));
    made.emplace_back(Countries, &folder);
    return folder;
}

// The host: the catalogue read at its start, a country renamed, and saved at
// its close (read again under the lock, merged, written whole).
void BM_Catalogue_Host_Read_And_Save(benchmark::State& state)
{
    Catalogue_Folder& folder = folderOf(static_cast<int>(state.range(0)));
    std::string location;
    bool renamed = false;
    for (auto _ : state) {
        Lotto_DBase_Catalogue base;
        if (!qov_catalogue::Read(folder.File(), folder.Folder(), base, location, qov_catalogue::Host_Codes))
            state.SkipWithError("read failed");
        // Renamed in one round, back in the next.
        Lotto_DBase_Catalogue mine = base;
        std::string& name = mine.back().Name;
        name = renamed ? name.substr(0, name.size() - 8) : name + " Renamed";
        renamed = !renamed;
        if (!qov_catalogue::Save(folder.File(), folder.Folder(), mine, base, qov_catalogue::Save_Side::Structure,
                                 location, qov_catalogue::Host_Codes))
            state.SkipWithError("save failed");
        benchmark::DoNotOptimize(base.data());
    }
    state.counters["countries"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Catalogue_Host_Read_And_Save)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The download manager: the catalogue read, an address changed and saved.
void BM_Catalogue_Download_Read_And_Save(benchmark::State& state)
{
    Catalogue_Folder& folder = folderOf(static_cast<int>(state.range(0)));
    std::string location;
    int round = 0;
    for (auto _ : state) {
        Lotto_DBase_Catalogue base;
        if (!qov_catalogue::Read(folder.File(), folder.Folder(), base, location, qov_catalogue::Download_Codes))
            state.SkipWithError("read failed");
        Lotto_DBase_Catalogue mine = base;
        mine.back().Files.front().Download = "http://127.0.0.1/round" + std::to_string(++round) + ".7z";
        if (!qov_catalogue::Save(folder.File(), folder.Folder(), mine, base, qov_catalogue::Save_Side::Addresses,
                                 location, qov_catalogue::Download_Codes))
            state.SkipWithError("save failed");
    }
    state.counters["countries"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Catalogue_Download_Read_And_Save)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The download manager's window: made over the catalogue (read, folders put
// right, tree filled) and closed (catalogue saved).
void BM_Download_Window_Start_And_Close(benchmark::State& state)
{
    qov_bench::Application();
    Catalogue_Folder& folder = folderOf(static_cast<int>(state.range(0)));
    const QString program = QString::fromStdString(folder.Folder());
    for (auto _ : state) {
        auto form = std::make_unique<TForm1>(program);
        form->close();
        form.reset();
    }
    state.counters["countries"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Download_Window_Start_And_Close)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A settings file of one section of Keys keys, written whole and read back key
// by key (a long module list, one country's many files).
void BM_Ini_One_Long_Section(benchmark::State& state)
{
    const QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("long.ini")).toStdString();
    const int keys = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::filesystem::remove(file);
        {
            qov_platform::IniFile ini(file);
            for (int i = 0; i < keys; ++i)
                ini.WriteString("Plugins", "Path " + std::to_string(i + 1), "./Plugins/Module" + std::to_string(i) + ".so");
            ini.WriteInteger("Total Plugins", "Total", keys);
            if (!ini.UpdateFile())
                state.SkipWithError("write failed");
        }
        const qov_platform::IniFile ini(file);
        std::size_t found = 0;
        for (int i = 0; i < keys; ++i)
            found += ini.ReadString("Plugins", "Path " + std::to_string(i + 1), "").size();
        found += ini.NumberedKeys("Plugins", "Path ").size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["keys"] = static_cast<double>(keys);
}
BENCHMARK(BM_Ini_One_Long_Section)->Arg(20000)->Unit(benchmark::kMillisecond);

// A settings file of Sections sections, each erased and written again (as a
// save replaces every section of the catalogue).
void BM_Ini_Many_Sections_Rewritten(benchmark::State& state)
{
    const QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("many.ini")).toStdString();
    const int sections = static_cast<int>(state.range(0));
    {
        qov_platform::IniFile ini(file);
        for (int i = 0; i < sections; ++i)
            ini.WriteString("Section " + std::to_string(i), "Key", "Value");
        ini.UpdateFile();
    }
    for (auto _ : state) {
        qov_platform::IniFile ini(file);
        for (int i = 0; i < sections; ++i)
            ini.EraseSection("Section " + std::to_string(i));
        for (int i = 0; i < sections; ++i)
            ini.WriteString("Section " + std::to_string(i), "Key", "Value");
        if (!ini.UpdateFile())
            state.SkipWithError("write failed");
    }
    state.counters["sections"] = static_cast<double>(sections);
}
BENCHMARK(BM_Ini_Many_Sections_Rewritten)->Arg(60000)->Unit(benchmark::kMillisecond);

// The module list: Modules paths (each an existing file) read, and written
// from tables that hold them.
void BM_Module_List_Read_And_Save(benchmark::State& state)
{
    const QTemporaryDir dir;
    const int modules = static_cast<int>(state.range(0));
    const std::string list = dir.filePath(QStringLiteral("qov_plugin.ini")).toStdString();
    const std::string module = dir.filePath(QStringLiteral("module.so")).toStdString();
    std::ofstream(module) << "module";
    qov_host::Plugin_Groups tables;
    const Plugin_Data_Description info{"Plugin", "Module", "Lotto", 0, {}, nullptr, 0, 0, 0, 0};
    for (int i = 0; i < modules; ++i)
        qov_host::File_Plugin(tables, module, info);
    std::string location;
    if (!qov_host::Save_Plugin_Paths(tables, list, location)) {
        state.SkipWithError("first save failed");
        return;
    }
    for (auto _ : state) {
        qov_host::Plugin_Groups groups;
        std::vector<std::string> paths;
        if (!qov_host::Load_Plugin_Paths(groups, paths, list, location) || paths.size() != std::size_t(modules))
            state.SkipWithError("read failed");
        if (!qov_host::Save_Plugin_Paths(tables, list, location))
            state.SkipWithError("save failed");
        benchmark::DoNotOptimize(paths.data());
    }
    state.counters["modules"] = static_cast<double>(modules);
}
BENCHMARK(BM_Module_List_Read_And_Save)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
