// Cost of contour painting and of deriving node values from cell values on
// square quadrilateral meshes. Run on a display with OpenGL, for example:
//   QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a build/tests/plot/contour/plot_contour_bench
// Painting and derivation must grow linearly with the cells; a repaint with
// unchanged axes reuses the normalised vertices and must cost at most half a
// paint after the axes changed.

#include "plot/axis.h"
#include "plot/contour_plot.h"
#include "plot/graph_gl_state.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/region_data.h"
#include "tests/plot/plot_test_support.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using didevod::test::PlotTestApplication;

constexpr int kSide = 600;

// A side x side mesh of unit quadrilaterals with shared nodes (or, when
// ownNodes is set, four nodes of its own per cell and no connectivity).
struct QuadMesh {
    DoubleArray coordinates;
    std::vector<int> corners;
    std::vector<int> connectivity;
    DoubleArray values;
};

QuadMesh MakeQuadMesh(int side, bool ownNodes)
{
    QuadMesh mesh;
    std::vector<double> coordinates;
    auto node = [side](int i, int j) { return j * (side + 1) + i; };
    if (!ownNodes) {
        for (int j = 0; j <= side; ++j) {
            for (int i = 0; i <= side; ++i) {
                coordinates.insert(coordinates.end(), {double(i), double(j), 0.0});
            }
        }
    }
    std::vector<double> values;
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            mesh.corners.push_back(4);
            values.push_back(std::sin(0.01 * i) * std::cos(0.01 * j));
            const int corners[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
            for (const auto& [ci, cj] : corners) {
                if (ownNodes) {
                    coordinates.insert(coordinates.end(), {double(ci), double(cj), 0.0});
                } else {
                    mesh.connectivity.push_back(node(ci, cj));
                }
            }
        }
    }
    mesh.coordinates = DoubleArray(std::move(coordinates));
    mesh.values = DoubleArray(std::move(values));
    return mesh;
}

int SideFor(int cells)
{
    return int(std::lround(std::sqrt(double(cells))));
}

// An offscreen framebuffer with the graph's fixed-function state.
class OffscreenTarget {
public:
    OffscreenTarget()
    {
        surface_.setFormat(GraphSurfaceFormat());
        surface_.create();
        context_.setFormat(GraphSurfaceFormat());
        context_.create();
        context_.makeCurrent(&surface_);
        target_ = std::make_unique<QOpenGLFramebufferObject>(kSide, kSide);
        target_->bind();
        ResetFixedFunctionState();
        glViewport(0, 0, kSide, kSide);
        glOrtho(-0.5, 0.5, -0.5, 0.5, -1, 1);
    }
    ~OffscreenTarget()
    {
        target_->release();
        target_.reset();
        context_.doneCurrent();
    }

private:
    QOffscreenSurface surface_;
    QOpenGLContext context_;
    std::unique_ptr<QOpenGLFramebufferObject> target_;
};

void PaintContour(benchmark::State& state, bool changeAxes)
{
    PlotTestApplication();
    OffscreenTarget target;
    const int side = SideFor(int(state.range(0)));
    const QuadMesh mesh = MakeQuadMesh(side, false);
    auto graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 4, "graph");
    auto* plot = new VContourPlot("mesh", "Default", mesh.coordinates, mesh.corners, mesh.values, mesh.connectivity,
                                  graph.get(), true);
    plot->SetShadeModel(VContourPlot::kFlat);
    VGraphLayer* layer = graph->GetActiveLayer();
    layer->AddContourPlot(plot, false, false, false);
    layer->RescaleVisible();
    AxisData& x = layer->GetAxis(0)->GetAxisData();
    plot->Draw(graph.get(), kDrawRender, false, false);
    int frame = 0;
    for (auto _ : state) {
        if (changeAxes) {
            x.SetMax(side + (++frame % 2));
        }
        plot->Draw(graph.get(), kDrawRender, false, false);
        glFinish();
    }
    state.SetComplexityN(state.range(0));
}

// Every paint after a zoom: the vertices are normalised again.
void PaintAfterAxesChange(benchmark::State& state)
{
    PaintContour(state, true);
}
BENCHMARK(PaintAfterAxesChange)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity()->Unit(benchmark::kMillisecond);

// Repaints with the same axes reuse the cached arrays.
void RepaintUnchangedAxes(benchmark::State& state)
{
    PaintContour(state, false);
}
BENCHMARK(RepaintUnchangedAxes)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity()->Unit(benchmark::kMillisecond);

// Node values from cell values: through the node-to-cell lists (shared
// nodes) and through the coincidence search (nodes of their own).
void DeriveNodeValues(benchmark::State& state, bool ownNodes)
{
    const QuadMesh mesh = MakeQuadMesh(SideFor(int(state.range(0))), ownNodes);
    for (auto _ : state) {
        RegionData region(mesh.coordinates, mesh.corners, mesh.values, mesh.connectivity, !ownNodes, 0);
        benchmark::DoNotOptimize(region.GetNodeValues());
    }
    state.SetComplexityN(state.range(0));
}

void DeriveThroughSharedNodes(benchmark::State& state)
{
    DeriveNodeValues(state, false);
}
BENCHMARK(DeriveThroughSharedNodes)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity()->Unit(benchmark::kMillisecond);

void DeriveThroughCoincidentNodes(benchmark::State& state)
{
    DeriveNodeValues(state, true);
}
BENCHMARK(DeriveThroughCoincidentNodes)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
