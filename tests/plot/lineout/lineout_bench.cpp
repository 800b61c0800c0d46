// The cost of one line-out rebuild: both lines through a rectilinear region
// of n x n cells, as the extraction alone and as a window's whole rebuild
// (reset of both line-out graphs, new plots and data sets, rescale); and
// the chain search of a mesh line with n hits (unit quads along one strip,
// hit in drawing order).

#include "plot/contour_data_set.h"
#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/lineout_extraction.h"
#include "plot/lineout_window.h"
#include "tests/plot/lineout/lineout_regions.h"
#include "tests/plot/plot_test_support.h"

#include <benchmark/benchmark.h>

#include <numeric>

namespace {

using namespace didevod::test;

std::vector<double> Edges(int count)
{
    std::vector<double> edges(std::size_t(count) + 1);
    std::iota(edges.begin(), edges.end(), 0.0);
    return edges;
}

void BM_RectilinearRebuild(benchmark::State& state)
{
    const int n = int(state.range(0));
    const auto region = MakeGrid(Edges(n), Edges(n));
    for (auto _ : state) {
        LineoutCurve row = CurveThroughCells(*region, GridRowCells(*region, n / 2), true);
        LineoutCurve column = CurveThroughCells(*region, GridColumnCells(*region, n / 2), false);
        benchmark::DoNotOptimize(row);
        benchmark::DoNotOptimize(column);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_RectilinearRebuild)->Arg(100)->Arg(200)->Arg(400)->Complexity();

// The cell item under the cross-hair names the middle cell, so the rebuild
// needs no pick and no display.
void BM_WindowRectilinearRebuild(benchmark::State& state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    didevod::test::PlotTestApplication();
    const int n = int(state.range(0));
    VGLGraphWidget source(nullptr, "x", "y", "z", 4);
    auto* set = new ContourDataSet(&source, QString(), QString());
    set->AddRegion(MakeGrid(Edges(n), Edges(n)).release());
    auto* plot = new VContourPlot(set, QStringLiteral("Default"), &source, false);
    source.GetActiveLayer()->AddContourPlot(plot, false, true, true);
    VLineoutWindow window(plot);
    SelectedItem item;
    item.Set(4, 0, n / 2, n / 2);
    for (auto _ : state) {
        window.SetupLineoutPlots(&item);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_WindowRectilinearRebuild)->Arg(100)->Arg(200)->Arg(400)->Complexity();

void BM_MeshRebuild(benchmark::State& state)
{
    const int n = int(state.range(0));
    std::vector<std::pair<double, double>> corners;
    for (int i = 0; i < n; ++i) {
        corners.emplace_back(double(i), 0.0);
    }
    const auto region = MakeQuadMesh(corners);
    std::vector<int> hits(static_cast<std::size_t>(n));
    std::iota(hits.begin(), hits.end(), 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeshLineoutCurves(MeshLineoutHits(*region, hits), true));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_MeshRebuild)->Arg(100)->Arg(200)->Arg(400)->Complexity();

}  // namespace
