#pragma once

// The select pass of a contour plot's region: each cell drawn as a polygon
// under the selection names that identify it. Under the region's own name
// (pushed by the caller), a grid names row and column, columns and strips
// name the strip and its cell, a mesh names the cell alone.

#include <functional>
#include <vector>

class RegionData;

// vertices(strip): x, y, z per node of the strip. drawable(strip, cell):
// whether the cell takes part; every cell does when it is empty.
void DrawNamedRegionCells(const RegionData& region,
                          const std::function<const std::vector<float>&(int strip)>& vertices,
                          const std::function<bool(int strip, int cell)>& drawable = {});
