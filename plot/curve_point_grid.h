#pragma once

// Where a curve's points lie among its graph's pixels, found once off the
// window's thread where the curve is cut at the graph's resolution and
// drawn from an image of its segments (plot/curve_resolution.h), so that
// the window's thread need not go through millions of points to draw their
// symbols or to pick one:
//   - the symbols are drawn one a pixel, at the pixel's middle: every
//     point of a pixel would draw the same symbol there, so one gives the
//     picture of all;
//   - a pick reads only the points of the few pixels about the pointer.
// The grid's cells are the pixels of an axes box (the frame), carried on
// kGridMargin cells beyond it on every side for the symbols and picks at
// its edges; a point farther out is left out, and said to be.

#include "plot/cut_stop.h"
#include "plot/line_plot_vertices.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

// Cells kept beyond the box on each side.
inline constexpr int kGridMargin = 16;

struct CurvePointGrid {
    // The box in the units a drawing pass normalises in (logarithms on a
    // logarithmic axis), and its pixels.
    AxisFrame x;
    AxisFrame y;
    int columns = 0;
    int rows = 0;
    // The curve's points when the grid was made: a grid of other points
    // than the plot's is of no use.
    int pointCount = 0;
    // The plot's symbols, one every so many points (SymbolCount): the
    // points whose cells are occupied. A grid of another interval than the
    // plot's does not place its symbols.
    int symbolInterval = 1;
    // Whether every point the axes show lies in a cell, and every point
    // with a symbol.
    bool everyPointInACell = true;
    bool everySymbolInACell = true;
    // A byte a cell, column by column from the margin's first: 1 where a
    // point with a symbol lies.
    std::vector<std::uint8_t> occupied;
    // When made with the points: the points of cell c, ascending, are
    // points[cellStarts[c] ... cellStarts[c + 1]).
    std::vector<int> cellStarts;
    std::vector<int> points;

    int CellsAcross() const { return columns + 2 * kGridMargin; }
    int CellsUp() const { return rows + 2 * kGridMargin; }
    bool HasPoints() const { return !cellStarts.empty(); }
};

// The grid of the points (x[i], y[i]) over a box of columns x rows pixels
// (each at least 1) framed by x and y, its cells occupied by the points with
// a symbol at `symbolInterval`; with every point listed when `listPoints`.
// Null once `stop` is seen.
std::shared_ptr<const CurvePointGrid> MakeCurvePointGrid(std::span<const double> x, std::span<const double> y,
                                                         const AxisFrame& xFrame, const AxisFrame& yFrame,
                                                         int columns, int rows, int symbolInterval, bool listPoints,
                                                         const CutStop& stop = CutStop());

// Whether the grid can stand for a plot of `pointCount` points drawn on
// axes framed so: the same points, and the same kind of axes.
bool GridFitsPlot(const CurvePointGrid& grid, int pointCount, const AxisFrame& xAxis, const AxisFrame& yAxis);

// The middles of the occupied cells, as (x, y) pairs in the axes' square
// (-0.5 ... 0.5 across the axes box), ascending by cell: where the symbols
// go.
std::vector<double> SymbolMiddles(const CurvePointGrid& grid, const AxisFrame& xAxis, const AxisFrame& yAxis);

// The middle of a cell (from the box's lower left, the margin's below 0)
// in the axes' square (-0.5 ... 0.5 across the axes box), as (x, y).
std::pair<double, double> CellMiddle(const CurvePointGrid& grid, int column, int row, const AxisFrame& xAxis,
                                     const AxisFrame& yAxis);

// The points listed in the cells that meet the window of the axes' square
// (xLow ... xHigh, yLow ... yHigh), widened by a cell each way, ascending:
// every point that lies in the window among them. Empty when the grid has
// no points listed. `complete` says whether a point in the window could
// have been left out of the grid (false: look at every point instead).
std::vector<int> PointsAbout(const CurvePointGrid& grid, const AxisFrame& xAxis, const AxisFrame& yAxis,
                             double xLow, double xHigh, double yLow, double yHigh, bool* complete);
