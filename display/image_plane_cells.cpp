#include "display/image_plane_cells.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// More cells than any detector has; a larger count is a corrupt description.
constexpr long long kMostCells = 1LL << 24;

bool AllFinite(std::span<const ImagePlanePoint> positions)
{
    return std::all_of(positions.begin(), positions.end(),
                       [](const ImagePlanePoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

}  // namespace

ImagePlaneCells ImagePlaneCells::Build(const ImagePlaneDetector& detector, std::span<const ImagePlanePoint> positions)
{
    ImagePlaneCells cells;
    const long long count1 = detector.count1;
    const long long count2 = detector.count2;
    if (count1 <= 0 || count2 <= 0 || count1 * count2 > kMostCells) {
        qWarning("Image plane: pixel counts %lld x %lld give no cells", count1, count2);
        return cells;
    }
    if (!AllFinite(positions)) {
        qWarning("Image plane: %zu pixel positions that are not all finite give no cells", positions.size());
        return cells;
    }
    if (!detector.IsDisk()) {
        cells.BuildRectangle(detector, positions);
        return cells;
    }
    // The ring spacing from the first two positions (the centre and the
    // first ring), or the detector's own spacing for a single radius.
    double ringSpacing = detector.spacing1;
    if (count1 != 1) {
        ringSpacing = positions.size() >= 2 ? positions[1].y - positions[0].y : 0.0;
    }
    if (!(ringSpacing > 0.0) || !std::isfinite(ringSpacing)) {
        qWarning("Image plane: ring spacing %g (%zu positions) gives no cells", ringSpacing, positions.size());
        return cells;
    }
    if (count2 == 2) {
        cells.BuildBands(detector.count1, ringSpacing);
    } else {
        cells.BuildDisk(detector, ringSpacing);
    }
    return cells;
}

std::span<const unsigned> ImagePlaneCells::Polygon(int cell) const
{
    if (cell < 0 || cell >= cellCount_) {
        return {};
    }
    if (cell == 0) {
        return std::span<const unsigned>(indices_).first(static_cast<std::size_t>(firstCellCorners_));
    }
    const std::size_t first = 4 * static_cast<std::size_t>(cell) + static_cast<std::size_t>(firstCellCorners_) - 4;
    return std::span<const unsigned>(indices_).subspan(first, 4);
}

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

void ImagePlaneCells::AddVertex(double x, double y)
{
    vertices_.insert(vertices_.end(), {x, y, 0.0});
}

// One quadrilateral per pixel, the whole image scaled onto the square.
void ImagePlaneCells::BuildRectangle(const ImagePlaneDetector& detector, std::span<const ImagePlanePoint> positions)
{
    if (positions.empty()) {
        qWarning("Image plane: a rectangular detector without pixel positions gives no cells");
        return;
    }
    const double w = detector.spacing1 / 2;
    const double h = detector.spacing2 / 2;
    const auto [xLeast, xMost] = std::minmax_element(positions.begin(), positions.end(),
                                                     [](const auto& a, const auto& b) { return a.x < b.x; });
    const auto [yLeast, yMost] = std::minmax_element(positions.begin(), positions.end(),
                                                     [](const auto& a, const auto& b) { return a.y < b.y; });
    const double ox = xLeast->x - w;
    const double oy = yLeast->y - h;
    const double tx = (xMost->x - xLeast->x) + 2 * w;
    const double ty = (yMost->y - yLeast->y) + 2 * h;
    if (!(tx > 0.0) || !(ty > 0.0) || !std::isfinite(tx) || !std::isfinite(ty)) {
        qWarning("Image plane: image extents %g x %g give no cells", tx, ty);
        return;
    }
    const auto corner = [&](double x, double y) { AddVertex((x - ox) / tx - 0.5, (y - oy) / ty - 0.5); };
    for (const ImagePlanePoint& p : positions) {
        corner(p.x - w, p.y - h);
        corner(p.x + w, p.y - h);
        corner(p.x + w, p.y + h);
        corner(p.x - w, p.y + h);
    }
    indices_.resize(vertices_.size() / 3);
    for (std::size_t i = 0; i < indices_.size(); ++i) {
        indices_[i] = static_cast<unsigned>(i);
    }
    cellCount_ = static_cast<int>(positions.size());
}

// The central polygon and count1 - 1 rings of count2 cells: count1 ring
// boundaries, half a spacing out from the centre, a spacing apart, and the
// last half a spacing beyond the last pixel ring.
void ImagePlaneCells::BuildDisk(const ImagePlaneDetector& detector, double a)
{
    const int radii = detector.count1;
    const int c = detector.count2;
    const double outer = a * (std::max(radii, 2) - 1);
    double r = 0.0;
    for (int boundary = 0; boundary < radii; ++boundary) {
        const bool halfStep = radii >= 2 && (boundary == 0 || boundary == radii - 1);
        r += halfStep ? a / 2 : a;
        for (int u = 0; u < c; ++u) {
            const double angle = std::numbers::pi / 2 - (u + 0.5) * 2 * std::numbers::pi / c;
            AddVertex(r * std::cos(angle) / (2 * outer), r * std::sin(angle) / (2 * outer));
        }
    }
    for (int corner = c - 1; corner >= 0; --corner) {
        indices_.push_back(static_cast<unsigned>(corner));
    }
    for (int ring = 1; ring < radii; ++ring) {
        for (int j = 0; j < c; ++j) {
            const unsigned v = static_cast<unsigned>(c * (ring - 1) + j);
            const unsigned uc = static_cast<unsigned>(c);
            // The cell before the first of a ring is the ring's last.
            indices_.insert(indices_.end(), {v, v + uc, j == 0 ? v + 2 * uc - 1 : v + uc - 1,
                                             j == 0 ? v + uc - 1 : v - 1});
        }
    }
    firstCellCorners_ = c;
    cellCount_ = 1 + c * (radii - 1);
}

// Two pixels a radius: a central band and, per further radius, an upper
// and a lower band.
void ImagePlaneCells::BuildBands(int radii, double a)
{
    const double outer = a * (std::max(radii, 2) - 1);
    std::vector<double> levels(static_cast<std::size_t>(radii));
    levels[0] = a / 2;
    for (int i = 1; i < radii; ++i) {
        levels[static_cast<std::size_t>(i)] = levels[static_cast<std::size_t>(i - 1)] + (i == radii - 1 ? a / 2 : a);
    }
    const auto corner = [&](double x, double y) { AddVertex((x + a) / (2 * a) - 0.5, (y + outer) / (2 * outer) - 0.5); };
    for (const double level : levels) {
        corner(-a, level);
        corner(a, level);
    }
    for (const double level : levels) {
        corner(-a, -level);
        corner(a, -level);
    }
    const unsigned n = static_cast<unsigned>(radii);
    indices_.insert(indices_.end(), {2 * n, 2 * n + 1, 1, 0});
    for (unsigned i = 1; i < n; ++i) {
        indices_.insert(indices_.end(), {2 * i - 2, 2 * i - 1, 2 * i + 1, 2 * i});
        indices_.insert(indices_.end(), {2 * (i + n), 2 * (i + n) + 1, 2 * (i + n) - 1, 2 * (i + n) - 2});
    }
    firstCellCorners_ = 4;
    cellCount_ = 2 * radii - 1;
}
