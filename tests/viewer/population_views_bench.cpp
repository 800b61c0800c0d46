// Population views of many zones, or of many groups: the time from choosing
// a view until its graph shows the data ("shown_ms") and the longest the
// window's thread is held meanwhile ("longest_hold_ms"), the view's graph
// painted (the rest the view's own thread reads the files and makes the
// curves); the longest hold from picking the view's last choice or zone
// until its curves are painted ("pick_hold_ms"); and the time until the
// window is back when the views of a step go while they read, or while
// they make curves. The run is generated from a batch run of the shipped
// sphere_nonlocal example (hydrogen and carbon, 15 groups): its population
// file's tables, or tables of as many groups as asked, with as many zone
// blocks, and steps, as asked.
//
// The graphs draw with OpenGL: run on an X display,
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build/tests/viewer/viewer_bench --benchmark_filter=Population

#include "plot/graph_widget.h"
#include "tests/plot/plot_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/generated_populations.h"
#include "tests/viewer/window_thread_holds.h"
#include "viewer/population_view.h"
#include "viewer/viewer_window.h"

#include <QComboBox>
#include <QPointer>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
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

// The view's curves show: the message is gone and the graph has plots,
// under the title `other` when given.
bool CurvesShown(const QPointer<PopulationView>& view, const std::optional<QString>& other = std::nullopt)
{
    return !view.isNull() && view->Message().isEmpty() && !view->Graph()->GetPlots().isEmpty() &&
           (!other || view->Graph()->GetTitle() != *other);
}

// The view's last choice when it offers several (for the views against
// zone, the curves of most points: all of carbon's stages, or the levels
// of its highest stage), else its last zone.
void PickTheLast(PopulationView& view)
{
    if (view.ChoicePicker()->count() > 1)
        view.ChoicePicker()->setCurrentIndex(view.ChoicePicker()->count() - 1);
    else
        view.ZonePicker()->setValue(view.ZonePicker()->maximum());
}

// A window's first graph makes the window draw through OpenGL, which takes
// it a while whatever the graph shows: a view of the small run shown
// beforehand keeps that out of the views timed.
void DrawThroughOpenGl(ViewerWindow& window, const fs::path& small)
{
    window.OpenRun(Q(small));
    window.WaitUntilStepsRead();
    window.RunTree()->setCurrentItem(Below(Below(Top(window, "t0001"), "Populations (.pop)"), kStepViews[0]));
    if (auto* view = qobject_cast<PopulationView*>(window.CurrentView()))
        view->WaitUntilShown();
    LongestWindowThreadHold([] {}, [] { return true; });
}

// Opens the run afresh in a window shown (the window keeps a view once
// made) that has drawn a graph of the small run, then chooses the entry and
// runs the window until the view's curves show and are painted; then picks
// the last choice or zone, and runs the window until its curves show and
// are painted in turn.
void TimeView(benchmark::State& state, const fs::path& run, const fs::path& small,
              QTreeWidgetItem* (*entry)(const ViewerWindow&))
{
    using Clock = std::chrono::steady_clock;
    constexpr auto kPaints = std::chrono::milliseconds(500);
    constexpr auto kLimit = std::chrono::seconds(300);
    double longestHold = 0.0;
    double longestPickHold = 0.0;
    double shownSeconds = 0.0;
    for (auto _ : state) {
        ViewerWindow window;
        window.resize(1280, 1000);
        window.show();
        benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(&window));
        DrawThroughOpenGl(window, small);
        window.OpenRun(Q(run));
        window.WaitUntilStepsRead();
        QTreeWidgetItem* item = entry(window);
        if (item == nullptr) {
            state.SkipWithError("no such entry");
            break;
        }
        const Clock::time_point start = Clock::now();
        std::optional<Clock::time_point> shown;
        QPointer<PopulationView> view;
        bool reached = false;
        const double hold = LongestWindowThreadHold(
            [&] {
                window.RunTree()->setCurrentItem(item);
                view = qobject_cast<PopulationView*>(window.CurrentView());
            },
            [&] {
                if (!CurvesShown(view))
                    return false;
                shown = Clock::now();
                return true;
            },
            kPaints, kLimit, &reached);
        if (!reached || !shown) {
            state.SkipWithError("the view shows no curves");
            break;
        }
        const QString firstTitle = view->Graph()->GetTitle();
        const double pickHold = LongestWindowThreadHold(
            [&] { PickTheLast(*view); }, [&] { return CurvesShown(view, firstTitle); }, kPaints, kLimit, &reached);
        if (!reached) {
            state.SkipWithError("the view shows no curves of the last pick");
            break;
        }
        longestHold = std::max(longestHold, hold);
        longestPickHold = std::max(longestPickHold, pickHold);
        shownSeconds += std::chrono::duration<double>(*shown - start).count();
    }
    state.counters["longest_hold_ms"] = benchmark::Counter(1000 * longestHold);
    state.counters["pick_hold_ms"] = benchmark::Counter(1000 * longestPickHold);
    state.counters["shown_ms"] = benchmark::Counter(1000 * shownSeconds / static_cast<double>(state.iterations()));
}

// A run of one step of as many zones as the benchmark's first argument,
// and of the shipped tables or as many groups as its third; the view its
// second argument names.
void PopulationViewOfManyZones(benchmark::State& state)
{
    PlotTestApplication();
    TempDir place;
    const std::optional<int> groups =
        state.range(2) > 0 ? std::optional<int>(static_cast<int>(state.range(2))) : std::nullopt;
    const fs::path shipped = RunDirectoryOf(SphereNonlocalRun());
    const fs::path run = ManyZoneRun(shipped, 1, static_cast<int>(state.range(0)), place.path() / "timed", groups);
    const fs::path small = ManyZoneRun(shipped, 1, 4, place.path() / "small");
    static std::size_t view;
    view = static_cast<std::size_t>(state.range(1));
    state.SetLabel(kStepViews[view]);
    TimeView(state, run, small, [](const ViewerWindow& window) {
        return Below(Below(Top(window, "t0001"), "Populations (.pop)"), kStepViews[view]);
    });
}
BENCHMARK(PopulationViewOfManyZones)
    ->ArgNames({"zones", "view", "groups"})
    ->ArgsProduct({{300, 10000, 200000}, {0, 1, 2, 3}, {0}})
    ->ArgsProduct({{10000}, {0, 1, 2, 3}, {300}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

void StageFractionsAgainstTimeOfManyZones(benchmark::State& state)
{
    PlotTestApplication();
    TempDir place;
    const fs::path shipped = RunDirectoryOf(SphereNonlocalRun());
    const fs::path run = ManyZoneRun(shipped, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                     place.path() / "timed");
    const fs::path small = ManyZoneRun(shipped, 1, 4, place.path() / "small");
    TimeView(state, run, small,
             [](const ViewerWindow& window) { return Top(window, "Ion-stage fractions against time"); });
}
BENCHMARK(StageFractionsAgainstTimeOfManyZones)
    ->Args({100, 1000})
    ->Args({20, 10000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// The four views of a step chosen one after the other while they read a
// file of many zones, then left by closing the window or opening the run
// again; or the view of its ion-stage fractions against zone shown, carbon
// picked and the window closed while its curves are made: the time until
// the window is back.
void LeavingReadingPopulationViews(benchmark::State& state)
{
    PlotTestApplication();
    TempDir place;
    const fs::path run =
        ManyZoneRun(RunDirectoryOf(SphereNonlocalRun()), 1, static_cast<int>(state.range(0)), place.path());
    const char* const kHow[] = {"the window closed", "the run opened again", "the window closed, making curves"};
    const std::size_t how = static_cast<std::size_t>(state.range(1));
    state.SetLabel(kHow[how]);
    for (auto _ : state) {
        state.PauseTiming();
        ViewerWindow window;
        window.OpenRun(Q(run));
        window.WaitUntilStepsRead();
        if (how == 2) {
            window.RunTree()->setCurrentItem(Below(Below(Top(window, "t0001"), "Populations (.pop)"), kStepViews[3]));
            auto* view = qobject_cast<PopulationView*>(window.CurrentView());
            view->WaitUntilShown();
            PickTheLast(*view);
            // The curves under way.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            for (const char* view : kStepViews)
                window.RunTree()->setCurrentItem(Below(Below(Top(window, "t0001"), "Populations (.pop)"), view));
            // The readings under way.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        state.ResumeTiming();
        if (how == 1)
            window.OpenRun(Q(run));
        else
            window.close();
    }
}
BENCHMARK(LeavingReadingPopulationViews)
    ->ArgsProduct({{200000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
