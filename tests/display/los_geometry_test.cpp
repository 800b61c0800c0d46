// What the line-of-sight window computes without drawing: the line-of-sight
// choice of its buttons, the target built from a mesh, the coarse images of
// the other sectors of an XY target and the translucent colour map.

#include "display/alpha_color_map.h"
#include "display/coarse_sector_grid.h"
#include "display/los_selection.h"
#include "display/los_target_mesh.h"
#include "plot/color_bar.h"
#include "plot/missing_value.h"
#include "tests/app/captured_warnings.h"
#include "tests/display/stop_after_items.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>
#include <random>
#include <span>

namespace didevod::test {
namespace {

// The lines whose buttons are released, in increasing order.
std::vector<int> Released(const LosSelection& selection)
{
    // The pressed array is indexed by line number, so slot 0 is not read here. Counting k upwards
    // gives the increasing order that the expected lists need, because the vectors are compared
    // element by element.
    std::vector<int> lines;
    for (int k = 1; k <= 9; ++k) {
        if (!selection.pressed[static_cast<std::size_t>(k)])
            lines.push_back(k);
    }
    return lines;
}

TEST(LosSelection, EachButtonReleasesWhatItDrawsAndSetsTheMode)
{
    const struct {
        const char* button;
        LosSelection selection;
        std::vector<int> released;
        int mode;
    } cases[] = {
        {"All", SelectLosGroup(0), {1, 2, 3, 4, 5, 6, 7, 8, 9}, 12},
        {"None", SelectLosGroup(1), {}, 13},
        {"Center", SelectLosGroup(2), {1}, 1},
        {"Corners", SelectLosGroup(3), {3, 5, 7, 9}, 10},
        {"Edge Centers", SelectLosGroup(4), {2, 4, 6, 8}, 11},
        {"unknown id", SelectLosGroup(7), {1}, 1},
        {"single 6 released", SelectSingleLos(6, false), {6}, 6},
        {"single 6 pressed", SelectSingleLos(6, true), {}, 13},
        {"after a show", CentreLineOnly(), {1}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(Released(c.selection), c.released);
        EXPECT_EQ(c.selection.mode, c.mode);
    }
}

// A mesh from its elements' node indexes (from 0).
HydroMesh MeshOf(int nodes, const std::vector<std::vector<int>>& elements)
{
    HydroMesh mesh;
    mesh.numNodes = nodes;
    for (const std::vector<int>& element : elements) {
        // The start is taken before the element's nodes are appended, so it is the offset of its
        // first node. For {{2, 3}, {0, 1}} the starts are 0 and 2; taken after the insert they
        // would be 2 and 4, one element too far.
        mesh.elementStart.push_back(static_cast<int>(mesh.connectivity.size()));
        mesh.nodesPerElement.push_back(static_cast<int>(element.size()));
        mesh.connectivity.insert(mesh.connectivity.end(), element.begin(), element.end());
    }
    return mesh;
}

// (x, y, 0) per node from (x, y) pairs.
std::vector<double> Vertices(const std::vector<std::pair<double, double>>& points)
{
    // Three numbers per node are stored together, so node n begins at 3 * n. The tests below that
    // slice or count vertices depend on this stride.
    std::vector<double> vertices;
    for (const auto& [x, y] : points)
        vertices.insert(vertices.end(), {x, y, 0.0});
    return vertices;
}

TEST(CoarseSectorGrid, BudgetSharesTheCellsLeftOverBetweenTheOtherSectors)
{
    // For two or more sectors the expected budgets fit (30000 - elements) / (2 * sectors - 1),
    // rounded up and not below 0. With 10000 elements and 8 sectors that is 20000 / 15 = 1333.3,
    // so 1334; with 29999 and 2 it is 1 / 3, so 1. A single sector has no others to draw and gets
    // 0 whatever is left over.
    const struct {
        int elements;
        int sectors;
        int budget;
    } cases[] = {{10000, 8, 1334}, {10000, 1, 0}, {0, 2, 10000}, {29999, 2, 1}, {30000, 2, 0}, {30001, 8, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CoarseCellBudget(c.elements, c.sectors), c.budget) << c.elements << " elements, " << c.sectors;
}

TEST(CoarseSectorGrid, ShapeKeepsCellsSquareAndRowsWithinTheBudget)
{
    // The expected rows fit the square root of the budget times dy / dx, rounded down and held
    // between 1 and the budget; the columns fit budget / rows, rounded up. For 1334 and a square,
    // 36.5 gives 36 rows and 37.06 gives 38 columns. For the wide case 36.5 / 4 gives 9 rows and
    // 148.2 gives 149 columns. The tall case would reach 3652 rows and is held at 1334. Rounding
    // the columns up means the product can pass the budget, as 36 * 38 = 1368 does.
    const struct {
        const char* what;
        int budget;
        double dx;
        double dy;
        std::optional<std::pair<int, int>> rowsColumns;
    } cases[] = {
        {"square", 1334, 1.0, 1.0, std::pair{36, 38}},
        {"wide", 1334, 4.0, 1.0, std::pair{9, 149}},
        {"very wide", 100, 1000.0, 1.0, std::pair{1, 100}},
        {"tall", 1334, 0.01, 1.0, std::pair{1334, 1}},
        {"one cell", 1, 1.0, 1.0, std::pair{1, 1}},
        {"no budget", 0, 1.0, 1.0, std::nullopt},
        {"no height", 1334, 1.0, 0.0, std::nullopt},
        {"no width", 1334, 0.0, 1.0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<CoarseGridShape> shape = CoarseGridShapeFor(c.budget, c.dx, c.dy);
        // Once this holds, both optionals are filled or both are empty, so testing shape alone is
        // enough before rowsColumns is dereferenced. A mismatch ends the whole test here,
        // including the cases still to come.
        ASSERT_EQ(shape.has_value(), c.rowsColumns.has_value());
        if (shape) {
            EXPECT_EQ(shape->rows, c.rowsColumns->first);
            EXPECT_EQ(shape->columns, c.rowsColumns->second);
        }
    }
}

TEST(CoarseSectorGrid, TallTargetStaysWithinTheBudget)
{
    // Dx = 0.01, Dy = 1 with 8 sectors: two quads, one above the other.
    const HydroMesh mesh = MeshOf(6, {{0, 1, 3, 2}, {2, 3, 5, 4}});
    const std::vector<double> vertices = Vertices({{0, 0}, {0.01, 0}, {0, 0.5}, {0.01, 0.5}, {0, 1}, {0.01, 1}});
    const std::optional<CoarseGrid> grid = BuildCoarseGrid(mesh, vertices, {0, 0.01, 0, 1}, 8);
    ASSERT_TRUE(grid);
    // The arithmetic that fits the budget table gives 29998 / 15, so 2000 cells. The target is so
    // narrow that the rows reach that limit and one column remains, which is why rows times
    // columns can be compared for equality here.
    const int budget = CoarseCellBudget(2, 8);
    EXPECT_EQ(grid->rows * grid->columns, budget);
    EXPECT_EQ(grid->connectivity.size(), 4u * static_cast<std::size_t>(budget));
    // Grid nodes sit on the cell corners, one more than the cells in each direction, with three
    // co-ordinates each. Cells have four corner indexes each, which gives the factor 4 above.
    EXPECT_EQ(grid->vertices.size(), 3u * static_cast<std::size_t>((grid->rows + 1) * (grid->columns + 1)));
    // With a single column the cells run from the bottom to the top, so the first one lies in the
    // lower quad and the last one in the upper quad.
    EXPECT_EQ(grid->cellElements.front(), 0);
    EXPECT_EQ(grid->cellElements.back(), 1);
}

TEST(CoarseSectorGrid, NoGridForOneSectorTooManyElementsOrAFlatTarget)
{
    const HydroMesh quad = MeshOf(4, {{0, 1, 2, 3}});
    const std::vector<double> vertices = Vertices({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // The box is given as x from, x to, y from, y to. The mesh and the box are good here, so the
    // sector count of 1 is the sole reason for no grid; the next call restores 8 sectors and
    // flattens y instead.
    EXPECT_FALSE(BuildCoarseGrid(quad, vertices, {0, 1, 0, 1}, 1));
    EXPECT_FALSE(BuildCoarseGrid(quad, vertices, {0, 1, 0, 0}, 8));
    // Nine numbers cover three of the quad's four nodes, so the connectivity points past the end
    // of the vertices.
    EXPECT_FALSE(BuildCoarseGrid(quad, std::span(vertices).first(9), {0, 1, 0, 1}, 8)) << "vertices missing";
    // All 30000 elements start at offset 0 and share the one quad's nodes. The element count uses
    // up the cell budget without a large connectivity having to be built.
    HydroMesh crowded = quad;
    crowded.nodesPerElement.assign(30000, 4);
    crowded.elementStart.assign(30000, 0);
    EXPECT_FALSE(BuildCoarseGrid(crowded, vertices, {0, 1, 0, 1}, 8));
}

// Two quads left of the axis, x -2 .. -1 with y 0 .. 1 and x -1 .. 0 with
// y 0 .. 2, and a third, x 1 .. 2, beyond a gap.
struct NegativeTarget {
    // Each quad has four nodes of its own, so the point (-1, 0) occurs twice, as nodes 1 and 4.
    // The first two quads touch by co-ordinates and not by shared indexes, which the searches
    // below have to cope with.
    HydroMesh mesh = MeshOf(12, {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}});
    std::vector<double> vertices = Vertices(
        {{-2, 0}, {-1, 0}, {-1, 1}, {-2, 1}, {-1, 0}, {0, 0}, {0, 2}, {-1, 2}, {1, 0}, {2, 0}, {2, 1}, {1, 1}});
};

TEST(CoarseSectorGrid, ColumnExtentsHoldForNegativeCoordinatesAndTheAxis)
{
    const NegativeTarget target;
    // x = -1 lies on the edge of both left quads and takes the union of their heights, 0 .. 2. x =
    // 0.5 lies in the gap, where no element gives a height, and falls back to the range passed as
    // the last argument, -5 .. 5.
    const std::vector<double> xs = {-2.0, -1.5, -1.0, 0.0, 0.5, 2.0};
    const std::vector<YRange> extents = FitColumnExtents(target.mesh, target.vertices, xs, {-5.0, 5.0});
    const std::vector<std::pair<double, double>> expected = {{0, 1}, {0, 1}, {0, 2}, {0, 2}, {-5, 5}, {0, 1}};
    ASSERT_EQ(extents.size(), expected.size());
    for (std::size_t j = 0; j < xs.size(); ++j) {
        EXPECT_EQ(extents[j].lower, expected[j].first) << "x = " << xs[j];
        EXPECT_EQ(extents[j].upper, expected[j].second) << "x = " << xs[j];
    }
}

TEST(CoarseSectorGrid, PointsGoToTheFirstElementThatHoldsThem)
{
    const NegativeTarget target;
    const struct {
        double x;
        double y;
        int element;
    } cases[] = {
        {-2.0, 0.5, 0},        // on the left edge, negative x
        {-1.5, 0.5, 0},        {-1.0, 0.5, 0},  // on the shared edge: the first element
        {0.0, 1.0, 1},         // on the axis
        {-0.5, 1.5, 1},        {-1.5, 1.5, -1},  // above the first quad
        {0.5, 0.5, -1},        // in the gap
        {-2.0 - 1e-3, 0.5, -1}, // beyond the box's tolerance
    };
    // The search takes a flat list of x, y pairs and answers with one element index per pair, so
    // the eight cases make sixteen numbers. An index of -1 stands for a point in no element.
    std::vector<double> points;
    for (const auto& c : cases)
        points.insert(points.end(), {c.x, c.y});
    const std::vector<int> elements = MapPointsToElements(target.mesh, target.vertices, points);
    ASSERT_EQ(elements.size(), std::size(cases));
    for (std::size_t p = 0; p < elements.size(); ++p)
        EXPECT_EQ(elements[p], cases[p].element) << "(" << cases[p].x << ", " << cases[p].y << ")";
}

TEST(CoarseSectorGrid, IndexedSearchFindsWhatASearchOfEveryElementFinds)
{
    // A distorted 12 x 9 mesh of quads and points scattered over and around it.
    constexpr int nx = 12;
    constexpr int ny = 9;
    // The fixed seed repeats the same mesh and points on every run with one standard library. The
    // distributions may give other numbers with another library, so no expectation below names a
    // particular point or element.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    std::vector<std::pair<double, double>> nodes;
    for (int j = 0; j <= ny; ++j) {
        // Nodes at i = 0 and nx keep their x, and those at j = 0 and ny keep their y, so the
        // outline stays the rectangle 0 .. 12 by 0 .. 4.5. Inner nodes move by at most 0.3 of the
        // spacing in x and 0.03 against rows 0.5 apart in y, so neighbours cannot change places.
        for (int i = 0; i <= nx; ++i)
            nodes.emplace_back(i + (i % nx != 0 ? jitter(random) : 0.0), 0.5 * j + (j % ny != 0 ? 0.1 * jitter(random) : 0.0));
    }
    std::vector<std::vector<int>> elements;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            // Index of the quad's lower left node. A row holds nx + 1 = 13 nodes, so the node
            // above it is a + 13, and the corners run counterclockwise: the first quad is 0, 1,
            // 14, 13.
            const int a = j * (nx + 1) + i;
            elements.push_back({a, a + 1, a + nx + 2, a + nx + 1});
        }
    }
    const HydroMesh mesh = MeshOf(static_cast<int>(nodes.size()), elements);
    const std::vector<double> vertices = Vertices(nodes);
    // The points reach one unit beyond the mesh on all four sides, so that misses are tested as
    // well as hits.
    std::uniform_real_distribution<double> px(-1.0, nx + 1.0);
    std::uniform_real_distribution<double> py(-1.0, 0.5 * ny + 1.0);
    std::vector<double> points;
    for (int p = 0; p < 2000; ++p)
        points.insert(points.end(), {px(random), py(random)});

    const std::vector<int> indexed = MapPointsToElements(mesh, vertices, points);
    int found = 0;
    for (std::size_t p = 0; p < indexed.size(); ++p) {
        // The reference answer searches one element at a time, in increasing order, and stops at
        // the first hit. This yields the lowest index where elements share an edge, the same rule
        // the indexed search has to keep.
        int first = -1;
        for (int e = 0; e < mesh.ElementCount() && first < 0; ++e) {
            // The mesh of one element keeps the full node count because its connectivity still
            // uses the original node indexes. Its single element has index 0, so a result of 0
            // means that element e holds the point.
            const HydroMesh one = MeshOf(mesh.numNodes, {elements[static_cast<std::size_t>(e)]});
            if (MapPointsToElements(one, vertices, std::span(points).subspan(2 * p, 2))[0] == 0)
                first = e;
        }
        EXPECT_EQ(indexed[p], first) << "point " << p;
        found += first >= 0 ? 1 : 0;
    }
    // The mesh covers 12 * 4.5 = 54 of the 14 * 6.5 = 91 units the points are spread over, so
    // roughly 1190 of the 2000 points should hit. Without this check the comparison could pass
    // with both searches finding nothing.
    EXPECT_GT(found, 1000) << "most points lie on the mesh";
}

TEST(CoarseSectorGrid, CellsOutsideEveryElementAreMissing)
{
    const NegativeTarget target;
    const std::optional<CoarseGrid> grid = BuildCoarseGrid(target.mesh, target.vertices, {-2, 2, 0, 2}, 2);
    ASSERT_TRUE(grid);
    // One value per element of the target. Element e has 10 * (e + 1), so a cell's value shows
    // which element it was taken from.
    const std::vector<double> values = CoarseCellValues(*grid, std::vector<double>{10, 20, 30});
    ASSERT_EQ(values.size(), grid->cellElements.size());
    int missing = 0;
    for (std::size_t c = 0; c < values.size(); ++c) {
        const int element = grid->cellElements[c];
        if (element < 0) {
            EXPECT_TRUE(IsMissingValue(values[c]));
            ++missing;
        } else {
            EXPECT_EQ(values[c], 10.0 * (element + 1));
        }
    }
    EXPECT_GT(missing, 0) << "the gap between x = 0 and 1 holds cells";
    // With a value for element 0 alone, cells in elements 1 and 2 have to be missing too, in
    // addition to the cells outside the mesh. The expected count is therefore that of all cells
    // whose element is not 0.
    const std::vector<double> tooFew = CoarseCellValues(*grid, std::vector<double>{10});
    EXPECT_EQ(std::count_if(tooFew.begin(), tooFew.end(), IsMissingValue),
              std::count_if(grid->cellElements.begin(), grid->cellElements.end(), [](int e) { return e != 0; }));
}

// The 4-zone line with zones out of order: nodes at x = 0 .. 4 and the
// elements (2,3), (0,1), (3,4), (1,2).
HydroMesh LineOutOfOrder()
{
    return MeshOf(5, {{2, 3}, {0, 1}, {3, 4}, {1, 2}});
}

TEST(LosTargetMesh, OneDimensionalTargetsAreStripsOrShells)
{
    const HydroMesh line = LineOutOfOrder();
    const std::vector<double> xs = {0, 1, 2, 3, 4};
    // The strip's half height depends on the kind: on this line of length 4 it comes to a tenth,
    // 0.4, for kind 1 and to a half, 2, for kind 2. The same half size bounds the box in z, though
    // the vertices checked below lie at z = 0.
    const struct {
        int kind;
        std::array<double, 3> upper;
        std::array<double, 3> lower;
    } strips[] = {{1, {4, 0.4, 0.4}, {0, -0.4, -0.4}}, {2, {4, 2, 2}, {0, -2, -2}}};
    for (const auto& s : strips) {
        SCOPED_TRACE(s.kind);
        const std::optional<LosTarget> target = BuildLosTarget(s.kind, 1, line, xs, {0, 0}, {});
        ASSERT_TRUE(target);
        EXPECT_EQ(target->upper, s.upper);
        EXPECT_EQ(target->lower, s.lower);
        // Two copies of the 5 nodes with 3 co-ordinates each. The lower copy comes first, so node
        // 1 is at offset 3 in it and at (5 + 1) * 3 = 18 in the upper copy.
        ASSERT_EQ(target->vertices.size(), 30u);
        const double h = s.upper[1];
        EXPECT_EQ(std::vector<double>(target->vertices.begin() + 3, target->vertices.begin() + 6),
                  (std::vector<double>{1, -h, 0}));
        EXPECT_EQ(std::vector<double>(target->vertices.begin() + 18, target->vertices.begin() + 21),
                  (std::vector<double>{1, h, 0}));
    }
    const std::optional<LosTarget> sphere = BuildLosTarget(3, 1, line, xs, {0, 0}, {});
    ASSERT_TRUE(sphere);
    // Element indexes from the innermost shell outwards: element 1 spans 0 .. 1, element 3 spans 1
    // .. 2, then come 0 and 2. The vertices of a spherical target are not points but the shells'
    // outer radii in that same order.
    EXPECT_EQ(sphere->shellOrder, (std::vector<int>{1, 3, 0, 2}));
    EXPECT_EQ(sphere->vertices, (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(sphere->upper, (std::array<double, 3>{4, 4, 4}));
    EXPECT_EQ(sphere->lower, (std::array<double, 3>{0, 0, 0}));
}

TEST(LosTargetMesh, TwoDimensionalTargetsKeepTheirNodes)
{
    // A 2 x 2 quad XY mesh, x 0 .. 2 and y -1 .. 3.
    const HydroMesh quads = MeshOf(9, {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}, {4, 5, 8, 7}});
    // Node positions come as all x values followed by all y values, unlike the vertices, which
    // keep each node's three numbers together. Node 8 is read from places 8 and 17 and lands at
    // offset 24 as (2, 3, 0).
    const std::vector<double> positions = {0, 1, 2, 0, 1, 2, 0, 1, 2, -1, -1, -1, 1, 1, 1, 3, 3, 3};
    const std::optional<LosTarget> xy = BuildLosTarget(4, 2, quads, positions, {-0.5, 0.5}, {});
    ASSERT_TRUE(xy);
    // The x and y limits come from the nodes. The z limits are the pair passed in, since a plane
    // mesh has no depth of its own.
    EXPECT_EQ(xy->upper, (std::array<double, 3>{2, 3, 0.5}));
    EXPECT_EQ(xy->lower, (std::array<double, 3>{0, -1, -0.5}));
    EXPECT_EQ(std::vector<double>(xy->vertices.begin() + 24, xy->vertices.end()), (std::vector<double>{2, 3, 0}));

    const std::optional<LosTarget> rz = BuildLosTarget(5, 2, quads, positions, {0, 0}, {});
    ASSERT_TRUE(rz);
    // For kind 5 the first node co-ordinate is a radius, so its largest value 2 bounds both x and
    // y, and the second co-ordinate bounds z with -1 .. 3. The vertices are still left in the
    // plane of the mesh, exactly as for kind 4, so the box and the vertices use different axes.
    EXPECT_EQ(rz->upper, (std::array<double, 3>{2, 2, 3}));
    EXPECT_EQ(rz->lower[0], 0);
    EXPECT_EQ(rz->lower[2], -1);
    EXPECT_EQ(rz->vertices, xy->vertices);
    ASSERT_TRUE(PaintedMesh(4, 2, quads, {}));
    EXPECT_EQ(PaintedMesh(4, 2, quads, {})->connectivity, quads.connectivity);
}

TEST(LosTargetMesh, LineZonesBecomeQuadrilateralsBetweenTheNodeCopies)
{
    const std::optional<HydroMesh> strip = PaintedMesh(1, 1, LineOutOfOrder(), {});
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->numNodes, 10);
    EXPECT_EQ(strip->nodesPerElement, (std::vector<int>{4, 4, 4, 4}));
    // Node n has its copy at n + 5. Zone (2, 3) becomes 2, 3, 8, 7: along one copy and back along
    // the other, so that the outline does not cross itself. The quads keep the order of the zones,
    // which lets element values be used without sorting.
    EXPECT_EQ(strip->connectivity, (std::vector<int>{2, 3, 8, 7, 0, 1, 6, 5, 3, 4, 9, 8, 1, 2, 7, 6}));
    EXPECT_EQ(strip->elementStart, (std::vector<int>{0, 4, 8, 12}));
    EXPECT_FALSE(PaintedMesh(3, 1, LineOutOfOrder(), {})) << "shells are painted as a profile";
    EXPECT_FALSE(PaintedMesh(4, 3, LineOutOfOrder(), {}));
}

TEST(LosTargetMesh, MeshesThatDoNotFitTheGeometryGiveNoTarget)
{
    // Has to exist before the first call below, because the six refusals are expected to leave six
    // warnings in total. Adding a case here means raising that count.
    CapturedWarnings warnings;
    const HydroMesh line = LineOutOfOrder();
    HydroMesh extraNode = line;
    // A line of 4 zones has 5 nodes, so a sixth one belongs to no zone. The triangle fails
    // differently, as a zone of a line must have two nodes.
    extraNode.numNodes = 6;
    const HydroMesh triangle = MeshOf(3, {{0, 1, 2}});
    EXPECT_FALSE(PaintedMesh(1, 1, extraNode, {}));
    EXPECT_FALSE(PaintedMesh(2, 1, triangle, {}));
    EXPECT_FALSE(BuildLosTarget(4, 1, line, std::vector<double>{0, 1, 2, 3, 4}, {0, 0}, {}))
        << "XY needs 2 dimensions";
    EXPECT_FALSE(BuildLosTarget(1, 2, line, std::vector<double>(10, 0.0), {0, 0}, {}));
    // Kinds 1 to 5 are the ones built elsewhere in these tests; 6 is the first number past them.
    EXPECT_FALSE(BuildLosTarget(6, 2, line, std::vector<double>(10, 0.0), {0, 0}, {}));
    EXPECT_FALSE(BuildLosTarget(1, 1, line, std::vector<double>{0, 1, 2}, {0, 0}, {})) << "positions missing";
    EXPECT_EQ(warnings.Texts().size(), 6u);
}

// A line of `zones` zones in order, node k at x = k, and a strip of as
// many quads above it.
HydroMesh OrderedLine(int zones)
{
    HydroMesh line;
    line.numNodes = zones + 1;
    for (int zone = 0; zone < zones; ++zone) {
        // Two node indexes per zone, so the starts are 0, 2, 4 and so on. Neighbouring zones share
        // a node, which makes zones + 1 nodes in all.
        line.elementStart.push_back(2 * zone);
        line.nodesPerElement.push_back(2);
        line.connectivity.insert(line.connectivity.end(), {zone, zone + 1});
    }
    return line;
}

// A line of kZones zones in order, the strip of quads it is painted as,
// the line's node positions 0, 1, ... and positions 0, 1, ... of a plane of
// the strip's nodes.
struct LargeTargets {
    static constexpr int kZones = 40000;
    const HydroMesh line = OrderedLine(kZones);
    // The order of these members matters, as each is initialized in the order it is declared: the
    // strip is built from the line, and the plane is sized from the strip's node count. That count
    // is 2 * 40001 = 80002, so the plane holds 160004 numbers, the x values first and then the y
    // values.
    const HydroMesh strip = PaintedMesh(1, 1, line, {}).value();
    const std::vector<double> xs = Counting(kZones + 1);
    const std::vector<double> plane = Counting(2 * strip.numNodes);

    static std::vector<double> Counting(int count)
    {
        std::vector<double> values(static_cast<std::size_t>(count));
        std::iota(values.begin(), values.end(), 0.0);
        return values;
    }
};

// The line-of-sight window's passes over a large mesh, made off its thread:
// its painted mesh and its target (a strip's vertices, the shells' sort and
// radii, a plane's coordinates and extent) go a piece at a time and tell the
// window's stop of the items done. A stop anywhere in a pass ends it within
// a piece's items, and it gives nothing.
TEST(LosTargetMesh, AStopWhileAPassOverALargeMeshRunsEndsItWithinAPiece)
{
    constexpr int kZones = LargeTargets::kZones;
    const LargeTargets large;
    const HydroMesh& line = large.line;
    const HydroMesh& strip = large.strip;
    const std::vector<double>& xs = large.xs;
    const std::vector<double>& planeXY = large.plane;
    // Each callable reports whether the pass gave a result, so a pass that was stopped has to
    // return false. They capture the references above, so the targets must outlive this array.
    const MeshPass cases[] = {
        {"painting a line as a strip",
         [&](const MeshWorkStop& stop) { return PaintedMesh(1, 1, line, stop).has_value(); }, 2LL * kZones},
        {"painting a plane's own mesh",
         [&](const MeshWorkStop& stop) { return PaintedMesh(4, 2, strip, stop).has_value(); }, kZones},
        {"a planar strip's vertices",
         [&](const MeshWorkStop& stop) { return BuildLosTarget(1, 1, line, xs, {0, 0}, stop).has_value(); },
         3LL * kZones},
        {"spherical shells",
         [&](const MeshWorkStop& stop) { return BuildLosTarget(3, 1, line, xs, {0, 0}, stop).has_value(); },
         5LL * kZones},
        {"an XY plane's nodes",
         [&](const MeshWorkStop& stop) { return BuildLosTarget(4, 2, strip, planeXY, {0, 1}, stop).has_value(); },
         4LL * kZones},
    };
    for (const MeshPass& pass : cases)
        ExpectEndsWithinAPieceOfAStop(pass);
}

// A target whose elements are not painted is its box alone: built from one
// look at each node co-ordinate the box needs, the same box as the whole
// target's, and no vertices or shell order made and thrown away.
TEST(LosTargetMesh, AnUnpaintedTargetIsItsBoxFromOneLookAtEachCoordinate)
{
    const LargeTargets large;
    const HydroMesh& line = large.line;
    const HydroMesh& strip = large.strip;
    const std::vector<double>& xs = large.xs;
    const std::vector<double>& plane = large.plane;
    constexpr int kZones = LargeTargets::kZones;
    const struct {
        int kind;
        int dimensions;
        const HydroMesh& mesh;
        std::span<const double> positions;
        // Lines have one co-ordinate per node, 40001 in all, and planes have two for each of the
        // 80002 nodes. A larger count would mean that the box was found by going over the nodes
        // more than once.
        std::int64_t coordinatesLookedAt;
    } cases[] = {
        {1, 1, line, xs, kZones + 1},
        {2, 1, line, xs, kZones + 1},
        {3, 1, line, xs, kZones + 1},
        {4, 2, strip, plane, 2LL * strip.numNodes},
        {5, 2, strip, plane, 2LL * strip.numNodes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The limit is the largest 64-bit number, so this stop serves as a counter and does not
        // cut the work short. The whole target is built with an empty stop, which keeps its items
        // out of the count.
        StopAfterItems counted(std::numeric_limits<std::int64_t>::max());
        const std::optional<LosTarget> box =
            BuildLosTarget(c.kind, c.dimensions, c.mesh, c.positions, {0, 1}, counted.Stop(), TargetParts::kBoxOnly);
        const std::optional<LosTarget> whole = BuildLosTarget(c.kind, c.dimensions, c.mesh, c.positions, {0, 1}, {});
        ASSERT_TRUE(box);
        ASSERT_TRUE(whole);
        EXPECT_EQ(box->upper, whole->upper);
        EXPECT_EQ(box->lower, whole->lower);
        // Capacity is checked instead of size because a vector that was filled and then cleared is
        // empty but keeps its memory. A capacity of 0 shows that the returned box holds no such
        // storage.
        EXPECT_EQ(box->vertices.capacity(), 0u);
        EXPECT_EQ(box->shellOrder.capacity(), 0u);
        EXPECT_EQ(counted.Done(), c.coordinatesLookedAt);
    }
}

TEST(AlphaColorMap, RegisteredOnceAtHalfOpacityAndNotListed)
{
    InitColorBars();
    // A window made earlier in this process registered it already.
    const bool registered = GetColorBarId(QStringLiteral("Default plus alpha")) >= 0;
    const int before = ColorBarCount();
    const int id = AlphaColorMapId();
    EXPECT_EQ(ColorBarCount(), registered ? before : before + 1);
    EXPECT_EQ(id, registered ? GetColorBarId(QStringLiteral("Default plus alpha")) : before)
        << "the id is the number of maps registered before it";
    const VColorBar* map = GetColorBar(id);
    EXPECT_EQ(map->GetName(), "Default plus alpha");
    EXPECT_EQ(map->GetId(), id);
    EXPECT_FLOAT_EQ(map->GetAlpha(), 0.5F);
    EXPECT_FALSE(map->IsShownInLists());
    float rgb[2][3];
    map->MapValue(0.3, &rgb[0][0], &rgb[0][1], &rgb[0][2]);
    // Map 0 is sampled at the same value, so the two rows of rgb can differ solely by the maps'
    // colours; opacity is checked separately above.
    GetColorBar(0)->MapValue(0.3, &rgb[1][0], &rgb[1][1], &rgb[1][2]);
    EXPECT_EQ(std::vector<float>(rgb[0], rgb[0] + 3), std::vector<float>(rgb[1], rgb[1] + 3)) << "the default's colours";
    EXPECT_EQ(AlphaColorMapId(), id);
    EXPECT_EQ(ColorBarCount(), registered ? before : before + 1) << "registered once";
}

}  // namespace
}  // namespace didevod::test
