// Where a region's cells lie, for picks: a box finds every cell whose box
// meets it, and only a few cells more, however many the region holds.

#include "plot/contour_cell_index.h"
#include "plot/contour_draw_cache.h"
#include "plot/region_data.h"
#include "tests/plot/lineout/lineout_regions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace didevod::test;

// Both bounds belong to the box, and it may shrink to a line or a point.
struct Box {
    double x0, x1, y0, y1;
};

// Every cell of the region whose box round its corners meets the box,
// found by looking at all of them.
std::vector<StripCell> CellsMeeting(const RegionData& region, const Box& box)
{
    std::vector<StripCell> meeting;
    for (int strip = 0; strip < region.GetStripCount(); ++strip) {
        // Corner numbers refer to the strip's own node table, which holds three numbers per node,
        // of which only x and y count here.
        const std::vector<double>& nodes = region.GetNodeTables()[std::size_t(strip)];
        for (int cell = 0; cell < region.GetStripCellCount(strip); ++cell) {
            std::vector<double> xs, ys;
            for (unsigned node : CellCorners(region, strip, cell)) {
                xs.push_back(nodes[3 * node]);
                ys.push_back(nodes[3 * node + 1]);
            }
            // The comparisons include equality, so touching is meeting: the point box at (100, 50)
            // meets all four unit quads round that node.
            if (*std::max_element(xs.begin(), xs.end()) >= box.x0 && *std::min_element(xs.begin(), xs.end()) <= box.x1 &&
                *std::max_element(ys.begin(), ys.end()) >= box.y0 && *std::min_element(ys.begin(), ys.end()) <= box.y1)
                meeting.push_back({strip, cell});
        }
    }
    return meeting;
}

std::unique_ptr<RegionData> UnitQuads(int columns, int rows)
{
    std::vector<std::pair<double, double>> corners;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            corners.emplace_back(column, row);
    return MakeQuadMesh(corners);
}

// Unit quads with one cell over them all, a square of four nodes of its
// own: its box covers every bucket.
std::unique_ptr<RegionData> UnitQuadsUnderALargeCell(int columns, int rows)
{
    // The connectivity is rebuilt below as 0, 1, 2, ..., which fits only because the quads have
    // four nodes each of their own, listed cell by cell. For 300 x 200 quads that is 240000 nodes,
    // and the large cell takes 240000 to 240003 as cell 60000.
    const std::unique_ptr<RegionData> quads = UnitQuads(columns, rows);
    std::vector<double> coordinates = quads->GetNodeTables().front();
    const int first = int(coordinates.size() / 3);
    for (const auto& [x, y] : {std::pair{0, 0}, {columns, 0}, {columns, rows}, {0, rows}})
        coordinates.insert(coordinates.end(), {double(x), double(y), 0.0});
    std::vector<int> counts(std::size_t(columns) * rows + 1, 4);
    std::vector<int> connectivity;
    for (int k = 0; k < first + 4; ++k)
        connectivity.push_back(k);
    return std::make_unique<RegionData>(DoubleArray(coordinates), counts,
                                        DoubleArray(std::vector<double>(counts.size(), 1.0)), connectivity, false, 0);
}

// 120 columns of 0.5 to 1.5 wide cells, each column's cells of its own height.
std::unique_ptr<RegionData> UnevenColumns()
{
    std::vector<double> edges{0};
    std::vector<std::vector<double>> strips;
    for (int column = 0; column < 120; ++column) {
        // Widths repeat as 0.5, 1 and 1.5, so the 120 columns come to 40 * 3 = 120 in all.
        edges.push_back(edges.back() + 0.5 + (column % 3) * 0.5);
        std::vector<double> ys;
        // The 151 edges bound 150 cells. Cell heights repeat as 0.6, 0.9, 1.2 and 1.5 from column
        // to column, so the tallest column reaches 225 and neighbouring columns have few nodes at
        // the same height.
        for (int k = 0; k <= 150; ++k)
            ys.push_back(k * (0.6 + (column % 4) * 0.3));
        strips.push_back(ys);
    }
    return MakeStrips(edges, strips, true);
}

TEST(ContourCellIndex, ABoxFindsEveryCellItMeetsAndFewOthers)
{
    // The regions are made by functions, so each is built only when its turn comes and is freed
    // before the next.
    const struct {
        const char* what;
        std::function<std::unique_ptr<RegionData>()> make;
        double width, height;  // of the region
    } regions[] = {
        {"mesh of 300 x 200 unit quads", [] { return UnitQuads(300, 200); }, 300, 200},
        {"columns of uneven cells", UnevenColumns, 120, 150 * 1.5},
        {"unit quads under one large cell", [] { return UnitQuadsUnderALargeCell(300, 200); }, 300, 200},
    };
    for (const auto& r : regions) {
        SCOPED_TRACE(r.what);
        const std::unique_ptr<RegionData> region = r.make();
        const ContourCellIndex index(*region);
        // The limits are what shows that the index narrows the search: returning all cells would
        // find every match too. A small box may yield 40 of some 60000 cells. A line across the
        // region meets up to 300 quads in a row and may yield four times as many. Beside the
        // region no cell meets the box, yet a few near ones are allowed.
        const struct {
            const char* what;
            Box box;
            std::size_t most;  // cells found, at most
        } boxes[] = {
            {"a point's few pixels", {150.2, 150.3, 70.6, 70.7}, 40},
            {"on a node", {100, 100, 50, 50}, 40},
            {"at the first corner", {-0.01, 0.01, -0.01, 0.01}, 40},
            {"a row's line", {-10, r.width + 10, 60.5, 60.55}, 4 * 300},
            {"a column's line", {40.2, 40.25, -10, r.height + 10}, 4 * 300},
            {"beside the region", {r.width + 50, r.width + 60, 10, 20}, 40},
        };
        for (const auto& b : boxes) {
            SCOPED_TRACE(b.what);
            const std::vector<StripCell> found = index.CellsNear(b.box.x1, b.box.x0, b.box.y0, b.box.y1);
            // The two checks after this rely on the order: adjacent_find sees only neighbouring
            // duplicates, and binary_search needs a sorted range. A duplicate is most likely for
            // the large cell, which lies in every bucket.
            EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
            EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "a cell found twice";
            // Only missing cells count as errors here; extra ones are permitted and limited by the
            // size check that follows.
            for (const StripCell& meeting : CellsMeeting(*region, b.box))
                EXPECT_TRUE(std::binary_search(found.begin(), found.end(), meeting))
                    << "strip " << meeting.strip << ", cell " << meeting.cell << " is missing";
            EXPECT_LE(found.size(), b.most) << "of " << region->GetNumCells() << " cells";
        }
    }
}

}  // namespace
