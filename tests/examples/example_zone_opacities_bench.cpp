// Cost of a zone's opacities on the example workspaces as the photon-energy
// grid grows: the CH cell of single_cell_lte.spw (the example library's
// hydrogen and carbon, 100 eV, 0.01 g/cm^3, LTE) and the carbon table of
// single_cell_tabular.spw alone in its cell (the cell's CH, material 1, taken
// out), each after a real time step of its workspace has left the spectral
// model and the zone in place, on 1000, 4000 and 16000 photon energies from
// 1 eV to 5 keV.

#include "engine/driver/run_driver.h"
#include "engine/kinetics/zone_populations.h"
#include "engine/opacity/zone_opacities.h"
#include "engine/runtime/active_counts.h"
#include "engine/runtime/engine_callbacks.h"
#include "engine/runtime/engine_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_opacity_tables.h"
#include "engine/state/module_plasma.h"
#include "tests/support/recording_callbacks.h"
#include "tests/support/temp_dir.h"
#include "workspace/engine_input_record.h"
#include "workspace/workspace_data.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs time index 1 of the example workspace in a directory of its own;
// false (with the reason) when the run did not complete.
bool run_example_step(const char* workspace, std::string& reason)
{
    const fs::path examples = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
    WorkspaceData data;
    QFile file(QString::fromStdString((examples / workspace).string()));
    if (data.ReadWorkspace(file, true) != 0) {
        reason = "the workspace could not be read";
        return false;
    }
    data.current().SetWorkspaceDir(QString::fromStdString(examples.string()));
    auto record = std::make_unique<EngineInputRecord>();
    if (data.current().LoadRunParamsToStruct(*record) != 0) {
        reason = "the workspace gave no run input";
        return false;
    }
    engine_input() = *record;

    static didevod::test::TempDir run_directory;
    const fs::path step = run_directory.path() / workspace / "results" / "t0001";
    fs::create_directories(step);
    const fs::path previous = fs::current_path();
    fs::current_path(step);
    didevod::test::RecordingCallbacks recorder;
    std::int32_t status = 0;
    initialize_simulation(1, status);
    if (status == 0) run_time_step(1);
    fs::current_path(previous);
    const std::vector<didevod::test::RecordedPost> controls = recorder.controls();
    if (status != 0 || controls.empty() || controls.back().kind_or_code != control_step_completed) {
        reason = "the step did not complete: " + std::string(engine_error_state.trimmed_message());
        return false;
    }
    return true;
}

void bench_example_zone(benchmark::State& state, const char* workspace, bool table_alone)
{
    std::string reason;
    if (!run_example_step(workspace, reason)) {
        state.SkipWithError(reason.c_str());
        return;
    }
    if (table_alone) plasma_module().material_density(1, 1) = 0.0F;
    std::vector<double> populations(static_cast<std::size_t>(std::max(active_num_levels(), 1)));
    double ne = 0.0;
    calc_lte_pops_n_elec_dens(1, ne, populations.data());
    const auto n = static_cast<std::int32_t>(state.range(0));
    std::vector<double> energies(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) energies[static_cast<std::size_t>(i)] = std::pow(5000.0, i / (n - 1.0));
    std::vector<double> opacity(energies.size()), emissivity(energies.size()), scattering(energies.size());
    const std::int32_t last_group = std::max(opacity_tables_module().num_hnu_table_groups, 1);
    for (auto _ : state) {
        calc_zone_opacities(1, n, energies.data(), populations.data(), 1, last_group, opacity.data(),
                            emissivity.data(), scattering.data(), nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(opacity.data());
    }
    if (engine_error_state.error_flag) state.SkipWithError(std::string(engine_error_state.trimmed_message()).c_str());
    state.SetComplexityN(n);
}

void bench_zone_opacities_example_ch(benchmark::State& state)
{
    bench_example_zone(state, "single_cell_lte.spw", false);
}
void bench_zone_opacities_example_table(benchmark::State& state)
{
    bench_example_zone(state, "single_cell_tabular.spw", true);
}

BENCHMARK(bench_zone_opacities_example_ch)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(bench_zone_opacities_example_table)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
