#pragma once
// The triangles a contour plot holds for drawing its cells: none while
// every paint and pick has drawn them as a texture or found them from
// where they lie, rather than cut each one into triangles.

#include "plot/contour_draw_cache.h"
#include "plot/contour_plot.h"

#include <cstddef>

namespace didevod::test {

inline std::size_t TrianglesHeld(const VContourPlot& plot)
{
    std::size_t triangles = 0;
    for (const auto& [id, region] : plot.DrawCache().regions)
        for (const ContourStripGeometry& strip : region.strips)
            triangles += strip.triangleCells.size();
    return triangles;
}

}  // namespace didevod::test
