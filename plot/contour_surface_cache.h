#pragma once

// What a 3-D contour plot keeps between paints: per region (by its serial
// id) the strips' nodes lifted by their values into the layer's cube, and
// the triangles and edges of the cells that can be drawn, for the x, y and
// z axis extents and scales they were made for. Turning the view changes
// none of these, so a repaint then only hands arrays to OpenGL.
//
// A cell with a node whose height is not a number (a value that is not
// positive on a logarithmic z axis, or a missing value) is left out of the
// triangles and edges, and so of drawing and picking.

#include "plot/contour_draw_cache.h"
#include "plot/double_array.h"

#include <functional>
#include <map>
#include <vector>

class RegionData;
class VGraphLayer;

struct ContourSurfaceKey {
    ContourAxesKey plane;
    double zMin = 0.0, zMax = 0.0;
    bool zLog = false;

    static ContourSurfaceKey Of(const VGraphLayer& layer);
    bool operator==(const ContourSurfaceKey&) const = default;
};

struct ContourSurface {
    ContourSurfaceKey key;
    // Every cell's triangles and edges, made once.
    std::vector<ContourStripGeometry> allCells;
    // Lifted vertices, and the triangles and edges of the drawable cells.
    ContourRegionGeometry drawn;
    // Per strip and cell: its nodes have heights.
    std::vector<std::vector<char>> cellDrawable;
};

class ContourSurfaceCache {
public:
    // Lifts a strip's node table (x, y, z per node) with the strip's node
    // values as heights: x, y, z per node in the cube.
    using Lift = std::function<std::vector<double>(const std::vector<double>& nodes, const DoubleArray& heights)>;

    // The surface of a region for the layer's axes, made or brought up to
    // date with lift.
    ContourSurface& Surface(const RegionData& region, const VGraphLayer& layer, const Lift& lift);
    // Colours changed: the colour arrays are made again.
    void ColoursChanged();

private:
    std::map<int, ContourSurface> regions_;
};
