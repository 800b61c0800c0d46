// Cost of the image a contour region of more cells than pixels is drawn
// from, made off the window's thread: an R-Z mesh of n cells into the
// 1000 x 800 pixels of a large graph, flat and smooth. Run with, for
// example:
//   build-rel/tests/plot/contour/plot_contour_bench --benchmark_filter=RasterizeRzMesh

#include "plot/contour_raster.h"
#include "plot/region_data.h"
#include "tests/plot/contour/contour_meshes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using namespace didevod::test;

void RasterizeRzMesh(benchmark::State& state)
{
    const std::unique_ptr<RegionData> region = ColouredRzQuads(int(std::lround(std::sqrt(double(state.range(0))))));
    const VVector3D least = region->GetMinimum();
    const VVector3D most = region->GetMaximum();
    const ContourRasterFrame frame{
        {least.x(), most.x(), least.y(), most.y(), false, false}, 1000, 800, state.range(1) != 0, std::nullopt};
    for (auto _ : state) {
        benchmark::DoNotOptimize(RasterizeRegion(*region, frame));
    }
}
BENCHMARK(RasterizeRzMesh)
    ->ArgsProduct({{20000, 200000, 2000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
