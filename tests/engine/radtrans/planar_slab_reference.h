#pragma once
// The zone-centre intensities of a row of equal zones with vacuum on both
// faces, along each direction of the two-dimensional angle set over its
// slant path width |Omega| / |Omega_x|, averaged over the directions: the
// exact answer of a two-dimensional transfer whose every line stays in the
// row (each incoming value the neighbour's leaving value at the same x).

#include "engine/radtrans/angle_set_2d.h"

#include <cmath>
#include <vector>

inline std::vector<double> planar_slab_reference(const std::vector<double>& source, double kappa, double width)
{
    const angle_set_2d_state& set = angle_set_2d();
    const std::size_t zones = source.size();
    std::vector<double> mean(zones, 0.0);
    for (std::int32_t a = 1; a <= set.num_angles_rr_2d_grid; ++a) {
        const double x = set.ray_2d_cos_angle(1, a);
        const double length = std::hypot(x, set.ray_2d_cos_angle(2, a), set.ray_2d_cos_angle(3, a));
        const double depth = kappa * width * length / std::abs(x);
        const double half = std::exp(-0.5 * depth);
        const double whole = std::exp(-depth);
        std::vector<double> forward(zones), backward(zones);
        double intensity = 0.0;
        for (std::size_t i = 0; i < zones; ++i) {
            forward[i] = intensity * half + source[i] * (1.0 - half);
            intensity = intensity * whole + source[i] * (1.0 - whole);
        }
        intensity = 0.0;
        for (std::size_t i = zones; i-- > 0;) {
            backward[i] = intensity * half + source[i] * (1.0 - half);
            intensity = intensity * whole + source[i] * (1.0 - whole);
        }
        for (std::size_t i = 0; i < zones; ++i) mean[i] += set.ray_2d_angle_wt(a) * 0.5 * (forward[i] + backward[i]);
    }
    return mean;
}
