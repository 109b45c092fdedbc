// The download manager's unpacking of an archive that names many entries it
// refuses ("../refused_NNNNN.qvx" beside one database): what the run takes
// and what the process holds at its end. Goal: 20,000 refused entries in
// well under a second, holding the first few names and a count, not a
// message per entry.
#include "tools/download/quorrel_unpack.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <string>

namespace {

bool writeArchive(const QString& Path, int Refused)
{
    archive* a = archive_write_new();
    archive_write_set_format_7zip(a);
    bool ok = archive_write_open_filename(a, QFile::encodeName(Path).constData()) == ARCHIVE_OK;
    // A database's worth of bytes no method compresses.
    QByteArray database(140 << 10, '\0');
    quint32 state = 12345;
    for (char& c : database) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    auto add = [&](const std::string& Name, const QByteArray& Data) {
        archive_entry* entry = archive_entry_new();
        archive_entry_copy_pathname(entry, Name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, Data.size());
        ok = ok && archive_write_header(a, entry) == ARCHIVE_OK;
        if (ok && !Data.isEmpty())
            ok = archive_write_data(a, Data.constData(), static_cast<size_t>(Data.size())) == Data.size();
        archive_entry_free(entry);
    };
    add("default.qvx", database);
    char name[64];
    for (int i = 0; i < Refused && ok; ++i) {
        std::snprintf(name, sizeof name, "../refused_%05d.qvx", i);
        add(name, QByteArray());
    }
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}

void BM_Unpack_Refused_Entries(benchmark::State& state)
{
    const QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("extract_qov.7z"));
    const QString target = dir.filePath(QStringLiteral("Databases"));
    if (!writeArchive(archive, static_cast<int>(state.range(0)))) {
        state.SkipWithError("the archive could not be made");
        return;
    }
    qsizetype skipped = 0;
    for (auto _ : state) {
        const quorrel::Unpack_Result result = quorrel::Unpack(archive, target);
        if (!result.Ok)
            state.SkipWithError("the unpacking failed");
        skipped = result.Skipped.size();
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["refused"] = static_cast<double>(skipped);
    state.counters["archive_KB"] = static_cast<double>(QFile(archive).size()) / 1024;
    state.counters["peak_RSS_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_Unpack_Refused_Entries)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
