#include "plot/detector_image_layout.h"

#include "plot/disk_image_pieces.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// More pixels than any detector has; a larger count is a corrupt description.
constexpr long long kMostPixels = 1LL << 24;
// More rectangle cells than a drawing holds in reasonable memory; an image
// that needs more is refused rather than drawn.
constexpr long long kMostPolygons = 1LL << 22;
// What a drawing of a disk may take: an eighth of the 700 MB a gigabyte
// leaves beside the results viewer's own 300, for the eight views it keeps.
// What it takes, as measured there (the costliest drawing of an image): a
// cell, what a view adds for it, shown and painted (800 to 870 bytes in
// views of 10,000 to 144,000 cells); a pixel, an eighth of what a walk over
// the eight views of an image adds for it (its record as read, each view's
// value), and what cutting the disk holds for it a while.
constexpr long long kMostDiskDrawingBytes = 88LL << 20;
constexpr long long kDiskDrawingBytesPerPixel = 56;
constexpr long long kDiskDrawingBytesPerCell = 870;
// A disk pixel may lie this share of the distance to its nearest neighbour
// away from its place in the pixel order ...
constexpr double kDiskPositionTolerance = 0.1;
// ... and further by the rounding of positions printed to five significant
// digits (half a unit of the fifth digit is 5e-5 of the value; each of the
// two coordinates may be off by that much).
constexpr double kPrintedRelativePrecision = 1e-4;

constexpr double kTwoPi = 2 * std::numbers::pi;

bool IsPositiveLength(double length)
{
    return length > 0.0 && std::isfinite(length);
}

bool AllFinite(std::span<const ImagePlanePoint> positions)
{
    return std::all_of(positions.begin(), positions.end(),
                       [](const ImagePlanePoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

ImagePlanePoint Polar(double radius, double angle)
{
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

// The distance from a pixel of the ring to its nearest neighbour in the
// order: the next ring, or the next pixel of its own ring.
double NearestNeighbourDistance(const DetectorImageGrid& grid, int ring)
{
    if (grid.count2 < 2 || ring == 0)
        return grid.spacing1;
    return std::min(grid.spacing1, 2 * ring * grid.spacing1 * std::sin(std::numbers::pi / grid.count2));
}

// Whether a drawing holds that many rectangle cells; if not, says so.
bool FitsInDrawing(long long polygons, QString* problem)
{
    if (polygons <= kMostPolygons)
        return true;
    *problem = QStringLiteral("The image needs %1 cells to draw, more than the %2 a drawing holds.")
                   .arg(polygons)
                   .arg(kMostPolygons);
    return false;
}

QString ByteSize(long long bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// Whether a drawing of a disk of that many pixels and cells fits in what a
// drawing may take; if not, says how much it would take.
bool DiskFitsInDrawing(long long pixels, long long cells, QString* problem)
{
    const long long bytes = pixels * kDiskDrawingBytesPerPixel + cells * kDiskDrawingBytesPerCell;
    if (bytes <= kMostDiskDrawingBytes)
        return true;
    *problem = QStringLiteral("The image needs %1 cells to draw its %2 pixels, about %3, more than the %4 a "
                              "drawing may take.")
                   .arg(cells)
                   .arg(pixels)
                   .arg(ByteSize(bytes), ByteSize(kMostDiskDrawingBytes));
    return false;
}

int RingOf(const DetectorImageGrid& grid, std::size_t index)
{
    return index == 0 ? 0 : 1 + static_cast<int>((index - 1) / static_cast<std::size_t>(grid.count2));
}

// The ring spacing the positions give: the least-squares fit of each
// pixel's distance from the centre to its ring number. Positions printed to
// a few digits give it more exactly than a printed spacing does; a disk of
// the centre alone keeps the grid's spacing.
double FittedRingSpacing(const DetectorImageGrid& grid, std::span<const ImagePlanePoint> positions)
{
    if (grid.count1 < 2)
        return grid.spacing1;
    double ringTimesRadius = 0.0;
    double ringSquared = 0.0;
    for (std::size_t k = 1; k < positions.size(); ++k) {
        const double ring = RingOf(grid, k);
        ringTimesRadius += ring * std::hypot(positions[k].x, positions[k].y);
        ringSquared += ring * ring;
    }
    return ringTimesRadius / ringSquared;
}

// Whether every position is that of its pixel in the disk's order, within
// the tolerance above.
bool FollowsDiskOrder(const DetectorImageGrid& grid, std::span<const ImagePlanePoint> positions)
{
    for (std::size_t k = 0; k < positions.size(); ++k) {
        const int ring = RingOf(grid, k);
        const ImagePlanePoint nominal = NominalPixelCentre(grid, static_cast<int>(k));
        const double tolerance = kDiskPositionTolerance * NearestNeighbourDistance(grid, ring) +
            kPrintedRelativePrecision * ring * grid.spacing1;
        if (!(std::hypot(positions[k].x - nominal.x, positions[k].y - nominal.y) <= tolerance))
            return false;
    }
    return true;
}

}  // namespace

long long DetectorImageGrid::PixelCount() const
{
    if (count1 < 1 || count2 < 1)
        return 0;
    const long long pixels = disk ? 1 + (count1 - 1LL) * count2 : 1LL * count1 * count2;
    return pixels > kMostPixels ? 0 : pixels;
}

RectanglePlace RectanglePlaceOf(const DetectorImageGrid& grid, int index)
{
    const int rows = std::max(grid.count2, 1);
    return {index / rows, index % rows};
}

ImagePlanePoint NominalPixelCentre(const DetectorImageGrid& grid, int index)
{
    if (!grid.disk) {
        const RectanglePlace place = RectanglePlaceOf(grid, index);
        return {((grid.count1 - 1) / 2.0 - place.column) * grid.spacing1,
                (place.row - (grid.count2 - 1) / 2.0) * grid.spacing2};
    }
    if (index == 0 || grid.count2 < 1)
        return {0.0, 0.0};
    const int ring = 1 + (index - 1) / grid.count2;
    const int angle = (index - 1) % grid.count2;
    return Polar(ring * grid.spacing1, std::numbers::pi / 2 + kTwoPi * angle / grid.count2);
}

double DrawnAspectRatio(double width, double height)
{
    if (!IsPositiveLength(width) || !IsPositiveLength(height))
        return 1.0;
    return std::clamp(width / height, kThinnestImageShare, 1.0 / kThinnestImageShare);
}

DetectorImageCells DetectorImageCells::Build(const DetectorImageGrid& grid, std::span<const ImagePlanePoint> positions,
                                             QString* problem)
{
    return Build(grid, positions, ImageView{}, problem);
}

DetectorImageCells DetectorImageCells::Build(const DetectorImageGrid& grid, std::span<const ImagePlanePoint> positions,
                                             const ImageView& view, QString* problem)
{
    if (positions.empty() || static_cast<long long>(positions.size()) > kMostPixels) {
        *problem = QStringLiteral("The image has %1 pixel positions.").arg(positions.size());
        return DetectorImageCells();
    }
    if (!AllFinite(positions)) {
        *problem = QStringLiteral("Some pixel positions of the image are not numbers.");
        return DetectorImageCells();
    }
    if (grid.disk) {
        const std::optional<DetectorImageGrid> fitted = FittedDiskGrid(grid, positions, problem);
        return fitted ? BuildDisk(*fitted, view, problem) : DetectorImageCells();
    }
    DetectorImageCells cells;
    cells.polygonStarts_.push_back(0);
    if (!cells.BuildRectangle(grid, positions, problem))
        return DetectorImageCells();
    cells.FindBounds();
    return cells;
}

std::span<const unsigned> DetectorImageCells::Polygon(int p) const
{
    if (p < 0 || p >= PolygonCount())
        return {};
    const std::size_t first = polygonStarts_[static_cast<std::size_t>(p)];
    const std::size_t last = polygonStarts_[static_cast<std::size_t>(p) + 1];
    return std::span<const unsigned>(corners_).subspan(first, last - first);
}

std::pair<int, int> DetectorImageCells::PolygonsOf(int pixel) const
{
    if (pixel < 0 || pixel >= PixelCount())
        return {0, 0};
    return {pixelStarts_[static_cast<std::size_t>(pixel)], pixelStarts_[static_cast<std::size_t>(pixel) + 1]};
}

void DetectorImageCells::AddPolygon(std::initializer_list<ImagePlanePoint> corners)
{
    for (const ImagePlanePoint& corner : corners) {
        corners_.push_back(static_cast<unsigned>(vertices_.size()));
        vertices_.push_back(corner);
    }
    EndPolygon();
}

void DetectorImageCells::StartPixel(int pixel)
{
    while (pixelStarts_.size() <= static_cast<std::size_t>(pixel))
        pixelStarts_.push_back(PolygonCount());
}

bool DetectorImageCells::BuildRectangle(const DetectorImageGrid& grid, std::span<const ImagePlanePoint> positions,
                                        QString* problem)
{
    if (static_cast<long long>(positions.size()) > grid.PixelCount()) {
        *problem = QStringLiteral("The image has %1 pixel positions for a grid of %2 x %3 pixels.")
                       .arg(positions.size())
                       .arg(grid.count1)
                       .arg(grid.count2);
        return false;
    }
    if (!IsPositiveLength(grid.spacing1) || !IsPositiveLength(grid.spacing2)) {
        *problem = QStringLiteral("The image's pixel spacings %1 x %2 cm give its pixels no size.")
                       .arg(grid.spacing1)
                       .arg(grid.spacing2);
        return false;
    }
    if (!FitsInDrawing(static_cast<long long>(positions.size()), problem))
        return false;
    const double w = grid.spacing1 / 2;
    const double h = grid.spacing2 / 2;
    vertices_.reserve(4 * positions.size());
    for (std::size_t k = 0; k < positions.size(); ++k) {
        const ImagePlanePoint& p = positions[k];
        StartPixel(static_cast<int>(k));
        AddPolygon({{p.x - w, p.y - h}, {p.x + w, p.y - h}, {p.x + w, p.y + h}, {p.x - w, p.y + h}});
    }
    EndPixels(static_cast<int>(positions.size()));
    return true;
}

std::optional<DetectorImageGrid> FittedDiskGrid(const DetectorImageGrid& grid,
                                                std::span<const ImagePlanePoint> positions, QString* problem)
{
    DetectorImageGrid fitted = grid;
    if (grid.PixelCount() == static_cast<long long>(positions.size())) {
        fitted.spacing1 = FittedRingSpacing(grid, positions);
        if (IsPositiveLength(fitted.spacing1) && FollowsDiskOrder(fitted, positions))
            return fitted;
    }
    *problem = QStringLiteral("The pixel positions do not form the rings of a disk image of %1 radii.").arg(grid.count1);
    return std::nullopt;
}

// Builds the pieces of a plan into the cells: the points of each drawn
// boundary once, then the central disc and band after band, each piece the
// polygon of the pixel that shows its band's value there.
class DetectorImageCells::DiskPieceBuilder {
public:
    DiskPieceBuilder(DetectorImageCells& cells, const DetectorImageGrid& grid, const DiskPlan& plan)
        : cells_(cells), grid_(grid), plan_(plan)
    {
    }

    void Build()
    {
        const long long pieces = PieceCount(plan_);
        cells_.polygonStarts_.reserve(static_cast<std::size_t>(pieces) + 1);
        cells_.corners_.reserve(4 * static_cast<std::size_t>(pieces));
        cells_.vertices_.reserve(static_cast<std::size_t>(pieces) + 1);
        const long long centreStep = plan_.bands.empty() ? 1 : plan_.bands.front().step;
        if (!plan_.bands.empty())
            MakeBoundary(plan_.bands.front().inner, plan_.bands.front(), centreStep);
        else if (plan_.centreInView)
            MakeBoundary(0, DiskBand{}, centreStep);
        if (plan_.centreInView)
            AddCentre();
        for (std::size_t b = 0; b < plan_.bands.size(); ++b) {
            const DiskBand& band = plan_.bands[b];
            MakeBoundary(band.outer, band, b + 1 < plan_.bands.size() ? plan_.bands[b + 1].step : band.step);
            AddBand(band, boundaries_[b], boundaries_[b + 1]);
        }
    }

private:
    // The points of a drawn boundary: every lattice position a multiple of
    // step a turn (perTurn of them), those from point `first` on (counted
    // as pieces are) when not the whole turn.
    struct Boundary {
        long long step = 1;
        long long perTurn = 1;
        long long first = 0;
        unsigned base = 0;
    };

    long long PointOf(const Boundary& boundary, long long position) const
    {
        return position / plan_.lattice * boundary.perTurn + position % plan_.lattice / boundary.step;
    }

    unsigned Vertex(const Boundary& boundary, long long position) const
    {
        const long long point = PointOf(boundary, position);
        const long long offset = plan_.wholeTurn ? point % boundary.perTurn : point - boundary.first;
        return boundary.base + static_cast<unsigned>(offset);
    }

    // The points of boundary b of that step that the pieces of `band`, the
    // coarser of the bands beside it, reach.
    void MakeBoundary(int b, const DiskBand& band, long long step)
    {
        Boundary boundary;
        boundary.step = step;
        boundary.perTurn = (plan_.lattice + step - 1) / step;
        boundary.base = static_cast<unsigned>(cells_.vertices_.size());
        long long last = boundary.perTurn - 1;
        if (!plan_.wholeTurn) {
            const auto [firstPiece, lastPiece] = PiecesInView(plan_, band);
            boundary.first = PointOf(boundary, PieceStart(plan_, band.step, firstPiece));
            last = PointOf(boundary, PieceStart(plan_, band.step, lastPiece));
        }
        const double radius = (b + 0.5) * grid_.spacing1;
        for (long long point = boundary.first; point <= last; ++point) {
            const long long position = point % boundary.perTurn * step;
            cells_.vertices_.push_back(Polar(radius, plan_.firstAngle + kTwoPi * static_cast<double>(position) /
                                                         static_cast<double>(plan_.lattice)));
        }
        boundaries_.push_back(boundary);
    }

    // One polygon on the innermost boundary, where the first ring's pieces
    // have their inner corners, so that the two meet without gaps.
    void AddCentre()
    {
        cells_.StartPixel(0);
        const Boundary& boundary = boundaries_.front();
        for (long long point = 0; point < boundary.perTurn; ++point)
            cells_.corners_.push_back(boundary.base + static_cast<unsigned>(point));
        cells_.EndPolygon();
    }

    // The band's pieces in view, in the order of their pixels: those past
    // the end of the turn are its first.
    void AddBand(const DiskBand& band, const Boundary& inner, const Boundary& outer)
    {
        const auto [first, last] = PiecesInView(plan_, band);
        for (long long piece = band.perTurn; piece < last; ++piece)
            AddPiece(band, inner, outer, piece);
        for (long long piece = first; piece < std::min(last, band.perTurn); ++piece)
            AddPiece(band, inner, outer, piece);
    }

    // A chord on the inner boundary, the outer boundary's points along it.
    void AddPiece(const DiskBand& band, const Boundary& inner, const Boundary& outer, long long piece)
    {
        const long long from = PieceStart(plan_, band.step, piece);
        const long long to = PieceStart(plan_, band.step, piece + 1);
        cells_.StartPixel(PixelOf(band, from % plan_.lattice));
        cells_.corners_.push_back(Vertex(inner, from));
        for (long long position = from; position < to; position += outer.step)
            cells_.corners_.push_back(Vertex(outer, position));
        cells_.corners_.push_back(Vertex(outer, to));
        cells_.corners_.push_back(Vertex(inner, to));
        cells_.EndPolygon();
    }

    // The pixel of the band's ring whose sector, or the middle sector of
    // whose group, starts at that lattice position.
    int PixelOf(const DiskBand& band, long long start) const
    {
        const int first = static_cast<int>(start / plan_.stepsPerSector);
        const int sectors = std::min(band.sectors, grid_.count2 - first);
        return 1 + (band.ring - 1) * grid_.count2 + first + (sectors - 1) / 2;
    }

    DetectorImageCells& cells_;
    const DetectorImageGrid& grid_;
    const DiskPlan& plan_;
    std::vector<Boundary> boundaries_;  // inside the first band, then outside each
};

DetectorImageCells DetectorImageCells::BuildDisk(const DetectorImageGrid& fitted, const ImageView& view,
                                                 QString* problem)
{
    const long long pixels = fitted.PixelCount();
    if (view.pixelLength <= 0.0 && !DiskFitsInDrawing(pixels, FullDetailPieceCount(fitted), problem))
        return DetectorImageCells();
    const DiskPlan plan = PlanDiskPieces(fitted, view);
    if (!DiskFitsInDrawing(pixels, PieceCount(plan), problem))
        return DetectorImageCells();
    DetectorImageCells cells;
    cells.polygonStarts_.push_back(0);
    DiskPieceBuilder(cells, fitted, plan).Build();
    cells.EndPixels(static_cast<int>(pixels));
    cells.FindBounds();
    return cells;
}

void DetectorImageCells::FindBounds()
{
    if (vertices_.empty())
        return;
    const auto [xLeast, xMost] = std::minmax_element(vertices_.begin(), vertices_.end(),
                                                     [](const auto& a, const auto& b) { return a.x < b.x; });
    const auto [yLeast, yMost] = std::minmax_element(vertices_.begin(), vertices_.end(),
                                                     [](const auto& a, const auto& b) { return a.y < b.y; });
    bounds_ = {xLeast->x, xMost->x, yLeast->y, yMost->y};
}
