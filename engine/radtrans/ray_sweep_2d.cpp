// The formal solution along the rays of the RZ ray table.

#include "engine/radtrans/ray_sweep_2d.h"

#include "engine/radtrans/angle_set_2d.h"
#include "engine/radtrans/ray_table_2d.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_rays_2d.h"
#include "engine/state/numeric_utils.h"

#include <algorithm>
#include <cstddef>

namespace {

// Below this optical depth of a half-segment the weights use their series.
constexpr double small_half_depth = static_cast<double>(1.0e-7F);
constexpr std::int32_t sweep_timer = 45;

void size_scratch(ray_sweep_scratch& s, std::size_t max_segments)
{
    const std::size_t halves = 2 * max_segments;
    s.dtau.resize(max_segments);
    s.source.resize(max_segments);
    s.own_zone.resize(max_segments);
    s.own_segment.resize(max_segments);
    s.half_e.resize(halves);
    s.half_wu.resize(halves);
    s.half_wd.resize(halves);
    s.point_source.resize(halves + 1);
    s.forward.resize(halves + 1);
    s.backward.resize(halves + 1);
}

// Attenuation and the upstream and downstream source weights of a
// half-segment of optical depth t, for a source linear in optical depth.
void half_segment_weights(double t, double& e, double& wu, double& wd)
{
    if (t <= 0.0) {
        e = 1.0;
        wu = 0.0;
        wd = 0.0;
        return;
    }
    e = guarded_exp(-t);
    double alpha = 0.0;
    double beta = 0.0;
    if (t <= small_half_depth) {
        alpha = t - 0.5 * t * t;
        beta = 0.5 * t * t;
    } else {
        alpha = 1.0 - e;
        beta = t - alpha;
    }
    wd = beta / t;
    wu = alpha - wd;
}

// Kept segments of ray k (0-based vectors, m from 0) and its own
// occurrences; returns the kept count.
std::size_t keep_segments(std::int32_t k, std::int32_t angle, const double* source, const float* kappa,
                          const float* sigma, ray_sweep_scratch& s, std::size_t& num_own)
{
    const module_rays_2d& rays = rays_2d_module();
    const ray_table_2d_state& table = ray_table_2d();
    std::size_t kept = 0;
    num_own = 0;
    for (std::int32_t j = 1; j <= rays.ray_2d_num_cells_intsected(k); ++j) {
        const std::int32_t zone = rays.ray_2d_intsected_cell_index(j, k);
        if (zone <= 0) continue;
        const double opacity = static_cast<double>(kappa[zone - 1]) + static_cast<double>(sigma[zone - 1]);
        s.dtau[kept] = opacity * static_cast<double>(rays.ray_2d_intsected_cell_dl(j, k));
        s.source[kept] = source[zone - 1];
        if (table.ray_2d_intsect_ray_index(zone, angle) == k) {
            s.own_zone[num_own] = zone;
            s.own_segment[num_own] = static_cast<std::int32_t>(kept);
            ++num_own;
        }
        ++kept;
    }
    return kept;
}

// Both sweeps of one ray; adds the midpoint means of its own occurrences.
void sweep_one_ray(std::int32_t k, const double* source, const float* kappa, const float* sigma,
                   double* mean_intensity, ray_sweep_scratch& s)
{
    const module_rays_2d& rays = rays_2d_module();
    const ray_table_2d_state& table = ray_table_2d();
    const std::int32_t angle = rays.ray_2d_angle_index_for_ray(k);
    std::size_t num_own = 0;
    const std::size_t n = keep_segments(k, angle, source, kappa, sigma, s, num_own);
    if (n == 0 || num_own == 0) return;
    // Points 0 .. 2n (0-based): 2m begins kept segment m, 2m + 1 is its middle.
    for (std::size_t m = 0; m < n; ++m) {
        double e = 0.0, wu = 0.0, wd = 0.0;
        half_segment_weights(0.5 * s.dtau[m], e, wu, wd);
        for (std::size_t h = 2 * m; h <= 2 * m + 1; ++h) {
            s.half_e[h] = e;
            s.half_wu[h] = wu;
            s.half_wd[h] = wd;
        }
        s.point_source[2 * m] = s.source[m];
        s.point_source[2 * m + 1] = s.source[m];
    }
    s.point_source[2 * n] = s.source[n - 1];
    const std::size_t last = 2 * n;
    s.backward[last] = rays.ray_2d_rr_spec_intens_back(k);
    for (std::size_t i = last; i-- > 0;)
        s.backward[i] = s.backward[i + 1] * s.half_e[i] + s.half_wu[i] * s.point_source[i + 1] +
                        s.half_wd[i] * s.point_source[i];
    s.forward[0] = rays.ray_2d_rr_spec_intens_front(k);
    for (std::size_t i = 0; i < last; ++i)
        s.forward[i + 1] =
            s.forward[i] * s.half_e[i] + s.half_wu[i] * s.point_source[i] + s.half_wd[i] * s.point_source[i + 1];
    const double weight = angle_set_2d().ray_2d_angle_wt(angle);
    for (std::size_t o = 0; o < num_own; ++o) {
        const std::int32_t zone = s.own_zone[o];
        const std::int32_t count = table.num_ray_2d_intsects_by_angle(zone, angle);
        if (count <= 0) continue;
        const std::size_t middle = 2 * static_cast<std::size_t>(s.own_segment[o]) + 1;
        mean_intensity[zone - 1] += 0.5 * (s.forward[middle] + s.backward[middle]) * weight / count;
    }
}

// A zone that some angles never reach is averaged over the angles that do.
void renormalise_partly_reached_zones(double* mean_intensity)
{
    const ray_table_2d_state& table = ray_table_2d();
    const angle_set_2d_state& angles = angle_set_2d();
    const std::int32_t num_zones = table.num_ray_2d_intsects_by_angle.extent(1);
    for (std::int32_t zone = 1; zone <= num_zones; ++zone) {
        double reached = 0.0;
        bool all_reached = true;
        for (std::int32_t a = 1; a <= angles.num_angles_rr_2d_grid; ++a) {
            if (table.num_ray_2d_intsects_by_angle(zone, a) > 0)
                reached += angles.ray_2d_angle_wt(a);
            else
                all_reached = false;
        }
        if (!all_reached && reached > 0.0) mean_intensity[zone - 1] /= reached;
    }
}

}  // namespace

void sweep_2d_rays(const double* source, const float* kappa, const float* sigma, double* mean_intensity,
                   ray_sweep_scratch& scratch)
{
    const module_rays_2d& rays = rays_2d_module();
    const std::int32_t num_zones = ray_table_2d().num_ray_2d_intsects_by_angle.extent(1);
    std::fill(mean_intensity, mean_intensity + num_zones, 0.0);
    size_scratch(scratch, static_cast<std::size_t>(std::max(rays.max_cells_per_ray_2d, 0)));
    for (std::int32_t k = 1; k <= rays.num_rays_2d; ++k) {
        sweep_one_ray(k, source, kappa, sigma, mean_intensity, scratch);
        if (engine_error_state.error_flag) return;
    }
    renormalise_partly_reached_zones(mean_intensity);
}

void shortc_ang_averaged_2d(const double* source, const float* kappa, const float* sigma, double* mean_intensity)
{
    start_stop_timer(sweep_timer, 0);
    ray_sweep_scratch scratch;
    sweep_2d_rays(source, kappa, sigma, mean_intensity, scratch);
    start_stop_timer(sweep_timer, 1);
}
