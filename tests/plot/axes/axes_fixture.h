#pragma once

// Graphs for the axis tests: a graph widget of 1000 x 800 pixels with the
// default offset (15, 20) and size (70, 70) percent, whose active layer
// takes a plot with a chosen data range: a line plot (line layer, ranges
// padded by half a step) or a contour plot (contour layer, ranges as they
// are).

#include "plot/axis.h"
#include "plot/graph_text_box.h"
#include "tests/plot/core/plot_fixture.h"

#include <memory>

namespace didevod::test {

enum class LayerKind { Line, Contour };

class AxesGraph {
public:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 800;

    AxesGraph() { graph->resize(kWidth, kHeight); }

    VGraphLayer* Layer() const { return graph->GetActiveLayer(); }
    VAxis* X() const { return Layer()->GetAxis(0); }
    VAxis* Y() const { return Layer()->GetAxis(1); }
    AxisData& XData() const { return X()->GetAxisData(); }

    // A line plot through (x, y) pairs: its range is theirs.
    VPlotData* AddLinePoints(const DoubleArray& x, const DoubleArray& y, VGraphLayer* layer = nullptr)
    {
        auto* plot = new VPlotData("line", x, y, graph.get());
        (layer != nullptr ? layer : Layer())->AddLinePlot(plot, VGraphLayer::NoLineColor(), false, false, false, false);
        return plot;
    }

    // A contour plot covering [xMin, xMax] x [yMin, yMax]; the smallest
    // positive values are the minima when positive, else 1.
    VContourPlot* AddContourRange(double xMin, double xMax, double yMin, double yMax, VGraphLayer* layer = nullptr)
    {
        auto* plot = new StandInContourPlot(graph.get());
        plot->GetRangeMin().Set(xMin, yMin, 0);
        plot->GetRangeMinPositive().Set(xMin > 0 ? xMin : 1, yMin > 0 ? yMin : 1, 1);
        plot->GetRangeMax().Set(xMax, yMax, 0);
        (layer != nullptr ? layer : Layer())->AddContourPlot(plot, false, false, false);
        return plot;
    }

    // A plot of the kind over [min, max] in x and y, then the layer rescaled
    // to its data.
    void UseLayer(LayerKind kind, double min, double max, VGraphLayer* layer = nullptr)
    {
        if (kind == LayerKind::Line) {
            AddLinePoints(DoubleArray{min, max}, DoubleArray{min, max}, layer);
        } else {
            AddContourRange(min, max, min, max, layer);
        }
        (layer != nullptr ? layer : Layer())->RescaleVisible();
    }

    QApplication& application = PlotTestApplication();
    std::unique_ptr<VGLGraphWidget> graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "graph");
};

class AxesFixture : public ::testing::Test, public AxesGraph {
public:
    RecordingPlotMessages messages;
};

// A layer that takes text boxes from the test, as the layer's own title and
// legend boxes.
class LayerWithBoxes : public VGraphLayer {
public:
    explicit LayerWithBoxes(VGLGraphWidget* graph) : VGraphLayer(graph, "X", "Y", "Z", 1) {}

    VGraphTextBox* AddBox(int kind, const QPoint& placement)
    {
        auto* box = new VGraphTextBox(this, GetGraph());
        box->SetKind(kind);
        box->SetPlacement(placement);
        AdoptTextBox(box);
        return box;
    }

    // The layer's own first box of the kind (its axis titles are made with it).
    VGraphTextBox* FirstBox(int kind) const
    {
        for (VGraphTextBox* box : GetTextBoxes()) {
            if (box->GetKind() == kind) {
                return box;
            }
        }
        return nullptr;
    }
};

}  // namespace didevod::test
