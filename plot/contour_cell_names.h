#pragma once

// The select pass of a contour plot's region: each cell drawn under the
// selection names that identify it, as the triangles it is drawn with, so
// that a pick finds the cell whose colour is under the pointer even for a
// concave or self-crossing cell. Under the region's own name (pushed by the
// caller), a grid names row and column, columns and strips name the strip
// and its cell, a mesh names the cell alone.

#include <functional>

class RegionData;
struct ContourStripGeometry;

// geometry(strip): the strip's vertices and its cells' triangles, each
// tagged with its cell in ascending cell order; a cell without triangles
// takes no part.
void DrawNamedRegionCells(const RegionData& region,
                          const std::function<const ContourStripGeometry&(int strip)>& geometry);
