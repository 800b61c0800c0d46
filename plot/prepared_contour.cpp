#include "plot/prepared_contour.h"

#include <utility>

PreparedContour PrepareContour(std::unique_ptr<RegionData> region, const NextContourColouring& next)
{
    const ContourColouring colouring = next.Of(*region);
    ColourRegion(*region, *next.map, colouring, true, true);
    ContourRegionGeometry shape = ContourDrawCache::ShapeOf(*region);
    ContourDrawCache::UpdateNodeColours(*region, shape);
    return PreparedContour{std::move(region), colouring, std::move(shape)};
}
