#pragma once

// What a contour plot keeps between paints so that a repaint with unchanged
// axes only hands arrays to OpenGL: per region (by its serial id) and strip,
// the vertices in the layer's normalised square, the cells cut into
// triangles, the cell edges as line pairs, and for flat shading the
// triangles' corners and cell colours laid out one vertex per corner.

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

struct ContourStripGeometry {
    std::vector<double> vertices;       // x, y, z per node, normalised
    std::vector<unsigned> triangles;    // three node numbers per triangle
    std::vector<int> triangleCells;     // the cell of each triangle
    std::vector<unsigned> edges;        // two node numbers per cell edge
    std::vector<double> flatVertices;   // x, y, z per triangle corner
    std::vector<float> flatColours;     // RGBA per triangle corner
};

struct ContourRegionGeometry {
    ContourAxesKey axes;
    bool flatColoursValid = false;
    std::vector<ContourStripGeometry> strips;
};

struct ContourDrawCache {
    // The geometry of a region for these axes, built or brought up to date.
    ContourRegionGeometry& Geometry(const RegionData& region, const VGraphLayer& layer);
    // Flat-shading corner colours of a strip, rebuilt after a recolouring.
    static void UpdateFlatColours(const RegionData& region, ContourRegionGeometry& geometry);
    // Colours changed: the flat arrays must be rebuilt.
    void ColoursChanged();

    std::map<int, ContourRegionGeometry> regions;
};

// The corner node numbers of a cell of a strip.
std::vector<unsigned> CellCorners(const RegionData& region, int strip, int cell);

// Appends the strip's cells, in cell order, to the triangle, triangle-cell
// and edge arrays: n - 2 triangles (a fan from the first corner) and n
// edges for a cell of n corners.
void TriangulateStrip(const RegionData& region, int strip, ContourStripGeometry& geometry);
