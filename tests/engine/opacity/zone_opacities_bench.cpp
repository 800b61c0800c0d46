// Cost of a zone's opacities as the photon-energy grid grows: one zone of
// hydrogen and a six-stage carbon-like gas (78 lines, 36 edges) at 100 eV
// in LTE, on 1000, 4000 and 16000 photon energies from 1 eV to 5 keV.

#include "engine/opacity/connect_opacities.h"
#include "engine/opacity/zone_opacities.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_hydro.h"
#include "engine/state/module_opacity_transitions.h"
#include "engine/state/module_plasma.h"
#include "engine/state/engine_allocation.h"
#include "tests/support/kinetics_fixture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace kf = kinetics_fixture;

namespace {

// Times the opacity calculation of one zone against the number of photon energies. The model is
// built in memory, loaded into the engine's global modules together with a one-cell mesh, and then
// used unchanged by the timed calls. Model, zone and energy grid are set up before the timing
// loop, so the time measured is that of the zone calculation. Levels and transitions refer to each
// other by indices from 1, and the populations follow the order of the levels.
constexpr double te = 100.0;  // eV
constexpr int levels_per_stage = 6;
constexpr int carbon_stages = 6;

struct model_and_populations {
    kf::atomic_model model;
    std::vector<double> populations;
};

// Hydrogen (1s, n = 2, bare) and carbon stages 1..6 of six levels each
// (ground and five excited, lines between every pair of the ground and the
// excited levels, an edge from each level to the next stage), bare carbon
// last; populations in Boltzmann ratio within each stage.
model_and_populations ch_model()
{
    model_and_populations m;
    kf::atomic_model& h = m.model;
    h.izgas = {1, 6};
    h.levels = {{.gas = 1, .stage = 1, .statwt = 2.0, .energy = 0.0},
                {.gas = 1, .stage = 1, .statwt = 8.0, .energy = 10.2},
                {.gas = 1, .stage = 2, .statwt = 1.0, .energy = 13.6}};
    m.populations = {0.001, 0.001, 0.998};
    h.transitions = {{.type = 1, .upper = 2, .lower = 1, .etrans = 10.2, .oscstr = 0.4162},
                     {.type = 6, .upper = 3, .lower = 1, .etrans = 13.6, .hvedge = 13.6F, .pixs0 = 6.3e-18F}};
    const double ionisation[carbon_stages] = {11.3, 24.4, 47.9, 64.5, 392.1, 490.0};
    double stage_base = 0.0;
    for (int s = 1; s <= carbon_stages; ++s) {
        // Index from 1 of the level about to be added, so it must be taken before the loop below
        // appends the stage. Three hydrogen levels come first, which makes the first carbon ground
        // level number 4.
        const auto ground = static_cast<std::int32_t>(h.levels.size() + 1);
        // The top level, k = 5, lies at 5/6 * 0.7 = 0.583 of the ionisation energy, so each level
        // stays bound and its edge below stays positive.
        const double spacing = 0.7 * ionisation[s - 1] / levels_per_stage;
        for (int k = 0; k < levels_per_stage; ++k) {
            h.levels.push_back({.gas = 2, .stage = s, .statwt = 2.0 + 2.0 * k, .energy = stage_base + k * spacing});
            // The ground level gets 0.15 / 6 = 0.025, and the excited ones that times the ratio of
            // weights and the Boltzmann factor. The sum over the stage is not normalised.
            m.populations.push_back(0.15 * (2.0 + 2.0 * k) / 2.0 * std::exp(-k * spacing / te) / levels_per_stage);
        }
        // The 15 pairs of a stage give a line each. Levels are evenly spaced, so lines with the
        // same u - l fall on the same energy. The strength drops from 0.25 for neighbours to 0.083
        // for u - l = 5.
        for (int u = 1; u < levels_per_stage; ++u)
            for (int l = 0; l < u; ++l)
                h.transitions.push_back({.type = 1, .upper = ground + u, .lower = ground + l,
                                         .etrans = (u - l) * spacing, .oscstr = 0.5 / (u - l + 1)});
        // Energies count from the ground level of stage 1, so stage 2 starts at 11.3 and stage 3
        // at 35.7.
        stage_base += ionisation[s - 1];
        for (int l = 0; l < levels_per_stage; ++l) {
            const double edge = ionisation[s - 1] - l * spacing;
            // The upper level is the ground level of the next stage, which is not in the list yet.
            // For the last stage it is number 40, the bare ion appended right after the loop.
            h.transitions.push_back({.type = 6, .upper = ground + levels_per_stage, .lower = ground + l,
                                     .etrans = edge, .hvedge = static_cast<float>(edge), .pixs0 = 1.0e-18F});
        }
    }
    h.levels.push_back({.gas = 2, .stage = carbon_stages + 1, .statwt = 1.0, .energy = stage_base});
    m.populations.push_back(0.1);
    return m;
}

void load_zone(const model_and_populations& m)
{
    kf::load_atomic_model(m.model);
    allocate_transition_arrays();
    module_atrans& t = atrans_module();
    const module_atomic& a = atomic_module();
    for (std::int32_t j = 1; j <= t.num_trans_group_pop; ++j) {
        // The transition arrays are allocated just above and filled here for each transition. The
        // width grows with the energy: a line at 10.2 eV gets 0.0102 eV.
        t.gl_over_gu(j) = a.statwt(t.llower(j)) / a.statwt(t.lupper(j));
        t.widdop_group_pop(j) = static_cast<float>(1.0e-3 * t.etrans(j));
        t.widnat_group_pop(j) = 1.0e-4F;
    }
    kf::load_plasma({{{.atomic_weight = 6.5, .gases = {1, 2}, .fractions = {0.5, 0.5}}},
                     {{.te = static_cast<float>(te), .ti = static_cast<float>(te),
                       .density = {static_cast<float>(kf::mass_density_for(1.0e21, 6.5))}}}});
    plasma_module().elec_density(1) = 3.0e21F;
    module_hydro_grid& g = hydro_grid_module();
    g.num_dimensions = 1;
    g.num_nodes = 2;
    g.max_nodes_per_element = 2;
    allocate_r4_2d(g.node_position, "node_position", "bench", 2, 1, 0.0F);
    allocate_i4_2d(g.node_indices_for_element, "node_indices_for_element", "bench", 2, 1, -1);
    allocate_i4_1d(g.num_nodes_for_element, "num_nodes_for_element", "bench", 1, 2);
    // One cell from 0 to 0.01; the first node keeps the 0 that the allocation filled in.
    g.node_position(2, 1) = 0.01F;
    g.node_indices_for_element(1, 1) = 1;
    g.node_indices_for_element(2, 1) = 2;
}

void bench_zone_opacities(benchmark::State& state)
{
    engine_error_state = engine_error_record{};
    opacity_transitions_module().voigt_split_switch = 1;
    connect_opacities();
    const model_and_populations m = ch_model();
    load_zone(m);
    const auto n = static_cast<std::int32_t>(state.range(0));
    std::vector<double> energies(static_cast<std::size_t>(n));
    // Energies rise by a constant factor from 1 to 5000. The divisor is a double, which avoids
    // integer division, and n must be at least 2.
    for (std::int32_t i = 0; i < n; ++i) energies[static_cast<std::size_t>(i)] = std::pow(5000.0, i / (n - 1.0));
    std::vector<double> opacity(energies.size()), emissivity(energies.size()), scattering(energies.size());
    for (auto _ : state) {
        calc_zone_opacities(1, n, energies.data(), m.populations.data(), 1, 1, opacity.data(), emissivity.data(),
                            scattering.data(), nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(opacity.data());
    }
    // Checked once after the loop, so the check is not timed and a failed run does not pass for a
    // fast one.
    if (engine_error_state.error_flag) state.SkipWithError("the zone failed");
    state.SetComplexityN(n);
}
BENCHMARK(bench_zone_opacities)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
