// A Data read-out click on a view of 10^6 pixels or more, as the viewer
// makes the view (drawn at the graph's resolution, a graph of 1000 x 650
// pixels, seen whole or zoomed to the middle tenth of each axis) and as a
// user clicks it in the "Data" mode of its layer tool bar: for each view,
// the longest the window's thread is held by one click ("click_hold_s":
// the pick, the value read at the pointer, the read-out shown and the
// graph painted with the picked cell marked), the mean time of a click's
// handling alone ("click_s") and the mean processor time the process
// spends on a click, its paints and the rasteriser's threads included
// ("click_cpu_s", which a loaded machine changes little).
//
// The graph draws and picks with OpenGL: run on an X display,
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build/tests/viewer/viewer_bench --benchmark_filter=DataClick

#include "plot/graph_tool_bars.h"
#include "plot/graph_widget.h"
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

// Clicks measured, a few screen pixels apart about the graph's middle.
constexpr int kClicks = 10;
constexpr int kClickStep = 13;

}  // namespace

void DataClick(benchmark::State& state)
{
    const bool zoomed = state.range(1) != 0;
    const std::unique_ptr<VGLGraphWidget> graph = LabelledLargeImageView(state);
    if (graph == nullptr) {
        state.SkipWithError("the view was not made");
        return;
    }
    ShowLargeImageGraph(graph.get(), zoomed);
    auto* data = graph->GetToolBarLayer()->findChild<QToolButton*>(QStringLiteral("Data"));
    if (data == nullptr) {
        state.SkipWithError("the layer tool bar has no Data button");
        return;
    }
    data->click();
    QTest::qWait(100);
    const QPoint middle(graph->width() / 2, graph->height() / 2);
    for (auto _ : state) {
        double longest = 0.0;
        double total = 0.0;
        const std::clock_t processorStart = std::clock();
        for (int click = 0; click < kClicks; ++click) {
            const QPoint at = middle + QPoint((click - kClicks / 2) * kClickStep, (kClicks / 2 - click) * kClickStep / 2);
            const auto clickThere = [&] { QTest::mouseClick(graph.get(), Qt::LeftButton, {}, at); };
            longest = std::max(longest, LongestHoldOfAction(clickThere, total, std::chrono::milliseconds(100)));
        }
        state.counters["click_hold_s"] = longest;
        state.counters["click_s"] = total / kClicks;
        state.counters["click_cpu_s"] = double(std::clock() - processorStart) / CLOCKS_PER_SEC / kClicks;
    }
}
BENCHMARK(DataClick)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
