// The mesh of a simulation file as the data windows take it: the checks of
// its connectivity, the zone order of a line and the centre of an element.

#include "display/hydro_mesh.h"
#include "tests/display/hydro_data_fixtures.h"

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

std::optional<HydroMesh> MeshOf(const MeshDescription& description)
{
    RecordingEngineQueries queries;
    HydrocodeFileData file(queries);
    DescribeMesh(file, description);
    return CheckedHydroMesh(file);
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
        const std::optional<ZoneOrder> order = SortZonesByCentre(*mesh, c.positions);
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
    const std::optional<std::vector<double>> coordinates = NodeCoordinates(PlanePositions(), 6, 2);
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
    EXPECT_FALSE(NodeCoordinates(LinePositions(), 5, 1)) << "one dimension";
}

}  // namespace
}  // namespace didevod::test
