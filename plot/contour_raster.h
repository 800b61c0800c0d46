#pragma once

// A contour region of more cells than its graph has pixels, drawn as an
// image of the layer's square at the graph's pixel size rather than as
// millions of triangles, which a software rasteriser takes most of a second
// to fill on the window's thread. The image is made on any thread: each
// pixel takes the colour the triangle path gives at its centre (flat: the
// colour of the cell that covers it; smooth: the node colours across the
// cell's triangle there), from the same colour bytes, the same cells, the
// same triangles, the same single-precision placing of the nodes; with the
// mesh shown, a pixel a cell's edge takes as GL's line would takes the line
// colour, in place of millions of lines drawn on the window's thread.

#include "plot/contour_draw_cache.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class RegionData;
class VGraphLayer;

// A colour as the bytes GL draws it with: red, green, blue, alpha.
using ContourRgba = std::array<unsigned char, 4>;

// What an image is made for: the axes, the pixels of the layer's square
// across and up, the shading, and the colour of the cells' edges where the
// region shows its mesh.
struct ContourRasterFrame {
    ContourAxesKey axes;
    int width = 0;
    int height = 0;
    bool smooth = false;
    std::optional<ContourRgba> meshLines;

    bool operator==(const ContourRasterFrame&) const = default;
};

// The pixels, shading and mesh lines an image is to have, before the axes
// are known.
struct ContourRasterTarget {
    int width = 0;
    int height = 0;
    bool smooth = false;
    std::optional<ContourRgba> meshLines;

    ContourRasterFrame On(const ContourAxesKey& axes) const { return {axes, width, height, smooth, meshLines}; }
};

struct ContourRaster {
    ContourRasterFrame frame;
    std::vector<unsigned char> rgba;  // RGBA a pixel, rows upwards; alpha 0 where no cell lies
    std::thread::id madeOn;           // the thread that made it
};

// The pixels of the layer's square on its graph, and the shading its shown
// contour plot has (smooth when it shows none), without mesh lines.
ContourRasterTarget ContourRasterTargetOf(const VGraphLayer& layer);
// The same pixels, with the shading and mesh lines given.
ContourRasterTarget ContourRasterTargetOf(const VGraphLayer& layer, bool smooth,
                                          std::optional<ContourRgba> meshLines = std::nullopt);

// The cells of the region's strips.
std::int64_t ContourCellCount(const RegionData& region);

// Whether a region of so many cells is drawn from an image of that size:
// when it has more cells than the image pixels.
bool ContourCellsOutnumberPixels(std::int64_t cells, const ContourRasterTarget& target);

// The region's image on the frame, on any thread, from the region's cell
// (flat) or node (smooth) colours, a strip's cell edges over its cells in
// the frame's mesh-line colour where it has one (the pixels GL's lines
// take: one a column of an edge that runs more across than up, one a row
// of the others); nothing once `stop` (told of the cells done every few
// thousand) ends the work, or without a colour for every cell (node).
std::optional<ContourRaster> RasterizeRegion(const RegionData& region, const ContourRasterFrame& frame,
                                             const ContourWorkStop& stop = {});
// The same from the colours given (the region's node colours for smooth
// shading, its cell colours for flat, as they were when they were taken)
// rather than from those the region holds now.
std::optional<ContourRaster> RasterizeRegion(const RegionData& region, const std::vector<std::vector<float>>& colours,
                                             const ContourRasterFrame& frame, const ContourWorkStop& stop = {});
// The colours an image of the region on the frame is made from.
std::shared_ptr<const std::vector<std::vector<float>>> RasterColours(const RegionData& region,
                                                                   const ContourRasterFrame& frame);

// Draws the image in the current context over the part of the layer's
// square (axes `shown`) its own axes span, each pixel whole.
void DrawContourRaster(const ContourRaster& raster, const ContourAxesKey& shown);
