#pragma once

// A cascade of three line plots on x = 0, 1, ..., 10, each y = 10 - x
// (black, red, green: the layer's first free styles), in a 400 x 400 graph
// with the default offset (15, 20) and size (70, 70) percent. With the
// default 10 % offsets each curve's box is 58.333 % of the widget wide and
// high and curve i starts i * 5.8333 % further right and up.

#include "plot/cascade.h"
#include "plot/double_array.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "tests/plot/plot_test_support.h"

#include <QPointF>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace didevod::test {

inline constexpr int kCascadePixels = 400;
inline constexpr int kCascadeCurves = 3;

// The graph, with the Graph menu replaceable by tests.
class CascadeGraph : public VGLGraphWidget {
public:
    using VGLGraphWidget::VGLGraphWidget;
    using VGLGraphWidget::ReplaceMenuGraph;
};

class CascadeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        graph->resize(kCascadePixels, kCascadePixels);
        for (int i = 0; i < kCascadeCurves; ++i) {
            plots.push_back(AddFallingLine(QStringLiteral("curve %1").arg(i)));
        }
        Layer()->MakeCascade();
        ASSERT_NE(Cascade(), nullptr);
    }

    VPlotData* AddFallingLine(const QString& name)
    {
        DoubleArray x(11);
        DoubleArray y(11);
        for (int i = 0; i <= 10; ++i) {
            x[i] = i;
            y[i] = 10 - i;
        }
        auto* plot = new VPlotData(name, x, y, graph.get());
        Layer()->AddLinePlot(plot, VGraphLayer::NoLineColor(), false, false, false, false);
        return plot;
    }

    VGraphLayer* Layer() const { return graph->GetActiveLayer(); }
    VCascade* Cascade() const { return Layer()->GetCascade(); }

    // The pixel (y down) of a point of curve i, from its projection bounds.
    QPointF PixelOf(int curve, double x, double y) const
    {
        const VCascade::CurveBounds b = Cascade()->BoundsOfCurve(curve, kCascadeCurves);
        const double nx = x / 10.0 - 0.5;
        const double ny = y / 10.0 - 0.5;
        return QPointF((nx - b.left) / (b.right - b.left) * kCascadePixels,
                       kCascadePixels - (ny - b.bottom) / (b.top - b.bottom) * kCascadePixels);
    }

    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    std::unique_ptr<CascadeGraph> graph = std::make_unique<CascadeGraph>(nullptr, "X", "Y", "Z", 1, "graph");
    std::vector<VPlotData*> plots;
};

}  // namespace didevod::test
