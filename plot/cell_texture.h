#pragma once

// Cells drawn flat as the texels of one texture laid on a few quads, rather
// than as triangles of their own: an image of hundreds of thousands of
// cells then costs the rasteriser a texture and a handful of quads, which a
// software rasteriser draws in milliseconds where it takes a large part of
// a second for the triangles.

#include <cstddef>
#include <vector>

class RegionData;

// The region's cell colours as RGBA bytes, cell after cell; none without a
// colour for every cell.
std::vector<unsigned char> CellColourBytes(const RegionData& region);

// The texture coordinate of an edge `at` of a run of texels first .. last
// (the run's first or last edge) among `count`: the edge itself; for a run
// of one texel, its middle at both edges, so that a cell zoomed in to many
// times the screen takes its own texel whatever the precision of the
// coordinates across it.
double TexelEdge(int first, int last, int at, std::size_t count);

// The largest texture side the current context takes.
int LargestTextureSide();

// Draws the texture of columns x rows texels (RGBA bytes, row after row)
// on quads in the current context: four corners a quad, as x, y pairs on
// the layer's square, and as many texture coordinate pairs. Each texel is
// taken whole, with no blending of its neighbours.
void DrawTexturedQuads(int columns, int rows, const std::vector<unsigned char>& texels,
                       const std::vector<double>& corners, const std::vector<double>& textureCoordinates);
