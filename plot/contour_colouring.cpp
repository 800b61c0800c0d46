#include "plot/contour_colouring.h"

#include "plot/color_bar.h"
#include "plot/double_array.h"
#include "plot/region_data.h"

std::vector<std::vector<float>> RegionColours(const RegionData& region, const VColorBar& map,
                                              const ContourColouring& colouring, bool nodes)
{
    return nodes ? map.MakeColorArray(region.GetNodeValues(), colouring.nodeMax, colouring.nodeMin,
                                      colouring.logScale, colouring.reversedColors)
                 : map.MakeColorArray(region.GetCellValues(), colouring.cellMax, colouring.cellMin,
                                      colouring.logScale, colouring.reversedColors);
}

void ColourRegion(RegionData& region, const VColorBar& map, const ContourColouring& colouring, bool nodes,
                  bool cells)
{
    if (nodes) {
        region.SetNodeColors(RegionColours(region, map, colouring, true));
    }
    if (cells) {
        region.SetCellColors(RegionColours(region, map, colouring, false));
    }
}

std::int64_t RegionValueCount(const RegionData& region, bool nodes)
{
    std::int64_t count = 0;
    for (const DoubleArray& strip : nodes ? region.GetNodeValues() : region.GetCellValues()) {
        count += strip.size();
    }
    return count;
}

ContourColouring NextContourColouring::Of(const RegionData& region) const
{
    ContourColouring made = colouring;
    if (!rangesKept) {
        // As a plot of the one region takes them from its data.
        made.nodeMin = region.GetMinimum().z();
        made.nodeMax = region.GetMaximum().z();
        region.GetCellValueRange(made.cellMin, made.cellMax);
    }
    return made;
}
