// A curve of 10^7 points shown with its symbols, as the viewer keeps it at
// its graph's resolution (a graph of 1000 x 650 pixels): a rising spectrum
// (first argument 0) and a scatter of points anywhere, drawn from an image
// of its segments (1), with its symbols shown or not (second argument 1
// or 0), of the kind the third argument names (0 the filled circle, 4 its
// outline), keeping its vertices for a shaded region or not (fourth
// argument 1 or 0), a symbol every so many points (fifth argument).
// Reported, each the longest the window's thread was held at once
// (window_thread_holds.h): a paint of the graph
// ("paint_hold_s"), a click of its "Data" mode with the picked point's
// values shown ("click_hold_s") and a move of its cross-hair with the pick
// it makes ("crosshair_hold_s"); and the process's peak resident memory
// ("peak_memory_mb"). The goals are 0.2 s at most on an idle machine and
// 1 GB at most.
//
// On the Release build, on an X display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build-rel/tests/viewer/viewer_bench
//       --benchmark_filter=CurveWithSymbols
//
// A symbol every 10 points, measured at a load of 14-19 (before: symbols
// drawn through every point at every paint) and 15-20 (after: stamped
// from the grid of the cut):
//   curve     click hold        cross-hair hold   points a paint reads
//   rising    14.2 s -> 0.057 s 17.2 s -> 0.033 s 10,001,200 -> 1,200
//   scatter   32.2 s -> 0.121 s 25.9 s -> 0.159 s 10,000,000 -> 0

#include "plot/graph_layer.h"
#include "plot/graph_tool_bars.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/plot_message.h"
#include "tests/plot/plot_test_support.h"
#include "tests/viewer/bench_curves.h"
#include "tests/viewer/peak_memory.h"
#include "tests/viewer/window_thread_holds.h"
#include "viewer/result_graphs.h"
#include "viewer/seen_curves.h"

#include <QTest>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>

using namespace didevod::test;

namespace {

// Clicks and moves measured, a few screen pixels apart about the middle.
constexpr int kActions = 6;
constexpr int kStep = 13;

std::shared_ptr<const Curve> LargeCurve(bool scatter)
{
    return BenchCurve(QStringLiteral("flux"), scatter, 5,
                      [](std::size_t i, double) { return 2 + std::sin(double(i) * 1e-5); });
}

// The graph shown at 1000 x 650 with the curve cut at that resolution,
// its symbols of the kind shown or not, its vertices kept or not.
std::unique_ptr<VGLGraphWidget> ShownCurve(const std::shared_ptr<const Curve>& curve, bool symbols, int kind,
                                           bool keepVertices, int interval)
{
    BenchGraph shown = GraphOfBenchCurve(curve);
    VGLGraphWidget* graph = shown.graph.get();
    VPlotData* plot = shown.plot;
    plot->SetKeepVertices(keepVertices);
    plot->SetSymbolKind(kind);
    plot->SetSymbolInterval(interval, false);
    plot->SetSymbolsShown(symbols, true);
    // The first paint of the cut curve starts the stamping of its symbols.
    ShowBenchGraph(graph);
    static_cast<void>(QTest::qWaitFor([plot] { return !plot->StampingSymbols(); }, 60'000));
    return std::move(shown.graph);
}

QPoint ActionPoint(const VGLGraphWidget& graph, int action)
{
    return QPoint(graph.width() / 2, graph.height() / 2) +
           QPoint((action - kActions / 2) * kStep, (kActions / 2 - action) * kStep / 2);
}

}  // namespace

void CurveWithSymbols(benchmark::State& state)
{
    PlotTestApplication();
    // A click where more points lie than a pick can name says so in a box
    // the user closes: counted here, not waited on.
    int crowdedMessages = 0;
    SetPlotMessageSink([&crowdedMessages](const QString&, QWidget*) { ++crowdedMessages; });
    const int kind = int(state.range(2));
    const bool keepVertices = state.range(3) != 0;
    const int interval = int(state.range(4));
    const std::unique_ptr<VGLGraphWidget> graph =
        ShownCurve(LargeCurve(state.range(0) != 0), state.range(1) != 0, kind, keepVertices, interval);
    state.SetLabel(std::string(state.range(0) != 0 ? "scatter" : "rising") +
                   (state.range(1) != 0 ? ", symbols of kind " + std::to_string(kind) : ", no symbols") +
                   (interval > 1 ? ", one every " + std::to_string(interval) + " points" : "") +
                   (keepVertices ? ", vertices kept" : ""));
    for (auto _ : state) {
        double unused = 0.0;
        double paint = 0.0;
        for (int repaint = 0; repaint < 3; ++repaint)
            paint = std::max(paint,
                             LongestHoldOfAction([&] { graph->repaint(); }, unused, std::chrono::milliseconds(50)));
        graph->GetToolBarLayer()->findChild<QToolButton*>(QStringLiteral("Data"))->click();
        double click = 0.0;
        for (int action = 0; action < kActions; ++action) {
            const QPoint at = ActionPoint(*graph, action);
            click = std::max(click, LongestHoldOfAction([&] { QTest::mouseClick(graph.get(), Qt::LeftButton, {}, at); },
                                                        unused, std::chrono::milliseconds(100)));
        }
        graph->GetToolBarLayer()->findChild<QToolButton*>(QStringLiteral("Data"))->click();
        graph->StartCrossHairs();
        double move = 0.0;
        for (int action = 0; action < kActions; ++action) {
            const QPoint at = ActionPoint(*graph, action);
            // The pick follows the move on a timer, within the settle.
            move = std::max(move, LongestHoldOfAction([&] { QTest::mouseMove(graph.get(), at); }, unused,
                                                      std::chrono::milliseconds(300)));
        }
        graph->SetCursorMode(0);
        graph->setMouseTracking(false);
        state.counters["paint_hold_s"] = paint;
        state.counters["click_hold_s"] = click;
        state.counters["crosshair_hold_s"] = move;
        state.counters["peak_memory_mb"] = PeakMemoryMegabytes();
        state.counters["crowded_messages"] = crowdedMessages;
        const auto* plot = qobject_cast<const VPlotData*>(graph->GetActiveLayer()->GetFirstPlot());
        state.counters["points_a_paint_reads"] = double(plot->GetPointsLastPaintRead());
        state.counters["vertices_kept"] = plot->GetKeptVertexCount();
    }
    SetPlotMessageSink({});
}
BENCHMARK(CurveWithSymbols)
    ->ArgsProduct({{0, 1}, {0, 1}, {0}, {0}, {1}})
    ->Args({1, 1, 4, 0, 1})
    ->ArgsProduct({{0, 1}, {1}, {0}, {1}, {1}})
    ->ArgsProduct({{0, 1}, {1}, {0}, {0}, {10}})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
