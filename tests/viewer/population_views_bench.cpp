// Population views of many zones: the time from choosing a view until its
// graph shows the data, and the part of it the window's thread is busy
// (the rest the view's own thread reads the files); and the time until the
// window is back when the views of a step go while they read. The run is generated
// from a batch run of the shipped sphere_nonlocal example (hydrogen and
// carbon, 15 groups): its population file's tables with as many zone
// blocks, and steps, as asked.
//
//   QT_QPA_PLATFORM=offscreen build/tests/viewer/viewer_bench --benchmark_filter=Population

#include "plot/graph_widget.h"
#include "tests/plot/plot_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/generated_populations.h"
#include "viewer/population_view.h"
#include "viewer/viewer_window.h"

#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace fs = std::filesystem;
using namespace didevod::test;

namespace {

const char* const kStepViews[] = {"Level populations", "Level populations against zone", "Ion-stage fractions",
                                  "Ion-stage fractions against zone"};

QTreeWidgetItem* Below(QTreeWidgetItem* item, const QString& label)
{
    for (int i = 0; item != nullptr && i < item->childCount(); ++i)
        if (item->child(i)->text(0).startsWith(label))
            return item->child(i);
    return nullptr;
}

QTreeWidgetItem* Top(const ViewerWindow& window, const QString& label)
{
    for (int i = 0; i < window.RunTree()->topLevelItemCount(); ++i)
        if (window.RunTree()->topLevelItem(i)->text(0).startsWith(label))
            return window.RunTree()->topLevelItem(i);
    return nullptr;
}

// Opens the run afresh (the window keeps a view once made), then times the
// entry's view from its choice until its curves show.
void TimeView(benchmark::State& state, const fs::path& run, QTreeWidgetItem* (*entry)(const ViewerWindow&))
{
    double windowSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        ViewerWindow window;
        window.OpenRun(Q(run));
        window.WaitUntilStepsRead();
        QTreeWidgetItem* item = entry(window);
        if (item == nullptr) {
            state.SkipWithError("no such entry");
            break;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        window.RunTree()->setCurrentItem(item);
        windowSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        auto* view = qobject_cast<PopulationView*>(window.CurrentView());
        if (view == nullptr) {
            state.SkipWithError("the entry shows no population view");
            break;
        }
        view->WaitUntilShown();
        state.PauseTiming();
        if (!view->Message().isEmpty() || view->Graph()->GetPlots().isEmpty())
            state.SkipWithError("the view shows no curves");
        state.ResumeTiming();
    }
    state.counters["window_thread_ms"] =
        benchmark::Counter(1000 * windowSeconds / static_cast<double>(state.iterations()));
}

void PopulationViewOfManyZones(benchmark::State& state)
{
    PlotTestApplication();
    TempDir place;
    const fs::path run =
        ManyZoneRun(RunDirectoryOf(SphereNonlocalRun()), 1, static_cast<int>(state.range(0)), place.path());
    static std::size_t view;
    view = static_cast<std::size_t>(state.range(1));
    state.SetLabel(kStepViews[view]);
    TimeView(state, run, [](const ViewerWindow& window) {
        return Below(Below(Top(window, "t0001"), "Populations (.pop)"), kStepViews[view]);
    });
}
BENCHMARK(PopulationViewOfManyZones)
    ->ArgsProduct({{300, 1000, 10000}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void StageFractionsAgainstTimeOfManyZones(benchmark::State& state)
{
    PlotTestApplication();
    TempDir place;
    const fs::path run = ManyZoneRun(RunDirectoryOf(SphereNonlocalRun()), static_cast<int>(state.range(0)),
                                     static_cast<int>(state.range(1)), place.path());
    TimeView(state, run, [](const ViewerWindow& window) { return Top(window, "Ion-stage fractions against time"); });
}
BENCHMARK(StageFractionsAgainstTimeOfManyZones)
    ->Args({100, 1000})
    ->Args({20, 10000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// The four views of a step chosen one after the other while they read a
// file of many zones, then left by closing the window or opening the run
// again: the time until the window is back.
void LeavingReadingPopulationViews(benchmark::State& state)
{
    PlotTestApplication();
    TempDir place;
    const fs::path run =
        ManyZoneRun(RunDirectoryOf(SphereNonlocalRun()), 1, static_cast<int>(state.range(0)), place.path());
    const bool openAgain = state.range(1) == 1;
    state.SetLabel(openAgain ? "the run opened again" : "the window closed");
    for (auto _ : state) {
        state.PauseTiming();
        ViewerWindow window;
        window.OpenRun(Q(run));
        window.WaitUntilStepsRead();
        for (const char* view : kStepViews)
            window.RunTree()->setCurrentItem(Below(Below(Top(window, "t0001"), "Populations (.pop)"), view));
        // The readings under way.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        state.ResumeTiming();
        if (openAgain)
            window.OpenRun(Q(run));
        else
            window.close();
    }
}
BENCHMARK(LeavingReadingPopulationViews)
    ->ArgsProduct({{200000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
