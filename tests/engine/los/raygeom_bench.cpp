// Cost of ordering a line's crossings (should grow as n log n) and of one
// wall crossing per kind (should not depend on how many came before: a
// wall does all its set-up before the first query).

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <random>

#include "engine/los/line.h"
#include "engine/los/ve_wall_conical.h"
#include "engine/los/ve_wall_quad.h"
#include "engine/los/ve_wall_sphere.h"
#include "raygeom_fakes.h"

namespace {

using raygeom_test::FakeDataset;

void BM_SortAndMergeCrossings(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // One crossing per 1e-5 of t on average whatever n, so that about the
    // same share of crossings merges at every size.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> anyT(0.0, n * 1e-5);
    for (auto _ : state) {
        state.PauseTiming();
        auto line = std::make_unique<Line>();
        for (int i = 0; i < n; ++i)
            line->AddIntersectionPoint(nullptr, nullptr, anyT(random), i, false);
        line->CalcDeltaTValues();
        state.ResumeTiming();
        line->SortIntersectionPoints();
        line->RemoveDuplicateVEIntersectionPoints(-1);
        benchmark::DoNotOptimize(line->GetNumIntersectionPts());
        state.PauseTiming();
        line.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortAndMergeCrossings)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oNLogN);

constexpr int kNumPreparedLines = 1000000;

// Lines through the unit-size region of the test walls, in all directions,
// prepared once for every benchmark.
const std::deque<Line>& PreparedLines()
{
    static const std::deque<Line> lines = [] {
        std::deque<Line> made;
        std::mt19937 random(5);
        std::uniform_real_distribution<double> coordinate(-3.0, 3.0);
        while (static_cast<int>(made.size()) < kNumPreparedLines) {
            const VEVector start(coordinate(random), coordinate(random), coordinate(random));
            const VEVector end(coordinate(random), coordinate(random), coordinate(random));
            if ((end - start).Length() > 0)
                made.emplace_back(Line::kUnboundedLine, start, end);
        }
        return made;
    }();
    return lines;
}

enum class Kind { Sphere, Cylinder, Cone, Annulus, Quad };

const VEWall& MakeWall(FakeDataset& grid, Kind kind)
{
    switch (kind) {
    case Kind::Sphere:
        return grid.AddWall<VEWall_Sphere>({grid.AddNode(2, 0, 0)});
    case Kind::Cylinder:
        return grid.AddWall<VEWall_Conical>({grid.AddNode(1, 0, 0), grid.AddNode(1, 2, 0)});
    case Kind::Cone:
        return grid.AddWall<VEWall_Conical>({grid.AddNode(1, 0, 0), grid.AddNode(2, 1, 0)});
    case Kind::Annulus:
        return grid.AddWall<VEWall_Conical>({grid.AddNode(1, 1, 0), grid.AddNode(2, 1, 0)});
    case Kind::Quad:
        break;
    }
    return grid.AddWall<VEWall_Quad>(
        {grid.AddNode(-1, -1, 0.5), grid.AddNode(1, -1, 0.5), grid.AddNode(1, 1, 0.5), grid.AddNode(-1, 1, 0.5)});
}

// One call a iteration, each on the next prepared line. Run for a thousand
// calls and for a million, the time per call must agree. The position
// carries over between runs, so every call meets a line not read recently
// and both runs pay the same for fetching their lines.
template <Kind kind>
void BM_FindIntersectionOfLineWithWall(benchmark::State& state)
{
    const std::deque<Line>& lines = PreparedLines();
    FakeDataset grid;
    const VEWall& wall = MakeWall(grid, kind);
    static std::size_t next = 0;
    for (auto _ : state) {
        double t1 = 0;
        double t2 = 0;
        benchmark::DoNotOptimize(wall.FindIntersectionOfLineWithWall(lines[next], false, t1, t2));
        next = (next + 1) % lines.size();
    }
}

#define DIDEVOD_CROSSING_BENCHMARK(kind)                                                 \
    BENCHMARK_TEMPLATE(BM_FindIntersectionOfLineWithWall, kind)->Iterations(1000);        \
    BENCHMARK_TEMPLATE(BM_FindIntersectionOfLineWithWall, kind)->Iterations(kNumPreparedLines)

DIDEVOD_CROSSING_BENCHMARK(Kind::Sphere);
DIDEVOD_CROSSING_BENCHMARK(Kind::Cylinder);
DIDEVOD_CROSSING_BENCHMARK(Kind::Cone);
DIDEVOD_CROSSING_BENCHMARK(Kind::Annulus);
DIDEVOD_CROSSING_BENCHMARK(Kind::Quad);

}  // namespace
