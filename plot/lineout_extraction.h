#pragma once

// The curves of a line-out, cut from one region of a contour data set.
// Line-outs are made of cells, not interpolated: every cell on the line
// gives one point at its centre along the line with the cell's own value
// (horizontal: x = centre x, y = value; vertical: x = value, y = centre y).
// A run of a single cell becomes a flat two-point segment across it. Cells
// are named by (outer, inner) index as the contour plot's picks name them;
// mesh cells by (cell, -1). A cell the region does not have is skipped.

#include "plot/lineout_plot_data.h"

#include <functional>
#include <optional>
#include <vector>

class RegionData;

struct LineoutCurve {
    std::vector<double> x;
    std::vector<double> y;
    LineoutCells cells;
};

// The curve through the cells in the given order; empty when the region
// has none of them.
LineoutCurve CurveThroughCells(const RegionData& region, const LineoutCells& cells, bool horizontal);

// Cells of a grid (kind 1) row or column, in ascending order; none for an
// index outside the grid.
LineoutCells GridRowCells(const RegionData& region, int row);
LineoutCells GridColumnCells(const RegionData& region, int column);
// Cells of one column (kind 2) or row (kind 3) strip, in ascending order;
// none for an index outside the region.
LineoutCells StripCells(const RegionData& region, int strip);

// The picked cells split into runs: a run ends where the outer index steps
// by more than one.
std::vector<LineoutCells> SplitIntoRuns(const LineoutCells& hits);

// A mesh cell a line-out met, with all its curves take of it: a few values
// a cell, read from the region.
struct MeshLineoutHit {
    int cell = 0;
    std::vector<double> xs;  // the corners
    std::vector<double> ys;
    double centreX = 0.0;
    double centreY = 0.0;
    double value = 0.0;
    double left = 0.0;  // the bounds
    double right = 0.0;
    double bottom = 0.0;
    double top = 0.0;
};

// The cells of a mesh region a line met, in the given order; hits outside
// its cells are skipped.
std::vector<MeshLineoutHit> MeshLineoutHits(const RegionData& region, const std::vector<int>& hitCells);

// The hits grouped into chains of touching cells (a node of one in or on
// the other's polygon); each chain becomes one curve sorted along the line.
// Nothing once `stop` (looked at every few hundred cells tested) is seen.
std::optional<std::vector<LineoutCurve>> MeshLineoutCurves(const std::vector<MeshLineoutHit>& hits, bool horizontal,
                                                           const std::function<bool()>& stop = {});

// Sorts the points by key, ascending; others and cells follow.
void SortLineoutPoints(std::vector<double>& keys, std::vector<double>& others, LineoutCells& cells);
