// Time to first window: the viewer opens a run of many time steps and shows
// its window. The run is generated from a batch run of the shipped
// sphere_disk_filters example (spectrum, disk image, iso-surfaces, both
// space-resolved spectra, summary and main output per step), whose one step
// is copied to as many steps as asked, with the files renamed.
//
//   QT_QPA_PLATFORM=offscreen build/tests/viewer/viewer_bench

#include "tests/plot/plot_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"
#include "viewer/viewer_window.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace fs = std::filesystem;
using namespace didevod::test;

namespace {

// The run's copy, level tables and its first step repeated `steps` times.
fs::path ManyStepRun(const fs::path& run, int steps, const fs::path& where)
{
    const std::string name = run.filename().string();
    const fs::path copy = where / name;
    fs::create_directories(copy / "results");
    for (const char* extension : {".swc", ".etd"})
        if (fs::exists(run / (name + extension)))
            fs::copy_file(run / (name + extension), copy / (name + extension));
    const fs::path first = run / "results" / "t0001";
    for (int index = 1; index <= steps; ++index) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%04d", index);
        const fs::path step = copy / "results" / (std::string("t") + digits);
        fs::create_directories(step);
        for (const fs::directory_entry& file : fs::directory_iterator(first))
            fs::copy_file(file.path(), step / (name + "_" + digits + file.path().extension().string()));
    }
    return copy;
}

void TimeToFirstWindow(benchmark::State& state)
{
    PlotTestApplication();
    const fs::path shipped = RunDirectoryOf(SphereDiskFiltersRun());
    TempDir place;
    const fs::path run = ManyStepRun(shipped, static_cast<int>(state.range(0)), place.path());
    for (auto _ : state) {
        ViewerWindow window;
        window.OpenRun(Q(run));
        window.show();
        benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(&window));
        state.PauseTiming();
        if (window.RunTree()->topLevelItemCount() < state.range(0))
            state.SkipWithError("the run's steps are not listed");
        window.close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(TimeToFirstWindow)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
