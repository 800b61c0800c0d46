// Transfer through spherical or cylindrical shells along the
// impact-parameter rays of the curved grid.

#include "engine/radtrans/angle_grid_1d.h"
#include "engine/radtrans/transfer_1d.h"
#include "engine/radtrans/transfer_1d_steps.h"
#include "engine/state/module_photon_grid.h"

namespace {

// Attenuation and the linear-source coefficients of direction a in every
// zone its ray crosses: term_a the upwind point's (T), term_b the downwind
// point's (R).
void direction_coefficients(const ray_grid_1d_state& g, std::int32_t a, std::int32_t first_zone, std::int32_t n,
                            transfer_1d_scratch& s)
{
    for (std::int32_t i = first_zone; i <= n; ++i) {
        const std::size_t m = static_cast<std::size_t>(i - 1);
        const double factor = g.ray_1d_path_factor(i, a);
        const double slant = factor > 0.0 ? s.dtau[m] * factor : 0.0;
        const double delta = slant / 2.0;
        const sub_interval c = sub_interval_of(delta);
        const double downwind = downwind_share(c, delta);
        s.attenuation[m] = c.e;
        s.term_b[m] = downwind;
        s.term_a[m] = c.a - downwind;
    }
}

// Both beams along the ray of K sub-intervals whose zones and point zones
// start at the given layout entries: inward[k] is U (travelling from the
// exit end towards the entry), outward[k] is W (from the entry end).
void sweep_ray(const std::int32_t* sub_zone, const std::int32_t* point_zone, std::size_t sub_intervals,
               double i_out, transfer_1d_scratch& s)
{
    double* sigma = s.point_source.data();
    double* u = s.inward.data();
    double* w = s.outward.data();
    for (std::size_t k = 1; k <= sub_intervals + 1; ++k)
        sigma[k] = s.source[static_cast<std::size_t>(point_zone[k - 1] - 1)];
    u[sub_intervals + 1] = i_out;
    for (std::size_t k = sub_intervals; k >= 1; --k) {
        const std::size_t m = static_cast<std::size_t>(sub_zone[k - 1] - 1);
        u[k] = u[k + 1] * s.attenuation[m] + s.term_a[m] * sigma[k + 1] + s.term_b[m] * sigma[k];
    }
    w[1] = i_out;
    for (std::size_t k = 1; k <= sub_intervals; ++k) {
        const std::size_t m = static_cast<std::size_t>(sub_zone[k - 1] - 1);
        w[k + 1] = w[k] * s.attenuation[m] + s.term_a[m] * sigma[k] + s.term_b[m] * sigma[k + 1];
    }
}

}  // namespace

void solve_sph_cyl_1d(const double* dtau, const double* source, double i_out, double* mean_intensity,
                      double* lambda_diag, double* flux, transfer_1d_scratch& s)
{
    const ray_grid_1d_state& g = ray_grid_1d();
    const curved_ray_layout& l = g.curved;
    const std::int32_t n = start_transfer(dtau, source, mean_intensity, lambda_diag, flux, s);
    const std::size_t most_points = 4 * static_cast<std::size_t>(n) + 2;
    for (std::vector<double>* v : {&s.attenuation, &s.term_a, &s.term_b}) v->resize(static_cast<std::size_t>(n));
    for (std::vector<double>* v : {&s.point_source, &s.inward, &s.outward}) v->resize(most_points);
    const std::int32_t directions = photon_grid_module().num_angles_rr_grid;
    for (std::int32_t a = 1; a <= directions; ++a) {
        const std::size_t ray = static_cast<std::size_t>(g.ray_1d_ray_index(a) - 1);
        direction_coefficients(g, a, l.closest_zone[ray], n, s);
        const std::size_t first = l.first_sub_interval[ray];
        sweep_ray(&l.sub_interval_zone[first], &l.point_zone[l.first_point[ray]],
                  l.first_sub_interval[ray + 1] - first, i_out, s);
        const double* u = s.inward.data();
        const double* w = s.outward.data();
        const std::size_t d = static_cast<std::size_t>(a - 1);
        for (std::size_t e = l.first_node_weight[d]; e < l.first_node_weight[d + 1]; ++e) {
            const curved_ray_layout::weighted_point& node = l.node_weights[e];
            const std::size_t p = static_cast<std::size_t>(node.point);
            flux[node.index - 1] = flux[node.index - 1] + node.weight * ((u[p] - w[p]) / 2.0);
        }
        for (std::size_t e = l.first_zone_weight[d]; e < l.first_zone_weight[d + 1]; ++e) {
            const curved_ray_layout::weighted_point& zone = l.zone_weights[e];
            const std::size_t p = static_cast<std::size_t>(zone.point);
            const std::size_t m_after = static_cast<std::size_t>(l.sub_interval_zone[first + p - 1] - 1);
            const std::size_t m_before = static_cast<std::size_t>(l.sub_interval_zone[first + p - 2] - 1);
            const double downwind_pair = (s.term_b[m_after] + s.term_b[m_before]) / 2.0;
            const std::size_t i = static_cast<std::size_t>(zone.index - 1);
            mean_intensity[i] = mean_intensity[i] + zone.weight * ((u[p] + w[p]) / 2.0);
            lambda_diag[i] = lambda_diag[i] + zone.weight * downwind_pair;
        }
    }
}

void ang_averaged_1d_sph_cyl(const double* dtau, const double* source, const double& i_out, const double& /*unused*/,
                             double* mean_intensity, double* lambda_diag, double* flux)
{
    thread_local transfer_1d_scratch scratch;
    solve_sph_cyl_1d(dtau, source, i_out, mean_intensity, lambda_diag, flux, scratch);
}
