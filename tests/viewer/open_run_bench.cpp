// The viewer on runs of many time steps, generated from batch runs of the
// shipped examples whose first step is copied to as many steps as asked,
// with the files renamed:
// - time to first window on sphere_disk_filters (spectrum, disk image,
//   iso-surfaces, both space-resolved spectra, summary and main output per
//   step);
// - a walk that selects every entry of the list in turn, as a user paging
//   through the run, on heated_time_dependent (spectrum, populations,
//   heating and cooling rates, summary and main output per step): time and
//   the peak resident memory of the walk ("peak_MB");
// - switching the spectra of all steps on one by one, the graph drawn
//   after each switch (second argument 1) or once at the end (0): the time
//   per switch ("per_switch") stays nearly the same however many curves
//   are on, as a curve switched on is drawn alone over those drawn before.
//
// The graphs draw with OpenGL, whose memory counts: run on an X display,
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build/tests/viewer/viewer_bench

#include "tests/plot/plot_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/peak_memory.h"
#include "tests/viewer/run_tree.h"
#include "viewer/viewer_window.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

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

void WalkEveryEntry(benchmark::State& state)
{
    PlotTestApplication();
    const fs::path shipped = RunDirectoryOf(HeatedTimeDependentRun());
    TempDir place;
    const fs::path run = ManyStepRun(shipped, static_cast<int>(state.range(0)), place.path());
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeakMemory();
        state.ResumeTiming();
        ViewerWindow window;
        window.OpenRun(Q(run));
        window.show();
        benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(&window));
        const int entries = ShowEveryEntry(window);
        state.PauseTiming();
        state.counters["entries"] = entries;
        state.counters["peak_MB"] = PeakMemoryMegabytes();
        window.close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(WalkEveryEntry)->Arg(50)->Arg(500)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// The entry of the spectra of all steps, whose children switch them.
QTreeWidgetItem* SpectraOfAllSteps(QTreeWidget* tree)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(QStringLiteral("Space-integrated spectra"), Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.constFirst();
}

void SwitchSpectraOn(benchmark::State& state)
{
    PlotTestApplication();
    const fs::path shipped = RunDirectoryOf(SphereDiskFiltersRun());
    TempDir place;
    const int steps = static_cast<int>(state.range(0));
    const bool drawEach = state.range(1) != 0;
    const fs::path run = ManyStepRun(shipped, steps, place.path());
    for (auto _ : state) {
        state.PauseTiming();
        ViewerWindow window;
        window.OpenRun(Q(run));
        window.show();
        benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(&window));
        window.WaitUntilStepsRead();
        QTreeWidgetItem* spectra = SpectraOfAllSteps(window.RunTree());
        if (spectra == nullptr || spectra->childCount() != steps) {
            state.SkipWithError("the spectra of all steps are not listed");
            break;
        }
        window.RunTree()->setCurrentItem(spectra);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        for (int i = 0; i < steps; ++i) {
            spectra->child(i)->setCheckState(0, Qt::Checked);
            if (drawEach)
                QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["per_switch"] =
        benchmark::Counter(steps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(SwitchSpectraOn)->ArgsProduct({{150, 300, 600}, {0, 1}})->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
