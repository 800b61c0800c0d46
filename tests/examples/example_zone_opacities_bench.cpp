// Cost of a zone's opacities on the example workspaces as the photon-energy
// grid grows: the CH cell of single_cell_lte.spw (the example library's
// hydrogen and carbon, 100 eV, 0.01 g/cm^3, LTE) and the carbon table of
// single_cell_tabular.spw alone in its cell (the cell's CH, material 1, taken
// out), each after a real time step of its workspace has left the spectral
// model and the zone in place, on 1000, 4000 and 16000 photon energies from
// 1 eV to 5 keV. And the zones of exodus_1d.spw on the photon-energy grid
// its own step built (547 points from 100 eV to 800 eV), the cost the image
// phase pays per zone.

#include "engine/kinetics/zone_populations.h"
#include "engine/opacity/zone_opacities.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/runtime/active_counts.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_opacity_tables.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_plasma.h"
#include "tests/examples/example_step.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void bench_example_zone(benchmark::State& state, const char* workspace, bool table_alone)
{
    std::string reason;
    if (!didevod::test::run_example_step(workspace, reason)) {
        state.SkipWithError(reason.c_str());
        return;
    }
    if (table_alone) plasma_module().material_density(1, 1) = 0.0F;
    std::vector<double> populations(static_cast<std::size_t>(std::max(active_num_levels(), 1)));
    double ne = 0.0;
    calc_lte_pops_n_elec_dens(1, ne, populations.data());
    const auto n = static_cast<std::int32_t>(state.range(0));
    std::vector<double> energies(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) energies[static_cast<std::size_t>(i)] = std::pow(5000.0, i / (n - 1.0));
    std::vector<double> opacity(energies.size()), emissivity(energies.size()), scattering(energies.size());
    const std::int32_t last_group = std::max(opacity_tables_module().num_hnu_table_groups, 1);
    for (auto _ : state) {
        calc_zone_opacities(1, n, energies.data(), populations.data(), 1, last_group, opacity.data(),
                            emissivity.data(), scattering.data(), nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(opacity.data());
    }
    if (engine_error_state.error_flag) state.SkipWithError(std::string(engine_error_state.trimmed_message()).c_str());
    state.SetComplexityN(n);
}

void bench_zone_opacities_example_ch(benchmark::State& state)
{
    bench_example_zone(state, "single_cell_lte.spw", false);
}
void bench_zone_opacities_example_table(benchmark::State& state)
{
    bench_example_zone(state, "single_cell_tabular.spw", true);
}

// Every zone of the mesh in turn with its own populations, as the image
// phase computes them; the time per iteration is that of one zone.
void bench_zone_opacities_example_grid(benchmark::State& state)
{
    std::string reason;
    if (!didevod::test::run_example_step("exodus_1d.spw", reason)) {
        state.SkipWithError(reason.c_str());
        return;
    }
    const std::int32_t zones = plasma_module().num_zones;
    const std::int32_t n = num_photon_energies;
    const auto levels = static_cast<std::size_t>(std::max(active_num_levels(), 1));
    std::vector<std::vector<double>> populations(static_cast<std::size_t>(zones), std::vector<double>(levels));
    for (std::int32_t zone = 1; zone <= zones; ++zone) {
        double ne = 0.0;
        calc_pops_n_elec_dens(zone, ne, populations[static_cast<std::size_t>(zone - 1)].data());
    }
    const double* energies = &photon_grid_module().photen(1);
    std::vector<double> opacity(static_cast<std::size_t>(n)), emissivity(opacity.size()), scattering(opacity.size());
    const std::int32_t first_group = photon_mesh_results().spec_grid_min_mgo_group;
    const std::int32_t last_group = photon_mesh_results().spec_grid_max_mgo_group;
    std::int32_t zone = 0;
    for (auto _ : state) {
        zone = zone % zones + 1;
        calc_zone_opacities(zone, n, energies, populations[static_cast<std::size_t>(zone - 1)].data(), first_group,
                            last_group, opacity.data(), emissivity.data(), scattering.data(), nullptr, nullptr,
                            nullptr);
        benchmark::DoNotOptimize(opacity.data());
    }
    if (engine_error_state.error_flag) state.SkipWithError(std::string(engine_error_state.trimmed_message()).c_str());
    state.counters["zones"] = zones;
    state.counters["energies"] = n;
}

BENCHMARK(bench_zone_opacities_example_grid)->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_zone_opacities_example_ch)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(bench_zone_opacities_example_table)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
