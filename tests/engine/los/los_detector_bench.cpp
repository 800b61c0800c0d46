// Cost of the spherical-crystal reflection points: one Newton search per
// line of sight and source point, so the time should grow linearly with
// the number of lines of sight (10^3 to 10^4: a ratio near 10).

#include "detector_fixture.h"

#include "engine/los/detector_setup.h"
#include "engine/los/spherical_crystal.h"

#include <benchmark/benchmark.h>

namespace {

// A detector of n pixels (n a multiple of 10) 10 cm from the crystal,
// imaging a backlighter spot of 2 rings x 6 azimuths (7 source points).
void store_crystal_image(int n)
{
    int side = 10;
    while (n % (side * 10) == 0 && side * side * 10 <= n) side *= 10;
    didevod::test::store_detector({.projection = 3, .pixels_1 = side, .pixels_2 = n / side, .extent_1 = 0.5,
                                   .extent_2 = 0.5, .detector = {10, 0, 0}, .viewing = {0, 0, 0},
                                   .radial_points = 2, .azimuthal_points = 6, .spot_radius = 0.02,
                                   .exponent = 2.0});
    set_los_grid_positions();
}

void bench_crystal_points(benchmark::State& state)
{
    store_crystal_image(static_cast<int>(state.range(0)));
    if (engine_error_state.error_flag) {
        state.SkipWithError(std::string(engine_error_state.trimmed_message()).c_str());
        return;
    }
    for (auto _ : state) {
        set_sph_xtal_reflection_pts();
        benchmark::DoNotOptimize(detector_values().pos_refl_sph_xtal.data());
    }
    state.counters["reflection_points"] =
        static_cast<double>(detector_values().num_los) * detector_values().num_rays_per_los;
}
BENCHMARK(bench_crystal_points)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
