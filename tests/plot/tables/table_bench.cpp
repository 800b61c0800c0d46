// Cost of a data set's table window on 4 columns: opening it, deleting a
// row, inserting a column and sorting, at 10^3, 10^4 and 10^5 rows. Every
// one must grow linearly (sorting as rows log rows) with the rows. Then the
// table of a curve at real size, 10^6 and 10^7 points drawn from a cut of
// them: opening it (shown, its first paint included) and a value typed into
// it, with the memory each adds at its peak and the points the curve draws
// after the edit; and each change of many of its rows the table offers,
// with its hold, and a copy of the flux column, with the memory it adds.
// Run with
//   QT_QPA_PLATFORM=offscreen build/tests/plot/tables/plot_tables_bench
// Last, a paint of the curve after a photon energy was typed out of order,
// after its x were tangled across seven bands, and after x and y were
// scattered, drawn with OpenGL: run on an X display,
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb
//     build/tests/plot/tables/plot_tables_bench --benchmark_filter='OutOfOrderCurvePaint|TangledCurvePaint|ScatterCurvePaint'
// (one command).

#include "plot/big_data_table.h"
#include "plot/cell_table_model.h"
#include "plot/curve_image.h"
#include "plot/curve_resolution.h"
#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/data_set_dialogs.h"
#include "plot/data_set_registry.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/set_data_dialog.h"
#include "plot/table_copy_buffer.h"
#include "tests/plot/plot_test_support.h"
#include "tests/viewer/peak_memory.h"
#include "tests/viewer/window_thread_holds.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <random>

namespace {

using didevod::test::PeakMegabytesAdded;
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

// A spectrum of `points` photon energies in a graph that draws every
// points / 8192th of them, as the curve's cut for a wide screen does.
class CurveTableBench {
public:
    explicit CurveTableBench(int points)
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        PlotTestApplication();
        graph_ = std::make_unique<VGLGraphWidget>(nullptr, "Photon energy", "Flux", "Z", 1, "bench");
        set_ = new DataSet(graph_.get(), QString(), QString());
        DoubleArray energies(points);
        DoubleArray flux(points);
        for (int i = 0; i < points; ++i) {
            energies[i] = 1.0 + i;
            flux[i] = 2 + std::sin(i * 1e-5);
        }
        auto* x = new DataColumn(energies, QStringLiteral("Photon energy"));
        x->SetRole(0);
        set_->AddColumn(x);
        auto* y = new DataColumn(flux, QStringLiteral("Flux"));
        set_->AddColumn(y);
        setId_ = set_->GetId();
        plot_ = new VPlotData(set_, x, y, graph_.get());
        graph_->GetActiveLayer()->AddLinePlot(plot_, VGraphLayer::NoLineColor(), false, true, true, false);
        std::vector<int> cut;
        for (int i = 0; i < points; i += std::max(points / 8192, 1)) {
            cut.push_back(i);
        }
        plot_->SetDrawnPoints(std::move(cut));
    }

    ~CurveTableBench()
    {
        graph_.reset();
        DeleteDataSetById(setId_, true);
    }

    // The table window as the data-set list's "View" opens it, shown and
    // painted.
    std::unique_ptr<DlgViewTable> Open()
    {
        auto window = std::make_unique<DlgViewTable>(set_, graph_.get(), "DlgViewTable");
        window->show();
        QCoreApplication::processEvents();
        return window;
    }

    VPlotData* GetPlot() const { return plot_; }
    VGLGraphWidget* GetGraph() const { return graph_.get(); }

private:
    std::unique_ptr<VGLGraphWidget> graph_;
    DataSet* set_;
    VPlotData* plot_;
    int setId_;
};

void BM_OpenCurveTable(benchmark::State& state)
{
    CurveTableBench bench(int(state.range(0)));
    double added = 0;
    for (auto _ : state) {
        added = std::max(added, PeakMegabytesAdded([&bench] { benchmark::DoNotOptimize(bench.Open()); }));
    }
    state.counters["added_MB"] = added;
}

void BM_EditCurveTable(benchmark::State& state)
{
    const int points = int(state.range(0));
    CurveTableBench bench(points);
    std::unique_ptr<DlgViewTable> window = bench.Open();
    QAbstractItemModel* cells = window->GetTable()->GetModel();
    const QModelIndex flux = cells->index(points / 2 + 1, 1);
    double added = 0;
    double edit = 0;
    for (auto _ : state) {
        // A new value each time, so that every edit changes the curve.
        const QString value = QString::number(1e12 + ++edit, 'g', 17);
        added = std::max(added, PeakMegabytesAdded([&] {
            cells->setData(flux, value, Qt::EditRole);
            QCoreApplication::processEvents();
        }));
    }
    state.counters["added_MB"] = added;
    const auto drawn = bench.GetPlot()->GetDrawnPoints().size();
    state.counters["drawn_points"] = double(drawn == 0 ? std::size_t(points) : drawn);
}

// A change of many rows of the curve's table, as the table's menus make
// it: the flux set by a formula, the rows sorted by energy (the first energy
// typed highest), the flux column cut or pasted onto itself, a column
// inserted, and a tenth of the rows cut, pasted onto themselves, inserted
// or deleted. Reported: the longest hold of the window's thread from the
// command to its end (the change computed, swapped in and announced to the
// curve), the memory it adds at its peak, and the points the curve draws
// until it is cut anew.
enum class ManyRowChange {
    Formula,
    Sort,
    ColumnCut,
    ColumnPaste,
    ColumnInsert,
    RowsCut,
    RowsPaste,
    RowsInsert,
    RowsDelete
};

// Selects what the change acts on and readies it; gives the command.
std::function<void()> ReadyChange(VGraphDataTable* table, ManyRowChange change)
{
    const int rows = table->GetRowCount();
    const BigDataTable::Block fluxColumn{0, rows, 1, 1};
    const BigDataTable::Block tenthOfRows{rows / 2, rows / 10, 0, 2};
    const auto select = [table](const BigDataTable::Block& block) {
        table->SelectBlock(block);
        table->SetCurrentCell(block.firstRow, block.firstColumn);
    };
    switch (change) {
    case ManyRowChange::Formula:
        select(fluxColumn);
        table->setColData->trigger();
        table->GetSetDataDialog()->lnEditFunction->setText(QStringLiteral("col(2)*1.5"));
        return [table] { table->GetSetDataDialog()->buttonApply->click(); };
    case ManyRowChange::Sort:
        table->GetModel()->setData(table->GetModel()->index(0, 0), QStringLiteral("1e9"), Qt::EditRole);
        select(fluxColumn);
        return [table] { table->sortColData->trigger(); };
    case ManyRowChange::ColumnCut:
        select(fluxColumn);
        return [table] { table->cut->trigger(); };
    case ManyRowChange::ColumnPaste:
        select(fluxColumn);
        table->copy->trigger();
        select(fluxColumn);
        return [table] { table->paste->trigger(); };
    case ManyRowChange::ColumnInsert:
        select(fluxColumn);
        return [table] { table->insertCols->trigger(); };
    case ManyRowChange::RowsCut:
        select(tenthOfRows);
        return [table] { table->cut->trigger(); };
    case ManyRowChange::RowsPaste:
        select(tenthOfRows);
        table->copy->trigger();
        select(tenthOfRows);
        return [table] { table->paste->trigger(); };
    case ManyRowChange::RowsInsert:
        select(tenthOfRows);
        return [table] { table->insertRows->trigger(); };
    case ManyRowChange::RowsDelete:
        select(tenthOfRows);
        return [table] { table->deleteRows->trigger(); };
    }
    return [] {};
}

void ChangeManyRows(benchmark::State& state, ManyRowChange change)
{
    const int points = int(state.range(0));
    CurveTableBench bench(points);
    std::unique_ptr<DlgViewTable> window = bench.Open();
    VGraphDataTable* table = window->GetTable();
    double added = 0;
    double hold = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::function<void()> command = ReadyChange(table, change);
        state.ResumeTiming();
        added = std::max(added, PeakMegabytesAdded([&] {
            bool done = false;
            hold = std::max(hold, didevod::test::LongestWindowThreadHold(
                                      [&] {
                                          command();
                                          done = true;
                                      },
                                      [&] { return done; }, std::chrono::milliseconds(50)));
        }));
        if (QWidget* dialog = table->GetSetDataDialog()) {
            dialog->hide();
        }
    }
    state.counters["hold_s"] = hold;
    state.counters["added_MB"] = added;
    const auto drawn = bench.GetPlot()->GetDrawnPoints().size();
    state.counters["drawn_points"] = double(drawn == 0 ? std::size_t(bench.GetPlot()->GetPairCount()) : drawn);
}

// Copy of the whole flux column of the curve's table: the memory it adds
// (what the buffer holds) and its hold.
void BM_CopyCurveColumn(benchmark::State& state)
{
    const int points = int(state.range(0));
    CurveTableBench bench(points);
    std::unique_ptr<DlgViewTable> window = bench.Open();
    VGraphDataTable* table = window->GetTable();
    double added = 0;
    for (auto _ : state) {
        table->SelectBlock({0, points, 1, 1});
        table->SetCurrentCell(0, 1);
        added = std::max(added, PeakMegabytesAdded([&] { table->copy->trigger(); }));
        state.PauseTiming();
        table->GetCopyBuffer()->SetCopiedBlock({});
        state.ResumeTiming();
    }
    state.counters["added_MB"] = added;
}

// The seconds the action takes.
template <typename Action>
double SecondsOf(const Action& action)
{
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The plot's points cut at its graph's resolution, as the keepers of the
// viewer's and the display windows' curves cut them off the window's thread.
void CutAtGraphResolution(VPlotData& plot, const VGLGraphWidget& graph)
{
    const DoubleArray x = plot.GetXValues();
    const DoubleArray y = plot.GetYValues();
    PointsDrawn<int> drawn = DrawnPointsAtResolution(x.Values(), y.Values(), GraphCurveResolution(graph, false));
    plot.SetDrawnPoints(std::move(drawn.points), std::move(drawn.breaks), std::move(drawn.image));
}

// The curve's table open, the curve shown in a graph of 1000 x 650 pixels
// and changed; then the curve cut anew at the graph's resolution ("cut_s",
// off the window's thread where the curve is kept at its graph's
// resolution), then painted. The hold of the window's thread by the paint,
// read back so that the rasteriser has finished it ("paint_s"), the memory
// the paint adds at its peak ("paint_added_MB"), the process's peak
// ("peak_MB") and the points the paint draws ("drawn_points", 0 when it
// draws the image of the curve's segments, whose making stepped through
// "image_pixels_stepped").
void CurvePaintAfter(benchmark::State& state, const std::function<void(VPlotData&, QAbstractItemModel&)>& change)
{
    const int points = int(state.range(0));
    CurveTableBench bench(points);
    VGLGraphWidget* graph = bench.GetGraph();
    VPlotData* plot = bench.GetPlot();
    graph->resize(1000, 650);
    graph->show();
    if (!QTest::qWaitForWindowExposed(graph)) {
        state.SkipWithError("the graph was not shown");
        return;
    }
    std::unique_ptr<DlgViewTable> window = bench.Open();
    change(*plot, *window->GetTable()->GetModel());
    double cut = 0;
    double paint = 0;
    double added = 0;
    for (auto _ : state) {
        cut = std::max(cut, SecondsOf([&] { CutAtGraphResolution(*plot, *graph); }));
        added = std::max(added, PeakMegabytesAdded([&] {
            paint = std::max(paint, SecondsOf([&] { benchmark::DoNotOptimize(graph->grabFramebuffer()); }));
        }));
    }
    state.counters["cut_s"] = cut;
    state.counters["paint_s"] = paint;
    state.counters["paint_added_MB"] = added;
    state.counters["peak_MB"] = didevod::test::PeakMemoryMegabytes();
    state.counters["drawn_points"] = plot->GetPointsADrawingReads();
    if (const std::shared_ptr<const CurveImage>& image = plot->GetDrawnImage())
        state.counters["image_pixels_stepped"] = double(image->pixelsStepped);
}

// The photon energy of the middle row typed as 1.0, below every other.
void BM_OutOfOrderCurvePaint(benchmark::State& state)
{
    CurvePaintAfter(state, [&state](VPlotData&, QAbstractItemModel& cells) {
        cells.setData(cells.index(int(state.range(0)) / 2, 0), QStringLiteral("1.0"), Qt::EditRole);
    });
}

// A tangle: x across seven bands, another band at every row, every point
// on one line (as a column set to the other divided by 1e8 puts them).
// Before the cut drew a tangle through its own segments (it kept up to 128
// points a pixel column and joined those of different columns), the viewer
// showing such a curve by hand held its window's thread up to 0.43 s a
// paint, peaked at 1,071 MB, and drew 57 % of its pixels on no segment of
// the curve (load 24-37). After (Release, load 34): paint_s 0.015 s, the
// cut 1.03 s off the window's thread, peak_MB 295.
void BM_TangledCurvePaint(benchmark::State& state)
{
    CurvePaintAfter(state, [](VPlotData& plot, QAbstractItemModel&) {
        const int points = plot.GetPairCount();
        DoubleArray x(points);
        DoubleArray y(points);
        for (int i = 0; i < points; ++i) {
            x[i] = 10.0 * (i * 3 % 7) + 3.0 * std::fmod(i * 0.618034, 1.0);
            y[i] = 1e8 * x[i];
        }
        plot.SetXValues(x);
        plot.SetYValues(y);
        plot.GetLayer()->RescaleAll(true);
    });
}

// A scatter: x anywhere at every point, y about a sine by up to `spread`
// of its height (1: anywhere), which joins most pairs of the graph's
// pixels; one about a sine never covers the whole graph.
void BM_ScatterCurvePaint(benchmark::State& state, double spread)
{
    CurvePaintAfter(state, [spread](VPlotData& plot, QAbstractItemModel&) {
        const int points = plot.GetPairCount();
        std::mt19937 random(5);
        std::uniform_real_distribution<double> anywhere(0.0, 1.0);
        DoubleArray x(points);
        DoubleArray y(points);
        for (int i = 0; i < points; ++i) {
            x[i] = anywhere(random);
            y[i] = (1.0 - spread) * 0.5 * (1.0 + std::sin(6.0 * x[i])) + spread * anywhere(random);
        }
        plot.SetXValues(x);
        plot.SetYValues(y);
        plot.GetLayer()->RescaleAll(true);
    });
}

BENCHMARK(BM_OpenTable)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DeleteRow)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_InsertColumn)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Sort)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_OpenCurveTable)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EditCurveTable)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ChangeManyRows, Formula, ManyRowChange::Formula)
    ->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(ChangeManyRows, Sort, ManyRowChange::Sort)
    ->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(ChangeManyRows, ColumnCut, ManyRowChange::ColumnCut)
    ->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(ChangeManyRows, ColumnPaste, ManyRowChange::ColumnPaste)
    ->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(ChangeManyRows, ColumnInsert, ManyRowChange::ColumnInsert)
    ->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ChangeManyRows, RowsCut, ManyRowChange::RowsCut)
    ->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(ChangeManyRows, RowsPaste, ManyRowChange::RowsPaste)
    ->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(ChangeManyRows, RowsInsert, ManyRowChange::RowsInsert)
    ->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(ChangeManyRows, RowsDelete, ManyRowChange::RowsDelete)
    ->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CopyCurveColumn)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OutOfOrderCurvePaint)->Arg(10'000'000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_TangledCurvePaint)->Arg(10'000'000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(BM_ScatterCurvePaint, Anywhere, 1.0)
    ->Arg(10'000'000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(BM_ScatterCurvePaint, AboutASine, 0.05)
    ->Arg(10'000'000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

}  // namespace
