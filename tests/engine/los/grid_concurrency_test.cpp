// The grid answers line queries from several threads at once with the
// answers it gives one at a time, and lines are shared out to as many
// threads as their crossings pay for.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/los/grid_intersection.h"
#include "engine/los/volume_element_dataset.h"
#include "engine/state/engine_threads.h"
#include "grid_fixtures.h"

namespace {

bool SameAnswer(const GridLineTrace& a, const GridLineTrace& b)
{
    if (a.code != b.code || a.message != b.message || a.crossings.size() != b.crossings.size())
        return false;
    for (std::size_t k = 0; k < a.crossings.size(); ++k) {
        const GridCrossing& x = a.crossings[k];
        const GridCrossing& y = b.crossings[k];
        if (x.volElem != y.volElem || x.copy != y.copy || x.position.x != y.position.x ||
            x.position.y != y.position.y || x.position.z != y.position.z)
            return false;
    }
    return true;
}

TEST(LosGridConcurrency, QueriesFromSeveralThreadsGiveTheSerialAnswers)
{
    const int n = 20;
    ASSERT_FALSE(grid_test::Load(grid_test::RZGridWithTJunctions(n)).error.raised);
    const VolumeElementDataset& grid = *current_spatial_grid();
    std::vector<GridLineQuery> queries;
    for (int k = 0; k < 400; ++k) {
        GridLineQuery query;
        const double b = (k % 20) * 0.97 + 0.05;
        const double z = (k / 20) * 0.93 + 0.11;
        query.start = VEVector(-3.0 * n, b, z - 2);
        query.end = VEVector(3.0 * n, b, z + 2);
        if (k % 50 == 0)
            query.end = query.start;  // a failing query among them
        queries.push_back(query);
    }
    std::vector<GridLineTrace> serial;
    for (const GridLineQuery& query : queries)
        serial.push_back(grid.TraceLine(query));

    const int numThreads = 4;
    std::vector<GridLineTrace> threaded(queries.size());
    std::vector<std::thread> workers;
    for (int t = 0; t < numThreads; ++t)
        workers.emplace_back([&, t] {
            for (std::size_t k = static_cast<std::size_t>(t); k < queries.size(); k += numThreads)
                threaded[k] = grid.TraceLine(queries[k]);
        });
    for (std::thread& worker : workers)
        worker.join();

    int numCrossings = 0;
    for (std::size_t k = 0; k < queries.size(); ++k) {
        EXPECT_TRUE(SameAnswer(serial[k], threaded[k])) << "query " << k;
        numCrossings += static_cast<int>(serial[k].crossings.size());
    }
    EXPECT_GT(numCrossings, 400);
}

// A few lines through a large grid each take milliseconds: every line gets
// a thread of its own, up to the engine's count; lines through a few
// elements stay on one thread.
TEST(LosGridConcurrency, LinesAreTracedByAsManyThreadsAsTheirCrossingsPayFor)
{
    struct Case {
        int cubesPerSide;
        std::int64_t lines;
        std::int32_t team;
    };
    const Case cases[] = {{20, 9, 8}, {20, 3, 3}, {20, 1, 1}, {20, 0, 1}, {2, 9, 1}, {8, 9, 1}, {8, 64, 8}};
    set_engine_thread_count(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines, " << c.cubesPerSide << " cubes a side");
        ASSERT_FALSE(grid_test::Load(grid_test::BlockOfCubes(c.cubesPerSide)).error.raised);
        EXPECT_EQ(team_for_traces(c.lines), c.team);
    }
    set_engine_thread_count(0);
}

}  // namespace
