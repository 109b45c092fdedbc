// The list frame over a million rows: first show (model reset and the first
// page painted offscreen), sorting by a number column, "Select All" and the
// CSV export. The list's own memory per row is reported as a counter.
#include "bench/bench_app.h"
#include "modules/list_frame/csv_writer.h"
#include "modules/list_frame/list_frame.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kRows = 1000000;

struct Entry {
    uint8_t Numbers[6];
    int32_t Offset;
};

// The module's data: entries it keeps in its own order.
const std::vector<Entry>& entries()
{
    static const std::vector<Entry> data = [] {
        std::vector<Entry> v(kRows);
        std::mt19937 random(42);
        for (Entry& e : v) {
            for (uint8_t& n : e.Numbers)
                n = static_cast<uint8_t>(1 + random() % 49);
            e.Offset = static_cast<int32_t>(1 + random() % 13983816);
        }
        return v;
    }();
    return data;
}

const QLocale& locale()
{
    static const QLocale l;
    return l;
}

// Two-digit labels, made once, as a list makes its number labels.
const QString& label(int n)
{
    static const std::vector<QString> labels = [] {
        std::vector<QString> v(100);
        for (int i = 0; i < 100; ++i)
            v[static_cast<std::size_t>(i)] = QString::number(i).rightJustified(2, u'0');
        return v;
    }();
    return labels[static_cast<std::size_t>(n)];
}

class Entries_Model : public TQOV_List_Model {
public:
    int Source_Row_Count() const override { return static_cast<int>(entries().size()); }
    int Column_Count() const override { return 3; }
    QString Column_Caption(int Column) const override
    {
        static const char* const captions[] = {"Seq.", "Main", "Matrix Offset "};
        return QString::fromLatin1(captions[Column]);
    }
    int64_t Row_Number(int SourceRow) const override { return SourceRow + 1; }
    QString Cell_Text(int SourceRow, int Column) const override
    {
        const Entry& e = entries()[static_cast<std::size_t>(SourceRow)];
        if (Column == 1) {
            QString text;
            for (int i = 0; i < 6; ++i)
                text += (i ? QStringLiteral(" - ") : QString()) + label(e.Numbers[i]);
            return text;
        }
        if (Column == 2)
            return locale().toString(e.Offset);
        return TQOV_List_Model::Cell_Text(SourceRow, Column);
    }
    Sort_Rule Column_Sort_Rule(int Column) const override
    {
        return Column == 1 ? Sort_Rule::Text : TQOV_List_Model::Column_Sort_Rule(Column);
    }
    std::optional<int64_t> Integer_Value(int SourceRow, int Column) const override
    {
        return entries()[static_cast<std::size_t>(SourceRow)].Offset;
    }
    void Csv_Header(QOV_Csv_Line& Line) const override
    {
        Line.Text(QStringLiteral("Seq."));
        for (int i = 1; i <= 6; ++i)
            Line.Text(QStringLiteral("Main_") + QString::number(i));
        Line.Text(QStringLiteral("Matrix Offset "));
    }
    void Csv_Row(int SourceRow, QOV_Csv_Line& Line) const override
    {
        const Entry& e = entries()[static_cast<std::size_t>(SourceRow)];
        Line.Text(QString::number(SourceRow + 1));
        for (uint8_t n : e.Numbers)
            Line.Number(label(n));
        Line.Text(locale().toString(e.Offset));
    }
};

QApplication& app()
{
    return qov_bench::Application();
}

std::unique_ptr<TQOV_List_Frame> makeFrame()
{
    QOV_List_Kind kind;
    kind.Csv_Rows = QOV_List_Kind::Rows::All;
    auto frame = std::make_unique<TQOV_List_Frame>(QOV_List_Module{}, kind, new Entries_Model());
    frame->resize(640, 480);
    return frame;
}

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

void BM_ListFirstShow(benchmark::State& state)
{
    app();
    entries();
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        auto frame = makeFrame();
        frame->Reload();
        frame->show();
        QPixmap page = frame->grab();
        benchmark::DoNotOptimize(page);
        state.PauseTiming();
        state.counters["bytes_per_row"] = static_cast<double>(heapInUse() - before) / kRows;
        frame.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListFirstShow)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListSortByNumber(benchmark::State& state)
{
    app();
    auto frame = makeFrame();
    frame->show();
    bool ascending = true;
    for (auto _ : state) {
        frame->Set_Sort_Order(2, ascending);
        ascending = !ascending;
    }
}
BENCHMARK(BM_ListSortByNumber)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ListSelectAll(benchmark::State& state)
{
    app();
    auto frame = makeFrame();
    frame->show();
    frame->Set_Sort_Order(2, true);
    for (auto _ : state) {
        frame->Select_Rows_By_Mode(1);
        state.PauseTiming();
        frame->ListView1->clearSelection();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListSelectAll)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole list in memory: the sorted order and the selection of every row.
void BM_ListMemorySortedAndSelected(benchmark::State& state)
{
    app();
    entries();
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        auto frame = makeFrame();
        frame->show();
        frame->Set_Sort_Order(2, false);
        frame->Select_Rows_By_Mode(1);
        QPixmap page = frame->grab();
        benchmark::DoNotOptimize(page);
        state.counters["bytes_per_row"] = static_cast<double>(heapInUse() - before) / kRows;
    }
}
BENCHMARK(BM_ListMemorySortedAndSelected)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ListCsvExport(benchmark::State& state)
{
    app();
    auto frame = makeFrame();
    const QString file = QDir::tempPath() + QStringLiteral("/qov_bench_list.csv");
    for (auto _ : state) {
        if (!frame->Export_Csv(file))
            state.SkipWithError("export failed");
    }
    QFile::remove(file);
}
BENCHMARK(BM_ListCsvExport)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
