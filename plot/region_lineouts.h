#pragma once

// The curves of a line-out window's two line-outs through the regions of
// its contour plot, made on any thread from the regions' geometry: the
// cells each line meets are those its one-pixel strip across the layer's
// square meets (plot/cells_meeting_window.h), the cells a pick along it
// names. A grid's row and column, and a strip's, come from the cell under
// the cross-hair, or else the first the strip meets; a mesh's cells become
// chains of touching cells (plot/lineout_extraction.h); the other cells met
// become runs. The work grows with the cells along the lines, and a mesh's
// chains with the square of them: the stop is looked at all along.

#include "plot/contour_draw_cache.h"
#include "plot/lineout_extraction.h"
#include "plot/pick_window.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class ContourCellIndex;
class RegionData;

// Where the two lines lie: the axes of the layer they cross and, in its
// square, the strip of one pixel along each.
struct LineoutStrips {
    ContourAxesKey axes;
    PickWindow horizontal;
    PickWindow vertical;
};

// One region to cut: its place among the plot's regions, the index of where
// its cells lie (none: made from the region by the work), and the cell the
// cross-hair picked in it, if any (named as picks name it).
struct RegionLineoutSource {
    const RegionData* region = nullptr;
    int regionIndex = 0;
    const ContourCellIndex* index = nullptr;
    std::optional<std::pair<int, int>> crossHairCell;
};

// One curve of one line-out.
struct RegionLineout {
    int regionIndex = 0;
    bool horizontal = true;
    LineoutCurve curve;
};

// The curves of both lines through each region in turn, the horizontal
// line's first; nothing once `stop` is seen.
std::optional<std::vector<RegionLineout>> RegionLineouts(const std::vector<RegionLineoutSource>& sources,
                                                         const LineoutStrips& strips,
                                                         const std::function<bool()>& stop);
