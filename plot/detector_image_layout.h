#pragma once

// How a detector image lies on its image plane: the one description that
// every drawing of an image follows (the run's progress window and the
// results viewer), so that they agree with each other and with the files.
//
// Coordinates are the image-plane coordinates (cm) that a run reports and
// writes into its image files, x to the right and y up; a drawing puts the
// pixel with file coordinates (x, y) at (x, y) of its axes.
//
// Pixel order (line-of-sight order, pixel indices 0 .. N - 1):
// - a rectangle of C columns and R rows goes column by column, the row
//   running fastest: the first column at the largest x, the first row at the
//   least y. A whole image is centred on the origin.
// - a disk of K radii (the centre counted) and A angles is the centre, then
//   ring after ring outwards, ring i at radius i times the ring spacing;
//   each ring starts straight above the centre and turns anticlockwise in
//   steps of 2 pi / A. With A = 1 each pixel stands for its whole ring.
//
// Cells: each pixel covers the cell around its own position. A rectangle's
// pixel covers a box of one spacing by the other. A disk's pixel covers the
// ring sector reaching half a ring spacing in and out and half its angle
// either way; the centre covers the disc of half a ring spacing. Every cell
// is drawn as convex polygons (what OpenGL polygons and the plotting
// library's mesh cells need): a box as one, a sector as pieces along its
// arcs, the centre as one polygon on its circle. The sectors of a disk
// share their corners: the points on the circles between its rings.
//
// A drawing shows a disk at the resolution of its screen: rings and sectors
// narrower than a pixel are drawn together, each band or group in the value
// of one of its pixels, and only what is in view is built, so that what a
// drawing holds grows with the screen, not with the disk; drawn again when
// zoomed, every pixel shows once it is a pixel wide
// (plot/disk_image_pieces.h).
//
// A disk's ring spacing is the one its positions give (a file prints them
// to more digits than the spacing); its positions must lie where its pixel
// order puts them, within a tenth of the distance between neighbouring
// pixels and the rounding of a five-digit print.

#include <QString>

#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <vector>

struct ImagePlanePoint {
    double x = 0.0;
    double y = 0.0;
};

struct DetectorImageGrid {
    bool disk = false;
    int count1 = 0;         // columns, or radii counting the centre
    int count2 = 0;         // rows, or angles per ring (1: a pixel per ring)
    double spacing1 = 0.0;  // cm between columns, or between rings
    double spacing2 = 0.0;  // cm between rows; a disk has none

    // The pixels of a whole image; 0 when the counts make none or more than
    // any detector has.
    long long PixelCount() const;
};

// Where pixel `index` of a whole image lies.
ImagePlanePoint NominalPixelCentre(const DetectorImageGrid& grid, int index);

// A rectangle's pixel `index`: its column and its row.
struct RectanglePlace {
    int column = 0;
    int row = 0;
};
RectanglePlace RectanglePlaceOf(const DetectorImageGrid& grid, int index);

// The smallest height / width (or width / height) a drawing gives an image:
// a strip thinner than that is drawn this thick, so that it stays visible.
constexpr double kThinnestImageShare = 0.1;
// The width / height at which an image of that extent is drawn: its own,
// within kThinnestImageShare of square; 1 for an extent that is not positive.
double DrawnAspectRatio(double width, double height);

struct ImagePlaneBounds {
    double xLeast = 0.0;
    double xMost = 0.0;
    double yLeast = 0.0;
    double yMost = 0.0;

    double Width() const { return xMost - xLeast; }
    double Height() const { return yMost - yLeast; }
};

// How finely a drawing shows an image: the length on the image plane of a
// pixel of its screen, and the part of the plane in view. Without a pixel
// length, every cell is drawn in full.
struct ImageView {
    double pixelLength = 0.0;  // cm
    ImagePlaneBounds window;
};

// The disk's grid with the ring spacing its positions give (a file prints
// them to more digits than the spacing); nullopt, with the reason in
// problem, when the positions are not those of the disk's pixel order.
std::optional<DetectorImageGrid> FittedDiskGrid(const DetectorImageGrid& grid,
                                                std::span<const ImagePlanePoint> positions, QString* problem);

class DetectorImageCells {
public:
    // No cells.
    DetectorImageCells() = default;

    // The cells of the pixels at the positions (one per pixel, in
    // line-of-sight order), in full or as the view shows them. None, with
    // the reason in problem, when the spacings give no extent, when a
    // position is not finite, when a rectangle has more positions than
    // pixels (a part of the image may have fewer), when the positions of a
    // disk are not those of its pixel order, or when the drawing would take
    // more memory than a drawing may.
    static DetectorImageCells Build(const DetectorImageGrid& grid, std::span<const ImagePlanePoint> positions,
                                    QString* problem);
    static DetectorImageCells Build(const DetectorImageGrid& grid, std::span<const ImagePlanePoint> positions,
                                    const ImageView& view, QString* problem);
    // The cells of a disk whose grid FittedDiskGrid gave, as the view shows
    // them: a pixel drawn by another of its band or group has none.
    static DetectorImageCells BuildDisk(const DetectorImageGrid& fitted, const ImageView& view, QString* problem);

    bool IsEmpty() const { return pixelStarts_.size() < 2; }
    int PixelCount() const { return IsEmpty() ? 0 : static_cast<int>(pixelStarts_.size()) - 1; }
    int PolygonCount() const { return polygonStarts_.empty() ? 0 : static_cast<int>(polygonStarts_.size()) - 1; }
    const std::vector<ImagePlanePoint>& Vertices() const { return vertices_; }
    // The vertex indices of polygon p, anticlockwise; empty outside 0 ..
    // PolygonCount() - 1.
    std::span<const unsigned> Polygon(int p) const;
    // The polygons of pixel k: first .. last - 1; (0, 0) outside 0 ..
    // PixelCount() - 1.
    std::pair<int, int> PolygonsOf(int pixel) const;
    const ImagePlaneBounds& Bounds() const { return bounds_; }

private:
    class DiskPieceBuilder;

    bool BuildRectangle(const DetectorImageGrid& grid, std::span<const ImagePlanePoint> positions, QString* problem);
    void AddPolygon(std::initializer_list<ImagePlanePoint> corners);
    void EndPolygon() { polygonStarts_.push_back(static_cast<unsigned>(corners_.size())); }
    // The polygons added next are pixel's; those between have none.
    void StartPixel(int pixel);
    void EndPixels(int pixels) { StartPixel(pixels); }
    void FindBounds();

    std::vector<ImagePlanePoint> vertices_;
    std::vector<unsigned> corners_;
    std::vector<unsigned> polygonStarts_;  // into corners_, one past the last polygon too
    std::vector<int> pixelStarts_;         // into the polygons, one past the last pixel too
    ImagePlaneBounds bounds_;
};
