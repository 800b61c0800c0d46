// Cost of building the volume-element grid and of tracing lines through
// it. Building must grow linearly with the zones (with and without
// T-junctions), one line linearly with the cells it crosses, and lines
// traced from several threads through the const query must scale with
// the threads and give the serial answers bit for bit.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/los/volume_element_dataset.h"
#include "grid_fixtures.h"

namespace {

using grid_test::GridMesh;

// A mesh in LoadSpatialGrid's layout, prepared once.
struct PreparedMesh {
    explicit PreparedMesh(const GridMesh& mesh) : source(mesh)
    {
        elementsInBlock = {static_cast<std::int32_t>(mesh.elements.size())};
        nodesPerElement = {0};
        for (const auto& element : mesh.elements) {
            nodesPerElement[0] = std::max(nodesPerElement[0], static_cast<std::int32_t>(element.size()));
            nodesForElement.push_back(static_cast<std::int32_t>(element.size()));
            for (std::size_t k = 0; k < 8; ++k)
                nodeIndices.push_back(k < element.size() ? element[k] : 0);
        }
        for (const auto& node : mesh.nodes)
            positions.insert(positions.end(), node.begin(), node.end());
    }

    void Load() const
    {
        const std::int32_t numBlocks = 1;
        const auto numElements = static_cast<std::int32_t>(source.elements.size());
        const auto numNodes = static_cast<std::int32_t>(source.nodes.size());
        double size = 0;
        LoadSpatialGrid(0, source.geometry, source.inputType, source.overlappingWallsFlag, source.dimensions,
                        numBlocks, numElements, numNodes, nodesPerElement.data(), elementsInBlock.data(),
                        nodesForElement.data(), nodeIndices.data(), positions.data(), source.limits.data(), size);
    }

    GridMesh source;
    std::vector<std::int32_t> elementsInBlock;
    std::vector<std::int32_t> nodesPerElement;
    std::vector<std::int32_t> nodesForElement;
    std::vector<std::int32_t> nodeIndices;
    std::vector<double> positions;
};

// The loads of the mesh, with its zones.
void TimeLoads(benchmark::State& state, const PreparedMesh& mesh)
{
    for (auto _ : state) {
        grid_test::ClearEngineError();
        mesh.Load();
        if (engine_error_state.error_flag)
            state.SkipWithError("the mesh was refused");
    }
    state.counters["zones"] = static_cast<double>(mesh.source.elements.size());
}

// range(0): N of the N x N mesh; range(1): 1 for T-junctions in every
// tenth column (overlapping-walls flag set).
void BM_LoadSpatialGrid(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const bool tJunctions = state.range(1) != 0;
    TimeLoads(state, PreparedMesh(tJunctions ? grid_test::RZGridWithTJunctions(n) : grid_test::RZGrid(n)));
}
BENCHMARK(BM_LoadSpatialGrid)
    ->ArgsProduct({{32, 100, 316}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// range(0): N of the N x N x N block of hexahedra, whose inner nodes are
// each shared by eight elements and twelve walls.
void BM_LoadSpatialGridOfHexahedra(benchmark::State& state)
{
    TimeLoads(state, PreparedMesh(grid_test::BlockOfCubes(static_cast<int>(state.range(0)))));
}
BENCHMARK(BM_LoadSpatialGridOfHexahedra)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

GridLineQuery MiddleLine(int n)
{
    GridLineQuery query;
    query.start = VEVector(-2.0 * n, 0.31, n / 2.0 + 0.27);
    query.end = VEVector(2.0 * n, 0.31, n / 2.0 + 0.27);
    return query;
}

// One line through the middle of the N x N mesh: about 2 N cells crossed
// and 4 N boundary walls tested.
void BM_OneLineThroughTheMiddle(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    {
        const PreparedMesh mesh(grid_test::RZGrid(n));
        mesh.Load();
    }
    const VolumeElementDataset& grid = *current_spatial_grid();
    const GridLineQuery query = MiddleLine(n);
    std::size_t points = 0;
    for (auto _ : state) {
        const GridLineTrace trace = grid.TraceLine(query);
        points = trace.crossings.size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_OneLineThroughTheMiddle)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

constexpr int kNumLines = 10000;

std::vector<GridLineQuery> ManyLines(int n)
{
    std::vector<GridLineQuery> queries;
    for (int k = 0; k < kNumLines; ++k) {
        GridLineQuery query;
        const double b = (k % 100) * (n / 100.0) + 0.013;
        const double z = (k / 100) * (n / 100.0) + 0.37;
        query.start = VEVector(-2.0 * n, b, z - 0.1 * n);
        query.end = VEVector(2.0 * n, b, z + 0.1 * n);
        queries.push_back(query);
    }
    return queries;
}

// Traces the queries [first, last) into their slots.
void TraceRange(const VolumeElementDataset& grid, const std::vector<GridLineQuery>& queries, std::size_t first,
                std::size_t last, std::vector<GridLineTrace>& traces)
{
    for (std::size_t k = first; k < last; ++k)
        traces[k] = grid.TraceLine(queries[k]);
}

void TraceAll(const VolumeElementDataset& grid, const std::vector<GridLineQuery>& queries, int numThreads,
              std::vector<GridLineTrace>& traces)
{
    std::vector<std::thread> workers;
    const std::size_t share = (queries.size() + numThreads - 1) / numThreads;
    for (int t = 0; t < numThreads; ++t) {
        const std::size_t first = std::min(queries.size(), t * share);
        const std::size_t last = std::min(queries.size(), first + share);
        workers.emplace_back(TraceRange, std::cref(grid), std::cref(queries), first, last, std::ref(traces));
    }
    for (std::thread& worker : workers)
        worker.join();
}

bool SameBits(const std::vector<GridLineTrace>& a, const std::vector<GridLineTrace>& b)
{
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].code != b[k].code || a[k].crossings.size() != b[k].crossings.size())
            return false;
        for (std::size_t p = 0; p < a[k].crossings.size(); ++p) {
            const GridCrossing& x = a[k].crossings[p];
            const GridCrossing& y = b[k].crossings[p];
            if (x.volElem != y.volElem || x.copy != y.copy ||
                std::memcmp(&x.position, &y.position, sizeof(VEVector)) != 0)
                return false;
        }
    }
    return true;
}

// range(0): threads. 10^4 lines on the 100 x 100 mesh.
void BM_ManyLinesFromThreads(benchmark::State& state)
{
    const int n = 100;
    {
        const PreparedMesh mesh(grid_test::RZGrid(n));
        mesh.Load();
    }
    const VolumeElementDataset& grid = *current_spatial_grid();
    const std::vector<GridLineQuery> queries = ManyLines(n);
    std::vector<GridLineTrace> serial(queries.size());
    TraceAll(grid, queries, 1, serial);
    std::vector<GridLineTrace> traces(queries.size());
    const int numThreads = static_cast<int>(state.range(0));
    for (auto _ : state)
        TraceAll(grid, queries, numThreads, traces);
    if (!SameBits(serial, traces))
        state.SkipWithError("threaded results differ from the serial ones");
}
BENCHMARK(BM_ManyLinesFromThreads)
    ->DenseRange(1, 8)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
