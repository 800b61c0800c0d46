// Moving the cross-hair of a line-out window over a view of 10^6 pixels
// (and 10^7), as the viewer makes the view (drawn at the graph's
// resolution, a graph of 1000 x 650 pixels, seen whole or zoomed to the
// middle tenth of each axis) and as a user moves it (the window's "Move
// Right" and "Move Down" buttons, a screen pixel a click): for each view,
// the longest the window's thread is held by one move ("move_hold_s", the
// pick, both line-outs rebuilt and the three graphs painted), the mean
// time of a move's pick and rebuild alone ("move_s") and the mean
// processor time the process spends on a move, its paints and the
// rasteriser's threads included ("move_cpu_s", which a loaded machine
// changes little).
//
// The graphs draw and pick with OpenGL: run on an X display,
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build/tests/viewer/viewer_bench --benchmark_filter=CrossHairMove

#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_tool_bars.h"
#include "plot/graph_widget.h"
#include "plot/lineout_window.h"
#include "tests/viewer/large_image_views.h"
#include "tests/viewer/window_thread_holds.h"
#include "viewer/viewer_application.h"

#include <QTest>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

using namespace didevod::test;

namespace {

// Moves measured in each direction.
constexpr int kMovesEachWay = 10;

// The view shown at 1000 x 650 pixels and cut at that resolution, whole or
// zoomed, then its line-out window opened beside it, as Line Out does, and
// shown.
VLineoutWindow* OpenedLineouts(VGLGraphWidget* graph, bool zoomed)
{
    ShowLargeImageGraph(graph, zoomed);
    auto* plot = qobject_cast<VContourPlot*>(graph->GetActiveLayer()->GetFirstPlot());
    graph->GetToolBarContour()->DoLineOut();
    VLineoutWindow* window = VLineoutWindow::FindWindowOf(plot);
    if (window == nullptr)
        return nullptr;
    window->resize(1000, 800);
    benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(window));
    QTest::qWait(100);
    return window;
}

}  // namespace

void CrossHairMove(benchmark::State& state)
{
    const bool zoomed = state.range(1) != 0;
    const std::unique_ptr<VGLGraphWidget> graph = LabelledLargeImageView(state);
    const std::unique_ptr<VLineoutWindow> window(graph != nullptr ? OpenedLineouts(graph.get(), zoomed) : nullptr);
    if (window == nullptr) {
        state.SkipWithError("the view or its line-out window was not made");
        return;
    }
    QToolButton* buttons[] = {window->findChild<QToolButton*>(QStringLiteral("Move Right")),
                              window->findChild<QToolButton*>(QStringLiteral("Move Down"))};
    for (auto _ : state) {
        double longest = 0.0;
        double total = 0.0;
        const std::clock_t processorStart = std::clock();
        for (QToolButton* button : buttons) {
            for (int move = 0; move < kMovesEachWay; ++move) {
                longest = std::max(longest, LongestHoldOfAction([&] { button->click(); }, total,
                                                                std::chrono::milliseconds(30)));
            }
        }
        state.counters["move_hold_s"] = longest;
        state.counters["move_s"] = total / (2 * kMovesEachWay);
        state.counters["move_cpu_s"] = double(std::clock() - processorStart) / CLOCKS_PER_SEC / (2 * kMovesEachWay);
    }
}
BENCHMARK(CrossHairMove)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
