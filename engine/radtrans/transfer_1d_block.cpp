// Blocks of photon energies through the one-dimensional solvers, one energy
// per iteration of a parallel loop.

#include "engine/radtrans/transfer_1d.h"
#include "engine/state/engine_threads.h"
#include "engine/state/module_photon_grid.h"

namespace {

template <class Solve>
void solve_block(const transfer_1d_block& b, Solve solve)
{
    const std::int64_t n = photon_grid_module().num_rad_trans_zones;
    const std::int32_t energies = b.num_energies;
#pragma omp parallel num_threads(engine_thread_count())
    {
        transfer_1d_scratch scratch;
#pragma omp for schedule(static)
        for (std::int32_t f = 0; f < energies; ++f) {
            const double i_max = b.i_max != nullptr ? b.i_max[f] : 0.0;
            const double i_min = b.i_min != nullptr ? b.i_min[f] : 0.0;
            solve(b.dtau + f * b.zone_stride, b.source + f * b.zone_stride, i_max, i_min,
                  b.mean_intensity + f * n, b.lambda_diag + f * n, b.flux + f * (n + 1), scratch);
        }
    }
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
