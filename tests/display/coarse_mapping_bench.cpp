// The coarse images of an XY target's other sectors: finding the element of
// each coarse cell's centre, with as many cells as elements.

#include "display/coarse_sector_grid.h"
#include "display/hydro_mesh.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// About n quads of a rectangle 2 wide and 1 high, rows of slightly sheared cells.
struct QuadMesh {
    HydroMesh mesh;
    std::vector<double> vertices;
};

QuadMesh ShearedQuads(int n)
{
    const int ny = std::max(1, static_cast<int>(std::sqrt(n / 2.0)));
    const int nx = std::max(1, n / ny);
    QuadMesh quads;
    quads.mesh.numNodes = (nx + 1) * (ny + 1);
    for (int j = 0; j <= ny; ++j) {
        for (int i = 0; i <= nx; ++i) {
            const double y = static_cast<double>(j) / ny;
            quads.vertices.insert(quads.vertices.end(), {2.0 * i / nx + 0.2 * y * y / nx, y, 0.0});
        }
    }
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            const int a = j * (nx + 1) + i;
            quads.mesh.elementStart.push_back(static_cast<int>(quads.mesh.connectivity.size()));
            quads.mesh.nodesPerElement.push_back(4);
            quads.mesh.connectivity.insert(quads.mesh.connectivity.end(), {a, a + 1, a + nx + 2, a + nx + 1});
        }
    }
    return quads;
}

void BM_MapCoarseCellsToElements(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const QuadMesh quads = ShearedQuads(n);
    // n cell centres spread over the target.
    const std::optional<CoarseGridShape> shape = CoarseGridShapeFor(n, 2.0, 1.0);
    std::vector<double> centres;
    for (int i = 0; i < shape->rows; ++i) {
        for (int j = 0; j < shape->columns; ++j)
            centres.insert(centres.end(), {2.0 * (j + 0.5) / shape->columns, (i + 0.5) / shape->rows});
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(MapPointsToElements(quads.mesh, quads.vertices, centres));
    state.SetComplexityN(n);
}
BENCHMARK(BM_MapCoarseCellsToElements)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
