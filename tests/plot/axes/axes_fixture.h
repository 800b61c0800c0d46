#pragma once

// A graph widget whose active layer takes one plot with a chosen data range:
// a line plot (line layer, ranges padded by half a step) or a contour plot
// (contour layer, ranges as they are). The graph is 1000 x 800 pixels with
// the default offset (15, 20) and size (70, 70) percent.

#include "plot/axis.h"
#include "tests/plot/core/plot_fixture.h"

namespace didevod::test {

enum class LayerKind { Line, Contour };

class AxesFixture : public PlotFixture {
public:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 800;

    AxesFixture() { graph->resize(kWidth, kHeight); }

    VAxis* X() const { return Layer()->GetAxis(0); }
    VAxis* Y() const { return Layer()->GetAxis(1); }

    // A line plot through (x, y) pairs: its range is theirs.
    VPlotData* AddLinePoints(const DoubleArray& x, const DoubleArray& y, VGraphLayer* layer = nullptr)
    {
        auto* plot = new VPlotData("line", x, y, graph.get());
        AddLine(plot, layer);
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

    // One layer of the kind over [min, max] in x and y, rescaled to its data.
    void UseLayer(LayerKind kind, double min, double max, VGraphLayer* layer = nullptr)
    {
        if (kind == LayerKind::Line) {
            AddLinePoints(DoubleArray{min, max}, DoubleArray{min, max}, layer);
        } else {
            AddContourRange(min, max, min, max, layer);
        }
        (layer != nullptr ? layer : Layer())->RescaleVisible();
    }
};

}  // namespace didevod::test
