// The mesh of a simulation file as the data windows take it: the checks of
// its connectivity, the zone order of a line and the centre of an element.

#include "display/hydro_mesh.h"
#include "tests/display/hydro_data_fixtures.h"
#include "tests/display/stop_after_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

namespace didevod::test {
namespace {

std::optional<HydroMesh> MeshOf(const MeshDescription& description)
{
    RecordingEngineQueries queries;
    HydrocodeFileData file(queries);
    DescribeMesh(file, description);
    return CheckedHydroMesh(file, {});
}

TEST(HydroMesh, SortsZonesByCentreKeepingFileOrderForEqualCentres)
{
    const struct {
        const char* what;
        MeshDescription mesh;
        std::vector<double> positions;
        std::vector<int> zones;
        std::vector<double> centres;
    } cases[] = {
        {"zones out of order", LineMesh(), LinePositions(), {1, 3, 0, 2}, {0.5, 1.5, 2.5, 3.5}},
        {"two equal centres", {1, 4, {{3, 4}, {1, 2}, {2, 1}}}, {0, 1, 2, 3}, {1, 2, 0}, {0.5, 0.5, 2.5}},
    };
    for (const auto& c : cases) {
        const std::optional<HydroMesh> mesh = MeshOf(c.mesh);
        ASSERT_TRUE(mesh) << c.what;
        const std::optional<ZoneOrder> order = SortZonesByCentre(*mesh, c.positions, {});
        ASSERT_TRUE(order) << c.what;
        EXPECT_EQ(order->zones, c.zones) << c.what;
        EXPECT_EQ(order->centres, c.centres) << c.what;
    }
}

TEST(HydroMesh, ElementCentresUseEachElementsOwnNodes)
{
    // A triangle before a quad: the quad's nodes start at entry 3, not 4.
    const std::optional<HydroMesh> mesh = MeshOf({2, 6, {{1, 2, 4}, {2, 3, 6, 5}}});
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->elementStart, (std::vector<int>{0, 3}));
    const std::optional<std::vector<double>> coordinates = NodeCoordinates(PlanePositions(), 6, 2, {});
    ASSERT_TRUE(coordinates);
    const std::optional<PlanePoint> triangle = ElementCentre(*mesh, *coordinates, 0);
    const std::optional<PlanePoint> quad = ElementCentre(*mesh, *coordinates, 1);
    ASSERT_TRUE(triangle && quad);
    EXPECT_DOUBLE_EQ(triangle->x, 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(triangle->y, 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(quad->x, 1.5);
    EXPECT_DOUBLE_EQ(quad->y, 0.5);
    EXPECT_FALSE(ElementCentre(*mesh, *coordinates, 2));
    EXPECT_FALSE(ElementCentre(*mesh, {}, 0)) << "no coordinates for this time";
    EXPECT_FALSE(NodeCoordinates(LinePositions(), 5, 1, {})) << "one dimension";
}

// A strip of quads, as many as a display window's look at its stop goes
// over many times.
MeshDescription LongStrip(int quads)
{
    MeshDescription strip{2, 2 * (quads + 1), {}};
    for (int q = 1; q <= quads; ++q)
        strip.elements.push_back({q, q + 1, q + quads + 2, q + quads + 1});
    return strip;
}

// A line of zones listed last first, each from node k to node k + 1 at
// position k: the sort by centre has them all to reverse.
MeshDescription ReversedLine(int zones)
{
    MeshDescription line{1, zones + 1, {}};
    for (int zone = zones; zone >= 1; --zone)
        line.elements.push_back({zone, zone + 1});
    return line;
}

// Each pass of a display window's read over a mesh (the check of its
// connectivity, the sort of a line's zones by centre, the coordinates of a
// plane's nodes) goes a piece at a time and tells the window's stop of the
// items done: a stop requested anywhere in the pass ends it within a
// piece's items, and it gives nothing.
TEST(HydroMesh, AStopWhileAPassOverTheMeshRunsEndsItWithinAPiece)
{
    constexpr int kItems = 50000;
    RecordingEngineQueries queries;
    HydrocodeFileData stripFile(queries), lineFile(queries);
    DescribeMesh(stripFile, LongStrip(kItems));
    DescribeMesh(lineFile, ReversedLine(kItems));
    const std::optional<HydroMesh> line = CheckedHydroMesh(lineFile, {});
    ASSERT_TRUE(line);
    std::vector<double> linePositions(kItems + 1), stripPositions(4 * (kItems + 1));  // x, then y, of each node
    for (std::size_t k = 0; k < linePositions.size(); ++k)
        linePositions[k] = static_cast<double>(k);
    const std::optional<ZoneOrder> order = SortZonesByCentre(*line, linePositions, {});
    ASSERT_TRUE(order);
    EXPECT_TRUE(std::ranges::is_sorted(order->centres)) << "the pieces' sorted runs merge into one order";
    EXPECT_EQ(order->zones.front(), kItems - 1);
    const MeshPass cases[] = {
        {"checking a strip's connectivity",
         [&](const MeshWorkStop& stop) { return CheckedHydroMesh(stripFile, stop).has_value(); }, 6LL * kItems},
        {"sorting a line's zones by centre",
         [&](const MeshWorkStop& stop) { return SortZonesByCentre(*line, linePositions, stop).has_value(); },
         4LL * kItems},
        {"the coordinates of a strip's nodes",
         [&](const MeshWorkStop& stop) {
             return NodeCoordinates(stripPositions, 2 * (kItems + 1), 2, stop).has_value();
         },
         2LL * kItems},
    };
    for (const MeshPass& pass : cases)
        ExpectEndsWithinAPieceOfAStop(pass);
}

}  // namespace
}  // namespace didevod::test
