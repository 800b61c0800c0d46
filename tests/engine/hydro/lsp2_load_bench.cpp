// Loading LSP-2 data sets: the cost of a late data set of a concatenated
// file against the first, and the growth of a load with the zones.

#include "lsp2_generated_file.h"

#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/particle_input.h"
#include "engine/hydro/plasma_access.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_hydro.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

// One generated file per shape, written once into the temporary directory.
std::string generated_file(std::int32_t s1, std::int32_t s3, std::int32_t data_sets) {
    static std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, std::string> files;
    auto& path = files[{s1, s3, data_sets}];
    if (path.empty()) {
        path = (std::filesystem::temp_directory_path() /
                ("didevod_bench_" + std::to_string(s1) + "x" + std::to_string(s3) + "x" +
                 std::to_string(data_sets) + ".lsp2"))
                   .string();
        std::ofstream(path) << generated_lsp2_text(s1, s3, 4, data_sets);
    }
    return path;
}

void prepare_run(const std::string& path) {
    static std::string discarded;
    didevod::fortran::capture_standard_output(&discarded);
    auto& settings = hydro_input_settings();
    settings.grid.input_data_type = 6;
    settings.datafile_name = path;
    plasma_num_materials() = 2;
    allocate_r8_1d(plasma_module().material_atomic_weight, "material_atomic_weight", "bench", 2, 12.011);
}

void load(benchmark::State& state, const std::string& path, std::int32_t index) {
    prepare_run(path);
    for (auto _ : state) {
        engine_error_state.error_flag = false;
        std::int32_t status = 0;
        double time = 0.0;
        get_lsp2_hydro_data(path, index, status, time);
        if (engine_error_state.error_flag) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(time);
    }
}

// 20 data sets of 100 x 50 zones: data set 20 against data set 1.
void BM_LoadDataSetOfConcatenatedFile(benchmark::State& state) {
    load(state, generated_file(103, 53, 20), static_cast<std::int32_t>(state.range(0)));
}
BENCHMARK(BM_LoadDataSetOfConcatenatedFile)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

// 1250, 2500 and 5000 zones (cells along axis 1 = 2 x cells along axis 3).
void BM_LoadByZones(benchmark::State& state) {
    const auto rows = static_cast<std::int32_t>(state.range(0));
    load(state, generated_file(2 * rows + 3, rows + 3, 1), 1);
    state.counters["zones"] = 2.0 * rows * rows;
    state.SetComplexityN(2 * rows * rows);
}
BENCHMARK(BM_LoadByZones)->Arg(25)->Arg(35)->Arg(50)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
