#include "plot/contour_colouring.h"

#include "plot/color_bar.h"
#include "plot/region_data.h"

void ColourRegion(RegionData& region, const VColorBar& map, const ContourColouring& colouring, bool nodes,
                  bool cells)
{
    if (nodes) {
        region.SetNodeColors(map.MakeColorArray(region.GetNodeValues(), colouring.nodeMax, colouring.nodeMin,
                                                colouring.logScale, colouring.reversedColors));
    }
    if (cells) {
        region.SetCellColors(map.MakeColorArray(region.GetCellValues(), colouring.cellMax, colouring.cellMin,
                                                colouring.logScale, colouring.reversedColors));
    }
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
