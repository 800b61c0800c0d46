#pragma once

// A graph widget with one line layer and a recorder of plot messages, for
// the tests of the plot model.

#include "plot/contour_plot.h"
#include "plot/data_column.h"
#include "plot/double_array.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "tests/plot/plot_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace didevod::test {

// Values 1, 2, ..., n.
inline DoubleArray Ramp(int n)
{
    DoubleArray values(n);
    for (int i = 0; i < n; ++i) {
        values[i] = i + 1;
    }
    return values;
}

// A contour plot with no data, enough for the layer and graph rules.
class StandInContourPlot : public VContourPlot {
public:
    explicit StandInContourPlot(VGLGraphWidget* widget) : VContourPlot(widget) {}
};

// A column of one value.
inline DataColumn* NewColumn(const QString& name)
{
    return new DataColumn(DoubleArray{1.0}, name);
}

class PlotFixture : public ::testing::Test {
public:
    VGraphLayer* Layer() const { return graph->GetActiveLayer(); }

    // Adds a line plot to a layer (the graph's active one by default) with a
    // free style.
    bool AddLine(VPlotData* plot, VGraphLayer* layer = nullptr)
    {
        return (layer != nullptr ? layer : Layer())
            ->AddLinePlot(plot, VGraphLayer::NoLineColor(), false, false, false, false);
    }

    // A line plot of n points on a new data set of the graph.
    VPlotData* NewPlot(const QString& name, int n = 5)
    {
        return new VPlotData(name, Ramp(n), Ramp(n), graph.get());
    }

    // A line plot registered with another graph, so that it is new to this one.
    VPlotData* NewForeignPlot(const QString& name, int n = 5)
    {
        return new VPlotData(name, Ramp(n), Ramp(n), source.get());
    }

    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    std::unique_ptr<VGLGraphWidget> source =
        std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "source graph");
    std::unique_ptr<VGLGraphWidget> graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "graph");
};

}  // namespace didevod::test
