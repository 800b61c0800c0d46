// Cost of the one-dimensional transfer per photon energy: the planar solver
// against the zones, the spherical one against the points on all rays, and
// a block of energies on several threads.

#include "engine/radtrans/transfer_1d.h"
#include "engine/state/engine_threads.h"
#include "engine/state/engine_workers.h"
#include "transfer_1d_fixture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace t1 = transfer_1d_test;

namespace {

// Optical depths spread over five decades, sources of order 1.
void zone_values(std::size_t zones, std::vector<double>& dtau, std::vector<double>& s)
{
    dtau.resize(zones);
    s.resize(zones);
    for (std::size_t k = 0; k < zones; ++k) {
        // The exponent runs from -3 at k = 0 through -0.5 at k = 48 to 2 at k = 96, then starts
        // again at k = 97, so a depth of 100 sits next to one of 0.001.
        dtau[k] = std::pow(10.0, -3.0 + 5.0 * static_cast<double>(k % 97) / 96.0);
        // Stays between 0.5 and 1.5, so no source is zero or negative.
        s[k] = 1.0 + 0.5 * std::sin(0.1 * static_cast<double>(k));
    }
}

void set_up(std::int32_t geometry, std::int32_t zones, std::int32_t rr1, std::int32_t rr2, benchmark::State& state)
{
    engine_error_state = engine_error_record{};
    t1::load_unit_zones(geometry, zones);
    // SkipWithError only marks the state and does not leave the caller, whose timed loop then runs
    // no iterations.
    if (!t1::set_up_transfer(rr1, rr2)) state.SkipWithError("set-up failed");
}

void bench_radtrans_1d_planar(benchmark::State& state)
{
    const auto zones = static_cast<std::int32_t>(state.range(0));
    set_up(111, zones, 5, 0, state);
    // h has one value more than there are zones; j comes first in the declaration because lambda
    // and h take their sizes from it.
    std::vector<double> dtau, s, j(static_cast<std::size_t>(zones)), lambda(j.size()), h(j.size() + 1);
    zone_values(j.size(), dtau, s);
    for (auto _ : state) {
        ang_averaged_1d_planar(dtau.data(), s.data(), 1.0, 0.5, j.data(), lambda.data(), h.data());
        benchmark::DoNotOptimize(j.data());
    }
    state.counters["zones"] = zones;
    // The rate flag gives zones times iterations over elapsed time, and kInvert turns that into
    // seconds per zone: 100 iterations over 1000 zones in 0.2 s give 2e-6 s.
    state.counters["time_per_zone"] = benchmark::Counter(
        zones, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void bench_radtrans_1d_sphere(benchmark::State& state)
{
    const auto zones = static_cast<std::int32_t>(state.range(0));
    const auto rays = static_cast<std::int32_t>(state.range(1));
    set_up(131, zones, 0, rays, state);
    std::vector<double> dtau, s, j(static_cast<std::size_t>(zones)), lambda(j.size()), h(j.size() + 1);
    zone_values(j.size(), dtau, s);
    double points = 0.0;
    // Sums over the rays the set-up actually made, which is why it runs after set_up and does not
    // use the requested count. The total is the work of one solve, since rays differ in their
    // number of points.
    for (std::int32_t r = 1; r <= photon_grid_module().num_impact_params; ++r)
        points += ray_grid_1d().ray_1d_num_pts(r);
    for (auto _ : state) {
        ang_averaged_1d_sph_cyl(dtau.data(), s.data(), 1.0, 0.0, j.data(), lambda.data(), h.data());
        benchmark::DoNotOptimize(j.data());
    }
    state.counters["ray_points"] = points;
    state.counters["time_per_point"] = benchmark::Counter(
        points, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 1024 energies through 1000 planar zones on 1, 2 and 4 threads, each
// energy solved by one thread, as the rate passes solve them.
void bench_radtrans_1d_planar_energies(benchmark::State& state)
{
    constexpr std::int32_t zones = 1000;
    constexpr std::int32_t energies = 1024;
    set_up(111, zones, 5, 0, state);
    std::vector<double> one_dtau, one_s;
    zone_values(zones, one_dtau, one_s);
    std::vector<double> dtau, s;
    for (std::int32_t f = 0; f < energies; ++f)
        for (std::size_t k = 0; k < one_dtau.size(); ++k) {
            // Each energy gets its own optical depths, from the base values at f = 0 up to 2.023
            // times them at f = 1023, while the sources stay the same.
            dtau.push_back(one_dtau[k] * (1.0 + 0.001 * f));
            s.push_back(one_s[k]);
        }
    std::vector<double> j(static_cast<std::size_t>(zones) * energies);
    const auto threads = static_cast<std::int32_t>(state.range(0));
    set_engine_thread_count(threads);
    for (auto _ : state) {
        for_each_item(energies, threads, [&](std::int64_t f, std::int32_t) {
            // Energy f owns the elements from f * 1000 to f * 1000 + 999 in all three arrays, so
            // threads write to separate slices of j and need no lock.
            const std::size_t at = static_cast<std::size_t>(f) * zones;
            solve_1d_mean_intensity(true, &dtau[at], &s[at], 0.0, 0.0, &j[at]);
        });
        benchmark::DoNotOptimize(j.data());
    }
    // The thread count is global, so it goes back to 1 for whatever runs next in this process.
    set_engine_thread_count(1);
    state.counters["threads"] = static_cast<double>(threads);
}

}  // namespace

BENCHMARK(bench_radtrans_1d_planar)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_radtrans_1d_sphere)
    ->Args({100, 10})
    ->Args({100, 100})
    ->Args({1000, 10})
    ->Args({1000, 1000})
    ->Unit(benchmark::kMicrosecond);
// Wall-clock time is needed here: the default CPU time covers the main thread and would miss work
// done on the others.
BENCHMARK(bench_radtrans_1d_planar_energies)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
