#pragma once

// A disk's flat pieces drawn as one texel each of a polar raster's texture
// (plot/disk_cell_raster.h, plot/cell_texture.h): a quad for each slice
// and each run of equally wide rows in it, its texture coordinate along
// the slice that of the slice's middle and, across the rows, running with
// the radius, so that every piece keeps the edges its polygon has. The
// slices are the lattice steps of the finest band, whose chords keep the
// arcs round, and only those the pieces in view span are drawn.

struct DiskCellRaster;
class RegionData;
class VGraphLayer;

// Draws the region's pieces, laid out as the raster lays them, in the
// current context in their cell colours; false, having drawn nothing,
// where it cannot: a region that lacks a colour for a piece the raster
// names, a logarithmic axis, or more rows or slices than the context's
// largest texture.
bool DrawDiskCellsAsTexture(const RegionData& region, const DiskCellRaster& raster, const VGraphLayer& layer);
