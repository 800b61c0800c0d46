// The impact-parameter rays of a sphere or an infinite cylinder of shells.

#include "engine/hydro/hydro_input_settings.h"
#include "engine/radtrans/angle_grid_1d.h"
#include "engine/radtrans/transfer_messages.h"
#include "engine/radtrans/zone_nodes_1d.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_plasma.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

// Builds the rays of a sphere or cylinder from the zone radii and stores them in the shared
// ray_grid_1d() state. The shells are read into transfer order, a closest zone is chosen for each
// ray, and that zone's centre radius becomes the impact parameter. From these parameters follow
// the mean-intensity weights, a sphere's flux weights and the path factors. build_layout must run
// last, because it reads the ray index and both weight arrays to make its flat lists. Failures go
// to the engine error state and end the set-up early.
constexpr char owner[] = "set_rt_angle_grid_1D_sph_cyl";
constexpr double quarter_turn = 1.5707963268;  // rad; the polar angles of a cylinder span (0, quarter_turn)
// ray_weight compares with this value exactly, so it must be stored unchanged. It must also stay
// negative: variables of rays that do arrive are 0 or more, and ray_flux_weight tests only for b <
// 0.
constexpr double unreached = -1.0e10;          // angle variable of a ray that misses a zone or node

// Radii of the shells in transfer order (element i - 1 for position i).
struct shells {
    std::vector<double> r_in, r_out, centre;
    std::int32_t size() const { return static_cast<std::int32_t>(centre.size()); }
    double in(std::int32_t i) const { return r_in[static_cast<std::size_t>(i - 1)]; }
    double out(std::int32_t i) const { return r_out[static_cast<std::size_t>(i - 1)]; }
    double c(std::int32_t i) const { return centre[static_cast<std::size_t>(i - 1)]; }
};

// Checks the range, not that positions differ. A repeated position leaves another shell at the
// zero radii read_shells starts from, and the thickness test there refuses it.
bool transfer_order_set(const engine_array<std::int32_t, 1>& position, std::int32_t n)
{
    if (!position.allocated() || position.extent(1) < n) return false;
    for (std::int32_t k = 1; k <= n; ++k)
        if (position(k) < 1 || position(k) > n) return false;
    return true;
}

bool read_shells(std::int32_t geometry, shells& s)
{
    const std::int32_t n = plasma_module().num_zones;
    const engine_array<std::int32_t, 1>& position = photon_grid_module().rad_trans_index;
    if (!transfer_order_set(position, n)) {
        raise_engine_error(engine_error_code_exception,
                           "Exception thrown in -set_rt_angle_grid_1D_sph_cyl-:  transfer order not set");
        return false;
    }
    s.r_in.assign(static_cast<std::size_t>(n), 0.0);
    s.r_out.assign(static_cast<std::size_t>(n), 0.0);
    s.centre.assign(static_cast<std::size_t>(n), 0.0);
    for (std::int32_t k = 1; k <= n; ++k) {
        float x_a = 0.0F;
        float x_b = 0.0F;
        if (!zone_bounds_1d(owner, k, x_a, x_b)) return false;
        const std::size_t i = static_cast<std::size_t>(position(k) - 1);
        s.r_in[i] = std::min(x_a, x_b);
        s.r_out[i] = std::max(x_a, x_b);
        s.centre[i] = (s.r_in[i] + s.r_out[i]) / 2.0;
    }
    for (std::int32_t i = 1; i <= n; ++i) {
        // The negated comparison refuses a NaN radius as well as zero width; set_path_factors
        // divides by this thickness.
        if (!(s.out(i) - s.in(i) > 0.0)) {
            raise_numbered_error("FATAL ERROR:  Bad value for <geometry_type>:  ", geometry, owner);
            return false;
        }
    }
    return true;
}

// The impact-parameter rays: the zone each passes closest to the centre in.
std::vector<std::int32_t> ray_zones(const shells& s, std::int32_t n_p)
{
    const std::int32_t n = s.size();
    std::vector<std::int32_t> zone(static_cast<std::size_t>(n_p), n);
    zone[0] = 1;
    // Targets are evenly spaced between the first and last centres, then moved to the centre of
    // the zone holding them. Five shells of unit width from 0 with n_p = 3 give spacing (4.5 -
    // 0.5) / 2 = 2, target 2.5 and zone 3. Rays may share a zone, for instance when there are
    // fewer than three shells.
    const double spacing = (s.c(n) - s.c(1)) / (n_p - 1);
    for (std::int32_t j = 2; j <= n_p - 1; ++j) {
        const double x = s.c(1) + (j - 1) * spacing;
        zone[static_cast<std::size_t>(j - 1)] = static_cast<std::int32_t>(find_zone_of_radius(x, s.r_in.data(), n));
    }
    return zone;
}

// Angle variable of each ray at the centre of zone i: the cosine for a
// sphere, the angle for a cylinder; unreached where the ray misses it.
void angle_variables(const shells& s, const std::vector<double>& p, std::int32_t i, bool sphere,
                     std::vector<double>& v)
{
    const double c = s.c(i);
    for (std::size_t j = 0; j < p.size(); ++j) {
        const double d = c * c - p[j] * p[j];
        if (d < 0.0) v[j] = unreached;
        else v[j] = sphere ? std::sqrt(d) / c : std::acos(std::sqrt(d) / c);
    }
}

// The mean-intensity weight of ray j (1-based) in a zone from the angle
// variables of every ray there.
double ray_weight(const std::vector<double>& v, std::int32_t j, bool sphere)
{
    const std::int32_t n_p = static_cast<std::int32_t>(v.size());
    const auto at = [&](std::int32_t r) { return v[static_cast<std::size_t>(r - 1)]; };
    const auto reaches = [&](std::int32_t r) { return at(r) != unreached; };
    // A ray takes half the distance between its neighbours' variables and the end rays extend to
    // the limits, so the sum telescopes to 1 (sphere) or quarter_turn (cylinder). This needs
    // impact parameters that do not decrease with j. For a sphere with centres and rays at 0.5,
    // 1.5 and 2.5, the cosines in zone 3 are 0.980, 0.8 and 0, and the weights 0.110, 0.490 and
    // 0.4.
    if (j == 1) {
        if (!reaches(2)) return sphere ? 1.0 : quarter_turn;
        return sphere ? 1.0 - (at(1) + at(2)) / 2.0 : (at(1) + at(2)) / 2.0;
    }
    if (j < n_p) {
        if (reaches(j + 1)) return std::abs(at(j - 1) - at(j + 1)) / 2.0;
        if (!reaches(j)) return 0.0;
        // Ray j is the last to reach this zone, so its share runs on to the tangential limit:
        // cosine 0, or a quarter turn.
        return sphere ? (at(j - 1) + at(j)) / 2.0 : std::abs(quarter_turn - (at(j - 1) + at(j)) / 2.0);
    }
    // No extension is needed here: with ascending radii the last ray reaches only the zone whose
    // centre it touches, where its variable already is the limit.
    return reaches(n_p) ? std::abs(at(n_p - 1) - at(n_p)) / 2.0 : 0.0;
}

// Integrals of mu times ray j's linear interpolation function over the
// cosine interval towards its neighbour; 0 over an interval of no width.
double flux_towards_lower(double b, double c)
{
    // Integral from c to b of mu (mu - c) / (b - c); b = 1 and c = 0 give 2 / 6 = 1/3. The
    // equality test avoids 0 / 0 when rays share an impact parameter.
    return b == c ? 0.0 : (2.0 * (b * b * b - c * c * c) - 3.0 * c * (b * b - c * c)) / (6.0 * (b - c));
}
double flux_towards_higher(double d, double b)
{
    // Integral from b to d of mu (d - mu) / (d - b); d = 1 and b = 0 give 1/6, which with the 1/3
    // above makes 1/2, the integral of mu over (0, 1).
    return d == b ? 0.0 : (3.0 * d * (d * d - b * b) - 2.0 * (d * d * d - b * b * b)) / (6.0 * (d - b));
}

// The flux weight of ray j at a node from the cosines of every ray there.
double ray_flux_weight(const std::vector<double>& cosine, std::int32_t j)
{
    const std::int32_t n_p = static_cast<std::int32_t>(cosine.size());
    const auto at = [&](std::int32_t r) { return cosine[static_cast<std::size_t>(r - 1)]; };
    const double b = at(j);
    if (b < 0.0) return 0.0;
    // Ray 1 keeps full value from its cosine up to 1, hence the first term. The max replaces an
    // unreached neighbour by cosine 0, so the sentinel does not enter the integral.
    if (j == 1) return (1.0 - b * b) / 2.0 + flux_towards_lower(b, std::max(at(2), 0.0));
    if (j < n_p) return flux_towards_higher(at(j - 1), b) + flux_towards_lower(b, std::max(at(j + 1), 0.0));
    // The first term equals flux_towards_lower(b, 0).
    return b * b / 3.0 + flux_towards_higher(at(j - 1), b);
}

// Path of a ray of impact parameter p in zone i on one side of its closest
// approach; 0 when it passes outside.
double one_side_path(const shells& s, std::int32_t i, double p)
{
    const double r_in = s.in(i);
    const double r_out = s.out(i);
    if (p < r_in) return std::sqrt(r_out * r_out - p * p) - std::sqrt(r_in * r_in - p * p);
    // The ray turns in this shell and the value is the whole chord, both sides together. That fits
    // build_layout, where the turning zone has two sub-intervals in total and a zone further out
    // has two per crossing. With r_in = 1, r_out = 2 and p = 1.5 it is 2 sqrt(1.75) = 2.65.
    if (p < r_out) return 2.0 * std::sqrt(r_out * r_out - p * p);
    return 0.0;
}

bool allocate_curved_arrays(ray_grid_1d_state& g, std::int32_t n, std::int32_t n_p, std::int64_t directions)
{
    // The caller forms n_z * n_p in 64 bits; it must fit the 32-bit extents used below.
    if (directions > std::numeric_limits<std::int32_t>::max()) {
        report_alloc_error(owner, "ray_1d_angle_wt", static_cast<std::int32_t>(std::min<std::int64_t>(
                                                         directions, std::numeric_limits<std::int32_t>::max())),
                           n, 0, 0, 0);
        return false;
    }
    const std::int32_t nd = static_cast<std::int32_t>(directions);
    allocate_i4_1d(g.ray_1d_num_pts, "ray_1d_num_pts", owner, n_p, 0);
    allocate_i4_1d(g.ray_1d_ray_index, "ray_1d_ray_index", owner, nd, 0);
    allocate_r8_2d(g.ray_1d_angle_wt, "ray_1d_angle_wt", owner, nd, n, 0.0);
    allocate_r8_2d(g.ray_1d_flux_wt, "ray_1d_flux_wt", owner, nd, n + 1, 0.0);
    allocate_r8_2d(g.ray_1d_path_factor, "ray_1d_path_factor", owner, n, nd, 0.0);
    return !engine_error_state.error_flag;
}

void set_mean_intensity_weights(ray_grid_1d_state& g, const shells& s, const std::vector<double>& p, bool sphere,
                                const std::vector<polar_direction>& polar)
{
    const std::int32_t n_z = static_cast<std::int32_t>(polar.size());
    std::vector<double> v(p.size());
    for (std::int32_t i = 1; i <= s.size(); ++i) {
        angle_variables(s, p, i, sphere, v);
        for (std::int32_t j = 1; j <= static_cast<std::int32_t>(p.size()); ++j) {
            double w = ray_weight(v, j, sphere);
            // A cylinder's ray weights sum to quarter_turn, so this brings them to 1 before the
            // polar weights multiply in.
            if (!sphere) w /= quarter_turn;
            for (std::int32_t k = 1; k <= n_z; ++k)
                g.ray_1d_angle_wt((j - 1) * n_z + k, i) = w * polar[static_cast<std::size_t>(k - 1)].weight;
        }
    }
}

void set_sphere_flux_weights(ray_grid_1d_state& g, const shells& s, const std::vector<double>& p)
{
    std::vector<double> cosine(p.size());
    // Node 1 is the inner edge of zone 1 and node m the outer radius of zone m - 1. With
    // non-negative ascending radii node 1 lies inside the smallest impact parameter, so its column
    // is 0.
    for (std::int32_t m = 1; m <= s.size() + 1; ++m) {
        const double r = m == 1 ? s.in(1) : s.out(m - 1);
        for (std::size_t j = 0; j < p.size(); ++j) {
            const double d = r * r - p[j] * p[j];
            cosine[j] = d < 0.0 ? unreached : (r <= 0.0 ? 1.0 : std::sqrt(d) / r);
        }
        for (std::int32_t j = 1; j <= static_cast<std::int32_t>(p.size()); ++j)
            g.ray_1d_flux_wt(j, m) = ray_flux_weight(cosine, j);
    }
}

void set_path_factors(ray_grid_1d_state& g, const shells& s, const std::vector<double>& p, bool sphere,
                      const std::vector<polar_direction>& polar)
{
    const std::int32_t n_z = static_cast<std::int32_t>(polar.size());
    for (std::int32_t j = 1; j <= static_cast<std::int32_t>(p.size()); ++j)
        for (std::int32_t i = 1; i <= s.size(); ++i) {
            const double path = one_side_path(s, i, p[static_cast<std::size_t>(j - 1)]);
            if (path == 0.0) continue;
            const double factor = path / (s.out(i) - s.in(i));
            for (std::int32_t k = 1; k <= n_z; ++k) {
                const double mu_z = polar[static_cast<std::size_t>(k - 1)].cosine;
                // A polar cosine of 0.908 has sine 0.419 and lengthens the path 2.39 times. The
                // sphere's single polar cosine is 1, which would divide by zero, so it takes the
                // plain factor.
                g.ray_1d_path_factor(i, (j - 1) * n_z + k) = sphere ? factor : factor / std::sqrt(1.0 - mu_z * mu_z);
            }
        }
}

// The sub-interval and point zones of each ray and the positive weights of
// each direction with the points they read (the numbering of the solver).
void build_layout(ray_grid_1d_state& g, std::int32_t n, const std::vector<std::int32_t>& zone, std::int32_t n_z)
{
    curved_ray_layout& l = g.curved;
    l = curved_ray_layout{};
    l.closest_zone = zone;
    l.first_sub_interval.push_back(0);
    l.first_point.push_back(0);
    for (const std::int32_t i0 : zone) {
        const std::int32_t sub_intervals = 4 * (n - i0) + 2;
        const std::int32_t half = sub_intervals / 2;
        // Integer division walks the zones from n in to i0 and out again. For n = 3 and i0 = 2
        // there are six sub-intervals, half is 3, and the zones are 3 3 2 2 3 3.
        for (std::int32_t k = 1; k <= sub_intervals; ++k)
            l.sub_interval_zone.push_back(k <= half ? n - (k + 1) / 2 + 1 : (k + 1) / 2 + n - half);
        const std::size_t first = l.first_sub_interval.back();
        for (std::int32_t k = 1; k <= sub_intervals + 1; ++k) {
            // In the first half a point belongs to the sub-interval starting at it, afterwards to
            // the one ending at it, so the last point stays in range. The same ray gives 3 3 2 2 2
            // 3 3.
            const std::int32_t holder = k <= half ? k : k - 1;
            l.point_zone.push_back(l.sub_interval_zone[first + static_cast<std::size_t>(holder - 1)]);
        }
        l.first_sub_interval.push_back(l.sub_interval_zone.size());
        l.first_point.push_back(l.point_zone.size());
    }
    const std::int32_t directions = static_cast<std::int32_t>(zone.size()) * n_z;
    l.first_zone_weight.push_back(0);
    l.first_node_weight.push_back(0);
    for (std::int32_t a = 1; a <= directions; ++a) {
        const std::int32_t points = 4 * (n - zone[static_cast<std::size_t>(g.ray_1d_ray_index(a) - 1)]) + 3;
        for (std::int32_t i = 1; i <= n; ++i) {
            // Middle of the inward crossing of zone i: 2 for the outermost zone, and the ray's own
            // middle point for the zone it turns in.
            const std::int32_t point = 2 * n - 2 * i + 2;
            if (g.ray_1d_angle_wt(a, i) > 0.0 && point <= points)
                l.zone_weights.push_back({i, point, g.ray_1d_angle_wt(a, i)});
        }
        for (std::int32_t m = 1; m <= n + 1; ++m) {
            // Nodes fall on odd points, from 1 at the outer surface inwards. Node 1 would give 2n
            // + 1, past the middle point 2n of a ray turning in zone 1, so it takes that middle
            // point.
            const std::int32_t point = m == 1 ? 2 * n : 2 * n - 2 * m + 3;
            if (g.ray_1d_flux_wt(a, m) > 0.0 && point <= points)
                l.node_weights.push_back({m, point, g.ray_1d_flux_wt(a, m)});
        }
        // Pushed even when the direction added no pairs, so entries a - 1 and a bound its range,
        // possibly empty.
        l.first_zone_weight.push_back(l.zone_weights.size());
        l.first_node_weight.push_back(l.node_weights.size());
    }
}

}  // namespace

std::vector<polar_direction> cylinder_polar_set(std::int32_t n_z)
{
    // Pairs the lists by position without checking the end of the weights, so both must have the
    // same length.
    const auto single = [](std::initializer_list<float> cosines, std::initializer_list<float> weights) {
        std::vector<polar_direction> set;
        auto w = weights.begin();
        for (const float c : cosines) set.push_back({c, *w++});
        return set;
    };
    // The table weights sum to 1 only within rounding (1.000001 for four directions) and are not
    // renormalised.
    switch (n_z) {
    case 2: return single({0.29587591F, 0.90814829F}, {0.66666669F, 0.33333334F});
    case 3: return single({0.18386699F, 0.69505137F, 0.96560133F}, {0.43579825F, 0.46173638F, 0.10246504F});
    case 4:
        return single({0.183435F, 0.525532F, 0.796666F, 0.960290F}, {0.362684F, 0.313707F, 0.222381F, 0.101229F});
    case 5:
        return single({0.148874F, 0.433395F, 0.679410F, 0.865063F, 0.973907F},
                      {0.295524F, 0.269267F, 0.219086F, 0.149451F, 0.066671F});
    case 6:
        return single({0.066877F, 0.366693F, 0.288732F, 0.711267F, 0.633307F, 0.933123F},
                      {0.16666667F, 0.16666667F, 0.16666667F, 0.16666667F, 0.16666667F, 0.16666667F});
    default: return {};
    }
}

double find_zone_of_radius(const double& x, const double* r_in, const std::int32_t& n)
{
    // r_in is zero-based, so r_in[i] is the inner radius of zone i + 1; the radii must ascend. A
    // radius on a shared edge goes to the inner zone, and n = 1 skips the loop.
    for (std::int32_t i = 1; i <= n - 1; ++i)
        if (x <= r_in[i]) return i;
    return n;
}

void set_rt_angle_grid_1D_sph_cyl()
{
    const std::int32_t geometry = hydro_input_settings().grid.geometry_type;
    if (geometry != 121 && geometry != 131) {
        raise_numbered_error("FATAL ERROR:  Bad value for <geometry_type>:  ", geometry, __func__);
        return;
    }
    const bool sphere = geometry == 131;
    shells s;
    if (!read_shells(geometry, s)) return;
    const std::int32_t n = s.size();
    module_photon_grid& pg = photon_grid_module();
    ray_grid_1d_state& g = ray_grid_1d();
    // The lower limit is applied last and wins: a request of 10 gives 4 rays on 4 zones but 3 on 2
    // zones. ray_zones divides by n_p - 1 and ray_weight reads ray 2.
    const std::int32_t n_p = std::max(std::min(pg.num_impact_params, n), 3);
    pg.num_impact_params = n_p;
    // The longest ray turns in zone 1 and has 4n - 1 points, which this length covers.
    g.rt_work_pt_len = 4 * n + 1;
    g.rt_work_zone_len = n;
    const std::vector<polar_direction> polar = sphere ? std::vector<polar_direction>{{1.0, 1.0}}
                                                      : cylinder_polar_set(pg.num_angles_rr_grid);
    // Refused before allocation, so the ray arrays keep their contents, while num_impact_params
    // and the work lengths are already updated.
    if (polar.empty()) {
        raise_engine_error(engine_error_code_exception,
                           "STOPPED in -set_rt_angle_grid_1D_sph_cyl-: Bad value for <num_angles_cyl_z_dir>.");
        return;
    }
    const std::int32_t n_z = static_cast<std::int32_t>(polar.size());
    if (!allocate_curved_arrays(g, n, n_p, static_cast<std::int64_t>(n_z) * n_p)) return;
    // From here the field counts directions, so the polar count has to be read from it beforehand.
    pg.num_angles_rr_grid = n_z * n_p;
    for (std::int32_t j = 1; j <= n_p; ++j)
        for (std::int32_t k = 1; k <= n_z; ++k) g.ray_1d_ray_index((j - 1) * n_z + k) = j;
    const std::vector<std::int32_t> zone = ray_zones(s, n_p);
    std::vector<double> p(static_cast<std::size_t>(n_p));
    for (std::int32_t j = 1; j <= n_p; ++j) {
        const std::int32_t i = zone[static_cast<std::size_t>(j - 1)];
        p[static_cast<std::size_t>(j - 1)] = s.c(i);
        g.ray_1d_num_pts(j) = 4 * (n - i) + 2;
    }
    set_mean_intensity_weights(g, s, p, sphere, polar);
    if (sphere) set_sphere_flux_weights(g, s, p);
    set_path_factors(g, s, p, sphere, polar);
    try {
        build_layout(g, n, zone, n_z);
    } catch (const std::bad_alloc&) {
        // Drops half-filled lists, so no partial offsets remain.
        g.curved = curved_ray_layout{};
        report_alloc_error(owner, "ray_1d_layout", n, n_p, n_z, 0, 0);
    }
}
