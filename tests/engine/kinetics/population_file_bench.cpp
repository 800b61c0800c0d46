// Cost of writing and reading population files as the number of population
// lines grows (100 groups per zone), against a raw buffered write of the same
// bytes and the layout of the lines alone. Items are population lines.

#include "engine/kinetics/population_file.h"
#include "engine/kinetics/population_line.h"
#include "engine/kinetics/population_stores.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/run_state.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "tests/support/kinetics_fixture.h"
#include "tests/support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kf = kinetics_fixture;
namespace fs = std::filesystem;

namespace {

constexpr std::int32_t groups_per_zone = 100;

// A gas of 100 levels and num_lines / 100 intersected zones with their
// populations, in a fresh working directory.
class population_file_setup {
public:
    explicit population_file_setup(std::int64_t num_lines) : previous_(fs::current_path())
    {
        fs::current_path(directory_.path());
        kf::atomic_model gas;
        gas.izgas = {8};
        for (std::int32_t l = 0; l < groups_per_zone; ++l)
            gas.levels.push_back(
                {.gas = 1, .stage = l < groups_per_zone - 1 ? 1 : 2, .statwt = 2.0, .energy = 0.5 * l});
        kf::load_atomic_model(gas);
        atomic_module().atomnm(1) = 8.0;
        const std::int32_t zones = static_cast<std::int32_t>(num_lines / groups_per_zone);
        run_state().num_intersected_zones = zones;
        allocate_i4_1d(run_state().intersected_zone_index, "intersected_zone_index", "bench", zones, 1);
        allocate_local_popul_arrays();
        module_population_stores& s = population_stores_module();
        for (std::int32_t z = 1; z <= zones; ++z) {
            s.stored_local_e_dens(z) = 1e20 + z;
            for (std::int32_t g = 1; g <= groups_per_zone; ++g) s.stored_local_pop_group_spec(g, z) = 1.0 / (g + z);
        }
        step_output().run_name = "bench";
        current_time_index = 1;
    }
    ~population_file_setup() { fs::current_path(previous_); }

private:
    fs::path previous_;
    didevod::test::TempDir directory_;
};

void BM_write_population_file(benchmark::State& state)
{
    population_file_setup setup(state.range(0));
    for (auto _ : state) write_populations(0);
    if (engine_error_state.error_flag) state.SkipWithError("write failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_read_population_file(benchmark::State& state)
{
    population_file_setup setup(state.range(0));
    write_populations(0);
    bool found = false;
    for (auto _ : state) read_populations(0, found);
    if (!found) state.SkipWithError("read failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floor: the same bytes written through one buffered stream.
void BM_raw_write_same_bytes(benchmark::State& state)
{
    population_file_setup setup(state.range(0));
    write_populations(0);
    std::stringstream bytes;
    bytes << std::ifstream(population_file_name(), std::ios::binary).rdbuf();
    const std::string text = bytes.str();
    for (auto _ : state)
        std::ofstream("raw.pop", std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The share of the write spent laying out the population lines: the same
// lines, zone after zone, into memory only, as the writer lays them out (the
// index columns once, the populations of each zone into a copy of them).
void BM_lay_out_population_lines(benchmark::State& state)
{
    population_file_setup setup(state.range(0));
    const module_population_stores& s = population_stores_module();
    std::string lines(groups_per_zone * population_file::population_line_size, ' ');
    for (std::int32_t g = 1; g <= groups_per_zone; ++g)
        population_file::put_population_line(lines.data() + (g - 1) * population_file::population_line_size, g, 0.0);
    std::string block;
    for (auto _ : state) {
        for (std::int32_t z = 1; z <= run_state().num_intersected_zones; ++z) {
            block = lines;
            population_file::put_populations(block.data(), {&s.stored_local_pop_group_spec(1, z), groups_per_zone});
            benchmark::DoNotOptimize(block.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_write_population_file)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read_population_file)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_raw_write_same_bytes)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lay_out_population_lines)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
