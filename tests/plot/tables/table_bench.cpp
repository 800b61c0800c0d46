// Cost of a data set's table window on 4 columns: opening it, deleting a
// row, inserting a column and sorting, at 10^3, 10^4 and 10^5 rows. Every
// one must grow linearly (sorting as rows log rows) with the rows. Run with
//   QT_QPA_PLATFORM=offscreen build/tests/plot/tables/plot_tables_bench

#include "plot/big_data_table.h"
#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/data_set_dialogs.h"
#include "plot/data_set_registry.h"
#include "plot/graph_widget.h"
#include "plot/sparse_table_model.h"
#include "tests/plot/plot_test_support.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using didevod::test::PlotTestApplication;

constexpr int kColumns = 4;

// A graph and a data set of `rows` rows: an X column in descending order
// (so that sorting moves every row) and three Y columns.
class TableBench {
public:
    explicit TableBench(int rows)
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        PlotTestApplication();
        graph_ = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "bench");
        set_ = new DataSet(graph_.get(), QString(), QString());
        for (int c = 0; c < kColumns; ++c) {
            DoubleArray values(rows);
            for (int r = 0; r < rows; ++r) {
                values[r] = 0.5 * r + c;
            }
            auto* column = new DataColumn(values, QStringLiteral("c") + QString::number(c));
            column->SetRole(c == 0 ? 0 : 1);
            set_->AddColumn(column);
        }
        setId_ = set_->GetId();
        Unsort();
    }

    ~TableBench()
    {
        graph_.reset();
        DeleteDataSetById(setId_, true);
    }

    DlgViewTable* Open() { return new DlgViewTable(set_, graph_.get(), "DlgViewTable"); }

    // X descending again.
    void Unsort()
    {
        std::vector<double>& x = set_->GetColumns().first()->Values().Values();
        for (std::size_t r = 0; r < x.size(); ++r) {
            x[r] = double(x.size() - r);
        }
    }

private:
    std::unique_ptr<VGLGraphWidget> graph_;
    DataSet* set_;
    int setId_;
};

void BM_OpenTable(benchmark::State& state)
{
    TableBench bench(int(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<DlgViewTable> window(bench.Open());
        benchmark::DoNotOptimize(window.get());
    }
    state.SetComplexityN(state.range(0));
}

void BM_DeleteRow(benchmark::State& state)
{
    TableBench bench(int(state.range(0)));
    std::unique_ptr<DlgViewTable> window(bench.Open());
    VGraphDataTable* table = window->GetTable();
    for (auto _ : state) {
        table->SelectBlock({1, 1, 0, kColumns});
        table->SetCurrentCell(1, 0);
        table->DeleteRows();
        state.PauseTiming();
        table->AddRow();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_InsertColumn(benchmark::State& state)
{
    TableBench bench(int(state.range(0)));
    std::unique_ptr<DlgViewTable> window(bench.Open());
    VGraphDataTable* table = window->GetTable();
    for (auto _ : state) {
        table->SelectBlock({0, table->GetRowCount(), 1, 1});
        table->SetCurrentCell(0, 1);
        table->InsertColumn();
        state.PauseTiming();
        table->GetModel()->RemoveColumns(1, 1);
        window->UpdateColsForDelete(1, 1);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_Sort(benchmark::State& state)
{
    TableBench bench(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        bench.Unsort();
        std::unique_ptr<DlgViewTable> window(bench.Open());
        state.ResumeTiming();
        window->GetTable()->SortColumn();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_OpenTable)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DeleteRow)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_InsertColumn)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Sort)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
