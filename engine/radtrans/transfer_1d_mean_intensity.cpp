#include "engine/radtrans/transfer_1d.h"

#include "engine/state/module_photon_grid.h"

void solve_1d_mean_intensity(bool planar, const double* dtau, const double* source, double i_max, double i_min,
                             double* mean_intensity)
{
    const auto zones = static_cast<std::size_t>(photon_grid_module().num_rad_trans_zones);
    thread_local std::vector<double> lambda_diag, flux;
    lambda_diag.resize(zones);
    flux.resize(zones + 1);
    if (planar)
        ang_averaged_1d_planar(dtau, source, i_max, i_min, mean_intensity, lambda_diag.data(), flux.data());
    else
        ang_averaged_1d_sph_cyl(dtau, source, i_max, i_min, mean_intensity, lambda_diag.data(), flux.data());
}
