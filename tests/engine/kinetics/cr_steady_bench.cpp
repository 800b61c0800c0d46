// bench_cr_steady: steady-state collisional-radiative zone solves of a
// synthetic gas of N levels in three ion stages (all bound-bound pairs
// within a stage, bound-free transitions to the next stage's ground), for
// N = 50..400 and 1, 16, 256 zones. Reports zone solves per second, the
// share of the zone time spent building the rate coefficients and the rate
// matrix (the engine's own timers of those routines against the wall clock)
// and the bytes held by the rate matrix and the dense-solve work arrays; a
// model of four such gases shows that the work arrays follow the largest
// gas.

#include "engine/atomic/transition_index.h"
#include "engine/atomic/transition_tracker.h"
#include "engine/kinetics/rate_matrix.h"
#include "engine/kinetics/steady_state_populations.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atomic.h"
#include "tests/engine/kinetics/thread_cpu_clock.h"
#include "tests/support/kinetics_fixture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kf = kinetics_fixture;

namespace {

constexpr double ionisation_energy[3] = {20.0, 45.0, 0.0};  // eV, stages 1 and 2

void add_gas(kf::atomic_model& model, std::int32_t gas, int levels)
{
    const auto first = static_cast<std::int32_t>(model.levels.size());
    const int per_stage = levels / 3;
    double ground = 0.0;
    std::vector<std::int32_t> stage_ground;
    for (int s = 1; s <= 3; ++s) {
        const int count = s < 3 ? per_stage : levels - 2 * per_stage;
        stage_ground.push_back(static_cast<std::int32_t>(model.levels.size()) + 1);
        for (int i = 0; i < count; ++i)
            model.levels.push_back({.gas = gas, .stage = s, .statwt = 2.0 * (i + 1),
                                    .energy = ground + 0.9 * ionisation_energy[0] * i / count});
        ground += ionisation_energy[s - 1];
    }
    stage_ground.push_back(first + levels + 1);
    for (int s = 0; s < 3; ++s) {
        for (std::int32_t u = stage_ground[s]; u < stage_ground[s + 1]; ++u) {
            for (std::int32_t l = stage_ground[s]; l < u; ++l)
                model.transitions.push_back({.type = 1, .upper = u, .lower = l,
                                             .etrans = model.levels[u - 1].energy - model.levels[l - 1].energy,
                                             .ln_collisional_excitation = std::log(1e-8F)});
            if (s < 2) {
                const std::int32_t ion = stage_ground[s + 1];
                model.transitions.push_back({.type = 6, .upper = ion, .lower = u,
                                             .etrans = model.levels[ion - 1].energy - model.levels[u - 1].energy,
                                             .ln_collisional_recombination = std::log(1e-30F)});
            }
        }
    }
}

void load_model(int gases, int levels, int zones)
{
    kf::atomic_model model;
    for (int g = 1; g <= gases; ++g) {
        model.izgas.push_back(6);
        add_gas(model, g, levels);
    }
    model.grid = {.temin = 0.1, .dlogte = 1.0, .ndatte = 4, .demin = 1e12, .dlogde = 3.0, .ndatde = 4};
    kf::load_atomic_model(model);
    const std::int32_t groups = atomic_module().num_levels;
    InitTransitionTrackers(TRANSITION_TABLE_POP, groups, std::vector<int>(static_cast<std::size_t>(groups), groups));
    for (std::size_t i = 0; i < model.transitions.size(); ++i)
        set_transition_index(model.transitions[i].upper, model.transitions[i].lower, static_cast<int>(i + 1));
    for (std::size_t i = 0; i < model.transitions.size(); ++i)
        for (std::int32_t k = 1; k <= 4; ++k) atdata_module().rdreca(k, static_cast<std::int32_t>(i + 1)) = std::log(1e-12F);
    kf::plasma p;
    kf::material m;
    m.atomic_weight = 12.0;
    for (int g = 1; g <= gases; ++g) {
        m.gases.push_back(g);
        m.fractions.push_back(1.0 / gases);
    }
    p.materials.push_back(m);
    for (int k = 0; k < zones; ++k)
        p.zones.push_back({.te = 10.0F + k % 7, .ti = 10.0F, .density = {static_cast<float>(kf::mass_density_for(1e20, 12.0))}});
    kf::load_plasma(p);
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
