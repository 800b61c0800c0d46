#pragma once

// The curves of a line-out, cut from one region of a contour data set.
// Line-outs are made of cells, not interpolated: every cell on the line
// gives one point at its centre along the line with the cell's own value
// (horizontal: x = centre x, y = value; vertical: x = value, y = centre y).
// A run of a single cell becomes a flat two-point segment across it. Cells
// are named by (outer, inner) index as the contour plot's picks name them;
// mesh cells by (cell, -1). A cell the region does not have is skipped.

#include "plot/lineout_plot_data.h"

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

// Mesh regions: the picked cells (in drawing order) grouped into chains of
// touching cells; each chain becomes one curve sorted along the line.
std::vector<LineoutCurve> MeshLineoutCurves(const RegionData& region, const std::vector<int>& hitCells,
                                            bool horizontal);

// Sorts the points by key, ascending; others and cells follow.
void SortLineoutPoints(std::vector<double>& keys, std::vector<double>& others, LineoutCells& cells);
