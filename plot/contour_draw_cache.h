#pragma once

// What a contour plot keeps between paints so that a repaint with unchanged
// axes only hands arrays to OpenGL: per region (by its serial id) and strip,
// the vertices in the layer's normalised square, the cells cut into
// triangles, the cell edges as line pairs, the node colours, and for flat
// shading the triangles' corners and cell colours laid out one vertex per
// corner.
//
// The arrays are in the forms the pipeline draws from (single-precision
// vertices, 8-bit colour channels), so that OpenGL copies the least on
// every paint: it computes in single precision and writes 8-bit channels
// whatever it is given.

#include "plot/contour_cell_index.h"
#include "plot/contour_gl_buffers.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class RegionData;
class VGraphLayer;

// The axes' extent and scale the normalised vertices were made for.
struct ContourAxesKey {
    double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
    bool xLog = false, yLog = false;

    static ContourAxesKey Of(const VGraphLayer& layer);
    bool operator==(const ContourAxesKey&) const = default;
};

// How a layer's axes follow the data of the plot it shows next (its
// FollowData), known before that plot is made: an end the user fixed holds
// where the data reach past it, the other ends are the data's.
struct FollowingAxes {
    struct End {
        bool fixed = false;
        double value = 0.0;
    };
    End xMin, xMax, yMin, yMax;
    bool xLog = false, yLog = false;

    // The axes that follow data over x0 .. x1 and y0 .. y1.
    ContourAxesKey For(double x0, double x1, double y0, double y1) const;
};

struct ContourStripGeometry {
    std::vector<float> vertices;               // x, y, z per node, normalised
    std::vector<unsigned> triangles;           // three node numbers per triangle
    std::vector<int> triangleCells;            // the cell of each triangle
    std::vector<unsigned> edges;               // two node numbers per cell edge
    std::vector<unsigned char> nodeColours;    // RGBA per node
    std::vector<float> flatVertices;           // x, y, z per triangle corner
    std::vector<unsigned char> flatColours;    // RGBA per triangle corner
    // The flat-shading corners and their colours are let go once the
    // buffer objects of the context that draws them hold them
    // (LetGoOfHeldFlatArrays): they take several times the memory of the
    // cells' own arrays. Placed anew, the corners are laid out only once
    // the strip is drawn flat.
    bool flatVerticesLetGo = false;
    bool flatColoursLetGo = false;

    // For the copies GL keeps (contour_gl_buffers.h): whoever changes an
    // array gives its group a new version (NextContourArrayVersion): the
    // shape (vertices, triangles, edges, flat-shading corners), the node
    // colours, the corner colours.
    ContourStripKey key;
    std::uint64_t shapeVersion = NextContourArrayVersion();
    std::uint64_t nodeColourVersion = NextContourArrayVersion();
    std::uint64_t flatColourVersion = NextContourArrayVersion();
};

struct ContourRegionGeometry {
    ContourAxesKey axes;
    bool placed = false;  // the vertices are on the axes of `axes`
    bool nodeColoursValid = false;
    bool flatColoursValid = false;
    std::vector<ContourStripGeometry> strips;

    // The colour arrays are to be rebuilt.
    void ColoursChanged() { nodeColoursValid = flatColoursValid = false; }
};

// What work made off the window's thread is told of the cells it has done
// since it last told; true when the work is to end (stopped elsewhere).
using ContourWorkStop = std::function<bool(std::int64_t cellsDone)>;

struct ContourDrawCache {
    // The geometry of a region for these axes, built or brought up to date.
    ContourRegionGeometry& Geometry(const RegionData& region, const VGraphLayer& layer);
    // What the first paint of the region makes whatever the axes (its cells
    // cut into triangles and edges), made on any thread; with
    // UpdateNodeColours, its node colours too. Left unfinished once `stop`
    // (when given) ends it: `finished` tells.
    static ContourRegionGeometry ShapeOf(const RegionData& region, const ContourWorkStop& stop = {},
                                         bool* finished = nullptr);
    // The region's geometry from now on, a shape of it placed on the axes
    // when it is first drawn unless placed already.
    void Adopt(int regionId, ContourRegionGeometry shape);
    // The geometry's nodes placed on axes of that extent and scale; on any
    // thread.
    static void Place(const RegionData& region, const ContourAxesKey& axes, ContourRegionGeometry& geometry);
    // Node colours, and the flat-shading corner colours, of a region's
    // geometry (here or any other laid out alike), rebuilt after a
    // recolouring.
    static void UpdateNodeColours(const RegionData& region, ContourRegionGeometry& geometry);
    static void UpdateFlatColours(const RegionData& region, ContourRegionGeometry& geometry);
    // Colours changed: the colour arrays must be rebuilt.
    void ColoursChanged();
    // Where the region's cells lie, for picks, made on the first unless
    // adopted.
    const ContourCellIndex& CellIndex(const RegionData& region);
    void AdoptCellIndex(int regionId, ContourCellIndex index);
    // What is kept of the region, which is no longer drawn.
    void Forget(int regionId);
    // The bytes the drawing arrays hold.
    std::int64_t DrawingBytes() const;
    // The buffer objects of every strip let go, on the thread of the
    // contexts that hold them: what is left is client arrays, which any
    // thread may free.
    void LetGoOfBuffers();

    std::map<int, ContourRegionGeometry> regions;
    std::map<int, ContourCellIndex> cellIndexes;
};

// A colour channel of 0 to 1 as the byte drawn.
unsigned char ContourColourByte(float channel);

// The corner node numbers of a cell of a strip.
std::vector<unsigned> CellCorners(const RegionData& region, int strip, int cell);
// The corners of a cell as the layer places them, x, y and z (0) each, in
// the single precision drawing places every node in: one cell's, without
// the vertices of the others.
std::vector<float> PlacedCellCorners(const RegionData& region, int strip, int cell, const VGraphLayer& layer);

// Appends the strip's cells, in cell order, to the triangle, triangle-cell
// and edge arrays: n edges for a cell of n corners, and its triangles, each
// tagged with the cell: n - 2 for a convex cell, as many as the tessellator
// makes of a concave or self-crossing one.
// False when `stop` (when given), told of the cells as they are cut, ends
// the cutting first.
bool TriangulateStrip(const RegionData& region, int strip, ContourStripGeometry& geometry,
                      const ContourWorkStop& stop = {});

// The strip's flat-shading corners: x, y, z of each triangle's corners from
// its vertices, in triangle order.
void LayOutFlatVertices(ContourStripGeometry& geometry);

// The flat-shading arrays of a strip of the region, laid out again, as
// they were, where they were let go and the current context's buffer
// objects do not hold them; before the strip is drawn flat.
void BringBackFlatArrays(const RegionData& region, int strip, ContourStripGeometry& geometry);
// The flat-shading arrays' client copies let go where the current
// context's buffer objects hold them; after the strip is drawn flat.
void LetGoOfHeldFlatArrays(ContourStripGeometry& geometry);
