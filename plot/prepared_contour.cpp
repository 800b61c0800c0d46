#include "plot/prepared_contour.h"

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
    std::optional<ContourCellIndex> cellIndex(std::in_place, *region);
    if (stop(region->GetNumCells())) {
        return std::nullopt;
    }
    return PreparedContour{std::move(region), colouring, std::move(shape), std::move(raster), std::move(cellIndex)};
}
