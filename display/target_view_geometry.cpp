/*
 * Computes sizes, indices, fractions and camera settings for the geometry views as pure functions,
 * with no shared state. Callers test a box with IsZeroSizeTarget before passing it to
 * RelativeTargetSize, which divides by the box's extents. The view scale it returns is the kind of
 * scale that DrawnSphereRadius expects. FitPointsInView stands apart and searches for a camera
 * zoom by repeated trial.
 */
#include "display/target_view_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCentimetresPerMicron = 1e-4;
constexpr double kMetresToCentimetresScale = 0.01;

}  // namespace

bool IsRadialGeometry(int kind)
{
    return kind == 2 || kind == 3 || kind == 5;
}

bool IsZeroSizeTarget(int kind, const VVector3D& upper, const VVector3D& lower)
{
    if (IsRadialGeometry(kind)) {
        // The negated comparison also counts a NaN radius as zero size.
        return !(upper.x() > 0.0) || upper.x() == lower.x();
    }
    return upper.x() == lower.x() || upper.y() == lower.y() || upper.z() == lower.z();
}

// Divides the extents by a reference length: for radial kinds the larger of radius and dz,
// otherwise the larger of dx and dy. A radial box with radius 2, L.x = 0 and dz = 4 gives x = 0.5,
// z = 1 and scale 0.5 / 2 = 0.25. The box must have extent, or the divisions fail.
TargetSize RelativeTargetSize(int kind, const VVector3D& upper, const VVector3D& lower, bool metres)
{
    TargetSize size;
    const double dx = upper.x() - lower.x();
    const double dy = upper.y() - lower.y();
    const double dz = upper.z() - lower.z();
    if (IsRadialGeometry(kind)) {
        const double radius = upper.x();
        if (radius > dz) {
            size.z = dz / radius;
        } else {
            size.x = radius / dz;
            size.y = upper.y() / dz;
        }
    } else if (dx > dy) {
        size.y = dy / dx;
        size.z = dz / dx;
    } else {
        size.x = dx / dy;
        size.z = dz / dy;
    }
    size.scale = size.x / dx;
    // With metres the quotient is in view units per metre, so 0.25 becomes 0.0025 per centimetre.
    if (metres) {
        size.scale *= kMetresToCentimetresScale;
    }
    return size;
}

// The indices start at the bottom right corner, run up a column and then go on with the next
// column to the left. For h = 5 and v = 3 the centre is 3 * 2 + 2 = 8 and the top left corner is
// 15. Integer division picks one of the two middle pixels when a count is even.
std::array<int, 9> ReferenceLineIndices(int h, int v)
{
    return {
        v * ((h - 1) / 2) + (v + 1) / 2,  // 1 centre
        v * ((h + 1) / 2),                // 2 top edge centre
        v,                                // 3 top right corner
        (v + 1) / 2,                      // 4 right edge centre
        1,                                // 5 bottom right corner
        v * ((h - 1) / 2) + 1,            // 6 bottom edge centre
        v * (h - 1) + 1,                  // 7 bottom left corner
        (v + 1) / 2 + v * (h - 1),        // 8 left edge centre
        v * h,                            // 9 top left corner
    };
}

DetectorPortion ComputedPortion(int portionCode)
{
    switch (portionCode) {
    case 1: return {0.0, 0.5, 0.0, 1.0};
    case 2: return {0.5, 1.0, 0.0, 1.0};
    case 3: return {0.0, 1.0, 0.5, 1.0};
    case 4: return {0.0, 1.0, 0.0, 0.5};
    case 5: return {0.0, 0.5, 0.5, 1.0};
    case 6: return {0.0, 0.5, 0.0, 0.5};
    case 7: return {0.5, 1.0, 0.5, 1.0};
    case 8: return {0.5, 1.0, 0.0, 0.5};
    // Code 0 and unknown codes give the whole detector through the member defaults.
    default: return {};
    }
}

double SpotTenthRadius(double spotMicrons, double exponent)
{
    if (!(exponent > 0.0)) {
        return 0.0;
    }
    // Solves exp(-(r / spot)^n) = 1/10 for r. A spot of 500 microns with n = 2 gives 0.05 * 1.517,
    // about 0.076 cm.
    return spotMicrons * kCentimetresPerMicron * std::pow(std::log(10.0), 1.0 / exponent);
}

// At scale 2 and divisor 50 the minimum is 0.01 cm, so a radius of 0.004 is drawn as 0.01 while
// 0.02 is kept.
double DrawnSphereRadius(double radius, double scale, double minimumDivisor)
{
    const double minimum = 1.0 / (minimumDivisor * scale);
    return radius * scale < 1.0 / minimumDivisor ? minimum : radius;
}

namespace {

// Each try zooms out by this factor.
constexpr double kZoomStep = 0.8;
constexpr double kSmallestZoom = 1e-6;
constexpr double kFilledShare = 0.9;

}  // namespace

// Tries the zooms 1, 0.8, 0.64 and so on, and returns the first that fits. Points at x = -1 and 1
// in the plane z = 0 with halfHeight 1 span 2.0 at zoom 1, more than the allowed 1.8, and 1.6 at
// zoom 0.8, which is accepted.
FittedView FitPointsInView(const std::vector<VVector3D>& points, double distance, double halfHeight, double nearest)
{
    for (double zoom = 1.0; zoom >= kSmallestZoom && !points.empty(); zoom *= kZoomStep) {
        double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
        bool first = true;
        bool inFront = true;
        for (const VVector3D& p : points) {
            const double depth = distance - zoom * p.z();
            // Zooming out also pulls points away from the camera: at distance 10 a point with z =
            // 9.5 has depth 0.5 at zoom 1 but 2.4 at zoom 0.8.
            if (depth < nearest) {
                inFront = false;
                break;
            }
            // Where the point shows at the depth of the scene's centre.
            const double x = zoom * p.x() * distance / depth;
            const double y = zoom * p.y() * distance / depth;
            // The first point sets the bounds, so a scene lying off the axis is not stretched to
            // include zero.
            minX = first ? x : std::min(minX, x);
            maxX = first ? x : std::max(maxX, x);
            minY = first ? y : std::min(minY, y);
            maxY = first ? y : std::max(maxY, y);
            first = false;
        }
        if (inFront && std::max(maxX - minX, maxY - minY) <= 2.0 * kFilledShare * halfHeight) {
            // The pan moves the middle of the projected extent to the centre of the view.
            return {zoom, -0.5 * (minX + maxX), -0.5 * (minY + maxY)};
        }
    }
    return {};
}
