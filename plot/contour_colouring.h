#pragma once

// The settings a contour plot's colours are made with (colour map, scale,
// order, plotted value ranges), and the colouring of a region with them,
// which touches no widget: a window may colour a large region on a thread
// of its own, beside the region's making, and hand both to its plot.

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

class RegionData;
class VColorBar;

struct ContourColouring {
    int colorMapId = 0;
    bool logScale = false;
    bool reversedColors = false;
    // The plotted value ranges of node and of cell values.
    double nodeMin = 0.0;
    double nodeMax = 0.0;
    double cellMin = 0.0;
    double cellMax = 0.0;

    bool operator==(const ContourColouring&) const = default;
};

// The colours of the region's node values (with `nodes`) or cell values,
// made with the map and the colouring's scale, order and ranges: RGBA a
// value, an array a strip. Nothing once `stop` is set, which is read every
// few ten thousand values.
std::optional<std::vector<std::vector<float>>> RegionColours(const RegionData& region, const VColorBar& map,
                                                             const ContourColouring& colouring, bool nodes,
                                                             const std::atomic<bool>* stop = nullptr);

// The node colours (with `nodes`) and cell colours (with `cells`) of the
// region, made at once as RegionColours makes them.
void ColourRegion(RegionData& region, const VColorBar& map, const ContourColouring& colouring, bool nodes,
                  bool cells);

// The node values (with `nodes`) or cell values of the region: what its
// colouring colours.
std::int64_t RegionValueCount(const RegionData& region, bool nodes);

// The colouring a contour layer gives the next plot it shows (as
// VGraphLayer::ReplaceContourPlot passes it on) before that plot is made:
// the map, and the value ranges unless they are the new plot's own data's.
struct NextContourColouring {
    ContourColouring colouring;
    const VColorBar* map = nullptr;
    bool rangesKept = false;

    // The colouring of a plot of the one region, whose data gives the
    // ranges not kept.
    ContourColouring Of(const RegionData& region) const;
};
