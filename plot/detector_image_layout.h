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
// A drawing shows an image at the resolution of its screen: rings and
// sectors of a disk, columns and rows of a rectangle, that are narrower than
// a pixel are drawn together, and only what is in view is built, so that
// what a drawing holds grows with the screen, not with the image; drawn
// again when zoomed, every pixel shows once it is a pixel wide
// (plot/disk_image_pieces.h). A cell that stands for several pixels shows
// the one that stands out among them (plot/stand_out_value.h), so that a
// ring or a row unlike its neighbours stays in sight however the image is
// seen.
//
// A disk's ring spacing is the one its positions give (a file prints them
// to more digits than the spacing); its positions must lie where its pixel
// order puts them, within a tenth of the distance between neighbouring
// pixels and the rounding of a five-digit print.

#include "plot/disk_cell_raster.h"

#include <QString>

#include <atomic>
#include <memory>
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

// How finely a drawing shows an image: the width and the height on the
// image plane of a pixel of its screen, and the part of the plane in view.
// Without a pixel size, every cell is drawn in full.
struct ImageView {
    double pixelWidth = 0.0;   // cm
    double pixelHeight = 0.0;  // cm
    ImagePlaneBounds window;

    bool AtResolution() const { return pixelWidth > 0.0 && pixelHeight > 0.0; }
    // The longer side of a screen pixel: a disk, drawn as long across as
    // up, is cut at that.
    double PixelLength() const { return pixelWidth > pixelHeight ? pixelWidth : pixelHeight; }
};

// The plane a whole image covers, centred on the origin: a rectangle's
// pixel boxes, a disk's outermost ring; nothing when the grid has no extent.
ImagePlaneBounds NominalExtent(const DetectorImageGrid& grid);

// The whole of that extent as a screen shows it that draws it `pixels`
// pixels along its longer side, in the shape DrawnAspectRatio gives it.
ImageView ViewOfWhole(const ImagePlaneBounds& extent, double pixels);

// How many neighbouring rows, columns or rings of that spacing a drawing at
// that pixel size draws as one, so that each is a pixel wide at least: 1
// without a pixel size, at most `count`.
int PixelsDrawnAsOne(double pixel, double spacing, int count);

// The pixels a drawn polygon stands for: of the rings (or columns) major ..
// major + majors - 1, the sectors (or rows) minor .. minor + minors - 1. A
// disk's ring 0 is its centre, one pixel whatever the sectors.
struct PixelBlock {
    int major = 0;
    int majors = 1;
    int minor = 0;
    int minors = 1;

    bool operator==(const PixelBlock&) const = default;
};

// The disk's grid with the ring spacing its positions give (a file prints
// them to more digits than the spacing); nullopt, with the reason in
// problem, when the positions are not those of the disk's pixel order.
// With `stop`, once it is set: nullopt, the reason left empty.
std::optional<DetectorImageGrid> FittedDiskGrid(const DetectorImageGrid& grid,
                                                std::span<const ImagePlanePoint> positions, QString* problem,
                                                const std::atomic<bool>* stop = nullptr);

// The pixel of a disk whose grid FittedDiskGrid gave that covers the point;
// -1 outside the disk.
int DiskPixelAt(const DetectorImageGrid& fitted, const ImagePlanePoint& point);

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
    // more memory than a drawing may. A view whose cells would take more is
    // cut as a screen of half its pixels across would show it, or a quarter,
    // and so on: any image is drawn at some resolution. With `stop`, looked
    // at every block of positions: none once it is set, the reason left
    // empty.
    static DetectorImageCells Build(const DetectorImageGrid& grid, std::span<const ImagePlanePoint> positions,
                                    QString* problem);
    static DetectorImageCells Build(const DetectorImageGrid& grid, std::span<const ImagePlanePoint> positions,
                                    const ImageView& view, QString* problem, const std::atomic<bool>* stop = nullptr);
    // The cells of a disk whose grid FittedDiskGrid gave, as the view shows
    // them.
    static DetectorImageCells BuildDisk(const DetectorImageGrid& fitted, const ImageView& view, QString* problem);

    bool IsEmpty() const { return pixelCount_ == 0; }
    // The pixels the cells were built for, in view or not.
    int PixelCount() const { return pixelCount_; }
    int PolygonCount() const { return static_cast<int>(blocks_.size()); }
    const std::vector<ImagePlanePoint>& Vertices() const { return vertices_; }
    // The vertex indices of polygon p, anticlockwise; empty outside 0 ..
    // PolygonCount() - 1.
    std::span<const unsigned> Polygon(int p) const;
    // The pixels polygon p stands for.
    const PixelBlock& MembersOf(int p) const { return blocks_[static_cast<std::size_t>(p)]; }
    // The polygons that stand for pixel k, alone or with others: first ..
    // last - 1; none (first == last) for a pixel out of view, (0, 0) for
    // one outside 0 .. PixelCount() - 1.
    std::pair<int, int> PolygonsOf(int pixel) const;
    // The value each polygon shows, of the pixels' values (one per pixel,
    // in line-of-sight order): the one that stands out among those it
    // stands for, against the mean of them all (plot/stand_out_value.h).
    std::vector<double> PolygonValues(std::span<const double> pixelValues) const;
    const ImagePlaneBounds& Bounds() const { return bounds_; }
    // A disk's polygons as a polar raster; null for a rectangle, and for a
    // disk whose raster would hold many more cells than it has polygons.
    const std::shared_ptr<const DiskCellRaster>& Raster() const { return raster_; }

private:
    class DiskPieceBuilder;

    bool BuildRectangle(const DetectorImageGrid& grid, std::span<const ImagePlanePoint> positions,
                        const ImageView& view, QString* problem, const std::atomic<bool>* stop);
    void AddBox(const ImagePlaneBounds& box, const PixelBlock& members);
    void EndPolygon(const PixelBlock& members);
    // The pixel's ring and sector, or column and row.
    PixelBlock PlaceOf(int pixel) const;
    void FindBounds();

    DetectorImageGrid grid_;
    int pixelCount_ = 0;
    std::vector<ImagePlanePoint> vertices_;
    std::vector<unsigned> corners_;
    std::vector<unsigned> polygonStarts_{0};  // into corners_, one past the last polygon too
    std::vector<PixelBlock> blocks_;          // per polygon
    ImagePlaneBounds bounds_;
    std::shared_ptr<const DiskCellRaster> raster_;
};
