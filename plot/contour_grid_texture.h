#pragma once

// A grid region's cells drawn flat as one texel each of a texture laid on
// a few quads (plot/cell_texture.h).
//
// The columns (and rows) are laid on the quads in runs of equal width on
// the screen, so that every cell keeps its own edges: a grid of even
// columns is one quad wide, a grid of uneven ones a quad a column. A run
// is also cut short where it would reach far beyond the layer's square,
// and a run of one column takes its texel whole, so that zooming in keeps
// the texels' edges where the cells' are.

#include <vector>

class RegionData;
class VGraphLayer;

// The edges at which the runs of equally wide columns (or rows) begin, then
// the last edge: of edges on the screen (normalised), consecutive ones
// bounding a column.
std::vector<int> EvenRuns(const std::vector<double>& edges);

// Draws the region's cells in the current context, in their cell colours;
// false, having drawn nothing, where it cannot: a region that is no grid
// or lacks a colour for a cell, an edge that has no place on an axis (a
// logarithmic axis and an edge at or below zero), or more columns or rows
// than the context's largest texture.
bool DrawGridCellsAsTexture(const RegionData& region, const VGraphLayer& layer);
