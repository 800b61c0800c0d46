#pragma once

// A contour plot of one simulation variable over the target mesh, drawn by a
// geometry view onto the faces of its target instead of into a graph layer.
// It keeps the contour plot's data set, colour map, value range and colours
// and adds its own placement of the mesh in the view's coordinates.
//
// Placements: with the view's target corners L and U, G = the view's target
// width, H = its target height, [d, f] = [L.y, U.y] for placement -1 and
// [L.z, U.z] otherwise, m = (U.x - L.x) / G and v = (f - d) / H, a node
// (x, y) gives X = (x - L.x) / m - G / 2 and Y = (y - d) / v - H / 2, and
//   -1  (X, Y, 0)            planar targets; selection
//   -2  ((x - L.x) / m, (y - d) / v, 0)   the spherical target, not centred
//    1  (X, 0, Y)            cylindrical half-plane towards +x
//    2  (0, X, Y)            towards +y
//    3  (-X, 0, Y)           towards -x
//    4  (0, -X, Y)           towards -y
// A zero extent (m or v = 0) places nothing. Cells whose value is missing
// are not drawn.

#include "plot/contour_plot.h"

#include <vector>

class Image3DWgt;

class ImageContourPlot : public VContourPlot {
    Q_OBJECT

public:
    // A mesh: x, y, z per node, corners per element, one value per element
    // (node values derived from the cells around each node with sharedNodes)
    // and 0-based connectivity.
    ImageContourPlot(const QString& name, const QString& colorMapName, const DoubleArray& vertices,
                     const std::vector<int>& cornerCounts, const DoubleArray& values,
                     const std::vector<int>& connectivity, Image3DWgt* view, bool sharedNodes);
    // A profile (outer radii of the shells, one value per shell) swept round
    // the centre.
    ImageContourPlot(const QString& name, const QString& colorMapName, const DoubleArray& positions,
                     const DoubleArray& values, Image3DWgt* view, int sectors, double startAngle, int tag);
    ~ImageContourPlot() override;

    // The nodes (x, y, z each) placed in the view; empty when the placement
    // is unknown or the target box has no extent in either coordinate.
    virtual std::vector<double> TransformVertices(const Image3DWgt* view, const std::vector<double>& nodes,
                                                  int placement) const;
    // The first region filled in the plot's colours at the placement; in
    // select mode the selection instead.
    virtual void DrawImage(Image3DWgt* view, DrawMode mode, bool highlight, int placement);
    // Vertex (and, smooth, colour) arrays of the first region at placement
    // -1, kept until ReleaseArrays; DrawElements draws from them.
    virtual void SetupArrays(Image3DWgt* view);
    virtual void DrawElements(Image3DWgt* view);
    virtual void ReleaseArrays();
    // Named (region, element) polygons at placement -1: the first region
    // when all is set, else the region at that index.
    void DrawSelect(VGLGraphWidget* widget, bool all, int region) override;

    Image3DWgt* GetView() const { return view_; }

private:
    const RegionData* FirstRegion() const;
    // Polygons of the elements from the vertex array in force.
    void DrawPolygons(const RegionData& region, bool flat) const;
    bool IsElementDrawn(const RegionData& region, int element) const;

    Image3DWgt* view_ = nullptr;
    // What the vertex array points at between SetupArrays and ReleaseArrays.
    std::vector<double> placed_;
    bool arraysSet_ = false;
};
