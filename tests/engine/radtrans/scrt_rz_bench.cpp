// Cost of the RZ short characteristics on n x n meshes of a 1 cm cylinder:
// the sweep at one photon energy (per ray, with the memory of the sweep
// records per ray), the set-up, and a block of 64 photon energies on
// several threads, each with its own scratch.

#include "engine/radtrans/scrt_sweep.h"
#include "tests/engine/radtrans/energy_block_bench.h"
#include "tests/engine/radtrans/scrt_rz_fixture.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

bool set_up_rays(std::int32_t n, std::int32_t order)
{
    return scrt_rz::set_up(mesh_2d::square(n, 1.0 / n), order);
}

scrt_rz::fields energy_fields(std::int32_t n, std::size_t energy)
{
    const auto kappa = 2.0F + static_cast<float>(energy % 11);
    return scrt_rz::fields(mesh_2d::square(n, 1.0 / n), kappa, 0.5F, [energy](scrt_rz::centre c) {
        return 1.0 + c.r + 0.01 * static_cast<double>(energy % 17) * c.z;
    });
}

bool sweep(scrt_rz::fields& e, scrt_sweep_scratch& scratch)
{
    const scrt_sweep_plan& plan = scrt_2drz_plan();
    return static_cast<bool>(
        scrt_sweep_energy(plan, e.source.data(), e.kappa.data(), e.sigma.data(), e.mean.data(), scratch.views(plan)));
}

void bench_scrt_rz_sweep(benchmark::State& state)
{
    const auto n = static_cast<std::int32_t>(state.range(0));
    if (!set_up_rays(n, static_cast<std::int32_t>(state.range(1)))) {
        state.SkipWithError("set-up failed");
        return;
    }
    scrt_rz::fields e = energy_fields(n, 0);
    scrt_sweep_scratch scratch;
    for (auto _ : state) {
        if (!sweep(e, scratch)) state.SkipWithError("sweep failed");
        benchmark::DoNotOptimize(e.mean.data());
    }
    const scrt_sweep_plan& plan = scrt_2drz_plan();
    const double rays = plan.num_rays();
    state.counters["rays"] = rays;
    state.counters["plan_bytes_per_ray"] = static_cast<double>(scrt_sweep_plan_bytes(plan)) / rays;
    state.counters["scratch_bytes_per_ray"] = 9.0 * sizeof(double);
    state.counters["s_per_ray"] =
        benchmark::Counter(rays, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    scrt_rz::tear_down();
}

void bench_scrt_rz_setup(benchmark::State& state)
{
    const auto n = static_cast<std::int32_t>(state.range(0));
    const auto order = static_cast<std::int32_t>(state.range(1));
    for (auto _ : state)
        if (!set_up_rays(n, order)) state.SkipWithError("set-up failed");
    state.counters["rays"] = scrt_2drz_plan().num_rays();
    scrt_rz::tear_down();
}

// 64 photon energies of a 40 x 40 mesh (order 4) shared among the threads.
void bench_scrt_rz_energy_block(benchmark::State& state)
{
    constexpr std::int32_t n = 40;
    constexpr std::size_t energies = 64;
    if (!set_up_rays(n, 4)) {
        state.SkipWithError("set-up failed");
        return;
    }
    std::vector<scrt_rz::fields> fields;
    for (std::size_t g = 0; g < energies; ++g) fields.push_back(energy_fields(n, g));
    time_energy_block<scrt_sweep_scratch>(
        state, energies, [&fields](std::size_t g, scrt_sweep_scratch& scratch) { return sweep(fields[g], scratch); });
    scrt_rz::tear_down();
}

}  // namespace

BENCHMARK(bench_scrt_rz_sweep)->ArgsProduct({{10, 20, 40, 80}, {4, 8}})->Unit(benchmark::kMillisecond);
BENCHMARK(bench_scrt_rz_setup)->ArgsProduct({{10, 20, 40, 80}, {4, 8}})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(bench_scrt_rz_energy_block)->Apply(energy_block_threads);
