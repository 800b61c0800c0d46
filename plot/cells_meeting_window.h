#pragma once

// Which cells of a contour region a window of its layer's square meets,
// from the region's geometry alone: a cell meets it where a triangle it is
// drawn with (its nodes placed on the axes in single precision, as drawing
// places them) meets the window within the square, touching counting. These
// are the cells a select pass through the window names, found without GL,
// on any thread, at the cost of the cells filed near the window: a strip
// across a graph of millions of cells costs the few thousand along it.

#include "plot/contour_draw_cache.h"
#include "plot/lineout_plot_data.h"
#include "plot/pick_window.h"

#include <functional>
#include <optional>

class ContourCellIndex;
class RegionData;

// The cells, named as the plot's picks name them (a grid's row and column,
// a strip's number and its cell, a mesh's cell and -1), in ascending order.
// A grid needs no index; the other regions are looked up in theirs.
// Nothing once `stop`, looked at every few hundred cells, is seen.
std::optional<LineoutCells> CellsMeetingWindow(const RegionData& region, const ContourAxesKey& axes,
                                               const PickWindow& window, const ContourCellIndex* index,
                                               const std::function<bool()>& stop = {});
