// bench_cr_steady: steady-state collisional-radiative zone solves of a
// synthetic gas of N levels in three ion stages (all bound-bound pairs
// within a stage, bound-free transitions to the next stage's ground), for
// N = 50..400 and 1, 16, 256 zones. Reports zone solves per second, the
// share of the zone time spent building the rate coefficients and the rate
// matrix (the engine's own timers of those routines against the wall clock)
// and the bytes held by the rate matrix and the dense-solve work arrays; a
// model of four such gases shows that the work arrays follow the largest
// gas.

#include "engine/kinetics/rate_matrix.h"
#include "engine/kinetics/steady_state_populations.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_atomic.h"
#include "tests/engine/kinetics/synthetic_cr_gas.h"
#include "tests/engine/kinetics/thread_cpu_clock.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

void load_model(int gases, int levels, int zones)
{
    synthetic_cr_gas::load_model(gases, levels);
    synthetic_cr_gas::load_plasma(gases, zones, [](int k) { return 10.0F + static_cast<float>((k - 1) % 7); });
}

constexpr std::int32_t timer_slot_set_rate_coefs = 26;
constexpr std::int32_t timer_slot_rate_matrix = 28;

// The engine timers' clock: this thread's CPU time in microseconds.
timer_clock_reading microsecond_clock()
{
    const auto now = static_cast<std::int64_t>(1e6 * thread_cpu_seconds());
    return {static_cast<std::int32_t>(now % std::numeric_limits<std::int32_t>::max()), 1000000,
            std::numeric_limits<std::int32_t>::max()};
}

void bench_cr_steady(benchmark::State& state)
{
    const int levels = static_cast<int>(state.range(0)), zones = static_cast<int>(state.range(1));
    const int gases = static_cast<int>(state.range(2));
    std::string log;
    didevod::fortran::capture_standard_output(&log);
    engine_error_state = engine_error_record{};
    load_model(gases, levels, zones);
    release_rate_eqn_arrays();
    release_lapack_work();
    const std::vector<double> shares(static_cast<std::size_t>(gases), 1.0 / gases);
    std::vector<double> populations(static_cast<std::size_t>(atomic_module().num_levels));
    set_timer_clock(&microsecond_clock);
    init_timers();
    const double started = thread_cpu_seconds();
    for (auto _ : state) {
        for (std::int32_t k = 1; k <= zones; ++k) {
            double ne = 0.0;
            const double te = 10.0 + (k - 1) % 7;
            solve_stat_eq_eqns(k, te, te, 1e20, shares.data(), 0.0, populations.data(), ne);
            if (engine_error_state.error_flag) {
                state.SkipWithError(std::string(engine_error_state.trimmed_message()).c_str());
                break;
            }
            log.clear();
        }
    }
    const double whole = thread_cpu_seconds() - started;
    const double building = 1e-6 * (static_cast<double>(timer_ticks(timer_slot_set_rate_coefs)) +
                                    static_cast<double>(timer_ticks(timer_slot_rate_matrix)));
    set_timer_clock(nullptr);
    state.counters["matrix_build_share"] = building / whole;
    state.counters["zone_solves_per_s"] = benchmark::Counter(static_cast<double>(zones), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["req_coef_bytes"] = static_cast<double>(req_coef_bytes());
    state.counters["solve_work_bytes"] = static_cast<double>(lapack_work_bytes());
    didevod::fortran::capture_standard_output(nullptr);
}

}  // namespace

BENCHMARK(bench_cr_steady)
    ->ArgsProduct({{50, 100, 200, 400}, {1, 16, 256}, {1}})
    ->Args({100, 1, 4})
    ->Unit(benchmark::kMillisecond);
