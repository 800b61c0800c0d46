// The cross-hair's pick: it draws only the cells near the pointer and the
// lines through it, however many cells the plot holds, and still finds the
// cell under the pointer at every edge of a region, with the line-outs
// through it.

#include "tests/plot/lineout/lineout_fixture.h"

#include <GL/gl.h>
#include <dlfcn.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

namespace {

// Every primitive the program begins, counted: the executable's own
// glBegin comes before OpenGL's, which it calls.
std::atomic<long> primitivesBegun{0};

}  // namespace

extern "C" void glBegin(GLenum mode)
{
    using Begin = void (*)(GLenum);
    static const auto opengls = reinterpret_cast<Begin>(dlsym(RTLD_NEXT, "glBegin"));
    ++primitivesBegun;
    opengls(mode);
}

namespace {

using namespace didevod::test;

class CrossHairPickGL : public LineoutFixture {
protected:
    // The primitives begun while the cross-hair is placed at the data
    // point: its pick and both line-outs' rebuilds.
    long PrimitivesOfPlacingAt(double x, double y)
    {
        const QPoint pixel = PixelOf(x, y);
        const long before = primitivesBegun;
        contour->PlaceCrossHair(pixel);
        return primitivesBegun - before;
    }

    std::vector<int> CrossHairCell() const
    {
        const SelectedItem& item = window->GetCrossHairItem();
        return {item.GetKind(), item.GetA(), item.GetB(), item.GetC()};
    }
};

std::vector<double> Steps(int count)
{
    std::vector<double> edges(std::size_t(count) + 1);
    std::iota(edges.begin(), edges.end(), 0.0);
    return edges;
}

std::unique_ptr<RegionData> QuadMesh(int columns, int rows)
{
    std::vector<std::pair<double, double>> corners;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            corners.emplace_back(column, row);
        }
    }
    return MakeQuadMesh(corners);
}

// Regions of many unit cells, a pixel or so each: the pick finds the cell
// from where the cells lie, and the line-outs are made off the window's
// thread, so that placing the cross-hair draws nothing, neither the cells
// nor the axes of a select pass. The pick names a cell within its box.
TEST_F(CrossHairPickGL, APickDrawsOnlyTheCellsNearThePointerAndAlongTheLines)
{
    const struct {
        const char* what;
        std::function<std::unique_ptr<RegionData>()> make;
        int columns, rows;
        bool mesh;  // names the cell row * columns + column alone
    } cases[] = {
        {"grid", [] { return MakeGrid(Steps(400), Steps(300)); }, 400, 300, false},
        {"mesh", [] { return QuadMesh(120, 100); }, 120, 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowRegion(c.make());
        OpenWindow();
        EXPECT_EQ(PrimitivesOfPlacingAt(c.columns / 2 + 0.5, c.rows / 2 + 0.5), 0);
        const std::vector<int> picked = CrossHairCell();
        ASSERT_EQ(picked.size(), 4u);
        EXPECT_EQ(picked[0], 4);
        const int row = c.mesh ? picked[2] / c.columns : picked[2];
        const int column = c.mesh ? picked[2] % c.columns : picked[3];
        // The pick box: 4 pixels round the cross-hair.
        const QPoint at = contour->GetCrossHairPixel();
        double left = 0, right = 0, bottom = 0, top = 0;
        contour->GetActiveLayer()->PixelToData(at.x() - 2, at.y() + 2, &left, &bottom);
        contour->GetActiveLayer()->PixelToData(at.x() + 2, at.y() - 2, &right, &top);
        EXPECT_GE(column, int(std::floor(left)));
        EXPECT_LE(column, int(std::floor(right)));
        EXPECT_GE(row, int(std::floor(bottom)));
        EXPECT_LE(row, int(std::floor(top)));
        delete window.data();
        source->GetActiveLayer()->RemovePlots(false, false, false, true, true, true, false);
    }
}

// 500 cells over one another: a select pass naming every cell under the
// pointer would need 3,000 entries of a buffer of 2,056. The pick names the
// last drawn, as it would were there room, and nothing is crowded.
TEST_F(CrossHairPickGL, APickOverMoreCellsThanItsBufferHoldsNamesTheLastOfThem)
{
    constexpr int kCells = 500;
    ShowRegion(MakeQuadMesh(std::vector<std::pair<double, double>>(kCells, {0.0, 0.0})));
    OpenWindow();
    CrossHairAt(0.5, 0.5);
    EXPECT_EQ(CrossHairCell(), (std::vector<int>{4, 0, kCells - 1, -1}));
    EXPECT_EQ(messages.Texts().count("Crowded area.  Please expand to select."), 0);
}

// Cells of uneven size, the cross-hair in the middle of each corner cell
// and of a cell on each edge: the pick names that cell, and the line-outs
// are its row and its column.
TEST_F(CrossHairPickGL, TheCellAtEveryEdgeIsPickedWithItsRowAndColumn)
{
    const std::vector<double> xEdges{0, 1, 3, 6, 10};
    const std::vector<double> yEdges{0, 2, 3, 7};
    ShowRegion(MakeGrid(xEdges, yEdges));
    OpenWindow();
    const auto middle = [](const std::vector<double>& edges, int i) { return 0.5 * (edges[i] + edges[i + 1]); };
    const struct {
        int column, row;
    } cells[] = {{0, 0}, {3, 0}, {0, 2}, {3, 2}, {1, 0}, {0, 1}, {3, 1}, {2, 2}};
    for (const auto& cell : cells) {
        SCOPED_TRACE(testing::Message() << "column " << cell.column << ", row " << cell.row);
        CrossHairAt(middle(xEdges, cell.column), middle(yEdges, cell.row));
        EXPECT_EQ(CrossHairCell(), (std::vector<int>{4, 0, cell.row, cell.column}));
        const QList<VLineoutPlotData*> rows = Curves(horizontal);
        const QList<VLineoutPlotData*> columns = Curves(vertical);
        ASSERT_EQ(rows.size(), 1);
        ASSERT_EQ(columns.size(), 1);
        std::vector<double> rowCentres, rowValues, columnCentres, columnValues;
        LineoutCells rowCells, columnCells;
        for (int c = 0; c + 1 < int(xEdges.size()); ++c) {
            rowCentres.push_back(middle(xEdges, c));
            rowValues.push_back(10.0 * cell.row + c);
            rowCells.emplace_back(cell.row, c);
        }
        for (int r = 0; r + 1 < int(yEdges.size()); ++r) {
            columnCentres.push_back(middle(yEdges, r));
            columnValues.push_back(10.0 * r + cell.column);
            columnCells.emplace_back(r, cell.column);
        }
        ExpectPoints(rows[0], rowCentres, rowValues, rowCells);
        ExpectPoints(columns[0], columnValues, columnCentres, columnCells);
    }
}

// The same at the ends of regions of columns and of a mesh, whose line-outs
// come from picks along the lines.
TEST_F(CrossHairPickGL, TheEndCellsOfColumnsAndMeshesArePicked)
{
    const struct {
        const char* what;
        std::function<std::unique_ptr<RegionData>()> make;
        double x, y;
        std::vector<int> cell;
        int rowPoints;  // on the horizontal line-outs together
    } cases[] = {
        {"first column", MakeR2, 0.5, 0.5, {4, 0, 0, 0}, 5},
        {"last column", MakeR2, 6.5, 1.5, {4, 0, 6, 1}, 5},
        {"first mesh cell", MakeM1, 0.5, 0.5, {4, 0, 3, -1}, 7},
        {"lone last mesh cell", MakeM1, 9.5, 0.5, {4, 0, 2, -1}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowRegion(c.make());
        OpenWindow();
        CrossHairAt(c.x, c.y);
        EXPECT_EQ(CrossHairCell(), c.cell);
        int points = 0;
        for (const VLineoutPlotData* curve : Curves(horizontal)) {
            points += int(curve->GetXValues().Values().size());
        }
        EXPECT_EQ(points, c.rowPoints);
        delete window.data();
        source->GetActiveLayer()->RemovePlots(false, false, false, true, true, true, false);
    }
}

}  // namespace
