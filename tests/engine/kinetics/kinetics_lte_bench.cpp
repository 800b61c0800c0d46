// Cost of LTE zone solves as the level count grows, and of the gas minimum
// conditions as the number of materials grows.

#include "engine/kinetics/gas_minimum_conditions.h"
#include "engine/kinetics/zone_populations.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "tests/support/kinetics_fixture.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace kf = kinetics_fixture;

namespace {

// One gas of ten stages sharing `levels` levels; the ten stages hold
// ionisation energies of 15 eV per charge and excited levels spread below.
kf::atomic_model ten_stage_gas(int levels)
{
    kf::atomic_model gas;
    gas.izgas = {9};
    // Whole-number division: 50 levels give 5 per stage, any remainder is dropped, and fewer than
    // 10 give an empty gas.
    const int per_stage = levels / 10;
    double ground = 0.0;
    for (int s = 1; s <= 10; ++s) {
        for (int i = 0; i < per_stage; ++i)
            gas.levels.push_back({.gas = 1, .stage = s, .statwt = 2.0 * (i + 1), .energy = ground + 0.8 * i * s,
                                  .enbind = 0.5 * s * s / ((i + 1.0) * (i + 1.0)), .elradm = 1.5 * (i + 1) / s});
        // Each stage's ground lies above the last by 15 eV times the stage number, so stages 1 to
        // 4 start at 0, 15, 45 and 90 eV. The third excited level of stage 2 is then at 15 + 0.8 *
        // 3 * 2 = 19.8 eV.
        ground += 15.0 * s;
    }
    return gas;
}

// Builds hydrogen zones that each hold exactly one material, taken in turn; 8 materials over 1000
// zones get 125 zones each. The zones' temperatures and densities do not depend on the number of
// materials, so a change in run time comes from the material count alone. There must be at least
// one material, because the zone number is reduced modulo that count.
void hydrogen_plasma(int materials, int zones)
{
    kf::plasma p;
    for (int m = 0; m < materials; ++m) p.materials.push_back({.atomic_weight = 1.0, .gases = {1}, .fractions = {1.0}});
    for (int k = 0; k < zones; ++k) {
        kf::zone z{.te = 1.0F + 0.01F * static_cast<float>(k), .ti = 1.0F, .density = {}};
        // Every material needs an entry, so the absent ones are set to zero before the zone's own
        // is filled in.
        z.density.assign(static_cast<std::size_t>(materials), 0.0F);
        z.density[static_cast<std::size_t>(k % materials)] = static_cast<float>(kf::mass_density_for(1e18, 1.0));
        p.zones.push_back(z);
    }
    kf::load_plasma(p);
}

void bench_kinetics_lte_zone_solve(benchmark::State& state)
{
    // The model switches are global, so they are set here and not left to whichever benchmark ran
    // before.
    kinetics_settings().cont_lowering_model = 0;
    kinetics_settings().dca_population_model = 0;
    kf::load_atomic_model(ten_stage_gas(static_cast<int>(state.range(0))));
    kf::load_plasma({.materials = {{.atomic_weight = 20.0, .gases = {1}, .fractions = {1.0}}},
                     .zones = {{.te = 50.0F, .ti = 50.0F, .density = {1e-3F}}}});
    // Sized after the model is loaded, since the level count comes from it.
    std::vector<double> p(static_cast<std::size_t>(atomic_module().num_levels));
    for (auto _ : state) {
        double ne = 0.0;
        // Clears the error record for each solve, so no iteration starts with an error from the
        // one before; this small cost is part of the timing.
        engine_error_state = engine_error_record{};
        calc_lte_pops_n_elec_dens(1, ne, p.data());
        benchmark::DoNotOptimize(ne);
    }
    // One zone is solved per iteration, so iterations over elapsed time is the solve rate.
    state.counters["zone_solves_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
}
// Multiples of ten, so the ten stages share the levels without remainder.
BENCHMARK(bench_kinetics_lte_zone_solve)->Arg(50)->Arg(100)->Arg(200)->Arg(400);

// Times init3 on 1000 hydrogen zones with 1 and 8 materials. Model and plasma are loaded once
// outside the loop, so only init3 and the error reset are measured.
void bench_kinetics_lte_init3(benchmark::State& state)
{
    kinetics_settings().cont_lowering_model = 0;
    kinetics_settings().dca_population_model = 0;
    kf::load_atomic_model(kf::hydrogen_three_levels());
    hydrogen_plasma(static_cast<int>(state.range(0)), 1000);
    for (auto _ : state) {
        engine_error_state = engine_error_record{};
        init3();
    }
}
BENCHMARK(bench_kinetics_lte_init3)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
