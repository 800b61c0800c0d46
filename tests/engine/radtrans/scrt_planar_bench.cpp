// Cost of the XY and pie-slice short characteristics on n x n meshes of a
// 1 cm square with irregular spacing: the sweep at one photon energy (per
// ray), the set-up, and a block of 64 photon energies on several threads,
// each with its own scratch. The pie-slice cases are slice 1 of four and
// report the share of boundary sides and their mean number of crossed
// cells.

#include "engine/radtrans/scrt_sweep.h"
#include "tests/engine/radtrans/energy_block_bench.h"
#include "tests/engine/radtrans/scrt_planar_fixture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// n + 1 nodes from 0 to 1, spaced unevenly but in order.
std::vector<double> irregular_nodes(std::int32_t n)
{
    std::vector<double> nodes;
    for (std::int32_t i = 0; i <= n; ++i)
        nodes.push_back((i + 0.2 * std::sin(6.0 * std::numbers::pi * i / n)) / n);
    return nodes;
}

mesh_2d::mesh_spec bench_mesh(std::int32_t n, bool pie_slices)
{
    const mesh_2d::mesh_spec xy = scrt_planar::xy_mesh(irregular_nodes(n), irregular_nodes(n));
    return pie_slices ? scrt_planar::pie(xy, 4) : xy;
}

scrt_planar::fields energy_fields(const mesh_2d::mesh_spec& mesh, std::size_t energy)
{
    const auto kappa = 2.0F + static_cast<float>(energy % 11);
    return scrt_planar::fields(mesh, kappa, 0.5F, [energy](std::int32_t, scrt_planar::centre c) {
        return 1.0 + c.x + 0.01 * static_cast<double>(energy % 17) * c.y;
    });
}

const scrt_sweep_plan& plan_of(bool pie_slices)
{
    return pie_slices ? scrt_2dpi_plan() : scrt_2dxy_plan();
}

bool sweep(bool pie_slices, scrt_planar::fields& e, scrt_sweep_scratch& scratch)
{
    const scrt_sweep_plan& plan = plan_of(pie_slices);
    return static_cast<bool>(
        scrt_sweep_energy(plan, e.source.data(), e.kappa.data(), e.sigma.data(), e.mean.data(), scratch.views(plan)));
}

// The share of sides that end at the boundary and their mean number of
// cells crossed beyond the chord.
void report_boundary_sides(benchmark::State& state)
{
    const scrt_sweep_plan& plan = scrt_2dpi_plan();
    double sides = 0.0;
    double cells = 0.0;
    for (const scrt_side_plan* side : {&plan.before, &plan.after})
        for (std::size_t slot = 0; slot < side->last_cell.size(); ++slot)
            if (side->last_cell[slot] == -1) {
                ++sides;
                cells += side->count[slot] - 1;
            }
    state.counters["boundary_side_share"] = sides / (2.0 * plan.num_rays());
    state.counters["boundary_side_cells"] = sides > 0 ? cells / sides : 0.0;
}

void bench_scrt_planar_sweep(benchmark::State& state, bool pie_slices)
{
    const auto n = static_cast<std::int32_t>(state.range(0));
    const mesh_2d::mesh_spec mesh = bench_mesh(n, pie_slices);
    if (!scrt_planar::set_up(mesh, static_cast<std::int32_t>(state.range(1)))) {
        state.SkipWithError(std::string(engine_error_state.trimmed_message()).c_str());
        return;
    }
    scrt_planar::fields e = energy_fields(mesh, 0);
    scrt_sweep_scratch scratch;
    for (auto _ : state) {
        if (!sweep(pie_slices, e, scratch)) state.SkipWithError("sweep failed");
        benchmark::DoNotOptimize(e.mean.data());
    }
    const double rays = plan_of(pie_slices).num_rays();
    state.counters["rays"] = rays;
    state.counters["s_per_ray"] =
        benchmark::Counter(rays, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (pie_slices) report_boundary_sides(state);
    scrt_planar::tear_down();
}

void bench_scrt_planar_setup(benchmark::State& state, bool pie_slices)
{
    const mesh_2d::mesh_spec mesh = bench_mesh(static_cast<std::int32_t>(state.range(0)), pie_slices);
    for (auto _ : state)
        if (!scrt_planar::set_up(mesh, static_cast<std::int32_t>(state.range(1))))
            state.SkipWithError(std::string(engine_error_state.trimmed_message()).c_str());
    state.counters["rays"] = plan_of(pie_slices).num_rays();
    scrt_planar::tear_down();
}

// 64 photon energies of a 40 x 40 mesh (order 4) shared among the threads.
void bench_scrt_planar_energy_block(benchmark::State& state, bool pie_slices)
{
    constexpr std::size_t energies = 64;
    const mesh_2d::mesh_spec mesh = bench_mesh(40, pie_slices);
    if (!scrt_planar::set_up(mesh, 4)) {
        state.SkipWithError(std::string(engine_error_state.trimmed_message()).c_str());
        return;
    }
    std::vector<scrt_planar::fields> fields;
    for (std::size_t g = 0; g < energies; ++g) fields.push_back(energy_fields(mesh, g));
    time_energy_block<scrt_sweep_scratch>(state, energies, [&](std::size_t g, scrt_sweep_scratch& scratch) {
        return sweep(pie_slices, fields[g], scratch);
    });
    scrt_planar::tear_down();
}

}  // namespace

BENCHMARK_CAPTURE(bench_scrt_planar_sweep, xy, false)
    ->ArgsProduct({{10, 20, 40, 80}, {4, 8}})
    ->Unit(benchmark::kMillisecond);
// On the 10 x 10 slice a line leaves its own cell where the grid reports a
// clone, which the pie set-up refuses; the pie cases start at 20 x 20.
BENCHMARK_CAPTURE(bench_scrt_planar_sweep, pie, true)
    ->ArgsProduct({{20, 40, 80}, {4, 8}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bench_scrt_planar_setup, xy, false)
    ->ArgsProduct({{10, 20, 40, 80}, {4}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(bench_scrt_planar_setup, pie, true)
    ->ArgsProduct({{20, 40, 80}, {4}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(bench_scrt_planar_energy_block, xy, false)->Apply(energy_block_threads);
BENCHMARK_CAPTURE(bench_scrt_planar_energy_block, pie, true)->Apply(energy_block_threads);
