/*
 * Builds the frame of a viewing direction from two points and carries points between that frame
 * and space. Both conversions use the same cosines and sines, so each undoes the other once the
 * origin is accounted for.
 */
#include "engine/los/image_frames.h"

#include <cmath>

direction_angles get_direction_angles(const los_point& from, const los_point& to)
{
    const double dx = to[0] - from[0];
    const double dy = to[1] - from[1];
    const double dz = to[2] - from[2];
    const double rho = std::sqrt(dx * dx + dy * dy);
    const double r = std::sqrt(rho * rho + dz * dz);
    direction_angles a;
    if (rho > 0.0) {
        a.cos_phi = dx / rho;
        a.sin_phi = dy / rho;
    }
    // Coincident points keep the defaults, a direction along +z.
    if (r > 0.0) {
        a.cos_theta = dz / r;
        a.sin_theta = rho / r;
    }
    return a;
}

los_point image_to_global_offset(double u, double v, double w, const direction_angles& a)
{
    // Part of the offset along the azimuth. For a direction (3, 0, 4), cos theta is 0.8 and sin
    // theta 0.6, so u = 1 alone gives (0.8, 0, -0.6).
    const double p = u * a.cos_theta + w * a.sin_theta;
    return {p * a.cos_phi - v * a.sin_phi, p * a.sin_phi + v * a.cos_phi, w * a.cos_theta - u * a.sin_theta};
}

void global_to_image_coords(const los_point& point, const los_point& from, const los_point& to, double& u, double& v,
                            double& w)
{
    const direction_angles a = get_direction_angles(from, to);
    const double dx = point[0] - from[0];
    const double dy = point[1] - from[1];
    const double dz = point[2] - from[2];
    const double c = dx * a.cos_phi + dy * a.sin_phi;
    u = c * a.cos_theta - dz * a.sin_theta;
    v = dy * a.cos_phi - dx * a.sin_phi;
    w = c * a.sin_theta + dz * a.cos_theta;
}

image_point rotate_image_point(double u, double v, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {u * c - v * s, v * c + u * s};
}
