#include "plot/contour_colouring.h"

#include "plot/color_bar.h"
#include "plot/double_array.h"
#include "plot/region_data.h"

#include <algorithm>

namespace {

// Values coloured between two looks at the stop: a few milliseconds.
constexpr int kValuesBetweenStops = 1 << 16;

}  // namespace

std::optional<std::vector<std::vector<float>>> RegionColours(const RegionData& region, const VColorBar& map,
                                                             const ContourColouring& colouring, bool nodes,
                                                             const std::atomic<bool>* stop)
{
    const double max = nodes ? colouring.nodeMax : colouring.cellMax;
    const double min = nodes ? colouring.nodeMin : colouring.cellMin;
    std::vector<std::vector<float>> colours;
    for (const DoubleArray& values : nodes ? region.GetNodeValues() : region.GetCellValues()) {
        // The room for the whole strip at once, its pages filled a slice at
        // a time: filling them all before the first look at the stop (tens
        // of megabytes on a large mesh) held a stopped colouring for most
        // of a second on a busy machine.
        std::vector<float> rgba;
        rgba.reserve(4 * static_cast<std::size_t>(values.size()));
        for (int first = 0; first < values.size(); first += kValuesBetweenStops) {
            if (stop != nullptr && *stop) {
                return std::nullopt;
            }
            const int count = std::min(kValuesBetweenStops, values.size() - first);
            rgba.resize(4 * static_cast<std::size_t>(first + count));
            map.ColourValues(values.Values().data() + first, count, max, min, colouring.logScale,
                             colouring.reversedColors, rgba.data() + 4 * first);
        }
        colours.push_back(std::move(rgba));
    }
    return colours;
}

void ColourRegion(RegionData& region, const VColorBar& map, const ContourColouring& colouring, bool nodes,
                  bool cells)
{
    if (nodes) {
        region.SetNodeColors(*RegionColours(region, map, colouring, true));
    }
    if (cells) {
        region.SetCellColors(*RegionColours(region, map, colouring, false));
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
