// The window's thread while the views of a large space-integrated spectrum
// open: the slab's run with a spectrum of 10^6 or 10^7 photon energies at
// its first step (tests/viewer/large_spectrum.h). Reported, each the
// longest the window's thread was held at once (window_thread_holds.h):
// while the run opens and its graph of every step's spectrum takes the
// large one and draws it cut ("all_steps_hold_s"), and while the first
// step's own spectrum view is chosen, reads its file and shows it
// ("step_hold_s"). The goal is 0.2 s at most on an idle machine.
//
// On the Release build, on an X display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build-release/tests/viewer/viewer_bench
//       --benchmark_filter=LargeSpectrumViewsOpened
// and, for a second graph of a curve of 10^7 points, ... --benchmark_filter=SecondGraphOfACurve

#include "plot/graph_layer.h"
#include "tests/plot/plot_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/large_spectrum.h"
#include "tests/viewer/run_tree.h"
#include "tests/viewer/window_thread_holds.h"
#include "viewer/result_graphs.h"
#include "viewer/viewer_window.h"

#include <QTest>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace fs = std::filesystem;
using namespace didevod::test;

namespace {

// Whether the window's graph has taken a curve: its cut and paints follow
// within the time the hold is watched after it.
bool GraphHasCurve(const ViewerWindow& window)
{
    VGLGraphWidget* graph = window.CurrentGraph();
    return graph != nullptr && !graph->GetActiveLayer()->IsEmpty();
}

void LargeSpectrumViewsOpened(benchmark::State& state)
{
    PlotTestApplication();
    const auto energies = static_cast<std::size_t>(state.range(0));
    const fs::path slab = RunDirectoryOf(SlabRun());
    if (slab.empty()) {
        state.SkipWithError("the batch run failed");
        return;
    }
    TempDir place;
    const fs::path run = place.path() / slab.filename();
    fs::copy(slab, run, fs::copy_options::recursive);
    WriteLargeIntegratedSpectrum(StepFile(run, 1, ".sis"), energies);
    double allSteps = 0.0;
    double step = 0.0;
    for (auto _ : state) {
        ViewerWindow window;
        window.resize(1100, 800);
        window.show();
        benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(&window));
        allSteps = LongestWindowThreadHold([&] { window.OpenRun(Q(run)); }, [&] { return GraphHasCurve(window); });
        window.WaitUntilStepsRead();
        QTreeWidgetItem* spectrum = didevod::test::Child(didevod::test::Top(*window.RunTree(), "t0001"), "Spectrum");
        step = LongestWindowThreadHold([&] { window.RunTree()->setCurrentItem(spectrum); },
                                       [&] {
                                           auto* view = qobject_cast<ReadingView*>(window.CurrentView());
                                           return view != nullptr && !view->Reading() && GraphHasCurve(window);
                                       });
        window.close();
        QCoreApplication::processEvents();
    }
    state.counters["all_steps_hold_s"] = allSteps;
    state.counters["step_hold_s"] = step;
}
BENCHMARK(LargeSpectrumViewsOpened)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// A second graph of a file's curve of n points, as a second view of the
// same spectrum makes it once the first shows it: the time the window's
// thread takes to add the curve to the new graph ("second_graph_s").
void SecondGraphOfACurve(benchmark::State& state)
{
    PlotTestApplication();
    Curve curve{QStringLiteral("Flux"), {}, {}};
    for (int i = 0; i < state.range(0); ++i) {
        curve.x.push_back(100.0 + 1e-4 * i);
        curve.y.push_back(1.0 + (i % 9973));
    }
    const CurveColumns columns = CurveColumnsOf(curve);
    const GraphTitles titles{QStringLiteral("Spectrum"), QStringLiteral("E"), QStringLiteral("F")};
    const QString source = QStringLiteral("/run/step_1.sis");
    const std::unique_ptr<VGLGraphWidget> first(MakeLineGraph(nullptr, titles, {}, false));
    AddCurve(first.get(), curve, columns, false, source);
    double seconds = 0.0;
    for (auto _ : state) {
        const std::unique_ptr<VGLGraphWidget> second(MakeLineGraph(nullptr, titles, {}, false));
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(AddCurve(second.get(), curve, columns, false, source));
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["second_graph_s"] = seconds;
}
BENCHMARK(SecondGraphOfACurve)->Arg(10'000'000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
