// Blocks of photon energies through the one-dimensional solvers, one energy
// per item of a parallel loop.

#include "engine/radtrans/transfer_1d.h"
#include "engine/state/engine_workers.h"
#include "engine/state/module_photon_grid.h"

#include <vector>

namespace {

template <class Solve>
void solve_block(const transfer_1d_block& b, Solve solve)
{
    const std::int64_t n = photon_grid_module().num_rad_trans_zones;
    const std::int32_t team = team_for_work(n * b.num_energies, least_transfer_work_per_thread);
    std::vector<transfer_1d_scratch> scratch(static_cast<std::size_t>(team));
    for_each_item(b.num_energies, team, [&](std::int64_t f, std::int32_t slot) {
        const double i_max = b.i_max != nullptr ? b.i_max[f] : 0.0;
        const double i_min = b.i_min != nullptr ? b.i_min[f] : 0.0;
        solve(b.dtau + f * b.zone_stride, b.source + f * b.zone_stride, i_max, i_min, b.mean_intensity + f * n,
              b.lambda_diag + f * n, b.flux + f * (n + 1), scratch[static_cast<std::size_t>(slot - 1)]);
    });
}

}  // namespace

void ang_averaged_1d_planar_block(const transfer_1d_block& block)
{
    solve_block(block, [](const double* dtau, const double* source, double i_max, double i_min, double* j,
                          double* lambda, double* h, transfer_1d_scratch& s) {
        solve_planar_1d(dtau, source, i_max, i_min, j, lambda, h, s);
    });
}

void ang_averaged_1d_sph_cyl_block(const transfer_1d_block& block)
{
    solve_block(block, [](const double* dtau, const double* source, double i_out, double, double* j,
                          double* lambda, double* h, transfer_1d_scratch& s) {
        solve_sph_cyl_1d(dtau, source, i_out, j, lambda, h, s);
    });
}
