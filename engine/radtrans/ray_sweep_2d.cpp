// The formal solution along the rays of the RZ ray table.

#include "engine/radtrans/ray_sweep_2d.h"

#include "engine/radtrans/angle_set_2d.h"
#include "engine/radtrans/ray_table_2d.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_rays_2d.h"
#include "engine/state/numeric_utils.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// Below this optical depth of a half-segment the weights use their series.
constexpr double small_half_depth = static_cast<double>(1.0e-7F);
constexpr std::int32_t sweep_timer = 45;
constexpr std::string_view lists_owner = "prepare_2d_ray_sweep";

// What the sweep needs of the table at every photon energy, built once.
struct ray_sweep_lists {
    std::int32_t num_zones = 0;
    std::int32_t num_angles = 0;
    std::int32_t max_kept = 0;
    // Kept segments of ray k: kept_begin(k) .. kept_begin(k + 1) - 1.
    engine_array<std::int32_t, 1> kept_begin{"ray_2d_kept_begin"};
    engine_array<std::int32_t, 1> kept_cell{"ray_2d_kept_cell"};
    engine_array<float, 1> kept_length{"ray_2d_kept_length"};
    // Crossings of zone z on its own ray of angle a, as positions among the
    // ray's kept segments (from 0): own_begin(p) .. own_begin(p + 1) - 1
    // with p = (z - 1) * angles + a.
    engine_array<std::int32_t, 1> own_begin{"ray_2d_own_begin"};
    engine_array<std::int32_t, 1> own_position{"ray_2d_own_position"};
    // Weight of the angles whose own ray reaches the zone; exactly 1 when
    // every angle does (or none).
    engine_array<double, 1> reached_weight{"ray_2d_reached_weight"};
};

ray_sweep_lists& lists()
{
    static ray_sweep_lists state;
    return state;
}

bool failed()
{
    return engine_error_state.error_flag;
}

// A list length beyond the 32-bit range is an allocation failure.
bool list_length_fits(std::int64_t length, std::string_view array_name, std::int32_t d1, std::int32_t d2)
{
    if (length < std::numeric_limits<std::int32_t>::max()) return true;
    report_alloc_error(lists_owner, array_name, d1, d2, 0, 0, 0);
    return false;
}

std::int32_t own_ray(std::int32_t zone, std::int32_t angle)
{
    const ray_table_2d_state& table = ray_table_2d();
    const module_rays_2d& rays = rays_2d_module();
    const std::int32_t k = table.ray_2d_intsect_ray_index(zone, angle);
    if (k < 1 || k > rays.num_rays_2d || rays.ray_2d_angle_index_for_ray(k) != angle) return 0;
    return k;
}

void build_kept_segments(ray_sweep_lists& l)
{
    const module_rays_2d& rays = rays_2d_module();
    std::int64_t total = 0;
    for (std::int32_t k = 1; k <= rays.num_rays_2d; ++k)
        for (std::int32_t j = 1; j <= rays.ray_2d_num_cells_intsected(k); ++j)
            if (rays.ray_2d_intsected_cell_index(j, k) > 0) ++total;
    if (!list_length_fits(total, "ray_2d_kept_cell", rays.max_cells_per_ray_2d, rays.num_rays_2d)) return;
    allocate_i4_1d(l.kept_begin, "ray_2d_kept_begin", lists_owner, rays.num_rays_2d + 1, 0);
    if (!failed()) allocate_i4_1d(l.kept_cell, "ray_2d_kept_cell", lists_owner, static_cast<std::int32_t>(total), 0);
    if (!failed())
        allocate_r4_1d(l.kept_length, "ray_2d_kept_length", lists_owner, static_cast<std::int32_t>(total), 0.0);
    if (failed()) return;
    std::int32_t next = 1;
    for (std::int32_t k = 1; k <= rays.num_rays_2d; ++k) {
        l.kept_begin(k) = next;
        for (std::int32_t j = 1; j <= rays.ray_2d_num_cells_intsected(k); ++j) {
            const std::int32_t cell = rays.ray_2d_intsected_cell_index(j, k);
            if (cell <= 0) continue;
            l.kept_cell(next) = cell;
            l.kept_length(next) = rays.ray_2d_intsected_cell_dl(j, k);
            ++next;
        }
        l.max_kept = std::max(l.max_kept, next - l.kept_begin(k));
    }
    l.kept_begin(rays.num_rays_2d + 1) = next;
}

// Calls visit(position) for every crossing of zone z on its own ray of
// angle a, in order along the ray.
template <class Visit>
void for_each_own_crossing(const ray_sweep_lists& l, std::int32_t z, std::int32_t a, Visit visit)
{
    const std::int32_t k = own_ray(z, a);
    if (k == 0) return;
    for (std::int32_t i = l.kept_begin(k); i < l.kept_begin(k + 1); ++i)
        if (l.kept_cell(i) == z) visit(i - l.kept_begin(k));
}

void build_own_crossings(ray_sweep_lists& l)
{
    std::int64_t total = 0;
    for (std::int32_t z = 1; z <= l.num_zones; ++z)
        for (std::int32_t a = 1; a <= l.num_angles; ++a)
            for_each_own_crossing(l, z, a, [&total](std::int32_t) { ++total; });
    const std::int64_t pairs = static_cast<std::int64_t>(l.num_zones) * l.num_angles;
    if (!list_length_fits(pairs, "ray_2d_own_begin", l.num_zones, l.num_angles)) return;
    if (!list_length_fits(total, "ray_2d_own_position", l.num_zones, l.num_angles)) return;
    allocate_i4_1d(l.own_begin, "ray_2d_own_begin", lists_owner, static_cast<std::int32_t>(pairs) + 1, 0);
    if (!failed())
        allocate_i4_1d(l.own_position, "ray_2d_own_position", lists_owner, static_cast<std::int32_t>(total), 0);
    if (failed()) return;
    std::int32_t next = 1;
    std::int32_t pair = 0;
    for (std::int32_t z = 1; z <= l.num_zones; ++z)
        for (std::int32_t a = 1; a <= l.num_angles; ++a) {
            l.own_begin(++pair) = next;
            for_each_own_crossing(l, z, a, [&](std::int32_t position) { l.own_position(next++) = position; });
        }
    l.own_begin(pair + 1) = next;
}

void build_reached_weights(ray_sweep_lists& l)
{
    const ray_table_2d_state& table = ray_table_2d();
    const angle_set_2d_state& angles = angle_set_2d();
    allocate_r8_1d(l.reached_weight, "ray_2d_reached_weight", lists_owner, l.num_zones, 1.0);
    if (failed()) return;
    for (std::int32_t z = 1; z <= l.num_zones; ++z) {
        double reached = 0.0;
        bool all_reached = true;
        for (std::int32_t a = 1; a <= l.num_angles; ++a) {
            if (table.num_ray_2d_intsects_by_angle(z, a) > 0)
                reached += angles.ray_2d_angle_wt(a);
            else
                all_reached = false;
        }
        if (!all_reached && reached > 0.0) l.reached_weight(z) = reached;
    }
}

void fit_scratch(ray_sweep_scratch& s, std::int32_t max_kept)
{
    const auto n = static_cast<std::size_t>(std::max(max_kept, 0));
    if (s.source.size() >= n) return;
    for (std::vector<double>* v : {&s.attenuation, &s.upstream_weight, &s.downstream_weight, &s.source,
                                   &s.forward_at_middle, &s.backward_at_middle})
        v->resize(n);
}

// Attenuation and the upstream and downstream source weights of a
// half-segment of optical depth t >= 0, for a source linear in optical
// depth; t = 0 passes the intensity unchanged.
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

// Half-segment weights and sources of the kept segments of ray k; false
// when an optical depth is not finite.
bool load_ray(std::int32_t k, const double* source, const float* kappa, const float* sigma, ray_sweep_scratch& s)
{
    const ray_sweep_lists& l = lists();
    const std::int32_t first = l.kept_begin(k);
    for (std::int32_t i = first; i < l.kept_begin(k + 1); ++i) {
        const auto m = static_cast<std::size_t>(i - first);
        const auto cell = static_cast<std::size_t>(l.kept_cell(i) - 1);
        const double opacity = static_cast<double>(kappa[cell]) + static_cast<double>(sigma[cell]);
        const double half_depth = 0.5 * (opacity * static_cast<double>(l.kept_length(i)));
        if (!std::isfinite(half_depth)) return false;
        half_segment_weights(half_depth, s.attenuation[m], s.upstream_weight[m], s.downstream_weight[m]);
        s.source[m] = source[cell];
    }
    return true;
}

// The intensities of both directions at the middles of kept segments
// first..last of ray k (n kept segments): forward from the start of the
// ray to the middle of `last`, backward from its end to the middle of
// `first`. Point 2m begins segment m and 2m + 1 is its middle; the source
// is S_m on the first half of segment m and moves to S_(m+1) on the
// second (the last segment keeps its own).
void sweep_ray(std::int32_t k, std::size_t n, std::size_t first, std::size_t last, ray_sweep_scratch& s)
{
    const module_rays_2d& rays = rays_2d_module();
    double intensity = rays.ray_2d_rr_spec_intens_front(k);
    for (std::size_t m = 0; m <= last; ++m) {
        const double e = s.attenuation[m], wu = s.upstream_weight[m], wd = s.downstream_weight[m];
        intensity = intensity * e + wu * s.source[m] + wd * s.source[m];
        s.forward_at_middle[m] = intensity;
        if (m < last) intensity = intensity * e + wu * s.source[m] + wd * s.source[m + 1];
    }
    intensity = rays.ray_2d_rr_spec_intens_back(k);
    for (std::size_t m = n; m-- > first;) {
        const double e = s.attenuation[m], wu = s.upstream_weight[m], wd = s.downstream_weight[m];
        const double next_source = m + 1 < n ? s.source[m + 1] : s.source[m];
        intensity = intensity * e + wu * next_source + wd * s.source[m];
        s.backward_at_middle[m] = intensity;
        if (m > first) intensity = intensity * e + wu * s.source[m] + wd * s.source[m];
    }
}

}  // namespace

void release_2d_ray_sweep()
{
    ray_sweep_lists& l = lists();
    l.kept_begin.release();
    l.kept_cell.release();
    l.kept_length.release();
    l.own_begin.release();
    l.own_position.release();
    l.reached_weight.release();
    l.num_zones = 0;
    l.num_angles = 0;
    l.max_kept = 0;
}

void prepare_2d_ray_sweep()
{
    release_2d_ray_sweep();
    ray_sweep_lists& l = lists();
    const ray_table_2d_state& table = ray_table_2d();
    build_kept_segments(l);
    if (failed()) return;
    l.num_zones = table.num_ray_2d_intsects_by_angle.extent(1);
    l.num_angles = std::min(table.num_ray_2d_intsects_by_angle.extent(2), angle_set_2d().num_angles_rr_2d_grid);
    build_own_crossings(l);
    if (!failed()) build_reached_weights(l);
    if (failed()) release_2d_ray_sweep();
}

bool sweep_2d_zone(std::int32_t zone, const double* source, const float* kappa, const float* sigma,
                   double& mean_intensity, ray_sweep_scratch& scratch)
{
    const ray_sweep_lists& l = lists();
    const ray_table_2d_state& table = ray_table_2d();
    const angle_set_2d_state& angles = angle_set_2d();
    fit_scratch(scratch, l.max_kept);
    mean_intensity = 0.0;
    std::int32_t pair = (zone - 1) * l.num_angles;
    for (std::int32_t a = 1; a <= l.num_angles; ++a) {
        ++pair;
        const std::int32_t begin = l.own_begin(pair);
        const std::int32_t end = l.own_begin(pair + 1);
        const std::int32_t count = table.num_ray_2d_intsects_by_angle(zone, a);
        if (begin == end || count <= 0) continue;
        const std::int32_t k = table.ray_2d_intsect_ray_index(zone, a);
        if (!load_ray(k, source, kappa, sigma, scratch)) return false;
        const auto n = static_cast<std::size_t>(l.kept_begin(k + 1) - l.kept_begin(k));
        const auto first = static_cast<std::size_t>(l.own_position(begin));
        const auto last = static_cast<std::size_t>(l.own_position(end - 1));
        sweep_ray(k, n, first, last, scratch);
        const double weight = angles.ray_2d_angle_wt(a);
        for (std::int32_t o = begin; o < end; ++o) {
            const auto m = static_cast<std::size_t>(l.own_position(o));
            mean_intensity += 0.5 * (scratch.forward_at_middle[m] + scratch.backward_at_middle[m]) * weight / count;
        }
    }
    mean_intensity /= l.reached_weight(zone);
    return true;
}

bool sweep_2d_rays(const double* source, const float* kappa, const float* sigma, double* mean_intensity,
                   ray_sweep_scratch& scratch)
{
    const std::int32_t num_zones = lists().num_zones;
    for (std::int32_t zone = 1; zone <= num_zones; ++zone)
        if (!sweep_2d_zone(zone, source, kappa, sigma, mean_intensity[zone - 1], scratch)) return false;
    return true;
}

void shortc_ang_averaged_2d(const double* source, const float* kappa, const float* sigma, double* mean_intensity)
{
    start_stop_timer(sweep_timer, 0);
    ray_sweep_scratch scratch;
    if (!sweep_2d_rays(source, kappa, sigma, mean_intensity, scratch))
        raise_engine_error(engine_error_code_exception,
                           "Exception thrown in -shortc_ang_averaged_2d-: optical depth not finite");
    start_stop_timer(sweep_timer, 1);
}
