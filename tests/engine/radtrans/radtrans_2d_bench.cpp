// Cost of the RZ long-characteristics transfer on n x n meshes of a 1 cm
// cylinder: the sweep at one photon energy (per ray and per kept segment,
// with the mean kept segments per ray), the ray-table set-up with the share
// of its zone sort, and a block of 64 photon energies on several threads.

#include "engine/radtrans/ray_sweep_2d.h"
#include "engine/radtrans/ray_table_2d.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_rays_2d.h"
#include "tests/engine/radtrans/energy_block_bench.h"
#include "tests/engine/radtrans/mesh_2d_fixture.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Loads an n x n mesh with cells of 1/n cm, so the cylinder keeps its size as n grows (n = 40
// gives 0.025 cm), then builds the ray table on it. The angle order goes into the settings first
// because set_rt_angle_grid_2D takes no arguments. The error record is cleared just before that
// call, so the result reports this build and not an earlier failure.
bool build_table(std::int32_t n, std::int32_t order)
{
    if (!mesh_2d::load_mesh(mesh_2d::square(n, 1.0 / n))) return false;
    kinetics_settings().rad_trans_2d_angle_model = order;
    engine_error_state = engine_error_record{};
    set_rt_angle_grid_2D();
    return !engine_error_state.error_flag;
}

// Averages over rays the segments that lie in a zone. A cell index of 0 marks a stretch outside
// all zones, so a ray through cells 1, 0, 2 counts 2 segments, not 3. Needs a built table with at
// least one ray.
double mean_kept_segments()
{
    const module_rays_2d& rays = rays_2d_module();
    double kept = 0;
    for (std::int32_t k = 1; k <= rays.num_rays_2d; ++k)
        for (std::int32_t j = 1; j <= rays.ray_2d_num_cells_intsected(k); ++j)
            if (rays.ray_2d_intsected_cell_index(j, k) > 0) kept += 1;
    return kept / rays.num_rays_2d;
}

// Source, opacities and mean intensities of one photon energy.
struct energy_fields {
    std::vector<double> source;
    std::vector<float> kappa, sigma;
    std::vector<double> mean;

    energy_fields(std::size_t zones, std::size_t energy)
        : source(zones), kappa(zones), sigma(zones), mean(zones)
    {
        for (std::size_t z = 0; z < zones; ++z) {
            source[z] = 1.0 + 0.01 * static_cast<double>((z + energy) % 17);
            // Steps of 7 modulo 11 make neighbouring zones differ strongly: at energy 0 the first
            // three get 2, 9 and 5. Values stay within 2 to 12, so no zone is transparent.
            kappa[z] = 2.0F + static_cast<float>((z * 7 + energy) % 11);
            sigma[z] = 0.5F;
        }
    }
    bool sweep(ray_sweep_scratch& scratch)
    {
        return sweep_2d_rays(source.data(), kappa.data(), sigma.data(), mean.data(), scratch);
    }
};

void bench_radtrans_2d_sweep(benchmark::State& state)
{
    const auto n = static_cast<std::int32_t>(state.range(0));
    if (!build_table(n, static_cast<std::int32_t>(state.range(1)))) {
        state.SkipWithError("ray table set-up failed");
        // The return is needed because SkipWithError does not leave the function, and the code
        // below relies on a complete ray table.
        return;
    }
    energy_fields fields(static_cast<std::size_t>(n * n), 0);
    // Declared outside the timed loop so that one scratch object serves all iterations.
    ray_sweep_scratch scratch;
    for (auto _ : state) {
        if (!fields.sweep(scratch)) state.SkipWithError("sweep failed");
        benchmark::DoNotOptimize(fields.mean.data());
    }
    const double rays = rays_2d_module().num_rays_2d;
    // Counted after the loop, so the walk over the whole table is not part of the measured time.
    const double segments = mean_kept_segments();
    state.counters["rays"] = rays;
    state.counters["mean_kept_segments"] = segments;
    state.counters["s_per_ray"] = benchmark::Counter(rays, benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
    // Mean segments per ray times rays gives back the total of kept segments, the work of one
    // sweep.
    state.counters["s_per_segment"] = benchmark::Counter(
        rays * segments, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void bench_radtrans_2d_setup(benchmark::State& state)
{
    const auto n = static_cast<std::int32_t>(state.range(0));
    const auto order = static_cast<std::int32_t>(state.range(1));
    // Every iteration reloads the mesh as well, so the time covers mesh loading plus the table
    // build.
    for (auto _ : state)
        if (!build_table(n, order)) state.SkipWithError("ray table set-up failed");
    state.counters["rays"] = rays_2d_module().num_rays_2d;
}

void bench_radtrans_2d_zone_sort(benchmark::State& state)
{
    const auto n = static_cast<std::int32_t>(state.range(0));
    // The sort is timed with only a mesh loaded and no ray table built; loading stays outside the
    // loop so that the sort alone is measured.
    if (!mesh_2d::load_mesh(mesh_2d::square(n, 1.0 / n))) {
        state.SkipWithError("mesh refused");
        return;
    }
    std::vector<std::int32_t> order;
    for (auto _ : state) {
        sort_zones_by_distance(order);
        benchmark::DoNotOptimize(order.data());
    }
}

// 64 photon energies of a 40 x 40 mesh (order 4) shared among the threads.
void bench_radtrans_2d_energy_block(benchmark::State& state)
{
    constexpr std::int32_t n = 40;
    constexpr std::size_t energies = 64;
    if (!build_table(n, 4)) {
        state.SkipWithError("ray table set-up failed");
        return;
    }
    std::vector<energy_fields> fields;
    for (std::size_t g = 0; g < energies; ++g) fields.emplace_back(static_cast<std::size_t>(n * n), g);
    // Work item g touches only fields[g] and the scratch it is handed, so items can run in any
    // order on any thread.
    time_energy_block<ray_sweep_scratch>(
        state, energies, [&fields](std::size_t g, ray_sweep_scratch& scratch) { return fields[g].sweep(scratch); });
}

}  // namespace

BENCHMARK(bench_radtrans_2d_sweep)->ArgsProduct({{10, 20, 40, 80}, {4, 8}})->Unit(benchmark::kMillisecond);
// Iterations(1) fixes a single pass, so the reported time is that of one build and not an average.
BENCHMARK(bench_radtrans_2d_setup)->ArgsProduct({{10, 20, 40, 80}, {4, 8}})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(bench_radtrans_2d_zone_sort)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);
BENCHMARK(bench_radtrans_2d_energy_block)->Apply(energy_block_threads);
