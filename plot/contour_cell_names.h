#pragma once

// The select pass of a contour plot's region: each cell drawn under the
// selection names that identify it, as the triangles it is drawn with, so
// that a pick finds the cell whose colour is under the pointer even for a
// concave or self-crossing cell. Under the region's own name (pushed by the
// caller), a grid names row and column, columns and strips name the strip
// and its cell, a mesh names the cell alone.
//
// Given the pick's window (plot/pick_window.h), only the cells that meet it
// are drawn, which finds the same hits at the cost of those few cells.

#include <functional>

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

// The cells that meet the window (plot/cells_meeting_window.h), each as
// drawing cuts it: a grid's found from its own edges, the other regions'
// through the index of where their cells lie, without a look at any cell
// far from the window.
void DrawNamedCellsMeeting(const RegionData& region, const VGraphLayer& layer, const PickWindow& window,
                           const ContourCellIndex* index);
