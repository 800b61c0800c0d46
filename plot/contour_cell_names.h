#pragma once

// The select pass of a contour plot's region: each cell drawn under the
// selection names that identify it, as the triangles it is drawn with, so
// that a pick finds the cell whose colour is under the pointer even for a
// concave or self-crossing cell. Under the region's own name (pushed by the
// caller), a grid names row and column, columns and strips name the strip
// and its cell, a mesh names the cell alone.
//
// Given the pick's window (plot/pick_window.h), only the cell the pick takes
// of those that meet it is drawn, which finds the same pick at the cost of
// the cells near the window.

#include <functional>
#include <optional>
#include <utility>

class ContourCellIndex;
class RegionData;
class VGraphLayer;
struct ContourStripGeometry;
struct PickWindow;

// Every cell. geometry(strip): the strip's vertices and its cells'
// triangles, each tagged with its cell in ascending cell order; a cell
// without triangles takes no part.
void DrawNamedRegionCells(const RegionData& region,
                          const std::function<const ContourStripGeometry&(int strip)>& geometry);

// The one cell of the region a pick through the window takes, as drawing
// cuts it: of the cells that meet the window (plot/cells_meeting_window.h;
// a grid's found from its own edges, the other regions' through the index
// of where their cells lie, without a look at any cell far from it) the
// last, as a pick takes the last of its equal hits (plot/selection_hits.h).
// A pick over cells smaller than its pixels names one, not the hundreds
// that would overflow its buffer.
void DrawNamedPickedCell(const RegionData& region, const VGraphLayer& layer, const PickWindow& window,
                         const ContourCellIndex* index);

// That cell's names under the region's (outer, and inner unless the region
// is a mesh), without drawing; none where no cell meets the window.
std::optional<std::pair<int, int>> PickedCellOf(const RegionData& region, const VGraphLayer& layer,
                                                const PickWindow& window, const ContourCellIndex* index);
