#include "plot/detector_image_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// More pixels than any detector has; a larger count is a corrupt description.
constexpr long long kMostPixels = 1LL << 24;
// More polygons than a drawing holds in reasonable memory (some 40 bytes
// each here, a few times that in a plot of them); an image that needs more
// is refused rather than drawn.
constexpr long long kMostPolygons = 1LL << 22;
// Straight pieces a whole turn of a ring's arc is drawn with, at least.
constexpr int kArcSegmentsPerTurn = 96;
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

// The angle at which the sectors of a ring of `angles` pixels start: the
// first pixel's sector is centred straight above the centre.
double FirstSectorStart(int angles)
{
    return std::numbers::pi / 2 - std::numbers::pi / angles;
}

int SegmentsPerSector(int angles)
{
    return std::max(1, (kArcSegmentsPerTurn + angles - 1) / angles);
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

// Whether a drawing holds that many polygons; if not, says so.
bool FitsInDrawing(long long polygons, QString* problem)
{
    if (polygons <= kMostPolygons)
        return true;
    *problem = QStringLiteral("The image needs %1 cells to draw, more than the %2 a drawing holds.")
                   .arg(polygons)
                   .arg(kMostPolygons);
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
    DetectorImageCells cells;
    if (positions.empty() || static_cast<long long>(positions.size()) > kMostPixels) {
        *problem = QStringLiteral("The image has %1 pixel positions.").arg(positions.size());
        return cells;
    }
    if (!AllFinite(positions)) {
        *problem = QStringLiteral("Some pixel positions of the image are not numbers.");
        return cells;
    }
    cells.pixelStarts_.push_back(0);
    cells.polygonStarts_.push_back(0);
    const bool built = grid.disk ? cells.BuildDisk(grid, positions, problem)
                                 : cells.BuildRectangle(grid, positions, problem);
    if (!built)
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
    polygonStarts_.push_back(static_cast<unsigned>(corners_.size()));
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
    for (const ImagePlanePoint& p : positions) {
        AddPolygon({{p.x - w, p.y - h}, {p.x + w, p.y - h}, {p.x + w, p.y + h}, {p.x - w, p.y + h}});
        EndPixel();
    }
    return true;
}

bool DetectorImageCells::BuildDisk(const DetectorImageGrid& grid, std::span<const ImagePlanePoint> positions,
                                   QString* problem)
{
    const auto refuse = [&] {
        *problem = QStringLiteral("The pixel positions do not form the rings of a disk image of %1 radii.")
                       .arg(grid.count1);
        return false;
    };
    if (grid.PixelCount() != static_cast<long long>(positions.size()))
        return refuse();
    DetectorImageGrid fitted = grid;
    fitted.spacing1 = FittedRingSpacing(grid, positions);
    if (!IsPositiveLength(fitted.spacing1) || !FollowsDiskOrder(fitted, positions))
        return refuse();
    const int segments = SegmentsPerSector(grid.count2);
    const long long polygons = 1 + (grid.count1 - 1LL) * grid.count2 * segments;
    if (!FitsInDrawing(polygons, problem))
        return false;
    corners_.reserve(4 * static_cast<std::size_t>(polygons));
    polygonStarts_.reserve(static_cast<std::size_t>(polygons) + 1);
    pixelStarts_.reserve(positions.size() + 1);
    AddRingBoundaries(fitted.spacing1, grid.count1, grid.count2 * segments, FirstSectorStart(grid.count2));
    AddCentreDisc(grid.count2 * segments);
    for (int ring = 1; ring < grid.count1; ++ring)
        for (int angle = 0; angle < grid.count2; ++angle)
            AddSector(ring, angle * segments, segments, grid.count2 * segments);
    return true;
}

// The vertices every ring shares with its neighbours: on each boundary
// circle, at radius (b + 1/2) spacing for b = 0 .. boundaries - 1, the same
// `perTurn` points from `firstAngle` on, anticlockwise.
void DetectorImageCells::AddRingBoundaries(double spacing, int boundaries, int perTurn, double firstAngle)
{
    vertices_.reserve(static_cast<std::size_t>(boundaries) * static_cast<std::size_t>(perTurn));
    for (int b = 0; b < boundaries; ++b)
        for (int k = 0; k < perTurn; ++k)
            vertices_.push_back(Polar((b + 0.5) * spacing, firstAngle + kTwoPi * k / perTurn));
}

// One polygon on the innermost boundary, where the first ring's sectors
// have their inner corners, so that the two meet without gaps.
void DetectorImageCells::AddCentreDisc(int perTurn)
{
    for (int k = 0; k < perTurn; ++k)
        corners_.push_back(static_cast<unsigned>(k));
    polygonStarts_.push_back(static_cast<unsigned>(corners_.size()));
    EndPixel();
}

// The pixel of the ring whose sector starts at boundary point `first`: a
// quadrilateral between the ring's inner and outer boundary per piece of
// its arcs.
void DetectorImageCells::AddSector(int ring, int first, int segments, int perTurn)
{
    const auto vertex = [perTurn](int boundary, int k) {
        return static_cast<unsigned>(static_cast<long long>(boundary) * perTurn + k % perTurn);
    };
    for (int k = first; k < first + segments; ++k) {
        corners_.insert(corners_.end(),
                        {vertex(ring - 1, k), vertex(ring, k), vertex(ring, k + 1), vertex(ring - 1, k + 1)});
        polygonStarts_.push_back(static_cast<unsigned>(corners_.size()));
    }
    EndPixel();
}

void DetectorImageCells::FindBounds()
{
    const auto [xLeast, xMost] = std::minmax_element(vertices_.begin(), vertices_.end(),
                                                     [](const auto& a, const auto& b) { return a.x < b.x; });
    const auto [yLeast, yMost] = std::minmax_element(vertices_.begin(), vertices_.end(),
                                                     [](const auto& a, const auto& b) { return a.y < b.y; });
    bounds_ = {xLeast->x, xMost->x, yLeast->y, yMost->y};
}
