// Cost of the mouse overlays and of point symbols. Run on a display with
// OpenGL, for example:
//   QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a build/tests/plot/render/plot_render_bench
// A cross-hair move repaints the overlay over the kept scene image, so its
// cost must not grow with the points plotted; a scene repaint does. Symbols
// are drawn as one batch, so their cost grows linearly with their number.

#include "plot/graph_gl_state.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/plot_symbol.h"
#include "tests/plot/plot_test_support.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QTest>

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using didevod::test::PlotTestApplication;

constexpr int kSide = 600;

// A shown graph with two line plots of n points each.
std::unique_ptr<VGLGraphWidget> GraphWithPoints(int n)
{
    auto graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "graph");
    graph->resize(kSide, kSide);
    DoubleArray x(n);
    DoubleArray sine(n);
    DoubleArray cosine(n);
    for (int i = 0; i < n; ++i) {
        x[i] = i;
        sine[i] = std::sin(i * 1e-3);
        cosine[i] = std::cos(i * 1e-3);
    }
    for (const DoubleArray& y : {sine, cosine}) {
        auto* plot = new VPlotData("curve", x.Copy(), y, graph.get());
        graph->GetActiveLayer()->AddLinePlot(plot, VGraphLayer::NoLineColor(), false, false, false, false);
    }
    graph->GetActiveLayer()->RescaleVisible();
    graph->show();
    (void)QTest::qWaitForWindowExposed(graph.get());
    return graph;
}

void MoveTo(VGLGraphWidget* graph, const QPoint& at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), graph->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(graph, &move);
}

// 100 cross-hair moves across the box, each painted at once (grabbing the
// widget's framebuffer paints it; the read-back costs the same at any size).
void CrossHairMoves(benchmark::State& state)
{
    PlotTestApplication();
    auto graph = GraphWithPoints(int(state.range(0)));
    graph->StartCrossHairs();
    (void)graph->grabFramebuffer();
    for (auto _ : state) {
        for (int step = 0; step < 100; ++step) {
            MoveTo(graph.get(), QPoint(150 + 3 * step, 200 + step));
            benchmark::DoNotOptimize(graph->grabFramebuffer());
        }
    }
    state.counters["points"] = double(2 * state.range(0));
}
BENCHMARK(CrossHairMoves)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// For comparison: the whole scene drawn again, once.
void SceneRepaints(benchmark::State& state)
{
    PlotTestApplication();
    auto graph = GraphWithPoints(int(state.range(0)));
    for (auto _ : state) {
        graph->update();
        benchmark::DoNotOptimize(graph->grabFramebuffer());
    }
    state.counters["points"] = double(2 * state.range(0));
}
BENCHMARK(SceneRepaints)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// n circles (60-gons) drawn as one batch into a framebuffer.
void CircleSymbols(benchmark::State& state)
{
    PlotTestApplication();
    QOffscreenSurface surface;
    surface.setFormat(GraphSurfaceFormat());
    surface.create();
    QOpenGLContext context;
    context.setFormat(GraphSurfaceFormat());
    context.create();
    context.makeCurrent(&surface);
    QOpenGLFramebufferObject target(kSide, kSide);
    target.bind();
    ResetFixedFunctionState();
    glViewport(0, 0, kSide, kSide);
    glOrtho(-0.5, 0.5, -0.5, 0.5, -1, 1);
    const int n = int(state.range(0));
    std::vector<double> vertices;
    std::vector<int> indices;
    for (int i = 0; i < n; ++i) {
        vertices.push_back(std::fmod(i * 0.618, 1.0) - 0.5);
        vertices.push_back(std::fmod(i * 0.382, 1.0) - 0.5);
        indices.push_back(i);
    }
    PlotSymbol symbol;
    symbol.SetKind(0);
    symbol.SetSize(5);
    for (auto _ : state) {
        symbol.DrawGLAtIndices(1.0 / kSide, 1.0 / kSide, indices, vertices.data());
        glFinish();
    }
    state.SetComplexityN(n);
    target.release();
    context.doneCurrent();
}
BENCHMARK(CircleSymbols)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

