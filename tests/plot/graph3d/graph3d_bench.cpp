// Cost of painting a 3-D contour surface while the view turns: each frame
// changes only the rotation, so the lifted vertices are reused and a frame
// costs the hand-over of the kept arrays to OpenGL. Run on a display with
// OpenGL, for example:
//   QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a build/tests/plot/graph3d/plot_graph3d_bench
// A 300 x 300 grid (9 times the cells of a 100 x 100 one) must cost at most
// 12 times as much per frame.

#include "tests/plot/graph3d/graph3d_fixture.h"

#include <QOpenGLFramebufferObject>
#include <QTest>

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace didevod::test;

// The graph's scene pass alone, into a framebuffer with depth.
class FrameGraph : public VGLGraphWidget3D {
public:
    FrameGraph() : VGLGraphWidget3D(nullptr, "X", "Y", "Z", 8, "frames") {}

    void DrawFrame()
    {
        makeCurrent();
        if (target_ == nullptr) {
            target_ = std::make_unique<QOpenGLFramebufferObject>(FramebufferSize(),
                                                                 QOpenGLFramebufferObject::CombinedDepthStencil);
        }
        target_->bind();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawScene(kDrawRender);
        glFinish();
        target_->release();
        doneCurrent();
    }

    ~FrameGraph() override
    {
        makeCurrent();
        target_.reset();
        doneCurrent();
    }

private:
    std::unique_ptr<QOpenGLFramebufferObject> target_;
};

void BM_TurnSurface(benchmark::State& state)
{
    PlotTestApplication();
    const int cells = int(state.range(0));
    FrameGraph graph;
    graph.resize(kGraph3DPixels, kGraph3DPixels);
    auto* set = new ContourDataSet(&graph, QString(), QString());
    set->AddRegion(MakeGridRegion(cells + 1, -1, 1, -1, 1, [](double x, double y) { return std::sin(3 * x) * y; }));
    auto* plot = new VContourPlot3D(set, "Default", &graph, false);
    qobject_cast<VGraphLayer3D*>(graph.GetActiveLayer())->AddContourPlot3D(plot, false, true, true, true);
    graph.show();
    if (!QTest::qWaitForWindowExposed(&graph)) {
        state.SkipWithError("no display");
        return;
    }
    graph.DrawFrame();
    View3D view = graph.GetView();
    for (auto _ : state) {
        view.rotation[2] = std::fmod(view.rotation[2] + 1.0, 360.0);
        graph.SetView(view);
        graph.DrawFrame();
    }
    state.counters["cells"] = double(cells) * cells;
    state.counters["lifts"] = plot->GetNormalizationCount();
}
BENCHMARK(BM_TurnSurface)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
