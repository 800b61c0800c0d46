// Transfer through a slab of zones along the directions of the planar grid.

#include "engine/radtrans/angle_grid_1d.h"
#include "engine/radtrans/transfer_1d.h"
#include "engine/radtrans/transfer_1d_steps.h"
#include "engine/state/module_photon_grid.h"

namespace {

// Zones up to this optical depth take the centre value of the mean
// intensity (0.01 in single precision).
constexpr double thin_zone_depth = static_cast<double>(0.01F);

}  // namespace

// Point k of a direction is the start of sub-interval k seen from the
// minimum face: point 2m - 1 is node m, point 2m the centre of zone m. The
// inward beam (towards the minimum face) is swept and kept first; the
// outward beam is then swept zone by zone and combined with it at once.
void solve_planar_1d(const double* dtau, const double* source, double i_max, double i_min, double* mean_intensity,
                     double* lambda_diag, double* flux, transfer_1d_scratch& s)
{
    const ray_grid_1d_state& g = ray_grid_1d();
    const std::int32_t n = start_transfer(dtau, source, mean_intensity, lambda_diag, flux, s);
    const std::size_t points = 2 * static_cast<std::size_t>(n) + 1;
    s.attenuation.resize(static_cast<std::size_t>(n));
    s.term_a.resize(static_cast<std::size_t>(n));
    s.term_b.resize(static_cast<std::size_t>(n));
    s.inward.resize(points + 1);
    std::vector<double>& slant = s.slant;
    slant.resize(static_cast<std::size_t>(n));
    double* u = s.inward.data();  // u[k] is U at point k
    for (std::int32_t j = 1; j <= photon_grid_module().num_angles_rr_grid; ++j) {
        const double mu = g.ray_1d_cos_angle[static_cast<std::size_t>(j - 1)];
        for (std::size_t m = 0; m < static_cast<std::size_t>(n); ++m) {
            slant[m] = s.dtau[m] / mu;
            const double delta = slant[m] / 2.0;
            const sub_interval c = sub_interval_of(delta);
            s.attenuation[m] = c.e;
            s.term_a[m] = s.source[m] * c.a;
            s.term_b[m] = downwind_share(c, delta);
        }
        u[points] = i_max;
        for (std::size_t k = points - 1; k >= 1; --k) {
            const std::size_t m = (k + 1) / 2 - 1;
            u[k] = u[k + 1] * s.attenuation[m] + s.term_a[m];
        }
        const double flux_weight = g.ray_1d_flux_wt(j, 1);
        double w = i_min;  // W at the current point
        double q_before = (u[1] - w) / 2.0;
        flux[0] = flux[0] - flux_weight * q_before;
        for (std::int32_t i = 1; i <= n; ++i) {
            const std::size_t m = static_cast<std::size_t>(i - 1);
            const std::size_t centre = 2 * static_cast<std::size_t>(i);
            w = w * s.attenuation[m] + s.term_a[m];
            const double p_centre = (u[centre] + w) / 2.0;
            w = w * s.attenuation[m] + s.term_a[m];
            const double q_after = (u[centre + 1] - w) / 2.0;
            flux[i] = flux[i] - flux_weight * q_after;
            const double weight = g.ray_1d_angle_wt(j, i);
            lambda_diag[m] = lambda_diag[m] + weight * (s.term_b[m] + s.term_b[m]) / 2.0;
            if (s.dtau[m] <= thin_zone_depth)
                mean_intensity[m] = mean_intensity[m] + weight * p_centre;
            else
                mean_intensity[m] = mean_intensity[m] + weight * ((q_after - q_before) / slant[m] + s.source[m]);
            q_before = q_after;
        }
    }
}

void ang_averaged_1d_planar(const double* dtau, const double* source, const double& i_max, const double& i_min,
                            double* mean_intensity, double* lambda_diag, double* flux)
{
    thread_local transfer_1d_scratch scratch;
    solve_planar_1d(dtau, source, i_max, i_min, mean_intensity, lambda_diag, flux, scratch);
}
