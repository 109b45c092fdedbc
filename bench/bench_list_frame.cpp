// The list frame over a million rows: first show (model reset and the first
// page painted offscreen), sorting by a number column, "Select All", the start
// of a drag of every row and the CSV export; and the first sort of each column
// of a fresh list of ten million rows. The list's own memory per row, and the
// memory a first sort takes, are reported as counters.
#include "bench/bench_app.h"
#include "modules/list_frame/csv_writer.h"
#include "modules/list_frame/list_frame.h"
#include "platform/qov_cells.h"
#include "platform/qov_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMouseEvent>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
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
        frame->Clear_Selection();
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

// A drag of every row of the list, sorted, from the press on a row to the
// point where the platform's drag would take over. The host's part is a window
// that sizes the index array, as the host does.
class Timed_Drag_Frame : public TQOV_List_Frame {
public:
    using TQOV_List_Frame::TQOV_List_Frame;
    std::chrono::steady_clock::time_point Entered;
    int Drags = 0;

protected:
    void Start_Platform_Drag() override
    {
        Entered = std::chrono::steady_clock::now();
        ++Drags;
    }
};

void BM_ListDragAllRows(benchmark::State& state)
{
    app();
    if (!qov_platform::HasSharedTable())
        qov_platform::CreateSharedTable();
    qov_platform::SharedCell cell;
    if (!cell.Open(qov_cell::Track_DragDrop, sizeof(DragDrop_Framework))) {
        state.SkipWithError("no drag record");
        return;
    }
    auto* record = cell.As<DragDrop_Framework>();
    QWidget host, main;
    record->Host_Window = qov_platform::HandleOf(&host);
    auto* sizing = new qov_platform::MessageDispatcher(&host);
    sizing->On(WM_DRAGDROP_RESIZE, [record](const qov_platform::MessageRecord& m) -> qov_platform::LResult {
        record->Indices.SetLength(static_cast<int32_t>(m.wParam));
        return 1;
    });
    QOV_List_Module module;
    module.Main_Window = qov_platform::HandleOf(&main);
    module.DragDrop = &cell;
    {
        Timed_Drag_Frame frame(module, QOV_List_Kind{}, new Entries_Model());
        frame.resize(640, 480);
        frame.show();
        frame.Set_Sort_Order(2, true);
        frame.Select_Rows_By_Mode(1);
        QWidget* rows = frame.findChild<QWidget*>(QStringLiteral("ListView1"))->findChild<QWidget*>(
            QStringLiteral("qt_scrollarea_viewport"));
        const QPoint at(40, 30);
        auto send = [rows](QEvent::Type type, QPoint where, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(where), rows->mapToGlobal(QPointF(where)), button, buttons,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(rows, &event);
        };
        for (auto _ : state) {
            const int before = frame.Drags;
            const auto start = std::chrono::steady_clock::now();
            send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            send(QEvent::MouseMove, at + QPoint(2, 0), Qt::NoButton, Qt::LeftButton);
            send(QEvent::MouseMove, at + QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
            if (frame.Drags != before + 1) {
                state.SkipWithError("the drag did not start");
                break;
            }
            state.SetIterationTime(std::chrono::duration<double>(frame.Entered - start).count());
            // The platform's drag would take the release; here it picks a row.
            send(QEvent::MouseButtonRelease, at + QPoint(40, 0), Qt::LeftButton, Qt::NoButton);
            frame.Select_Rows_By_Mode(1);
        }
        state.counters["rows_sent"] = record->Indices.Length();
    }
    record->~DragDrop_Framework();
    cell.Close();
}
BENCHMARK(BM_ListDragAllRows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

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

// A fresh list of ten million rows whose columns have the keys of the ticket
// checker's result list: the caption (in order), a draw's rank among a
// thousand, an entry's place among a hundred thousand, a bonus ball, a
// division, the file (one file: every key equal) and a matrix offset.
constexpr int kTenMillion = 10000000;

class Result_Keys_Model : public TQOV_List_Model {
public:
    int Source_Row_Count() const override { return kTenMillion; }
    int Column_Count() const override { return 7; }
    QString Column_Caption(int Column) const override
    {
        static const char* const captions[] = {"Seq.", "Date", "Main", "Bonus", "Winning Type", "File", "Offset"};
        return QString::fromLatin1(captions[Column]);
    }
    int64_t Row_Number(int SourceRow) const override { return SourceRow + 1; }
    Sort_Rule Column_Sort_Rule(int Column) const override
    {
        return Column == 0 ? Sort_Rule::Caption : Sort_Rule::Integer;
    }
    std::optional<int64_t> Integer_Value(int SourceRow, int Column) const override
    {
        // A fixed scramble of the row: the same keys in every run.
        uint64_t h = static_cast<uint64_t>(SourceRow) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        static const uint64_t spans[] = {1, 1000, 100000, 10, 8, 1, 13983816};
        return Column == 5 ? 0 : static_cast<int64_t>(h % spans[Column]);
    }
};

std::size_t heapHeld()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

long pageFaults()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Arguments: the column; its first sort, descending for the caption (whose
// keys are in order ascending) and ascending for every other.
void BM_ListFirstSortTenMillion(benchmark::State& state)
{
    app();
    const int column = static_cast<int>(state.range(0));
    double newMB = 0, touchedMB = 0, faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto frame = std::make_unique<TQOV_List_Frame>(QOV_List_Module{}, QOV_List_Kind{}, new Result_Keys_Model());
        malloc_trim(0);
        const std::size_t held = heapHeld();
        const long faulted = pageFaults();
        state.ResumeTiming();
        frame->Set_Sort_Order(column, column != 0);
        state.PauseTiming();
        newMB = std::max(newMB, (static_cast<double>(heapHeld()) - static_cast<double>(held)) / 1e6);
        faults = std::max(faults, static_cast<double>(pageFaults() - faulted));
        touchedMB = std::max(touchedMB, faults * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6);
        frame.reset();
        state.ResumeTiming();
    }
    state.counters["new_MB"] = newMB;
    state.counters["touched_MB"] = touchedMB;
    state.counters["page_faults"] = faults;
}
BENCHMARK(BM_ListFirstSortTenMillion)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
