#pragma once

// A contour plot's one region made off the window's thread with all that
// grows with it and touches no widget: the region, its colours made as the
// plot will show them, the shape its first paint would make of it (its
// cells cut into triangles and edges, its node colours, its nodes placed on
// the axes that will follow it), and the index of its cells that its first
// pick (a Data click, a line-out's cross-hair) would make. The plot takes it by move (VContourPlot's
// prepared-region constructor): the window's thread is left to draw it (and
// to place it again where the axes turn out otherwise).

#include "plot/contour_cell_index.h"
#include "plot/contour_colouring.h"
#include "plot/contour_draw_cache.h"
#include "plot/contour_raster.h"
#include "plot/region_data.h"

#include <memory>
#include <optional>

struct PreparedContour {
    std::unique_ptr<RegionData> region;
    ContourColouring colouring;  // what the region's colours were made with
    ContourRegionGeometry shape;
    // The image of its first paint where its cells outnumber the pixels
    // (plot/contour_raster.h).
    std::optional<ContourRaster> raster;
    std::optional<ContourCellIndex> cellIndex;
};

// The region coloured as `next` says (its map must be given), with its
// shape placed on the axes that follow its data as `axes` says, and its
// image for the target when its cells outnumber the target's pixels; on
// any thread. Nothing once `stop` ends the work.
std::optional<PreparedContour> PrepareContour(std::unique_ptr<RegionData> region, const NextContourColouring& next,
                                              const FollowingAxes& axes, const ContourRasterTarget& target,
                                              const ContourWorkStop& stop);
