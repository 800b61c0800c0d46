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

// The cells of a region of columns, strips or a mesh that meet the window,
// found through the index of where its cells lie, each cut into its
// triangles as drawing cuts it, without a look at any cell far from the
// window: those whose box round their corners placed on the layer's axes
// meets it.
void DrawNamedCellsNear(const RegionData& region, const VGraphLayer& layer, const PickWindow& window,
                        const ContourCellIndex& index);

// A grid's cells that meet the window, found from the region's own edges
// placed on the layer's axes, without a look at any other cell: each drawn
// as the two triangles that drawing cuts a rectangle into.
void DrawNamedGridCells(const RegionData& grid, const VGraphLayer& layer, const PickWindow& window);
