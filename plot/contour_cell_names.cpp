/*
 * Draws region cells under OpenGL selection names, so that a hit's name stack tells which cell was
 * met. A grid cell is named by row and column, a mesh or polar cell by its number alone, and a
 * cell of the other kinds by strip and number. One path draws every strip's cached triangles; the
 * other first finds the single picked cell by calculation and draws just that one. Both must push
 * the same names in the same order for their hits to read alike.
 */
#include "plot/contour_cell_names.h"

#include "plot/cell_triangulation.h"
#include "plot/cells_meeting_window.h"
#include "plot/contour_cell_index.h"
#include "plot/contour_draw_cache.h"
#include "plot/graph_layer.h"
#include "plot/lineout_plot_data.h"
#include "plot/pick_window.h"
#include "plot/region_data.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The triangles [first, end) of one cell of a strip.
struct CellTriangles {
    int cell;
    std::size_t first;
    std::size_t end;
};

// The triangles from `first` on that belong to the same cell.
CellTriangles CellTrianglesFrom(const ContourStripGeometry& strip, std::size_t first)
{
    const int cell = strip.triangleCells[first];
    std::size_t end = first;
    // Relies on a cell's triangles standing next to each other. The first one always matches, so
    // the range is never empty and callers that continue from end make progress; first must be a
    // valid index.
    while (end < strip.triangleCells.size() && strip.triangleCells[end] == cell) {
        ++end;
    }
    return {cell, first, end};
}

void DrawCellTriangles(const ContourStripGeometry& strip, const CellTriangles& cell)
{
    // Each cell has its own glBegin and glEnd, because OpenGL does not allow the name stack to
    // change between them.
    glBegin(GL_TRIANGLES);
    for (std::size_t triangle = cell.first; triangle < cell.end; ++triangle) {
        for (std::size_t corner = 0; corner < 3; ++corner) {
            const unsigned node = strip.triangles[3 * triangle + corner];
            glVertex3fv(strip.vertices.data() + 3 * static_cast<std::size_t>(node));
        }
    }
    glEnd();
}

// The two triangles of a fan from the lower left corner, as a rectangle
// of the grid is cut.
void DrawRectangle(float x0, float x1, float y0, float y1)
{
    glBegin(GL_TRIANGLES);
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}}) {
        glVertex3f(x, y, 0.0f);
    }
    glEnd();
}

void DrawGridCell(const RegionData& grid, const VGraphLayer& layer, int row, int column)
{
    const DoubleArray& xs = grid.GetXArrays().front();
    const DoubleArray& ys = grid.GetYArrays().front();
    const auto placed = [](const VAxis* axis, double value) {
        return float(VGraphLayer::AxisDataToNormalized(axis, value));
    };
    // The arrays hold the cell edges: column 3 spans xs[3] to xs[4], so each array needs one entry
    // more than there are cells along it.
    DrawRectangle(placed(layer.GetAxis(0), xs[column]), placed(layer.GetAxis(0), xs[column + 1]),
                  placed(layer.GetAxis(1), ys[row]), placed(layer.GetAxis(1), ys[row + 1]));
}

// A cell of columns, strips or a mesh as the triangles it is drawn with.
void DrawCell(const RegionData& region, const VGraphLayer& layer, int strip, int cell)
{
    const std::vector<unsigned> corners = CellCorners(region, strip, cell);
    const std::vector<float> placed = PlacedCellCorners(region, strip, cell, layer);
    std::vector<unsigned> triangles;
    TriangulateCell(region.GetNodeTables()[static_cast<std::size_t>(strip)], corners, triangles);
    glBegin(GL_TRIANGLES);
    // Every triangle's corner is one of the cell's.
    for (unsigned node : triangles) {
        // The triangulation returns node numbers of the strip's table, while placed runs parallel
        // to corners with three floats each. The node's position in corners therefore leads to its
        // coordinates: the third corner starts at float 6.
        const auto corner = std::find(corners.begin(), corners.end(), node) - corners.begin();
        glVertex3fv(placed.data() + 3 * corner);
    }
    glEnd();
}

}  // namespace

void DrawNamedRegionCells(const RegionData& region,
                          const std::function<const ContourStripGeometry&(int strip)>& geometry)
{
    const bool mesh = region.GetModelKind() == RegionData::Mesh || region.GetModelKind() == RegionData::Polar;
    const int perRow = region.GetModelKind() == RegionData::Grid ? region.GetColumnCount() : 0;
    for (int strip = 0; strip < region.GetStripCount(); ++strip) {
        const ContourStripGeometry& cells = geometry(strip);
        int openRow = -1;
        if (!mesh && perRow == 0) {
            glPushName(GLuint(strip));
        }
        for (std::size_t triangle = 0; triangle < cells.triangleCells.size();) {
            const CellTriangles cell = CellTrianglesFrom(cells, triangle);
            triangle = cell.end;
            // The row name stays open over all cells of the row and changes only when the row
            // does. With 4 columns, cell 9 is row 2, column 1; openRow starts at -1 so that the
            // first cell opens its row.
            if (perRow > 0 && cell.cell / perRow != openRow) {
                if (openRow >= 0) {
                    glPopName();
                }
                openRow = cell.cell / perRow;
                glPushName(GLuint(openRow));
            }
            glPushName(GLuint(perRow > 0 ? cell.cell % perRow : cell.cell));
            DrawCellTriangles(cells, cell);
            glPopName();
        }
        // Pops the last row's name or the strip's, whichever was left open. A grid strip without
        // triangles opened none, and an extra pop would underflow the stack.
        if (openRow >= 0 || (!mesh && perRow == 0)) {
            glPopName();
        }
    }
}

std::optional<std::pair<int, int>> PickedCellOf(const RegionData& region, const VGraphLayer& layer,
                                                const PickWindow& window, const ContourCellIndex* index)
{
    const std::optional<LineoutCells> cells = CellsMeetingWindow(region, ContourAxesKey::Of(layer), window, index);
    if (!cells || cells->empty()) {
        return std::nullopt;
    }
    // Where several cells meet the window, the last in the list is taken. The pair is row and
    // column for a grid, strip and cell for columns or strips; for a mesh its first number is the
    // cell.
    return cells->back();
}

void DrawNamedPickedCell(const RegionData& region, const VGraphLayer& layer, const PickWindow& window,
                         const ContourCellIndex* index)
{
    // Without a picked cell nothing is pushed or drawn, so no hit arises.
    const std::optional<std::pair<int, int>> picked = PickedCellOf(region, layer, window, index);
    if (!picked) {
        return;
    }
    const bool grid = region.GetModelKind() == RegionData::Grid;
    const bool mesh = region.GetModelKind() == RegionData::Mesh || region.GetModelKind() == RegionData::Polar;
    const auto [outer, inner] = *picked;
    glPushName(GLuint(outer));
    if (!mesh) {
        glPushName(GLuint(inner));
    }
    if (grid) {
        DrawGridCell(region, layer, outer, inner);
    } else {
        // A mesh keeps its cells in strip 0, and its cell number arrives as outer.
        DrawCell(region, layer, mesh ? 0 : outer, mesh ? outer : inner);
    }
    if (!mesh) {
        glPopName();
    }
    glPopName();
}
