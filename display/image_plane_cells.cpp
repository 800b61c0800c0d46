/*
 * Turns a detector and its pixel positions into polygons scaled to a unit square, and into
 * triangles for drawing. Build has the shared layout cut the cells, scales the vertices to the
 * layout's bounds, then calls Triangulate, which reads those scaled vertices. Area works on the
 * same vertices.
 */
#include "display/image_plane_cells.h"

#include <QtGlobal>

#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The detector seen whole on a screen of kImagePixelsAcross pixels; the
// image is never zoomed, so none of it lies out of view.
ImageView SeenWhole(const ImagePlaneDetector& detector)
{
    // Only the window is made endless; the rest of the view still comes from the whole extent.
    ImageView view = ViewOfWhole(NominalExtent(detector.Grid()), kImagePixelsAcross);
    view.window = {-kInfinity, kInfinity, -kInfinity, kInfinity};
    return view;
}

}  // namespace

// A symmetric disk of 20 radial and 36 angular pixels becomes a grid of 20 by 1.
DetectorImageGrid ImagePlaneDetector::Grid() const
{
    return DetectorImageGrid{IsDisk(), count1, IsSymmetricDisk() ? 1 : count2, spacing1, IsDisk() ? 0.0 : spacing2};
}

ImagePlaneCells ImagePlaneCells::Build(const ImagePlaneDetector& detector, std::span<const ImagePlanePoint> positions,
                                       const std::atomic<bool>& stop)
{
    ImagePlaneCells cells;
    QString problem;
    cells.layout_ = DetectorImageCells::Build(detector.Grid(), positions, SeenWhole(detector), &problem, &stop);
    if (cells.layout_.IsEmpty()) {
        // A build that was stopped also ends without cells, but that is no problem to report.
        if (!stop)
            qWarning("Image plane: no cells: %s", qPrintable(problem));
        return cells;
    }
    const ImagePlaneBounds& bounds = cells.layout_.Bounds();
    cells.aspectRatio_ = DrawnAspectRatio(bounds.Width(), bounds.Height());
    cells.vertices_.reserve(3 * cells.layout_.Vertices().size());
    for (const ImagePlanePoint& vertex : cells.layout_.Vertices()) {
        // With bounds from 2 to 6, x = 3 becomes 1 / 4 - 0.5 = -0.25.
        cells.vertices_.insert(cells.vertices_.end(), {(vertex.x - bounds.xLeast) / bounds.Width() - 0.5,
                                                       (vertex.y - bounds.yLeast) / bounds.Height() - 0.5, 0.0});
    }
    cells.Triangulate();
    return cells;
}

// Appends to lists that begin with the single start 0, so it runs once per object. A polygon of 4
// corners gives triangles (0, 1, 2) and (0, 2, 3), and the next start is 6.
void ImagePlaneCells::Triangulate()
{
    // A convex polygon is the fan of triangles on its first corner.
    const auto corner = [this](unsigned vertex) {
        for (std::size_t axis = 0; axis < 2; ++axis)
            triangleCorners_.push_back(static_cast<float>(vertices_[3 * vertex + axis]));
    };
    for (int cell = 0; cell < CellCount(); ++cell) {
        const std::span<const unsigned> polygon = Polygon(cell);
        for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
            corner(polygon[0]);
            corner(polygon[i]);
            corner(polygon[i + 1]);
        }
        cellTriangleStarts_.push_back(static_cast<int>(triangleCorners_.size() / 2));
    }
}

// The shoelace sum, positive for counter-clockwise corners; the full square gives 0.5 * 2 = 1.
double ImagePlaneCells::Area(int cell) const
{
    const std::span<const unsigned> polygon = Polygon(cell);
    double twiceArea = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const unsigned a = polygon[i];
        const unsigned b = polygon[(i + 1) % polygon.size()];
        twiceArea += vertices_[3 * a] * vertices_[3 * b + 1] - vertices_[3 * b] * vertices_[3 * a + 1];
    }
    return 0.5 * twiceArea;
}
