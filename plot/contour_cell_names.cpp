#include "plot/contour_cell_names.h"

#include "plot/cell_triangulation.h"
#include "plot/contour_cell_index.h"
#include "plot/contour_draw_cache.h"
#include "plot/graph_layer.h"
#include "plot/pick_window.h"
#include "plot/region_data.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>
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
    while (end < strip.triangleCells.size() && strip.triangleCells[end] == cell) {
        ++end;
    }
    return {cell, first, end};
}

void DrawCellTriangles(const ContourStripGeometry& strip, const CellTriangles& cell)
{
    glBegin(GL_TRIANGLES);
    for (std::size_t triangle = cell.first; triangle < cell.end; ++triangle) {
        for (std::size_t corner = 0; corner < 3; ++corner) {
            const unsigned node = strip.triangles[3 * triangle + corner];
            glVertex3fv(strip.vertices.data() + 3 * static_cast<std::size_t>(node));
        }
    }
    glEnd();
}

// The edges as drawing places them on the axis: normalised, in single
// precision.
std::vector<float> NormalizedEdges(const DoubleArray& edges, const VAxis* axis)
{
    std::vector<float> placed;
    placed.reserve(static_cast<std::size_t>(edges.size()));
    for (int i = 0; i < edges.size(); ++i) {
        placed.push_back(float(VGraphLayer::AxisDataToNormalized(axis, edges[i])));
    }
    return placed;
}

// The lines between consecutive edges that meet [low, high], ascending.
std::vector<int> LinesMeeting(const std::vector<float>& edges, double low, double high)
{
    std::vector<int> lines;
    for (std::size_t line = 0; line + 1 < edges.size(); ++line) {
        const std::pair<float, float> ends = std::minmax(edges[line], edges[line + 1]);
        if (ends.second >= low && ends.first <= high) {
            lines.push_back(static_cast<int>(line));
        }
    }
    return lines;
}

// The data coordinates of the window along an axis, widened by a little
// more than single precision may move a placed corner.
std::pair<double, double> DataSpan(const VAxis* axis, double low, double high)
{
    constexpr double kPlacingMargin = 1e-6;
    const double margin = kPlacingMargin * (1.0 + std::max(std::abs(low), std::abs(high)));
    return std::minmax(VGraphLayer::AxisNormalizedToData(axis, low - margin),
                       VGraphLayer::AxisNormalizedToData(axis, high + margin));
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
        if (openRow >= 0 || (!mesh && perRow == 0)) {
            glPopName();
        }
    }
}

void DrawNamedGridCells(const RegionData& grid, const VGraphLayer& layer, const PickWindow& window)
{
    const std::vector<float> xs = NormalizedEdges(grid.GetXArrays().front(), layer.GetAxis(0));
    const std::vector<float> ys = NormalizedEdges(grid.GetYArrays().front(), layer.GetAxis(1));
    const std::vector<int> columns = LinesMeeting(xs, window.xMin, window.xMax);
    if (columns.empty()) {
        return;
    }
    for (const int row : LinesMeeting(ys, window.yMin, window.yMax)) {
        glPushName(GLuint(row));
        for (const int column : columns) {
            glPushName(GLuint(column));
            DrawRectangle(xs[std::size_t(column)], xs[std::size_t(column) + 1], ys[std::size_t(row)],
                          ys[std::size_t(row) + 1]);
            glPopName();
        }
        glPopName();
    }
}

void DrawNamedCellsNear(const RegionData& region, const VGraphLayer& layer, const PickWindow& window,
                        const ContourCellIndex& index)
{
    const bool mesh = region.GetModelKind() == RegionData::Mesh || region.GetModelKind() == RegionData::Polar;
    const auto [x0, x1] = DataSpan(layer.GetAxis(0), window.xMin, window.xMax);
    const auto [y0, y1] = DataSpan(layer.GetAxis(1), window.yMin, window.yMax);
    std::vector<unsigned> triangles;
    for (const StripCell& near : index.CellsNear(x0, x1, y0, y1)) {
        const std::vector<unsigned> corners = CellCorners(region, near.strip, near.cell);
        const std::vector<float> placed = PlacedCellCorners(region, near.strip, near.cell, layer);
        float xMin = std::numeric_limits<float>::infinity();
        float yMin = xMin;
        float xMax = -xMin;
        float yMax = -xMin;
        for (std::size_t at = 0; at + 2 < placed.size(); at += 3) {
            xMin = std::min(xMin, placed[at]);
            xMax = std::max(xMax, placed[at]);
            yMin = std::min(yMin, placed[at + 1]);
            yMax = std::max(yMax, placed[at + 1]);
        }
        if (!window.Meets(xMin, xMax, yMin, yMax)) {
            continue;
        }
        triangles.clear();
        TriangulateCell(region.GetNodeTables()[static_cast<std::size_t>(near.strip)], corners, triangles);
        if (!mesh) {
            glPushName(GLuint(near.strip));
        }
        glPushName(GLuint(near.cell));
        glBegin(GL_TRIANGLES);
        // Every triangle's corner is one of the cell's.
        for (unsigned node : triangles) {
            const auto corner = std::find(corners.begin(), corners.end(), node) - corners.begin();
            glVertex3fv(placed.data() + 3 * corner);
        }
        glEnd();
        glPopName();
        if (!mesh) {
            glPopName();
        }
    }
}
