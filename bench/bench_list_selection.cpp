// The list frame's selection commands on a million rows, sorted, each from
// a state it changes, with the page painted as the user sees it (the command
// paints before it returns), the list at its first rows and at its last.
// Goal: every command under one frame, 16 ms.
#include "bench/bench_app.h"
#include "modules/list_frame/list_frame.h"
#include "platform/qov_pending_paint.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kRows = 1000000;

class Numbered_Model : public TQOV_List_Model {
public:
    int Source_Row_Count() const override { return kRows; }
    int Column_Count() const override { return 3; }
    QString Column_Caption(int Column) const override
    {
        static const char* const captions[] = {"Seq.", "Main", "Matrix Offset "};
        return QString::fromLatin1(captions[Column]);
    }
    int64_t Row_Number(int SourceRow) const override { return SourceRow + 1; }
    QString Cell_Text(int SourceRow, int Column) const override
    {
        if (Column == 0)
            return TQOV_List_Model::Cell_Text(SourceRow, Column);
        return QString::number(key(SourceRow));
    }
    std::optional<int64_t> Integer_Value(int SourceRow, int) const override { return key(SourceRow); }

private:
    // A fixed scramble, so that a sort moves every row.
    static int64_t key(int SourceRow) { return (static_cast<int64_t>(SourceRow) * 7919) % 1000003; }
};

// Modes as Select_Rows_By_Mode takes them; what is selected before each.
enum Before { Nothing, Even, All };
struct Command {
    int Mode;
    Before Start;
};
constexpr Command kCommands[] = {{1, Nothing}, {2, Nothing}, {3, Even}, {4, Even}, {4, All}, {0, Even}};

void BM_ListSelectionCommandPainted(benchmark::State& state)
{
    qov_bench::Application();
    const Command command = kCommands[state.range(0)];
    auto frame = std::make_unique<TQOV_List_Frame>(QOV_List_Module{}, QOV_List_Kind{}, new Numbered_Model());
    frame->resize(640, 480);
    frame->show();
    frame->Set_Sort_Order(1, true);
    if (state.range(1))
        frame->Scroll_To_Row(kRows - 1);
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        if (command.Start == Nothing)
            frame->Clear_Selection();
        else
            frame->Select_Rows_By_Mode(command.Start == Even ? 2 : 1);
        QApplication::processEvents();
        state.ResumeTiming();
        if (command.Mode == 0) {
            frame->Clear_Selection();
            qov_platform::Paint_Pending();
        } else {
            frame->Select_Rows_By_Mode(command.Mode);
        }
    }
    static const char* const names[] = {"Clear", "All", "Even", "Odd", "Invert"};
    state.SetLabel(std::string(names[command.Mode]) + (state.range(1) ? ", at the end" : ""));
}
BENCHMARK(BM_ListSelectionCommandPainted)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace
