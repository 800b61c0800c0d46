/*
 * Finds the cells of a contour region that a window overlaps, working in normalised coordinates
 * where the layer's square runs from -0.5 to 0.5 on both axes. The window is clipped to that
 * square first. A grid is then answered from its edge arrays alone, as matching rows times
 * matching columns. The other regions go through the index, which takes the window in data
 * coordinates and returns nearby cells. Each of those is cut into triangles, placed on the axes
 * and tested exactly, so the index may return too many cells but must not miss one.
 */
#include "plot/cells_meeting_window.h"

#include "plot/cell_triangulation.h"
#include "plot/cell_work_stop.h"
#include "plot/contour_cell_index.h"
#include "plot/graph_layer.h"
#include "plot/region_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

struct Point {
    double x;
    double y;
};

float PlacedX(const ContourAxesKey& axes, double x)
{
    // The narrowing to float is deliberate: a corner must land on the same single-precision
    // position as in drawing, or cells at the window's edge would be decided differently.
    return float(VGraphLayer::DataToNormalized(x, axes.xMin, axes.xMax, axes.xLog));
}

float PlacedY(const ContourAxesKey& axes, double y)
{
    return float(VGraphLayer::DataToNormalized(y, axes.yMin, axes.yMax, axes.yLog));
}

// The data coordinate of a normalised one on an axis.
double DataOf(double normalized, double min, double max, bool log)
{
    // A log axis interpolates between the exponents. With limits 1 and 1000, normalised 0 gives
    // the exponent 0 + 0.5 * 3 = 1.5, so about 31.6.
    if (log) {
        const double logMin = std::log10(min);
        return std::pow(10.0, logMin + (normalized + 0.5) * (std::log10(max) - logMin));
    }
    return min + (normalized + 0.5) * (max - min);
}

// The window's data coordinates, widened by a little more than single
// precision may move a placed corner, for the index's look-up.
std::array<double, 4> DataSpan(const ContourAxesKey& axes, const PickWindow& window)
{
    constexpr double kPlacingMargin = 1e-6;
    const auto widened = [](double low, double high, double min, double max, bool log) {
        const double margin = kPlacingMargin * (1.0 + std::max(std::abs(low), std::abs(high)));
        const double first = DataOf(low - margin, min, max, log);
        const double second = DataOf(high + margin, min, max, log);
        // Ordered again after conversion, since an axis whose min exceeds its max turns the low
        // side into the larger data value.
        return std::pair{std::min(first, second), std::max(first, second)};
    };
    const auto [x0, x1] = widened(window.xMin, window.xMax, axes.xMin, axes.xMax, axes.xLog);
    const auto [y0, y1] = widened(window.yMin, window.yMax, axes.yMin, axes.yMax, axes.yLog);
    return {x0, x1, y0, y1};
}

// Whether the triangle meets the window, touching counting: no axis of the
// window's sides or of the triangle's edges separates them.
bool TriangleMeets(const std::array<Point, 3>& corners, const PickWindow& window)
{
    const auto [xLow, xHigh] = std::minmax({corners[0].x, corners[1].x, corners[2].x});
    const auto [yLow, yHigh] = std::minmax({corners[0].y, corners[1].y, corners[2].y});
    // The bounding boxes cover the window's two side directions; only the triangle's three edge
    // directions are left to the loop.
    if (!window.Meets(xLow, xHigh, yLow, yHigh)) {
        return false;
    }
    const std::array<Point, 4> box = {
        {{window.xMin, window.yMin}, {window.xMax, window.yMin}, {window.xMax, window.yMax}, {window.xMin, window.yMax}}};
    for (std::size_t edge = 0; edge < 3; ++edge) {
        const Point& from = corners[edge];
        const Point& to = corners[(edge + 1) % 3];
        const Point& opposite = corners[(edge + 2) % 3];
        // Perpendicular to the edge, so `along` is zero on the edge's line and its sign tells the
        // two sides apart. The sign of the opposite corner marks the triangle's side, whichever
        // way the corners turn.
        const Point normal{from.y - to.y, to.x - from.x};
        const auto along = [&](const Point& p) { return normal.x * (p.x - from.x) + normal.y * (p.y - from.y); };
        const double inside = along(opposite);
        const bool separates = std::all_of(box.begin(), box.end(), [&](const Point& corner) {
            const double side = along(corner);
            // For the triangle (0,0), (1,0), (0,1), the slanted edge gives 1 - x - y: 1 at the
            // opposite corner, but -0.6 to -0.8 for a window from 0.8 to 0.9 both ways, so it
            // separates them although the boxes overlap. A corner exactly on the line gives 0 and
            // prevents separation. A triangle without area has `inside` 0 and is left to the box
            // test.
            return inside > 0.0 ? side < 0.0 : inside < 0.0 && side > 0.0;
        });
        if (separates) {
            return false;
        }
    }
    return true;
}

// Whether a cell of columns, strips or a mesh, cut into the triangles it is
// drawn with, meets the window.
bool CellMeets(const RegionData& region, int strip, int cell, const ContourAxesKey& axes, const PickWindow& window,
               std::vector<unsigned>& triangles)
{
    const std::vector<double>& nodes = region.GetNodeTables()[static_cast<std::size_t>(strip)];
    const std::vector<unsigned> corners = CellCorners(region, strip, cell);
    // The buffer is the caller's, reused between cells to save allocations; it must be emptied
    // because TriangulateCell appends.
    triangles.clear();
    TriangulateCell(nodes, corners, triangles);
    for (std::size_t at = 0; at + 2 < triangles.size(); at += 3) {
        std::array<Point, 3> placed{};
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t node = 3 * static_cast<std::size_t>(triangles[at + k]);
            placed[k] = {PlacedX(axes, nodes[node]), PlacedY(axes, nodes[node + 1])};
        }
        if (TriangleMeets(placed, window)) {
            return true;
        }
    }
    return false;
}

// The lines between consecutive placed edges that meet [low, high],
// ascending.
std::vector<int> LinesMeeting(const DoubleArray& edges, const std::function<float(double)>& place, double low,
                              double high)
{
    std::vector<int> lines;
    // n edges bound n - 1 lines, so fewer than two edges give none.
    for (int line = 0; line + 1 < edges.size(); ++line) {
        const float first = place(edges[line]);
        const float second = place(edges[line + 1]);
        // Either edge may be the larger, as edges or axis can descend. A window lying exactly on a
        // shared edge takes both neighbouring lines.
        if (std::max(first, second) >= low && std::min(first, second) <= high) {
            lines.push_back(line);
        }
    }
    return lines;
}

LineoutCells GridCellsMeeting(const RegionData& grid, const ContourAxesKey& axes, const PickWindow& window)
{
    const std::vector<int> columns = LinesMeeting(
        grid.GetXArrays().front(), [&axes](double x) { return PlacedX(axes, x); }, window.xMin, window.xMax);
    LineoutCells cells;
    if (columns.empty()) {
        return cells;
    }
    // Rows outside and columns inside give the ascending (row, column) order callers are promised.
    for (const int row : LinesMeeting(
             grid.GetYArrays().front(), [&axes](double y) { return PlacedY(axes, y); }, window.yMin, window.yMax)) {
        for (const int column : columns) {
            cells.emplace_back(row, column);
        }
    }
    return cells;
}

}  // namespace

std::optional<LineoutCells> CellsMeetingWindow(const RegionData& region, const ContourAxesKey& axes,
                                               const PickWindow& window, const ContourCellIndex* index,
                                               const std::function<bool()>& stop)
{
    // Drawing clips every cell to the layer's square.
    const PickWindow within{std::max(window.xMin, -0.5), std::min(window.xMax, 0.5), std::max(window.yMin, -0.5),
                            std::min(window.yMax, 0.5)};
    // Clipping a window wholly outside crosses its limits: 0.6 to 0.8 becomes 0.6 to 0.5. One
    // starting at exactly 0.5 keeps zero width and still counts. The empty list means a finished
    // search, unlike nullopt.
    if (within.xMin > within.xMax || within.yMin > within.yMax) {
        return LineoutCells{};
    }
    if (region.GetModelKind() == RegionData::Grid) {
        return GridCellsMeeting(region, axes, within);
    }
    LineoutCells cells;
    if (index == nullptr) {
        return cells;
    }
    const bool mesh = region.GetModelKind() == RegionData::Mesh || region.GetModelKind() == RegionData::Polar;
    const auto [x0, x1, y0, y1] = DataSpan(axes, within);
    const std::optional<std::vector<StripCell>> nearWindow = index->CellsNear(x0, x1, y0, y1, stop);
    if (!nearWindow) {
        return std::nullopt;
    }
    CellWorkStop looks(stop);
    std::vector<unsigned> triangles;
    for (const StripCell& near : *nearWindow) {
        // Counted before the cell is tested, so the first look in this loop comes at the 256th
        // candidate.
        if (looks.Stopped()) {
            return std::nullopt;
        }
        if (CellMeets(region, near.strip, near.cell, axes, within, triangles)) {
            // Appended in the order the index returned them, so the ascending order of the result
            // rests on CellsNear.
            cells.push_back(mesh ? std::pair{near.cell, -1} : std::pair{near.strip, near.cell});
        }
    }
    return cells;
}
