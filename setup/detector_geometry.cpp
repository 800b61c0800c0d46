/*
 * Converts stored detector values to points and axes without keeping any state. Angles become
 * radians before the trigonometry, and only the spherical branch clamps its results.
 */
#include "setup/detector_geometry.h"

#include <cmath>

namespace {

// The degree factor as the stored workspaces were computed with it.
constexpr double kRadiansPerDegree = 3.1415926536 * (1.0 / 180.0);
// With R = 10 and θ = 90 the shortened π gives z of about -5e-11, which becomes 0.
constexpr double kZeroClamp = 1e-9;

double ClampedToZero(double value)
{
    return std::fabs(value) < kZeroClamp ? 0.0 : value;
}

}  // namespace

VVector3D DetectorPoint(int orientation, const std::array<double, 3>& values)
{
    if (orientation == 0)
        return VVector3D(values[0], values[1], values[2]);
    const double radius = values[0];
    const double polar = values[1] * kRadiansPerDegree;
    const double azimuth = values[2] * kRadiansPerDegree;
    return VVector3D(ClampedToZero(radius * std::sin(polar) * std::cos(azimuth)),
                     ClampedToZero(radius * std::sin(polar) * std::sin(azimuth)),
                     ClampedToZero(radius * std::cos(polar)));
}

VVector3D VerticalAxis(int alignment)
{
    if (alignment == 0)
        return VVector3D(1, 0, 0);
    if (alignment == 1)
        return VVector3D(0, 1, 0);
    return VVector3D(0, 0, 1);
}
