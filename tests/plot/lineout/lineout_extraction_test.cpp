/*
 * Checks the steps from a region to its line-out curves on small regions, without opening a
 * window. Grid rows, grid columns and strips are first turned into lists of cells, and
 * CurveThroughCells makes those into points that remember their cells. Picked cells are split into
 * runs where they are not adjacent, while mesh cells become hits that are chained by touch and
 * sorted along the line. The last test covers the reading of select-buffer records into names.
 */
#include "plot/lineout_extraction.h"
#include "plot/lineout_plot_data.h"
#include "plot/region_data.h"
#include "plot/selected_item.h"
#include "plot/selection_hits.h"
#include "tests/plot/lineout/lineout_regions.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using namespace didevod::test;

// Coordinates may differ by 1e-12, scaled by the expected value once that exceeds 1; cells must
// match exactly. The sizes are asserted first because the loop indexes both curves by the expected
// length.
void ExpectCurve(const LineoutCurve& curve, const std::vector<double>& x, const std::vector<double>& y,
                 const LineoutCells& cells)
{
    ASSERT_EQ(curve.x.size(), x.size());
    ASSERT_EQ(curve.y.size(), y.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        EXPECT_NEAR(curve.x[i], x[i], 1e-12 * std::max(1.0, std::abs(x[i]))) << "point " << i;
        EXPECT_NEAR(curve.y[i], y[i], 1e-12 * std::max(1.0, std::abs(y[i]))) << "point " << i;
    }
    EXPECT_EQ(curve.cells, cells);
}

TEST(LineoutExtraction, GridRowAndColumnGiveOnePointPerCellAtItsCentre)
{
    const auto r1 = MakeR1();
    // The flag chooses where the position goes: true puts it in x and the value in y, false the
    // other way round.
    ExpectCurve(CurveThroughCells(*r1, GridRowCells(*r1, 1), true), {0.5, 1.5, 2.5}, {10, 11, 12},
                {{1, 0}, {1, 1}, {1, 2}});
    ExpectCurve(CurveThroughCells(*r1, GridColumnCells(*r1, 2), false), {2, 12}, {5, 15}, {{0, 2}, {1, 2}});
}

TEST(LineoutExtraction, ASingleCellGivesAFlatSegmentAcrossIt)
{
    // One cell has one centre, which draws no line, so the curve takes the cell's two edges at a
    // constant value. In the first case cell (1, 0) spans x from 4 to 6 and holds 10, giving (4,
    // 10) and (6, 10), with the cell named twice.
    const struct {
        const char* what;
        std::unique_ptr<RegionData> region;
        LineoutCells cells;
        bool horizontal;
        std::vector<double> x, y;
    } cases[] = {
        {"one-column grid, horizontal", MakeGrid({4, 6}, {0, 10, 20}), {{1, 0}}, true, {4, 6}, {10, 10}},
        {"one-row grid, vertical", MakeGrid({0, 1, 2}, {3, 7}), {{0, 1}}, false, {1, 1}, {3, 7}},
        {"single-cell column", MakeR2(), {{3, 0}}, false, {30, 30}, {5, 6}},
        {"single-cell row", MakeR3(), {{4, 0}}, true, {5, 6}, {40, 40}},
        {"lone mesh quad", MakeM1(), {{2, -1}}, true, {9, 10}, {102, 102}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectCurve(CurveThroughCells(*c.region, c.cells, c.horizontal), c.x, c.y, {c.cells[0], c.cells[0]});
    }
}

TEST(LineoutExtraction, CellsTheRegionDoesNotHaveAreSkipped)
{
    const auto r1 = MakeR1();
    // R1 has rows 0 and 1 and columns 0 to 2, so the three middle entries name no cell. Two real
    // cells remain, and they still give centres, not a segment.
    ExpectCurve(CurveThroughCells(*r1, {{1, 0}, {2, 0}, {1, -1}, {-5, 1}, {1, 1}}, true), {0.5, 1.5}, {10, 11},
                {{1, 0}, {1, 1}});
    EXPECT_TRUE(GridRowCells(*r1, 2).empty());
    EXPECT_TRUE(GridColumnCells(*r1, -1).empty());
    // A grid has no strips, so even index 0 gives nothing.
    EXPECT_TRUE(StripCells(*r1, 0).empty());
    EXPECT_TRUE(StripCells(*MakeR2(), 7).empty());
    // M1's cells are 0 to 5, so 6 is the first index past the end.
    EXPECT_TRUE(CurveThroughCells(*MakeM1(), {{6, -1}, {-1, -1}}, true).x.empty());
}

TEST(LineoutExtraction, StripCellsRunAlongTheColumnOrRow)
{
    const auto r2 = MakeR2();
    ExpectCurve(CurveThroughCells(*r2, StripCells(*r2, 1), false), {10, 11}, {0.5, 1.5}, {{1, 0}, {1, 1}});
    const auto r3 = MakeR3();
    ExpectCurve(CurveThroughCells(*r3, StripCells(*r3, 5), true), {0.5, 1.5}, {50, 51}, {{5, 0}, {5, 1}});
}

TEST(LineoutExtraction, PickedCellsSplitWhereTheOuterIndexJumps)
{
    // The step from 2 to 5 ends the first run. An empty list gives no runs at all, not one empty
    // run.
    const std::vector<LineoutCells> runs = SplitIntoRuns({{0, 0}, {1, 0}, {2, 0}, {5, 0}, {6, 0}});
    EXPECT_EQ(runs, (std::vector<LineoutCells>{{{0, 0}, {1, 0}, {2, 0}}, {{5, 0}, {6, 0}}}));
    EXPECT_EQ(SplitIntoRuns({{3, 0}}), (std::vector<LineoutCells>{{{3, 0}}}));
    EXPECT_TRUE(SplitIntoRuns({}).empty());
}

TEST(LineoutExtraction, MeshHitsGroupIntoTouchingChainsSortedAlongTheLine)
{
    const auto m1 = MakeM1();
    // No stop is passed here, so a result must come back; value() throws if it does not.
    const auto curvesOf = [&m1](const std::vector<int>& cells, bool horizontal) {
        return MeshLineoutCurves(MeshLineoutHits(*m1, cells), horizontal).value();
    };
    // The horizontal line through y = 0.5 meets every cell, in cell order.
    const std::vector<LineoutCurve> curves = curvesOf({0, 1, 2, 3, 4, 5}, true);
    ASSERT_EQ(curves.size(), 3u);
    // Chains come in the order of their first hit: cell 0 opens this one although it lies to the
    // right of the chain of cell 1.
    ExpectCurve(curves[0], {5.5, 6.5}, {100, 104}, {{0, -1}, {4, -1}});
    ExpectCurve(curves[1], {0.5, 1.5, 2.5}, {103, 101, 105}, {{3, -1}, {1, -1}, {5, -1}});
    ExpectCurve(curves[2], {9, 10}, {102, 102}, {{2, -1}, {2, -1}});
    // The vertical line through x = 0.5 meets cell 3 alone.
    const std::vector<LineoutCurve> vertical = curvesOf({3}, false);
    ASSERT_EQ(vertical.size(), 1u);
    ExpectCurve(vertical[0], {103, 103}, {0, 1}, {{3, -1}, {3, -1}});
    // Hits outside the mesh's cells are skipped.
    EXPECT_TRUE(curvesOf({-1, 6, 1000}, true).empty());
}

TEST(LineoutExtraction, MakingMeshCurvesEndsWithNothingOnceTheStopIsSeen)
{
    std::vector<std::pair<double, double>> corners;
    for (int i = 0; i < 300; ++i) {
        corners.emplace_back(double(i), 0.0);
    }
    const auto row = MakeQuadMesh(corners);
    // Cell 0 first and the others from the far end: each cell joins the
    // chain after a scan of all the others.
    std::vector<int> cells(corners.size());
    // Filling from the back leaves element 0 at its initial 0; with four cells the list would be
    // 0, 3, 2, 1.
    std::iota(cells.rbegin(), cells.rend() - 1, 1);
    const std::vector<MeshLineoutHit> hits = MeshLineoutHits(*row, cells);
    ASSERT_EQ(hits.size(), corners.size());
    int looks = 0;
    // The stop answers false at the first look and true at the second. The count must then stay at
    // 2, which shows that the work ended there and asked no more.
    EXPECT_FALSE(MeshLineoutCurves(hits, true, [&looks] { return ++looks == 2; }).has_value());
    EXPECT_EQ(looks, 2);
    EXPECT_EQ(MeshLineoutCurves(hits, true, [] { return false; }).value().size(), 1u);
}

TEST(LineoutExtraction, SortingPermutesValuesAndCellsWithTheKeys)
{
    // Each key shares its digit with its value and cell, so a column left behind by the sort would
    // show.
    std::vector<double> keys{3, 1, 2};
    std::vector<double> others{30, 10, 20};
    LineoutCells cells{{3, -1}, {1, -1}, {2, -1}};
    SortLineoutPoints(keys, others, cells);
    EXPECT_EQ(keys, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(others, (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(cells, (LineoutCells{{1, -1}, {2, -1}, {3, -1}}));
}

TEST(LineoutSelectionHits, RecordsAreReadWithinTheBufferAndTheirNamesCut)
{
    // A record is a name count, two depth values and then the names. A record without names still
    // takes three entries, at most five names are kept, and a record whose names run past the
    // buffer is dropped while earlier ones stay. A hit count of -1 stands for overflow and gives
    // nothing, even if the buffer holds a readable record.
    const struct {
        const char* what;
        std::vector<unsigned> buffer;
        int hits;
        QList<QList<int>> names;
    } cases[] = {
        {"two cells", {4, 0, 0, 4, 0, 1, 2, 4, 0, 0, 4, 0, 1, 3}, 2, {{4, 0, 1, 2}, {4, 0, 1, 3}}},
        {"no names skipped", {0, 0, 0, 3, 0, 0, 4, 1, 7}, 2, {{4, 1, 7}}},
        {"more than five names", {7, 0, 0, 4, 0, 1, 2, 9, 9, 9}, 1, {{4, 0, 1, 2, 9}}},
        {"names past the end", {4, 0, 0, 4, 0, 1, 2, 200, 0, 0, 4}, 2, {{4, 0, 1, 2}}},
        {"count beyond the records", {3, 0, 0, 4, 0, 5}, 9, {{4, 0, 5}}},
        {"overflowed buffer", {3, 0, 0, 4, 0, 5}, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadSelectionHitNames(c.buffer.data(), int(c.buffer.size()), c.hits), c.names);
    }
}

}  // namespace
