// Cost of the spectral grid against the number of lines: random energies
// and strengths spread over ten decades, one species.

#include "engine/photon_mesh/mesh_storage.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/state/engine_error.h"
#include "tests/engine/photon_mesh/mesh_test_model.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

// Times meshhv_lm for a growing number of random lines, which are made and loaded once, before the
// timed loop. Each pass sets the grid again and rebuilds it, and the counters report what the last
// build left in the shared mesh state.
void BM_SpectralGrid(benchmark::State& state)
{
    const auto n = static_cast<int>(state.range(0));
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> energy(10.0, 9000.0);
    std::uniform_real_distribution<double> decades(0.0, 10.0);
    std::vector<mesh_test::line> lines;
    // Strengths run from 1 down to about 1e-10, so they stay above the min_line_strength of 1e-12
    // set below.
    for (int k = 0; k < n; ++k)
        lines.push_back({.energy = energy(random), .hwhm = 0.05, .strength = std::pow(10.0, -decades(random))});
    mesh_test::load_model(lines, {});
    for (auto _ : state) {
        // Inside the timed loop, so the reset is part of the measured time.
        mesh_test::set_grid({.hvmin = 1.0, .hvmax = 1.0e4, .nfrqff = 200, .nfline = 20, .nfcore = 7,
                             .min_line_strength = 1.0e-12});
        double time = 0.0;
        meshhv_lm(time);
        if (engine_error_state.error_flag) state.SkipWithError("grid not built");
    }
    state.counters["attempts"] = meshhv_lm_module().iteration_count;
    state.counters["points"] = num_photon_energies;
}

}  // namespace

BENCHMARK(BM_SpectralGrid)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
