// The slice of a ring that an X-Y mesh describes, and the number of its
// copies about the z axis that close the ring: what a run of repeating
// sectors needs of its count.

#include "app/mesh_slice.h"
#include "app/sector_fit_check.h"
#include "engine/hydro/abort_polled_reads.h"
#include "tests/support/abort_after_work.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

struct PlaneMesh {
    HydroMesh mesh;
    std::vector<double> x, y;  // per node

    int AddNode(double nodeX, double nodeY)
    {
        x.push_back(nodeX);
        y.push_back(nodeY);
        return mesh.numNodes++;
    }
    // As the file's reads give them: every x, then every y.
    std::vector<double> Positions() const
    {
        std::vector<double> positions = x;
        positions.insert(positions.end(), y.begin(), y.end());
        return positions;
    }
    void AddElement(std::vector<int> nodes)
    {
        mesh.elementStart.push_back(static_cast<int>(mesh.connectivity.size()));
        mesh.nodesPerElement.push_back(static_cast<int>(nodes.size()));
        mesh.connectivity.insert(mesh.connectivity.end(), nodes.begin(), nodes.end());
    }
};

// Quadrilaterals between the radii and the angles (degrees), angle by angle;
// a first radius of 0 makes triangles with their tip on the axis.
PlaneMesh Ring(const std::vector<double>& radii, const std::vector<double>& angles)
{
    PlaneMesh plane;
    std::vector<std::vector<int>> nodes;
    for (const double angle : angles) {
        nodes.emplace_back();
        for (const double r : radii)
            nodes.back().push_back(plane.AddNode(r * std::cos(angle * kDegree), r * std::sin(angle * kDegree)));
    }
    for (std::size_t a = 0; a + 1 < angles.size(); ++a) {
        for (std::size_t r = 0; r + 1 < radii.size(); ++r) {
            if (radii[r] == 0.0)
                plane.AddElement({nodes[a][r], nodes[a][r + 1], nodes[a + 1][r + 1]});
            else
                plane.AddElement({nodes[a][r], nodes[a][r + 1], nodes[a + 1][r + 1], nodes[a + 1][r]});
        }
    }
    return plane;
}

// The mesh with its elements in the reverse order: their arcs come to the
// sort last first.
PlaneMesh Reversed(const PlaneMesh& plane)
{
    PlaneMesh reversed;
    reversed.x = plane.x;
    reversed.y = plane.y;
    reversed.mesh.numNodes = plane.mesh.numNodes;
    for (int element = plane.mesh.ElementCount() - 1; element >= 0; --element) {
        const auto start = plane.mesh.connectivity.begin() + plane.mesh.elementStart[static_cast<std::size_t>(element)];
        reversed.AddElement({start, start + plane.mesh.nodesPerElement[static_cast<std::size_t>(element)]});
    }
    return reversed;
}

// Angles from `first` to `last` degrees in `steps` equal steps.
std::vector<double> Angles(double first, double last, int steps)
{
    std::vector<double> angles;
    for (int k = 0; k <= steps; ++k)
        angles.push_back(first + (last - first) * k / steps);
    return angles;
}

TEST(MeshSlice, TheSliceIsTheAngleTheElementsCoverAboutTheAxis)
{
    PlaneMesh square;
    for (const auto& [x, y] : {std::pair{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}})
        square.AddNode(x, y);
    square.AddElement({0, 1, 2, 3});
    PlaneMesh apart = Ring({1, 2}, {0, 20});
    const PlaneMesh far = Ring({1, 2}, {70, 90});
    for (std::size_t node = 0; node < far.x.size(); ++node)
        apart.AddNode(far.x[node], far.y[node]);
    apart.AddElement({4, 5, 7, 6});

    const struct {
        const char* what;
        PlaneMesh plane;
        double degrees;
    } cases[] = {
        {"a quarter ring of two by two cells", Ring({0.5, 1.5, 3.0}, {0, 45, 90}), 90},
        {"a wedge with its tip on the axis", Ring({0, 1, 2}, {0, 30, 60}), 60},
        {"a slice across the x axis", Ring({1, 2}, {-30, 0, 30}), 60},
        {"a slice across the negative x axis", Ring({1, 2}, {150, 180, 210}), 60},
        {"a ring of four cells, each a quarter", Ring({1, 2}, {0, 90, 180, 270, 360}), 360},
        {"a square around the axis", square, 360},
        {"two cells with a gap between them", apart, 90},
        {"a slice that no count closes", Ring({1, 2}, {0, 50, 100}), 100},
        {"three thousand cells, the last first", Reversed(Ring({1, 2}, Angles(0, 90, 3000))), 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<double> slice = MeshSliceAngle(c.plane.mesh, c.plane.Positions());
        ASSERT_TRUE(slice.has_value());
        EXPECT_NEAR(*slice / kDegree, c.degrees, 1e-9);
    }
}

TEST(MeshSlice, AMeshWithoutANodeOffTheAxisOrWithoutItsCoordinatesHasNoSlice)
{
    PlaneMesh onAxis;
    onAxis.AddNode(0, 0);
    onAxis.AddNode(0, 0);
    onAxis.AddElement({0, 1});
    EXPECT_FALSE(MeshSliceAngle(onAxis.mesh, onAxis.Positions()).has_value());

    const PlaneMesh quarter = Ring({1, 2}, {0, 90});
    const std::vector<double> positions = quarter.Positions();
    const std::vector<double> missing(positions.begin(), positions.end() - 1);
    EXPECT_FALSE(MeshSliceAngle(quarter.mesh, missing).has_value());
}

// The run's start measures the slice within its polled reading of the mesh:
// a stop ends the measure of the nodes' radii, of the elements' arcs, their
// sort or the gaps between them within a look's worth of work, gives no
// slice and leaves the request pending for the start, however large the
// mesh.
TEST(MeshSlice, AStopWhileTheSliceIsMeasuredEndsItWithinABoundedAmountOfWork)
{
    constexpr int kRings = 300;
    std::vector<double> radii, angles;
    for (int k = 0; k <= kRings; ++k) {
        radii.push_back(1.0 + k);
        angles.push_back(90.0 * k / kRings);
    }
    const PlaneMesh quarter = Ring(radii, angles);
    const std::vector<double> positions = quarter.Positions();
    std::int64_t whole = 0;
    {
        const didevod::test::abort_after_work meter;
        const abort_polled_reads reads(abort_polled_reads::request_use::left_pending);
        const std::optional<double> slice = MeshSliceAngle(quarter.mesh, positions);
        ASSERT_TRUE(slice.has_value());
        EXPECT_NEAR(*slice / kDegree, 90.0, 1e-9);
        whole = meter.work_done();
    }
    const std::int64_t nodes = quarter.mesh.numNodes;
    const std::int64_t elements = quarter.mesh.ElementCount();
    // Sorted a run at a time, then merged pass after pass: an arc at least
    // twice.
    const std::int64_t sort = whole - nodes - 3 * elements;
    ASSERT_GE(sort, 2 * elements) << "the nodes, the elements, the sort of their arcs and the arcs count as work";
    const struct {
        const char* stage;
        std::int64_t requestAt;
    } cases[] = {
        {"the radii", nodes / 2},
        {"the elements' arcs", nodes + elements / 2},
        {"the sort of the arcs by their start", nodes + elements + sort / 2},
        {"the last merge of the arcs", nodes + elements + sort - elements / 2},
        {"the arcs past the full turn", nodes + elements + sort + elements / 2},
        {"the gaps", nodes + 2 * elements + sort + elements / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        const didevod::test::abort_after_work stop(c.requestAt);
        std::optional<double> slice;
        {
            const abort_polled_reads reads(abort_polled_reads::request_use::left_pending);
            slice = MeshSliceAngle(quarter.mesh, positions);
        }
        ASSERT_TRUE(stop.request_made());
        EXPECT_LE(stop.work_after_request(), 2 * abort_poll_work);
        EXPECT_FALSE(slice.has_value());
        EXPECT_EQ(user_abort_state, 0) << "the request is left to the start";
        EXPECT_TRUE(abort_request_pending());
    }
}

// A thousandth of the turn is allowed for the closure, enough for
// single-precision nodes of a thousand sectors, too little for a slice of a
// few sectors to pass for another count.
TEST(MeshSlice, TheSectorsThatCloseTheRingAreTheCountThatFits)
{
    const double turn = 2.0 * std::numbers::pi;
    const struct {
        double slice;
        int closing;
    } cases[] = {
        {turn / 4, 4},
        {turn, 1},
        {turn / 1000, 1000},
        {turn / 1000 * (1 + 1e-6), 1000},
        {90.05 * kDegree, 4},
        {91 * kDegree, 0},
        {100 * kDegree, 0},
        {0.0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slice);
        EXPECT_EQ(SectorsClosingRing(c.slice), c.closing);
    }
}

TEST(MeshSlice, ACountThatDoesNotFitIsRefusedNamingTheFieldAndTheCountThatFits)
{
    const std::string opening = "Number of repeating sectors = ";
    const struct {
        int sectors;
        double degrees;
        std::string refusal;
    } cases[] = {
        {4, 90, ""},
        {1000, 90,
         opening + "1000 does not fit the mesh of the simulation file: its slice spans 90 degrees about the z axis, "
                   "and 4 sectors close it into a ring.\n\nSet the number of repeating sectors to 4."},
        {2, 360,
         opening + "2 does not fit the mesh of the simulation file: its slice spans 360 degrees about the z axis, "
                   "and it is a whole ring already.\n\nSet the number of repeating sectors to 1."},
        {3, 100,
         opening + "3 does not fit the mesh of the simulation file: its slice spans 100 degrees about the z axis, "
                   "and no whole number of sectors closes it into a ring.\n\nSet the number of repeating sectors "
                   "to 1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sectors);
        EXPECT_EQ(SectorCountRefusal(c.sectors, c.degrees * kDegree).toStdString(), c.refusal);
    }
}

}  // namespace
