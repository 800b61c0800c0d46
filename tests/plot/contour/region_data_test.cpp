// Regions: model kinds, derived values, ranges, setters, cell queries and the
// stream form.

#include "plot/lineout_extraction.h"
#include "plot/missing_value.h"
#include "plot/region_data.h"
#include "plot/selected_item.h"
#include "tests/plot/contour/contour_fixtures.h"
#include "tests/plot/plot_test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using didevod::test::ContourFixture;
using didevod::test::RecordingPlotMessages;

// Distance of a node from the origin, from the region's first node table, where node n has its x
// at 3n and its y at 3n + 1. `node` is not checked, so it must lie below GetNumNodes().
double Radius(const RegionData& region, int node)
{
    const std::vector<double>& table = region.GetNodeTables()[0];
    return std::hypot(table[3 * static_cast<std::size_t>(node)], table[3 * static_cast<std::size_t>(node) + 1]);
}

// The first three regions take the same values; the positions and the sector count alone decide
// whether these are read as node or cell values, and as a disc or a grid.
TEST(RegionDerivations, SweptProfilesAndMirroredGrids)
{
    const ContourFixture profiles("polar_profiles.txt");
    const DoubleArray values = profiles.Doubles("values");
    const double h = 6.2831853072 / 30;

    // From the centre: node values, 30 sectors of a triangle and a quadrilateral.
    RegionData centre(profiles.Doubles("centre_positions"), values, 1, 0.0, 0);
    EXPECT_EQ(centre.GetModelKind(), RegionData::Polar);
    EXPECT_EQ(centre.GetValueLocation(), RegionData::NodeValues);
    EXPECT_EQ(centre.GetSectorCount(), 30);
    // Node 0 is the centre and each sector adds one node a ring: 1 + 30 * 2 = 61. The connectivity
    // has 3 + 4 entries a sector, 210 in all.
    ASSERT_EQ(centre.GetNumNodes(), 61);
    ASSERT_EQ(centre.GetNumCells(), 60);
    EXPECT_EQ(centre.GetConnectivityLength(), 30 * (4 * 3 - 5));
    const DoubleArray& centreNodes = centre.GetNodeValues()[0];
    EXPECT_EQ(centreNodes[0], 5.0);
    for (int sector = 0; sector < 30; ++sector) {
        EXPECT_EQ(centreNodes[1 + 2 * sector], 6.0) << "ring 1, sector " << sector;
        EXPECT_EQ(centreNodes[2 + 2 * sector], 7.0) << "ring 2, sector " << sector;
        EXPECT_NEAR(Radius(centre, 2 + 2 * sector), 2.0, 1e-12);
    }
    // Cells are corner means: the centre triangle (5 + 6 + 6) / 3.
    EXPECT_NEAR(centre.GetCellValues()[0][0], 17.0 / 3.0, 1e-12);

    // Off the centre: cell values in rings whose edges touch each circle.
    RegionData offset(profiles.Doubles("offset_positions"), values, 1, 0.0, 0);
    EXPECT_EQ(offset.GetValueLocation(), RegionData::CellValues);
    // Here all three positions are rings about the centre node, so 1 + 30 * 3 = 91.
    ASSERT_EQ(offset.GetNumNodes(), 91);
    ASSERT_EQ(offset.GetNumCells(), 90);
    const DoubleArray& rings = offset.GetCellValues()[0];
    const double positions[] = {0.5, 1.0, 2.0};
    for (int sector = 0; sector < 30; ++sector) {
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(rings[3 * sector + r], r + 5.0) << "sector " << sector << " ring " << r;
            // The nodes are corners of a 30-sided polygon whose edges have their midpoints at the
            // ring's position, so the corners lie farther out: for position 2, at 2 / cos(6
            // degrees), about 2.011.
            EXPECT_NEAR(Radius(offset, 1 + 3 * sector + r), positions[r] / std::cos(h / 2), 1e-9);
        }
    }

    // Two sectors: a grid mirrored about y = 0.
    RegionData mirrored(profiles.Doubles("mirrored_positions"), values, 2, 0.0, 0);
    ASSERT_EQ(mirrored.GetModelKind(), RegionData::Grid);
    EXPECT_EQ(mirrored.GetYArrays()[0].Values(), (std::vector<double>{-2, -1, 1, 2}));
    EXPECT_EQ(mirrored.GetXArrays()[0].Values(), (std::vector<double>{-2, 2}));
    // Rows run upwards from y = -2, but the values come as middle, upper, lower: 5 fills -1 ... 1,
    // 6 fills 1 ... 2 and 7 fills -2 ... -1. A node between two cells takes their plain mean
    // whatever their heights, (5 + 6) / 2 = 5.5 at y = 1; the outermost nodes take their one cell.
    EXPECT_EQ(mirrored.GetCellValues()[0].Values(), (std::vector<double>{7, 5, 6}));
    EXPECT_EQ(mirrored.GetNodeValues()[0].Values(), (std::vector<double>{7, 7, 6, 6, 5.5, 5.5, 6, 6}));

    // Five values fit neither reading of these positions: three were cell values above, and six
    // are node values in the next test.
    RegionData noRule(profiles.Doubles("mirrored_positions"), DoubleArray{1, 2, 3, 4, 5}, 2, 0.0, 0);
    EXPECT_EQ(noRule.GetModelKind(), RegionData::Unusable);
}

TEST(RegionDerivations, GridCellsFromNodesAndNodesFromCells)
{
    // Two sectors with 4n - 2 values: node values row by row on a 2 x 3 grid.
    RegionData nodes(DoubleArray{1, 2}, DoubleArray{1, 2, 3, 4, 5, 6}, 2, 0.0, 0);
    ASSERT_EQ(nodes.GetModelKind(), RegionData::Grid);
    EXPECT_EQ(nodes.GetValueLocation(), RegionData::NodeValues);
    EXPECT_EQ(nodes.GetYArrays()[0].Values(), (std::vector<double>{-2, 1, 2}));
    // The node rows are (1, 2), (3, 4) and (5, 6) from the lowest y up, so the lower cell is (1 +
    // 2 + 3 + 4) / 4 = 2.5 and the upper (3 + 4 + 5 + 6) / 4 = 4.5.
    EXPECT_EQ(nodes.GetCellValues()[0].Values(), (std::vector<double>{2.5, 4.5}));

    // New node values keep the location and re-derive the cells.
    RecordingPlotMessages messages;
    nodes.SetValues({DoubleArray{0, 0, 4, 4, 8, 8}});
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
    EXPECT_EQ(nodes.GetCellValues()[0].Values(), (std::vector<double>{2, 6}));
    // Cell values where node values were: refused, nothing changes.
    nodes.SetValues({DoubleArray{1, 2}});
    EXPECT_EQ(messages.Texts(), QStringList{"Number of y values is inconsistent with present plot."});
    EXPECT_EQ(nodes.GetCellValues()[0].Values(), (std::vector<double>{2, 6}));
}

// Both meshes have a cell of value 2 beside one of value 4, so nodes on their common edge average
// 3. In the second mesh that edge has four nodes, 1 and 2 of cell 0 and 4 and 7 of cell 1, which
// only their positions bring together.
TEST(RegionDerivations, MeshNodeMeans)
{
    struct Case {
        const char* fixture;
        bool sharedNodes;
        std::vector<double> nodeValues;
    };
    const Case cases[] = {
        // Shared nodes: the mean over the cells that use each node.
        {"quad_mesh_2cells.txt", true, {2, 3, 4, 2, 3, 4}},
        // Nodes of their own: coinciding nodes (within 1e-5 relative) average
        // the cells that own them.
        {"quad_mesh_own_nodes.txt", false, {2, 3, 3, 2, 3, 4, 4, 3}},
    };
    for (const Case& c : cases) {
        const ContourFixture mesh(c.fixture);
        RegionData region(mesh.Doubles("coordinates"), mesh.Ints("corners"), mesh.Doubles("values"),
                          mesh.Ints("connectivity"), c.sharedNodes, 0);
        ASSERT_EQ(region.GetModelKind(), RegionData::Mesh) << c.fixture;
        EXPECT_EQ(region.GetValueLocation(), RegionData::CellValues) << c.fixture;
        const std::vector<double>& nodes = region.GetNodeValues()[0].Values();
        ASSERT_EQ(nodes.size(), c.nodeValues.size()) << c.fixture;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_NEAR(nodes[i], c.nodeValues[i], 1e-12) << c.fixture << " node " << i;
        }
    }
}

TEST(RegionDerivations, SharedNodeMeansLeaveMissingCellsOut)
{
    // Cell 0 is missing: its own nodes are missing, the shared ones take cell 1 alone.
    const ContourFixture mesh("quad_mesh_2cells.txt");
    RegionData region(mesh.Doubles("coordinates"), mesh.Ints("corners"), DoubleArray{kMissingValue, 4},
                      mesh.Ints("connectivity"), true, 0);
    ASSERT_EQ(region.GetModelKind(), RegionData::Mesh);
    // Exact equality holds because a missing mean is the marker itself, not a number worked out
    // from it.
    EXPECT_EQ(region.GetNodeValues()[0].Values(),
              (std::vector<double>{kMissingValue, 4, 4, kMissingValue, 4, 4}));
}

// The node means of a mesh whose cells have nodes of their own, by the
// rule itself: every pair of nodes compared, cells found by searching down,
// values summed in node order. A node with a coordinate that is not finite
// is compared with itself alone.
std::vector<double> NodeMeansByEveryPair(const std::vector<double>& table, const std::vector<int>& corners,
                                         const std::vector<double>& cells)
{
    // The difference is relative to `own`: for 1, 1.000009 is close and 1.000011 is not. "Not
    // greater" lets 0 against 0, whose quotient is not a number, count as close, while 0 against
    // another finite value gives infinity and does not. An infinite `own` gives no number against
    // a finite value either and would seem close, so `finite` has to be asked too.
    auto close = [](double own, double other) { return !(std::fabs((own - other) / own) > 0.00001); };
    auto finite = [&table](int node) {
        return std::isfinite(table[3 * static_cast<std::size_t>(node)]) &&
               std::isfinite(table[3 * static_cast<std::size_t>(node) + 1]);
    };
    std::vector<int> starts(corners.size(), 0);
    for (std::size_t c = 1; c < corners.size(); ++c) {
        starts[c] = starts[c - 1] + corners[c - 1];
    }
    const int nodeCount = static_cast<int>(table.size() / 3);
    auto owner = [&](int node) {
        // The search can begin at cell node / 3 only because each cell has at least three corners.
        // With corners 4, 3, 4 the starts are 0, 4, 7: node 6 is tried in cell 2, which starts too
        // late, and found in cell 1. -1 comes only when there are no cells.
        for (int c = std::min(node / 3 + 1, static_cast<int>(corners.size())) - 1; c >= 0; --c) {
            if (starts[static_cast<std::size_t>(c)] <= node) {
                return c;
            }
        }
        return -1;
    };
    std::vector<double> means(static_cast<std::size_t>(nodeCount), 0.0);
    for (int d = 0; d < nodeCount; ++d) {
        double sum = 0.0;
        int count = 0;
        // Going up in node order matters: the means are compared exactly with the region's, and
        // another order of adding could round differently.
        for (int i = 0; i < nodeCount; ++i) {
            const std::size_t a = 3 * static_cast<std::size_t>(d), b = 3 * static_cast<std::size_t>(i);
            // A node is compared with itself even at a coordinate that is not finite, and then
            // passes `close`. So with at least one cell, `count` is at least 1 where the sum is
            // divided by it.
            const bool compared = i == d || (finite(i) && finite(d));
            if (owner(i) >= 0 && compared && close(table[a], table[b]) && close(table[a + 1], table[b + 1])) {
                sum += cells[static_cast<std::size_t>(owner(i))];
                ++count;
            }
        }
        means[static_cast<std::size_t>(d)] = sum / count;
    }
    return means;
}

TEST(RegionDerivations, CoincidentNodeMeansMatchTheRuleOverEveryPair)
{
    // Quadrilaterals over x -1 ... 2 and y -2e3 ... 1e3 (so 0 and negative
    // coordinates occur), each with nodes of its own; some shared corners are
    // moved by 0.9e-5 relative (still coinciding) or 1.1e-5 (no longer), and
    // one cell is a triangle, so that later cells start off the multiples of 4.
    std::vector<double> table;
    std::vector<int> corners;
    std::vector<double> cells;
    int moved = 0;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 6; ++i) {
            // The triangle is cell 8 and starts at node 32, so cell 9 starts at 35, where node / 4
            // would still give cell 8.
            const bool triangle = i == 2 && j == 1;
            const double x0 = 0.5 * (i - 2), y0 = 1000.0 * (j - 2);
            const double at[4][2] = {{x0, y0}, {x0 + 0.5, y0}, {x0 + 0.5, y0 + 1000.0}, {x0, y0 + 1000.0}};
            const int n = triangle ? 3 : 4;
            for (int k = 0; k < n; ++k) {
                // `moved` numbers the corners from 1 and is stepped before either remainder is
                // taken. Multiples of 7 get the smaller shift, other multiples of 11 the larger; a
                // coordinate of 0 stays 0 under both.
                const double factor = ++moved % 7 == 0 ? 1.0 + 0.9e-5 : moved % 11 == 0 ? 1.0 + 1.1e-5 : 1.0;
                table.insert(table.end(), {at[k][0] * factor, at[k][1] * factor, 0.0});
            }
            corners.push_back(n);
            // Each cell has a value of its own, from 0.1 to 2.08, so a mean that takes one cell in
            // place of another comes out different.
            cells.push_back(0.1 * (i + 1) + 0.37 * j * j);
        }
    }
    const RegionData region(DoubleArray(table), corners, DoubleArray(cells), {}, false, 0);
    ASSERT_EQ(region.GetModelKind(), RegionData::Mesh);
    const std::vector<double> expected = NodeMeansByEveryPair(table, corners, cells);
    EXPECT_EQ(region.GetNodeValues()[0].Values(), expected);

    // A node at infinity (which the relative test would call close to
    // every node) averages its own cell alone.
    std::vector<double> spoilt = table;
    // Entry 15 is the x of node 5, the second corner of cell 1, which starts at node 4.
    spoilt[3 * 5] = std::numeric_limits<double>::infinity();
    const RegionData withInfinity(DoubleArray(spoilt), corners, DoubleArray(cells), {}, false, 0);
    ASSERT_EQ(withInfinity.GetModelKind(), RegionData::Mesh);
    EXPECT_EQ(withInfinity.GetNodeValues()[0].Values()[5], cells[1]);
    EXPECT_EQ(withInfinity.GetNodeValues()[0].Values(), NodeMeansByEveryPair(spoilt, corners, cells));
}

TEST(RegionDerivations, MeshCellsFromNodesAndSharedNodeLists)
{
    const ContourFixture mesh("quad_mesh_2cells.txt");
    // Six values match the six nodes, not the two cells, so they are node values. Cell 0 uses
    // nodes 0, 1, 3 and 4, (0 + 4 + 0 + 4) / 4 = 2, and cell 1 uses 1, 2, 4 and 5, (4 + 8 + 4 + 8)
    // / 4 = 6.
    RegionData region(mesh.Doubles("coordinates"), mesh.Ints("corners"), DoubleArray{0, 4, 8, 0, 4, 8},
                      mesh.Ints("connectivity"), true, 0);
    EXPECT_EQ(region.GetValueLocation(), RegionData::NodeValues);
    EXPECT_EQ(region.GetCellValues()[0].Values(), (std::vector<double>{2, 6}));
    EXPECT_EQ(std::vector<int>(region.GetNodeCells(1).begin(), region.GetNodeCells(1).end()), (std::vector<int>{0, 1}));
    EXPECT_EQ(region.GetNodeCells(5).size(), 1u);
    EXPECT_EQ(region.GetNodeCells(5).front(), 1);
    // A node number beyond the mesh gives an empty list, not a failure.
    EXPECT_TRUE(region.GetNodeCells(99).empty());
    EXPECT_EQ(region.GetCellStarts(), (std::vector<unsigned>{0, 4}));

    // A node shared by many cells (a fan of 40 triangles round the centre)
    // keeps every cell in its list.
    std::vector<double> coordinates{0, 0, 0};
    std::vector<int> corners, connectivity;
    for (int k = 0; k < 40; ++k) {
        const double angle = 6.283185307179586 * k / 40;
        coordinates.insert(coordinates.end(), {std::cos(angle), std::sin(angle), 0});
        corners.push_back(3);
        // Node 0 is the centre and 1 ... 40 the rim; the remainder closes the fan, joining node 40
        // to node 1 in triangle 39.
        connectivity.insert(connectivity.end(), {0, 1 + k, 1 + (k + 1) % 40});
    }
    DoubleArray cellValues(40);
    for (int k = 0; k < 40; ++k) {
        cellValues[k] = k;
    }
    RegionData fan(DoubleArray(coordinates), corners, cellValues, connectivity, true, 0);
    ASSERT_EQ(fan.GetNodeCells(0).size(), 40u);
    // The values 0 ... 39 add up to 780, and 780 / 40 = 19.5. As no cell has that value, leaving
    // out any single one would move the mean.
    EXPECT_NEAR(fan.GetNodeValues()[0][0], 19.5, 1e-12);
}

TEST(RegionFailures, UnusableInputLeavesKindZero)
{
    RecordingPlotMessages messages;
    const ContourFixture bad("quad_mesh_bad_node.txt");
    const ContourFixture good("quad_mesh_2cells.txt");
    struct Case {
        const char* what;
        DoubleArray coordinates;
        std::vector<int> corners;
        DoubleArray values;
        std::vector<int> connectivity;
        int kind;
        int location;
    };
    // The corner counts 5, 4, -1 add up to 8, as those of two quadrilaterals do, so the sum alone
    // does not give the negative one away; 4 and 5 need 9 entries where there are 8. Three values
    // match neither two cells nor six nodes, which leaves a usable mesh without values. The
    // location follows from the number of values even where the mesh is unusable.
    const Case cases[] = {
        {"node 99 of 6", bad.Doubles("coordinates"), bad.Ints("corners"), bad.Doubles("values"),
         bad.Ints("connectivity"), RegionData::Unusable, RegionData::CellValues},
        {"negative corner count", good.Doubles("coordinates"), {5, 4, -1}, DoubleArray{1, 2, 3},
         good.Ints("connectivity"), RegionData::Unusable, RegionData::CellValues},
        {"corners beyond the connectivity", good.Doubles("coordinates"), {4, 5}, good.Doubles("values"),
         good.Ints("connectivity"), RegionData::Unusable, RegionData::CellValues},
        {"values fit neither", good.Doubles("coordinates"), good.Ints("corners"), DoubleArray{1, 2, 3},
         good.Ints("connectivity"), RegionData::Mesh, RegionData::NoValues},
        {"coordinate not a number", DoubleArray{0, 0, 0, NAN, 0, 0, 1, 1, 0}, {3}, DoubleArray{1}, {},
         RegionData::Unusable, RegionData::CellValues},
    };
    for (const Case& c : cases) {
        RegionData region(c.coordinates, c.corners, c.values, c.connectivity, true, 0);
        EXPECT_EQ(region.GetModelKind(), c.kind) << c.what;
        EXPECT_EQ(region.GetValueLocation(), c.location) << c.what;
    }
    // The mesh constructor turned all these down without a message, so its caller learns of it
    // from GetModelKind(); the constructor from stored arrays, below, does report an unrecognized
    // model.
    EXPECT_TRUE(messages.Texts().isEmpty());

    RegionData notAModel(RegionData::Arrays{DoubleArray{0, 1}}, RegionData::Arrays{}, RegionData::Arrays{},
                          RegionData::Arrays{}, 0);
    EXPECT_EQ(notAModel.GetModelKind(), RegionData::Unusable);
    EXPECT_EQ(messages.Texts(), QStringList{"Not a recognized contour plot model."});

    // Stored arrays whose values do not fit the strips.
    RegionData misfit(RegionData::Arrays{DoubleArray{0, 1, 2}}, RegionData::Arrays{DoubleArray{0, 1}},
                      RegionData::Arrays{DoubleArray{1}}, RegionData::Arrays{DoubleArray{1, 2}}, 0);
    // Three x by two y make 2 cells and 6 nodes, but 1 and 2 values are given.
    EXPECT_EQ(misfit.GetModelKind(), RegionData::Unusable);
}

// A 3 x 2 grid with both value sets, as stored settings rebuild it.
std::unique_ptr<RegionData> StoredGrid()
{
    const ContourFixture grid("grid_3x2.txt");
    // The arrays go in as x, y, cell values, node values. Each call builds a new region that the
    // caller owns, so what one test sets cannot reach another.
    return std::make_unique<RegionData>(RegionData::Arrays{grid.Doubles("x")}, RegionData::Arrays{grid.Doubles("y")},
                                        RegionData::Arrays{grid.Doubles("cells")},
                                        RegionData::Arrays{grid.Doubles("values")}, 0);
}

TEST(RegionSetters, RefuseInconsistentDataAndKeepTheRegion)
{
    RecordingPlotMessages messages;
    auto region = StoredGrid();
    ASSERT_EQ(region->GetModelKind(), RegionData::Grid);
    EXPECT_EQ(region->GetValueLocation(), RegionData::BothValues);

    region->SetXValues({});
    EXPECT_EQ(messages.Texts(), QStringList{"New data not consistent with existing plot."});
    EXPECT_EQ(region->GetXArrays()[0].Values(), (std::vector<double>{0, 1, 2}));

    // Both value sets given: the count check gives one location, never 3.
    messages.Clear();
    region->SetYValues({DoubleArray{5, 6}});
    EXPECT_EQ(messages.Texts(), QStringList{"Number of y values is inconsistent with present plot."});
    EXPECT_EQ(region->GetYArrays()[0].Values(), (std::vector<double>{0, 1}));
    // Entry 10 is the y of node 3, the first of the upper row: the derived table has kept its old
    // y as well.
    EXPECT_EQ(region->GetNodeTables()[0][10], 1.0);

    // A grid with cell values takes new coordinates of the same shape.
    RegionData mirrored(DoubleArray{1, 2}, DoubleArray{5, 6, 7}, 2, 0.0, 0);
    messages.Clear();
    mirrored.SetXValues({DoubleArray{-4, 4}});
    EXPECT_TRUE(messages.Texts().isEmpty());
    // Entry 3 is the x of node 1, the right end of the lowest row. Both the node table and the
    // range must follow the new x.
    EXPECT_EQ(mirrored.GetNodeTables()[0][3], 4.0);
    EXPECT_EQ(mirrored.GetMaximum().x(), 4.0);
    // Three x by four y would need 6 cell or 12 node values, and the region has 3 cell values. The
    // one call reports twice, in this order.
    mirrored.SetXValues({DoubleArray{-4, 0, 4}});
    EXPECT_EQ(messages.Texts(),
              (QStringList{"The number of cell values is inconsistent with \n center values or node values",
                           "Number of x values is inconsistent with present plot."}));
    EXPECT_EQ(mirrored.GetXArrays()[0].size(), 2);
}

TEST(RegionRanges, SkipMissingValues)
{
    RegionData region(RegionData::Arrays{DoubleArray{-1, 0, 2}}, RegionData::Arrays{DoubleArray{0.5, 3}},
                      RegionData::Arrays{DoubleArray{kMissingValue, 8}},
                      RegionData::Arrays{DoubleArray{-2, 0, 4, kMissingValue, 1, 0.25}}, 0);
    EXPECT_EQ(region.GetMinimum().x(), -1.0);
    // The least value above 0: -1 and 0 are both passed over.
    EXPECT_EQ(region.GetPositiveMinimum().x(), 2.0);
    EXPECT_EQ(region.GetMaximum().y(), 3.0);
    EXPECT_EQ(region.GetMinimum().z(), -2.0);
    EXPECT_EQ(region.GetPositiveMinimum().z(), 0.25);
    // The z range comes from the node values here: the cell value 8 does not raise it above 4.
    EXPECT_EQ(region.GetMaximum().z(), 4.0);
    double min = 0, max = 0;
    region.GetCellValueRange(min, max);
    EXPECT_EQ(min, 8.0);
    EXPECT_EQ(max, 8.0);

    // A disc spans in y what it spans in x.
    RegionData disc(DoubleArray{0, 1, 2}, DoubleArray{5, 6, 7}, 1, 0.0, 0);
    EXPECT_EQ(disc.GetMinimum().y(), -2.0);
    EXPECT_EQ(disc.GetMaximum().y(), 2.0);
}

TEST(RegionCells, CentresBoundsAndStaleItems)
{
    auto grid = StoredGrid();
    const ContourFixture mesh("quad_mesh_2cells.txt");
    RegionData quads(mesh.Doubles("coordinates"), mesh.Ints("corners"), mesh.Doubles("values"),
                     mesh.Ints("connectivity"), true, 0);
    struct Case {
        const char* what;
        const RegionData& region;
        // For a grid these are the row and the column; for a mesh the first is the cell and the
        // second stays -1.
        int b, c;
        bool found;
        double x, y, value;
    };
    const Case cases[] = {
        {"grid row 0 column 1", *grid, 0, 1, true, 1.5, 0.5, 2.5},
        {"grid column past the end", *grid, 0, 2, false, 0, 0, 0},
        {"grid row past the end", *grid, 1, 0, false, 0, 0, 0},
        {"mesh cell 1", quads, 1, -1, true, 1.5, 0.5, 4},
        {"mesh cell past the end", quads, 2, -1, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SelectedItem item;
        item.Set(4, 0, c.b, c.c);
        // No case expects -7, so a result left unset for a cell that is found fails the checks
        // below.
        double x = -7, y = -7, value = -7;
        ASSERT_EQ(c.region.GetCell(item, x, y, value), c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(x, c.x) << c.what;
            EXPECT_EQ(y, c.y) << c.what;
            EXPECT_EQ(value, c.value) << c.what;
        }
    }
    SelectedItem meshCell;
    meshCell.Set(4, 0, 1);
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0, value = 0;
    ASSERT_TRUE(quads.GetCellBounds(meshCell, x0, x1, y0, y1, value));
    EXPECT_EQ((std::vector<double>{x0, x1, y0, y1}), (std::vector<double>{1, 2, 0, 1}));

    // The x values come first, then the y values: (1.5, 0.5), (3, 0.5), (3, 2). Cell 1 touches
    // this triangle only with its node (2, 1), which lies on the slanted edge y = x - 1; cell 0
    // ends at x = 1.
    const double corners[2][3] = {{1.5, 3, 3}, {0.5, 0.5, 2}};
    EXPECT_FALSE(quads.CellTouchesPolygon(corners[0], corners[1], 3, 0));
    EXPECT_TRUE(quads.CellTouchesPolygon(corners[0], corners[1], 3, 1));

    // A cell touches a line-out's hit with a node in or on the hit's polygon.
    MeshLineoutHit triangle;
    triangle.xs = {1.5, 3, 3};
    triangle.ys = {0.5, 0.5, 2};
    // The bounds are set by hand here and must agree with the corners above.
    triangle.left = 1.5, triangle.right = 3, triangle.bottom = 0.5, triangle.top = 2;
    for (const int cell : {0, 1}) {
        // The hit of cell 1 touches the triangle, and the two join into one curve; that of cell 0
        // does not, which leaves two.
        std::vector<MeshLineoutHit> hits = MeshLineoutHits(quads, {cell});
        hits.push_back(triangle);
        EXPECT_EQ(MeshLineoutCurves(hits, true).value().size(), cell == 1 ? 1u : 2u) << "cell " << cell;
    }
}

TEST(RegionStream, HeaderOnlyIsEightBytes)
{
    auto region = StoredGrid();
    region->SetName("g");
    QByteArray header, full;
    {
        QDataStream stream(&header, QIODevice::WriteOnly);
        region->Write(stream, true);
    }
    EXPECT_EQ(header.toHex(), QByteArray("da33da3300000064"));
    {
        QDataStream stream(&full, QIODevice::WriteOnly);
        region->Write(stream, false);
    }
    // Header, kind, name ("g" as UTF-16), location, tag, then four array lists
    // of one array each: x (3), y (2), nodes (6), cells (2).
    const int nameBytes = 4 + 2;
    // Each list writes a 4-byte count, its array another, then 8 bytes a value: 4 * 8 + 8 * 13 =
    // 136. The whole is 8 + 1 + 6 + 1 + 1 + 136 = 153 bytes.
    const int arrayBytes = 4 * (4 + 4) + 8 * (3 + 2 + 6 + 2);
    EXPECT_EQ(full.size(), 8 + 1 + nameBytes + 1 + 1 + arrayBytes);
    EXPECT_EQ(full.mid(8, 1).toHex(), QByteArray("01"));
}

}  // namespace
