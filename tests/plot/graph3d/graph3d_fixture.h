#pragma once

// A 3-D graph of 400 x 400 pixels holding one 3-D contour plot of a grid
// surface z = f(x, y) given by its node values (cell values are the means
// of their four nodes). Nodes and cells run along x first, then y.

#include "plot/contour_data_set.h"
#include "plot/contour_plot_3d.h"
#include "plot/graph_layer_3d.h"
#include "plot/graph_widget_3d.h"
#include "plot/region_data.h"
#include "tests/plot/plot_test_support.h"

#include <functional>
#include <memory>

namespace didevod::test {

inline constexpr int kGraph3DPixels = 400;

// side x side nodes over [x0, x1] x [y0, y1] with values f(x, y).
inline RegionData* MakeGridRegion(int side, double x0, double x1, double y0, double y1,
                                  const std::function<double(double, double)>& f)
{
    DoubleArray x(side), y(side), nodes(side * side), cells((side - 1) * (side - 1));
    for (int i = 0; i < side; ++i) {
        x[i] = x0 + (x1 - x0) * i / (side - 1);
        y[i] = y0 + (y1 - y0) * i / (side - 1);
    }
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            nodes[j * side + i] = f(x[i], y[j]);
        }
    }
    for (int j = 0; j + 1 < side; ++j) {
        for (int i = 0; i + 1 < side; ++i) {
            cells[j * (side - 1) + i] = (nodes[j * side + i] + nodes[j * side + i + 1] + nodes[(j + 1) * side + i] +
                                         nodes[(j + 1) * side + i + 1]) / 4.0;
        }
    }
    return new RegionData({x}, {y}, {cells}, {nodes}, 0);
}

inline double Paraboloid(double x, double y)
{
    return x * x + y * y;
}

// The graph (type 8) with its 3-D layer; Show adds the plot on a set.
class Graph3DFixture {
public:
    Graph3DFixture() { graph->resize(kGraph3DPixels, kGraph3DPixels); }

    VGraphLayer3D* Layer() const { return qobject_cast<VGraphLayer3D*>(graph->GetActiveLayer()); }

    ContourDataSet* NewSet(RegionData* region) const
    {
        auto* set = new ContourDataSet(graph.get(), QString(), QString());
        set->SetName("surface", false);
        set->AddRegion(region);
        return set;
    }

    VContourPlot3D* AddSurface(RegionData* region)
    {
        auto* plot = new VContourPlot3D(NewSet(region), "Default", graph.get(), false);
        Layer()->AddContourPlot3D(plot, false, true, true, true);
        return plot;
    }

    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    std::unique_ptr<VGLGraphWidget3D> graph = std::make_unique<VGLGraphWidget3D>(nullptr, "X", "Y", "Z", 8, "surface");
};

}  // namespace didevod::test
