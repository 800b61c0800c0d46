// Apply validates, sorts and commits the whole grid: its cost must grow
// about as N log N with the rows (a grid of the x-grid dialog's 100000
// points must not hang the window), and loading a table stays linear.

#include "setup/file_reading_table_impl.h"
#include "tests/app/test_application.h"
#include "tests/setup/page_harness.h"

#include <benchmark/benchmark.h>

namespace {

// N rows of 2 columns with x descending.
TableRowList ReversedRows(int count)
{
    TableRowList table;
    table.SetNumColsAndClear(2);
    for (int i = 0; i < count; ++i) {
        const double row[] = {static_cast<double>(count - i), 0.5 * i};
        table.AddRow(2, row);
    }
    return table;
}

void BM_ApplyReversedRows(benchmark::State& state)
{
    didevod::test::OffscreenTestApplication();
    didevod::test::FakeMainWindow mainWindow;
    FileReadingTableImpl editor(nullptr, mainWindow, 2);
    editor.LoadTableRowList(ReversedRows(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(editor.ApplyTable());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ApplyReversedRows)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LoadTableRowList(benchmark::State& state)
{
    didevod::test::OffscreenTestApplication();
    didevod::test::FakeMainWindow mainWindow;
    FileReadingTableImpl editor(nullptr, mainWindow, 2);
    const TableRowList table = ReversedRows(static_cast<int>(state.range(0)));
    for (auto _ : state)
        editor.LoadTableRowList(table);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadTableRowList)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
