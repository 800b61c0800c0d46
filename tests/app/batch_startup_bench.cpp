// Start-up of a batch run: the whole batch path for the LTE example (one
// cell of the example library's hydrogen and carbon) as a process of its
// own, with its CPU time and peak resident memory. Against it, in the same
// run: the same command on a workspace that does not exist, which stops
// before the engine allocates anything (the memory the process holds before
// the engine), and the allocation and fills of the atomic-model tables for
// the example's two gases, timed in this process.

#include "engine/atomic/atm_tables.h"
#include "engine/state/module_atomic.h"
#include "tests/support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int example_gases = 2;

struct process_usage {
    double cpu_seconds = 0.0;
    double peak_megabytes = 0.0;
    bool succeeded = false;
};

// Runs the batch command on the workspace with its output discarded.
process_usage run_batch(const fs::path& workspace, const fs::path& run_directory)
{
    const fs::path examples = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
    const pid_t child = fork();
    if (child == 0) {
        const int null_device = open("/dev/null", O_WRONLY);
        dup2(null_device, STDOUT_FILENO);
        dup2(null_device, STDERR_FILENO);
        setenv("VUV_ZOZEVUDATA_DIR", (examples / "atomic_data").c_str(), 1);
        setenv("VUV_KOLMENDATA_DIR", examples.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(DIDEVOD_EXECUTABLE, DIDEVOD_EXECUTABLE, "-b", "-i", workspace.c_str(), "-o", "startup", "-d",
              run_directory.c_str(), "-x", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return {};
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), static_cast<double>(usage.ru_maxrss) / 1024.0,
            WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

// CPU seconds of one allocation and fill of the atomic-model tables.
double atomic_table_seconds()
{
    constexpr int repetitions = 5;
    atomic_module().num_atomic_species = example_gases;
    const std::clock_t start = std::clock();
    for (int r = 0; r < repetitions; ++r) allocate_initial_atomic_arrays();
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / repetitions;
    atomic_module().num_atomic_species = 0;
    allocate_initial_atomic_arrays();
    return seconds;
}

void bench_batch_startup_lte(benchmark::State& state)
{
    didevod::test::TempDir directory;
    const fs::path workspace = fs::path(DIDEVOD_SOURCE_DIR) / "examples" / "single_cell_lte.spw";
    const process_usage before_engine = run_batch(directory.path() / "none.spw", directory.path());
    process_usage run;
    for (auto _ : state) {
        run = run_batch(workspace, directory.path());
        if (!run.succeeded) {
            state.SkipWithError("the batch run failed");
            return;
        }
    }
    const double tables = atomic_table_seconds();
    state.counters["cpu_s"] = run.cpu_seconds;
    state.counters["peak_MB"] = run.peak_megabytes;
    state.counters["before_engine_MB"] = before_engine.peak_megabytes;
    state.counters["engine_MB_per_gas"] = (run.peak_megabytes - before_engine.peak_megabytes) / example_gases;
    state.counters["atm_tables_ms"] = 1e3 * tables;
    state.counters["atm_tables_pct_of_cpu"] = 100.0 * tables / run.cpu_seconds;
}
BENCHMARK(bench_batch_startup_lte)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
