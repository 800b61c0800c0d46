// Cost of the non-local photo-rates on a 100-zone slab with 1800 lines
// (log-uniform over 10..5000 eV) and 200 edges: the zone pass, the
// transfer and the rate pass timed apart, the rate pass against the plain
// transcription, with lines that no grid energy reaches, and the transfer
// plus rate pass on 1 and 4 threads.

#include "engine/radtrans/nonlocal_rates.h"
#include "engine/radtrans/photo_rate_integrals.h"
#include "engine/radtrans/rate_grid_optics.h"
#include "engine/radtrans/transfer_1d.h"
#include "engine/runtime/active_counts.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_threads.h"
#include "engine/state/engine_workers.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_photoiz_xsec.h"
#include "rate_fixture.h"
#include "tests/support/literal_photo_rates.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace rf = rate_fixture;
namespace kf = kinetics_fixture;

namespace {

// Measures stages of one calculation in isolation and then the whole call, on synthetic input. A
// shared set-up fills the engine's global modules with plasma, atomic model, energy grid and
// opacity source; tables that a stage needs on top are allocated after it and before the timing
// loop. The transfer and the rate pass run on made-up fields instead of each other's output, so
// neither timing contains the other stage. Benchmarks that choose a thread count put it back to 0
// at the end, because the setting is global and would carry over into the next one.
constexpr std::int32_t zones = 100;

// lines: 1800 log-uniform lines over 10..5000 eV, plus `unreached` lines
// above the grid; 200 edges log-uniform over 10..3000 eV.
kf::atomic_model many_transitions(std::int32_t unreached)
{
    // Only the levels of the hydrogen model are kept; its own transitions make way for the
    // synthetic ones.
    kf::atomic_model m = kf::hydrogen_three_levels();
    m.transitions.clear();
    // The exponent runs from 0 to 1, so i = 0 gives 10 eV and i = 1799 gives 10 * 500 = 5000 eV.
    for (std::int32_t i = 0; i < 1800; ++i)
        m.transitions.push_back({.type = 1, .upper = 2, .lower = 1, .etrans = 10.0 * std::pow(500.0, i / 1799.0),
                                 .oscstr = 0.1});
    // These start at 2.0e5 eV, far above the 6000 eV passed as the upper end of the grid in
    // set_up, and differ in energy so that no two coincide.
    for (std::int32_t i = 0; i < unreached; ++i)
        m.transitions.push_back({.type = 1, .upper = 2, .lower = 1, .etrans = 2.0e5 * (1.0 + 1e-3 * i), .oscstr = 0.1});
    for (std::int32_t i = 0; i < 200; ++i) {
        const double edge = 10.0 * std::pow(300.0, i / 199.0);
        m.transitions.push_back({.type = 6, .upper = 3, .lower = 1, .etrans = edge,
                                 .hvedge = static_cast<float>(edge), .pixs0 = 1.0e-18F});
    }
    return m;
}

// Keeps the opacity work small so that the engine's own loops dominate the timing. The three
// unnamed trailing outputs are not written. For zone 1 at 100 eV, kappa is 50 * 1.01 / 2 = 25.25.
void cheap_opacities(const std::int32_t& zone, const std::int32_t& n, const double* energies, const double*,
                     const std::int32_t&, const std::int32_t&, double* kappa, double* eta, double* sigma, double*,
                     double*, double*)
{
    for (std::int32_t k = 0; k < n; ++k) {
        kappa[k] = 50.0 * (1.0 + 0.01 * zone) / (1.0 + 0.01 * energies[k]);
        // The ratio eta / kappa is 1.0e-3 everywhere, the same value the transfer benchmark uses
        // as its source.
        eta[k] = kappa[k] * 1.0e-3;
        sigma[k] = 0.5;
    }
}

void set_up(std::int32_t energies, std::int32_t unreached)
{
    rf::plasma_setup s;
    // The bound is inclusive: 100 zones need 101 nodes.
    for (std::int32_t k = 0; k <= zones; ++k) s.nodes.push_back(0.01F * static_cast<float>(k));
    for (std::int32_t k = 0; k < zones; ++k) s.zones.push_back({.te = 50.0F + k, .ti = 40.0F + k});
    rf::load_plasma(s);
    kf::load_atomic_model(many_transitions(unreached));
    run_allocation_routine("alloc_initial_module_rate_coefs");
    rate_coefs_module().photoexcitation_model_for_gas(1) = 2;
    rate_coefs_module().photoionization_model_for_gas(1) = 101;
    rf::load_plasma(s);
    // Runs after the last plasma load and covers the active transitions, giving each the same rate
    // coefficients and a width of a thousandth of its energy, 1 eV for a line at 1000 eV.
    for (std::int32_t t = 1; t <= active_num_trans(); ++t) {
        rate_coefs_module().einblu(t) = 1.0e9;
        rate_coefs_module().einbul(t) = 1.0e9;
        atrans_module().widdop(t) = static_cast<float>(1.0e-3 * atrans_module().etrans(t));
        atrans_module().avoigt(t) = 0.01;
    }
    rf::load_log_grid(energies, 5.0, 6000.0);
    set_rate_grid_opacity_source(&cheap_opacities);
}

// The field of the block: one value per zone and energy.
std::vector<double> field(std::int32_t n)
{
    std::vector<double> j(static_cast<std::size_t>(zones) * static_cast<std::size_t>(n));
    // Values cycle through seven steps from 1.0e-3 to 1.6e-3. As 100 is not a multiple of 7, the
    // cycle shifts by two from one energy to the next, so neighbouring energies differ.
    for (std::size_t i = 0; i < j.size(); ++i) j[i] = 1.0e-3 * (1.0 + 0.1 * static_cast<double>(i % 7));
    return j;
}

void clear_rates()
{
    for (engine_array<float, 2>* r : {&rate_coefs_module().phot_rate_up, &rate_coefs_module().phot_rate_dn,
                                      &rate_coefs_module().spon_rate_dn, &rate_coefs_module().bb_profile_norm})
        r->fill(0.0F);
}

void bench_nonlocal_rates_zone_pass(benchmark::State& state)
{
    const auto n = static_cast<std::int32_t>(state.range(0));
    set_up(n, 0);
    engine_array<double, 2> dtau("dtau"), source("source");
    // Allocated once outside the loop, so the timing holds the pass and not the allocation.
    allocate_r8_2d(dtau, "dtau", "bench", zones, n, 0.0);
    allocate_r8_2d(source, "source", "bench", zones, n, 0.0);
    allocate_r4_2d(photon_grid_module().opac_all_zones, "opac_all_zones", "bench", zones, n, 0.0);
    allocate_r4_2d(photon_grid_module().scat_all_zones, "scat_all_zones", "bench", zones, n, 0.0);
    for (auto _ : state) benchmark::DoNotOptimize(calc_rate_grid_zone_optics(n, dtau, source));
}

void bench_nonlocal_rates_transfer(benchmark::State& state)
{
    const auto n = static_cast<std::int32_t>(state.range(0));
    set_engine_thread_count(static_cast<std::int32_t>(state.range(1)));
    set_up(n, 0);
    std::vector<double> dtau(static_cast<std::size_t>(zones * n), 0.3), s(dtau.size(), 1.0e-3), j(dtau.size());
    for (auto _ : state)
        for_each_item(n, engine_thread_count(), [&](std::int64_t f, std::int32_t) {
            // Item f is one energy, whose 100 zones lie side by side. Each item writes its own
            // stretch of j, so threads never share an element.
            const std::size_t at = static_cast<std::size_t>(f) * zones;
            solve_1d_mean_intensity(true, &dtau[at], &s[at], 0.0, 0.0, &j[at]);
        });
    set_engine_thread_count(0);
}

// range(1): 0 the hoisted pass, 1 the plain transcription; range(2): lines
// that no grid energy reaches; range(3): threads.
void bench_nonlocal_rates_rate_pass(benchmark::State& state)
{
    const auto n = static_cast<std::int32_t>(state.range(0));
    set_engine_thread_count(static_cast<std::int32_t>(state.range(3)));
    set_up(n, static_cast<std::int32_t>(state.range(2)));
    module_atomic& a = atomic_module();
    // The rate pass runs here without the whole call, so these tables per level and zone are
    // filled by hand with a flat 1 and 0.
    allocate_r4_2d(a.ocprob_tot, "ocprob_tot", "bench", a.num_levels, zones, 1.0);
    allocate_r4_2d(a.declow_tot, "declow_tot", "bench", a.num_levels, zones, 0.0);
    const std::vector<double> j = field(n);
    const module_photon_grid& g = photon_grid_module();
    for (auto _ : state) {
        // Sits inside the timed loop, so both variants pay for it and each iteration starts from
        // zero rates.
        clear_rates();
        if (state.range(1) == 1) {
            for (std::int32_t k = 1; k <= n; ++k)
                literal_rate_freq_integrals(g.rad_rate_phot_energy(k), g.rad_rate_phot_en_wt(k),
                                            j.data() + static_cast<std::size_t>(zones) * (k - 1));
        } else {
            // Built and prepared anew in each iteration, so the preparation counts towards the
            // hoisted pass's time.
            photo_rate_pass pass;
            if (!pass.prepare()) state.SkipWithError("maps refused");
            for (std::int32_t first = 1; first <= n; first += 64) {
                // The last block may be short: with n = 1000 it starts at 961 and holds 40
                // energies. Since first counts from 1, the field offset uses first - 1, and block
                // two starts at element 6400.
                const auto count = static_cast<std::size_t>(std::min(64, n - first + 1));
                pass.add_energies({&g.rad_rate_phot_energy(first), count}, {&g.rad_rate_phot_en_wt(first), count},
                                  j.data() + static_cast<std::size_t>(zones) * (first - 1));
            }
        }
    }
    set_engine_thread_count(0);
}

// The whole call (zone pass with the cheap opacities included).
void bench_nonlocal_rates_call(benchmark::State& state)
{
    const auto n = static_cast<std::int32_t>(state.range(0));
    set_engine_thread_count(static_cast<std::int32_t>(state.range(1)));
    set_up(n, 0);
    for (auto _ : state) calc_rad_rates_nonlocal();
    // Checked once after the loop, outside the timing.
    if (engine_error_state.error_flag) state.SkipWithError("the call failed");
    set_engine_thread_count(0);
}

}  // namespace

BENCHMARK(bench_nonlocal_rates_zone_pass)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(bench_nonlocal_rates_transfer)->Args({1000, 1})->Args({5000, 1})->Args({5000, 4})->Unit(benchmark::kMillisecond);
// Arguments are energies, variant, unreached lines and threads. Against the second row, the third
// changes only the variant, the fourth only adds 2000 unreached lines and the fifth only raises
// the threads.
BENCHMARK(bench_nonlocal_rates_rate_pass)
    ->Args({1000, 0, 0, 1})
    ->Args({5000, 0, 0, 1})
    ->Args({5000, 1, 0, 1})
    ->Args({5000, 0, 2000, 1})
    ->Args({5000, 0, 0, 4})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bench_nonlocal_rates_call)->Args({5000, 1})->Args({5000, 4})->Unit(benchmark::kMillisecond);
