#include "plot/detector_image_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// More pixels than any detector has; a larger count is a corrupt description.
constexpr long long kMostPixels = 1LL << 24;
// Straight pieces a whole turn of a ring's arc is drawn with, at least.
constexpr int kArcSegmentsPerTurn = 96;
// A disk pixel may lie this share of the distance to its nearest neighbour
// away from its place in the pixel order (the files round the positions).
constexpr double kDiskPositionTolerance = 0.1;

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

// The distance from a disk pixel to its nearest neighbour in the order.
double NearestNeighbourDistance(const DetectorImageGrid& grid)
{
    if (grid.count2 < 2)
        return grid.spacing1;
    return std::min(grid.spacing1, 2 * grid.spacing1 * std::sin(std::numbers::pi / grid.count2));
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
    const double w = grid.spacing1 / 2;
    const double h = grid.spacing2 / 2;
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
    if (grid.PixelCount() != static_cast<long long>(positions.size()) || !IsPositiveLength(grid.spacing1))
        return refuse();
    const double tolerance = kDiskPositionTolerance * NearestNeighbourDistance(grid);
    for (std::size_t k = 0; k < positions.size(); ++k) {
        const ImagePlanePoint nominal = NominalPixelCentre(grid, static_cast<int>(k));
        if (std::hypot(positions[k].x - nominal.x, positions[k].y - nominal.y) > tolerance)
            return refuse();
    }
    const double a = grid.spacing1;
    const double sector = kTwoPi / grid.count2;
    const int segments = SegmentsPerSector(grid.count2);
    AddCentreDisc(a / 2, grid.count2);
    for (int ring = 1; ring < grid.count1; ++ring) {
        for (int angle = 0; angle < grid.count2; ++angle) {
            const double start = FirstSectorStart(grid.count2) + angle * sector;
            AddSector((ring - 0.5) * a, (ring + 0.5) * a, start, start + sector, segments);
        }
    }
    return true;
}

// One polygon on the circle, its corners where the first ring's sectors
// have theirs, so that the two meet without gaps.
void DetectorImageCells::AddCentreDisc(double radius, int angles)
{
    const int corners = angles * SegmentsPerSector(angles);
    for (int k = 0; k < corners; ++k) {
        corners_.push_back(static_cast<unsigned>(vertices_.size()));
        vertices_.push_back(Polar(radius, FirstSectorStart(angles) + kTwoPi * k / corners));
    }
    polygonStarts_.push_back(static_cast<unsigned>(corners_.size()));
    EndPixel();
}

void DetectorImageCells::AddSector(double inner, double outer, double firstAngle, double lastAngle, int segments)
{
    const double step = (lastAngle - firstAngle) / segments;
    for (int s = 0; s < segments; ++s) {
        const double from = firstAngle + s * step;
        const double to = from + step;
        AddPolygon({Polar(inner, from), Polar(outer, from), Polar(outer, to), Polar(inner, to)});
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
