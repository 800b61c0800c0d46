// The zone order of a one-dimensional mesh: sorting its zone centres.

#include "display/hydro_mesh.h"

#include <benchmark/benchmark.h>

#include <numeric>
#include <random>

namespace {

// n zones of a line in shuffled order: zone z spans nodes (z, z + 1).
HydroMesh ShuffledLine(int zones)
{
    std::vector<int> order(static_cast<std::size_t>(zones));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    HydroMesh mesh;
    mesh.numNodes = zones + 1;
    mesh.nodesPerElement.assign(order.size(), 2);
    for (const int z : order) {
        mesh.connectivity.push_back(z);
        mesh.connectivity.push_back(z + 1);
    }
    mesh.elementStart.resize(order.size());
    std::exclusive_scan(mesh.nodesPerElement.begin(), mesh.nodesPerElement.end(), mesh.elementStart.begin(), 0);
    return mesh;
}

void BM_SortZonesByCentre(benchmark::State& state)
{
    const HydroMesh mesh = ShuffledLine(static_cast<int>(state.range(0)));
    std::vector<double> positions(static_cast<std::size_t>(mesh.numNodes));
    std::iota(positions.begin(), positions.end(), 0.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(SortZonesByCentre(mesh, positions, {}));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortZonesByCentre)->Arg(10000)->Arg(100000)->Complexity();

}  // namespace
