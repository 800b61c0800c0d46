// Cost of the radiative heating and cooling rates of a slab of Z zones on N
// photon energies (grey matter in LTE through an opacity double): the whole
// routine, on 1 and on 4 threads. The time should grow as Z N.

#include "engine/photon_mesh/photon_mesh.h"
#include "engine/radtrans/nonlocal_populations.h"
#include "engine/radtrans/rate_grid_optics.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/service_seam.h"
#include "engine/state/engine_error.h"
#include "engine/state/engine_threads.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/planck_intensity.h"
#include "rate_fixture.h"
#include "tests/support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

namespace {

// Times calc_heatcool_rates on a slab whose optics and photon grid come from doubles. The
// benchmark loads the plasma and registers two plain functions. While the routine runs,
// bench_services writes the spectral grid and grey_matter fills a zone's coefficients. As plain
// functions they capture nothing, so grid_points hands the grid size to the observer and must be
// set before the first call.
std::int32_t grid_points = 0;

void grey_matter(const std::int32_t& zone, const std::int32_t& n, const double* energies, const double*,
                 const std::int32_t&, const std::int32_t&, double* kappa, double* eta, double* sigma, double*,
                 double*, double*)
{
    for (std::int32_t k = 0; k < n; ++k) {
        double b = 0.0;
        // Dividing by 100 eV, the temperature of the zones below, makes eta / kappa the Planck
        // intensity of the matter itself.
        calc_planckian_intensity(energies[k], energies[k] / 100.0, b);
        kappa[k] = 0.5 * (1.0 + 0.001 * zone) / (1.0 + 1e-3 * energies[k]);
        eta[k] = kappa[k] * b;
        sigma[k] = 0.0;
    }
}

bool bench_services(std::string_view service)
{
    // Returning false marks the service as handled here, so the engine's own version does not run;
    // true lets it go ahead.
    if (service == "meshhv_lm") {
        alloc_photon_energy_grid();
        module_photon_grid& g = photon_grid_module();
        // Log-spaced over three decades: k = 1 gives 10 and k = grid_points gives 10000. The
        // divisor needs at least two points.
        for (std::int32_t k = 1; k <= grid_points; ++k)
            g.photen(k) = 10.0 * std::pow(1000.0, static_cast<double>(k - 1) / (grid_points - 1));
        num_photon_energies = grid_points;
        spectral_settings().min_photon_energy = g.photen(1);
        spectral_settings().max_photon_energy = g.photen(grid_points);
        return false;
    }
    return service != "set_rad_bc_intensities" && service != "init_nonlocal_dca_params";
}

void BM_HeatcoolRates(benchmark::State& state)
{
    const auto zones = static_cast<std::int32_t>(state.range(0));
    grid_points = static_cast<std::int32_t>(state.range(1));
    set_engine_thread_count(static_cast<std::int32_t>(state.range(2)));
    didevod::test::TempDir dir;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    step_output().run_name = "bench";
    rate_fixture::plasma_setup s;
    for (std::int32_t k = 0; k <= zones; ++k) s.nodes.push_back(static_cast<float>(k) * 0.01F);
    s.zones.assign(static_cast<std::size_t>(zones), {.te = 100.0F, .ti = 100.0F, .ion_density = 1e18});
    rate_fixture::load_plasma(s);
    kinetics_settings().dca_population_model = 0;
    set_rate_grid_opacity_source(&grey_matter);
    set_service_observer(&bench_services);
    for (auto _ : state) {
        calc_heatcool_rates(1);
        // The range loop must be left explicitly after SkipWithError; the resets below the loop
        // still run.
        if (engine_error_state.error_flag) {
            state.SkipWithError("calc_heatcool_rates failed");
            break;
        }
    }
    // Zones times energies per second, over all iterations: the figure stays level across sizes if
    // the time grows as their product.
    state.counters["zone_energies"] = benchmark::Counter(static_cast<double>(zones) * grid_points,
                                                         benchmark::Counter::kIsIterationInvariantRate);
    set_service_observer(nullptr);
    set_rate_grid_opacity_source(nullptr);
    set_engine_thread_count(1);
    std::filesystem::current_path(previous);
}

BENCHMARK(BM_HeatcoolRates)
    ->ArgNames({"zones", "energies", "threads"})
    ->ArgsProduct({{100, 1000}, {1000, 10000}, {1, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
