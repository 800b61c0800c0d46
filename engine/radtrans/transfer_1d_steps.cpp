#include "engine/radtrans/transfer_1d_steps.h"

#include "engine/state/module_photon_grid.h"

#include <algorithm>

std::int32_t start_transfer(const double* dtau, const double* source, double* mean_intensity, double* lambda_diag,
                            double* flux, transfer_1d_scratch& s)
{
    const std::int32_t n = photon_grid_module().num_rad_trans_zones;
    const engine_array<std::int32_t, 1>& zone_at = photon_grid_module().veds_index_for_rt_zone;
    s.dtau.resize(static_cast<std::size_t>(n));
    s.source.resize(static_cast<std::size_t>(n));
    for (std::int32_t i = 1; i <= n; ++i) {
        const std::size_t z = static_cast<std::size_t>(zone_at(i) - 1);
        s.dtau[static_cast<std::size_t>(i - 1)] = dtau[z];
        s.source[static_cast<std::size_t>(i - 1)] = source[z];
    }
    std::fill(mean_intensity, mean_intensity + n, 0.0);
    std::fill(lambda_diag, lambda_diag + n, 0.0);
    std::fill(flux, flux + n + 1, 0.0);
    return n;
}
