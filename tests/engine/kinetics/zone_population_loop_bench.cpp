// bench_zone_population_loop: the local populations of a step on 1, 2, 4 and
// 8 worker threads: 1,000 zones of a 100-level gas in steady state
// (collisional-radiative) and 10,000 zones in LTE, Te from 5 to 60 eV.
// Wall-clock time per loop; the speed-up of n threads is the one-thread
// time over the n-thread time of the same method.

#include "engine/kinetics/steady_state_populations.h"
#include "engine/kinetics/zone_population_loop.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/engine_threads.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_rate_coefs.h"
#include "tests/engine/kinetics/synthetic_cr_gas.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void bench_zone_population_loop(benchmark::State& state)
{
    const bool steady_state = state.range(0) == 1;
    const int zones = steady_state ? 1000 : 10000;
    const auto threads = static_cast<std::int32_t>(state.range(1));
    std::string log;
    didevod::fortran::capture_standard_output(&log);
    engine_error_state = engine_error_record{};
    kinetics_settings_type& k = kinetics_settings();
    k.coll_exc_multiplier = k.coll_iz_multiplier = k.spont_emis_multiplier = 1.0;
    k.rad_rec_multiplier = k.autoiz_diel_rec_multiplier = 1.0;
    k.cont_lowering_model = -1;
    k.dca_population_model = steady_state ? 1 : 0;
    run_switches() = run_switches_type{};
    run_switches().popul_soln_method = 1;
    run_state().local_pops_ready = false;
    rate_coefs_module().hot_elec_model = 0;
    synthetic_cr_gas::load_model(1, 100);
    synthetic_cr_gas::load_plasma(1, zones, [](int z) { return 5.0F + 55.0F * static_cast<float>(z % 101) / 100.0F; });
    set_engine_thread_count(threads);
    for (auto _ : state) {
        const bool complete = solve_zone_populations(
            zones, [](std::int32_t z) { return z; }, [](std::int32_t, double, const double*) { return true; });
        if (!complete) {
            state.SkipWithError(std::string(engine_error_state.trimmed_message()).c_str());
            break;
        }
        log.clear();
    }
    state.counters["zones_per_s"] =
        benchmark::Counter(static_cast<double>(zones), benchmark::Counter::kIsIterationInvariantRate);
    set_engine_thread_count(0);
    didevod::fortran::capture_standard_output(nullptr);
}

}  // namespace

// range(0): 1 steady state, 0 LTE; range(1): threads.
BENCHMARK(bench_zone_population_loop)
    ->ArgsProduct({{1, 0}, {1, 2, 4, 8}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
