// How soon a stop can end the set-up of a large mesh: the longest stretch
// of the simulation-data phase (the mesh's checks, the ray geometry's
// tables, the previous step's grid taken apart and the volume-element grid
// built) in which no loop reports work, and so none looks at the abort
// request, in time on one engine thread. A stop waits about that long. The
// iterations after the first take the grid of the one before apart, as
// every step after a run's first does. A planar slab: each of its zones
// makes four grid nodes and five walls, the most a zone makes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/plasma_access.h"
#include "engine/hydro/simulation_data_phase.h"
#include "engine/hydro/spatial_grid.h"
#include "engine/los/connect_lines_of_sight.h"
#include "engine/runtime/engine_callbacks.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/engine_threads.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_hydro.h"
#include "grid_fixtures.h"
#include "engine/runtime/step_checks.h"

namespace {

double seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The longest time between two reports of work, and the work done before it.
struct stretch_meter {
    static inline double last = 0;
    static inline double longest = 0;
    static inline std::int64_t done = 0;
    static inline std::int64_t longest_after = 0;

    static void start()
    {
        last = seconds();
        longest = 0;
        done = 0;
        longest_after = 0;
    }
    static void report(std::int64_t units)
    {
        const double now = seconds();
        if (now - last > longest) {
            longest = now - last;
            longest_after = done;
        }
        last = now;
        done += units;
    }
    static void end() { report(0); }
};

// A planar slab of `zones` zones 50 microns thick, 100 eV, as the time
// interpolation leaves it in the engine.
void put_slab_in_engine(std::int32_t zones)
{
    auto& settings = hydro_input_settings();
    settings.time_dependent_run = 1;
    allocate_r8_1d(settings.time_dependent_sim_times, "time_dependent_sim_times", "bench", 1, 1.0e-9);
    settings.stored_grid = {};
    settings.stored_grid.geometry_type = 111;
    settings.stored_grid.num_repeating_sectors = 1;
    settings.stored_grid.input_data_type = 1;
    settings.stored_grid.grid_cutoffs = {-1, 1, -1, 1, -1, 1};
    plasma_num_opaque_emitters() = 0;
    current_time_index = 1;
    auto& grid = hydro_grid_module();
    grid.num_dimensions = 1;
    grid.num_nodes = zones + 1;
    grid.num_blocks = 1;
    grid.max_nodes_per_element = 2;
    plasma_num_zones() = zones;
    allocate_r4_2d(grid.node_position, "node_position", "bench", zones + 1, 1, 0.0);
    for (std::int32_t n = 1; n <= zones + 1; ++n)
        grid.node_position(n, 1) = 0.005f * static_cast<float>(n - 1) / static_cast<float>(zones);
    allocate_i4_1d(grid.num_zones_in_block, "num_zones_in_block", "bench", 1, zones);
    allocate_i4_1d(grid.num_nodes_for_element, "num_nodes_for_element", "bench", zones, 2);
    allocate_i4_2d(grid.node_indices_for_element, "node_indices_for_element", "bench", 2, zones, -1);
    for (std::int32_t z = 1; z <= zones; ++z) {
        grid.node_indices_for_element(1, z) = z;
        grid.node_indices_for_element(2, z) = z + 1;
    }
    allocate_r4_1d(plasma_elec_temperature(), "elec_temperature", "bench", zones, 100.0);
    allocate_r4_1d(plasma_ion_temperature(), "ion_temperature", "bench", zones, 100.0);
    allocate_r4_2d(plasma_material_density(), "material_density", "bench", 1, zones, 0.01);
}

void BM_LongestStretchWithoutALookAtAStop(benchmark::State& state)
{
    const auto zones = static_cast<std::int32_t>(state.range(0));
    std::string output;
    didevod::fortran::capture_standard_output(&output);
    connect_lines_of_sight();
    set_engine_thread_count(1);
    put_slab_in_engine(zones);
    abort_poll::set_work_meter(&stretch_meter::report);
    double longest = 0, whole = 0;
    std::int64_t after = 0;
    for (auto _ : state) {
        grid_test::ClearEngineError();
        const double started = seconds();
        stretch_meter::start();
        setup_mesh_n_thermo_props();
        stretch_meter::end();
        whole = std::max(whole, seconds() - started);
        if (stretch_meter::longest > longest) {
            longest = stretch_meter::longest;
            after = stretch_meter::longest_after;
        }
        if (engine_error_state.error_flag) state.SkipWithError(engine_error_state.trimmed_message().data());
    }
    state.counters["longest_stretch_ms"] = 1e3 * longest;
    state.counters["whole_phase_ms"] = 1e3 * whole;
    state.counters["units_before_longest"] = static_cast<double>(after);
    state.counters["units"] = static_cast<double>(stretch_meter::done);
    abort_poll::set_work_meter(nullptr);
    set_engine_thread_count(0);
    didevod::fortran::capture_standard_output(nullptr);
}
// A stop made after a given amount of work, and the time it was made.
struct stop_meter {
    static inline std::int64_t request_at = 0;
    static inline std::int64_t done = 0;
    static inline double made = -1;

    static void report(std::int64_t units)
    {
        done += units;
        if (made < 0 && done >= request_at) {
            SetAbortRequest(2);
            made = seconds();
        }
    }
};

void clear_request()
{
    SetAbortRequest(0);
    user_abort_state = 0;
}

// The longest time from a stop to the phase's end, over stops made after
// every tenth of the phase's work (the grid of the phase before each left
// in part, as a stopped step leaves it).
void BM_StopWithinTheMeshSetUp(benchmark::State& state)
{
    const auto zones = static_cast<std::int32_t>(state.range(0));
    std::string output;
    didevod::fortran::capture_standard_output(&output);
    connect_lines_of_sight();
    set_engine_thread_count(1);
    put_slab_in_engine(zones);
    clear_request();
    stop_meter::request_at = std::numeric_limits<std::int64_t>::max();
    stop_meter::done = 0;
    abort_poll::set_work_meter(&stop_meter::report);
    setup_mesh_n_thermo_props();
    const std::int64_t whole = stop_meter::done;
    double longest = 0;
    for (auto _ : state) {
        for (int tenth = 1; tenth <= 9; ++tenth) {
            grid_test::ClearEngineError();
            clear_request();
            stop_meter::request_at = whole * tenth / 10;
            stop_meter::done = 0;
            stop_meter::made = -1;
            setup_mesh_n_thermo_props();
            if (stop_meter::made >= 0) longest = std::max(longest, seconds() - stop_meter::made);
        }
    }
    clear_request();
    state.counters["longest_stop_ms"] = 1e3 * longest;
    abort_poll::set_work_meter(nullptr);
    set_engine_thread_count(0);
    didevod::fortran::capture_standard_output(nullptr);
}
BENCHMARK(BM_StopWithinTheMeshSetUp)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_LongestStretchWithoutALookAtAStop)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
