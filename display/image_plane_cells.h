#pragma once

// The cells of a detector image as the image-plane graph draws them: the
// polygons of the shared image layout (plot/detector_image_layout.h), each
// pixel drawn where the run places it, their vertices scaled so that the
// image fills the square [-0.5, 0.5]^2 of the graph's layer. The graph keeps
// the image's shape by drawing that square as a box of AspectRatio(). The
// image is never zoomed: it is cut as kImagePixelsAcross pixels of a screen
// show it whole, so that pixels narrower than that are drawn together, a
// cell standing for a band, a group or a block of them.

#include "plot/detector_image_layout.h"

#include <atomic>
#include <span>
#include <utility>
#include <vector>

// The detector as a run describes it.
struct ImagePlaneDetector {
    int count1 = 0;         // horizontal pixels, or radial pixels of a disk
    int count2 = 0;         // vertical pixels, or angular pixels of a disk
    double spacing1 = 0.0;  // pixel width, or radial spacing
    double spacing2 = 0.0;  // pixel height, or angular spacing
    int shape = 0;          // 0 rectangle, 1 disk
    int symmetric = 0;      // disk: 1 when one value stands for a whole ring

    bool IsDisk() const { return shape == 1; }
    bool IsSymmetricDisk() const { return shape == 1 && symmetric == 1; }
    // The grid of the shared layout: a symmetric disk has one pixel a ring.
    DetectorImageGrid Grid() const;
};

// About the pixels the graph's image spans in the progress window.
constexpr double kImagePixelsAcross = 512;

class ImagePlaneCells {
public:
    // No cells.
    ImagePlaneCells() = default;

    // The cells of the detector's pixels at their image-plane positions;
    // none (with a warning giving the reason) when the layout has none.
    // Once `stop` is set the build gives up within a block of positions and
    // gives no cells, without a warning.
    static ImagePlaneCells Build(const ImagePlaneDetector& detector, std::span<const ImagePlanePoint> positions,
                                 const std::atomic<bool>& stop);

    // Cells are the layout's convex polygons; a pixel has one or more, and
    // a cell may stand for several pixels.
    int CellCount() const { return layout_.PolygonCount(); }
    bool IsEmpty() const { return layout_.IsEmpty(); }
    int PixelCount() const { return layout_.PixelCount(); }
    // The cells that stand for pixel k (0-based), alone or with others:
    // first .. last - 1.
    std::pair<int, int> CellsOfPixel(int pixel) const { return layout_.PolygonsOf(pixel); }
    // x, y, z per vertex.
    const std::vector<double>& Vertices() const { return vertices_; }
    // The vertex indices of cell k's polygon, counter-clockwise.
    std::span<const unsigned> Polygon(int cell) const { return layout_.Polygon(cell); }
    // The area of cell k in normalised units.
    double Area(int cell) const;
    // Every cell as triangles of its own corners (x, y a corner), so that
    // any run of cells is drawn in one call with a colour a corner: cell k's
    // are corners TriangleCornersOf(k) .. TriangleCornersOf(k + 1) - 1.
    const std::vector<float>& TriangleCorners() const { return triangleCorners_; }
    int TriangleCornersOf(int cell) const { return cellTriangleStarts_[static_cast<std::size_t>(cell)]; }
    // Width / height of the box the square is drawn as.
    double AspectRatio() const { return aspectRatio_; }

private:
    DetectorImageCells layout_;
    std::vector<double> vertices_;
    std::vector<float> triangleCorners_;
    std::vector<int> cellTriangleStarts_{0};  // one past the last cell too
    double aspectRatio_ = 1.0;

    void Triangulate();
};
