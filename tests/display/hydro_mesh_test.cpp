// The mesh of a simulation file as the data windows take it: the checks of
// its connectivity, the zone order of a line and the centre of an element.

#include "display/hydro_mesh.h"
#include "tests/display/hydro_data_fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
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

// A stop requested once `requestAt` items are done: the items a pass tells
// of past that point (in the piece the request came in and after it)
// measure how soon the pass ended.
class StopAfterItems {
public:
    explicit StopAfterItems(std::int64_t requestAt) : requestAt_(requestAt) {}

    MeshWorkStop Stop()
    {
        return [this](std::int64_t items) {
            done_ += items;
            if (madeAt_ < 0 && done_ >= requestAt_)
                madeAt_ = done_;
            return madeAt_ >= 0;
        };
    }
    std::int64_t Done() const { return done_; }
    bool RequestMade() const { return madeAt_ >= 0; }
    std::int64_t ItemsAfterRequest() const { return done_ - requestAt_; }

private:
    std::int64_t requestAt_;
    std::int64_t done_ = 0;
    std::int64_t madeAt_ = -1;
};

// A strip of quads, as many as a display window's look at its stop goes
// over many times.
MeshDescription LongStrip(int quads)
{
    MeshDescription strip{2, 2 * (quads + 1), {}};
    for (int q = 1; q <= quads; ++q)
        strip.elements.push_back({q, q + 1, q + quads + 2, q + quads + 1});
    return strip;
}

// The check of a file's mesh goes over its elements and connectivity a
// piece at a time and tells the display window's stop of them: a stop ends
// it within a piece's items, whichever pass it stops, and gives no mesh.
TEST(HydroMesh, AStopWhileTheMeshIsCheckedEndsItWithinAPiece)
{
    constexpr int kQuads = 50000;
    RecordingEngineQueries queries;
    HydrocodeFileData file(queries);
    DescribeMesh(file, LongStrip(kQuads));
    StopAfterItems whole(std::numeric_limits<std::int64_t>::max());
    ASSERT_TRUE(CheckedHydroMesh(file, whole.Stop()));
    const std::int64_t elements = kQuads;
    const std::int64_t entries = 4 * elements;
    ASSERT_EQ(whole.Done(), entries + 2 * elements) << "the elements, twice, and the entries count as items";
    const struct {
        const char* pass;
        std::int64_t requestAt;
    } cases[] = {
        {"summing the nodes per element", elements / 2},
        {"turning node numbers into indexes", elements + entries / 2},
        {"taking the elements and their starts", elements + entries + elements / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pass);
        StopAfterItems stop(c.requestAt);
        EXPECT_FALSE(CheckedHydroMesh(file, stop.Stop()));
        ASSERT_TRUE(stop.RequestMade());
        EXPECT_LE(stop.ItemsAfterRequest(), static_cast<std::int64_t>(kMeshItemsBetweenLooks));
    }
}

}  // namespace
}  // namespace didevod::test
