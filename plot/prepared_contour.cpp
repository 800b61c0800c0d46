#include "plot/prepared_contour.h"

#include <functional>
#include <utility>

std::optional<PreparedContour> PrepareContour(std::unique_ptr<RegionData> region, const NextContourColouring& next,
                                              const FollowingAxes& axes, const ContourRasterTarget& target,
                                              const ContourWorkStop& stop)
{
    const ContourColouring colouring = next.Of(*region);
    // The region and its colours each told as the work of its cells.
    if (stop(region->GetNumCells())) {
        return std::nullopt;
    }
    ColourRegion(*region, *next.map, colouring, true, true);
    bool cut = false;
    ContourRegionGeometry shape = ContourDrawCache::ShapeOf(*region, stop, &cut);
    if (!cut || stop(region->GetNumCells())) {
        return std::nullopt;
    }
    ContourDrawCache::UpdateNodeColours(*region, shape);
    const VVector3D least = region->GetMinimum();
    const VVector3D most = region->GetMaximum();
    const ContourAxesKey placed = axes.For(least.x(), most.x(), least.y(), most.y());
    ContourDrawCache::Place(*region, placed, shape);
    std::optional<ContourRaster> raster;
    if (ContourCellsOutnumberPixels(ContourCellCount(*region), target)) {
        raster = RasterizeRegion(*region, target.On(placed), stop);
        if (!raster) {
            return std::nullopt;
        }
    }
    // The stop looked at all through the index's making, so that a stop waits
    // on a few hundred cells at most; its looks tell no cells, the region's
    // cells are told once it is made.
    const std::function<bool()> stopped = [&stop] { return stop(0); };
    std::optional<ContourCellIndex> cellIndex = ContourCellIndex::Made(*region, stopped);
    if (!cellIndex || stop(region->GetNumCells())) {
        return std::nullopt;
    }
    return PreparedContour{std::move(region), colouring, std::move(shape), std::move(raster), std::move(cellIndex)};
}
