// The buffer objects that hold a contour's cells in OpenGL go with the graph
// that drew them, although a graph's context shares its objects with its
// window's: a window that shows graph after graph of many cells holds the
// buffers of those it shows, not of every graph it has shown.

#include "plot/contour_data_set.h"
#include "plot/contour_gl_buffers.h"
#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/region_data.h"
#include "tests/plot/plot_test_support.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

namespace {

using namespace didevod::test;

// A graph of n x n flat cells in the window, drawn once.
VGLGraphWidget* ShowCellsIn(QWidget& window, int n)
{
    auto* graph = new VGLGraphWidget(&window, "X", "Y", "Z", 4, "cells");
    std::vector<double> edges(static_cast<std::size_t>(n) + 1);
    std::iota(edges.begin(), edges.end(), 0.0);
    std::vector<double> cells(static_cast<std::size_t>(n) * n);
    std::iota(cells.begin(), cells.end(), 0.0);
    std::vector<double> nodes(edges.size() * edges.size(), 0.0);
    auto* set = new ContourDataSet(graph, QString(), QString());
    set->AddRegion(new RegionData({DoubleArray(edges)}, {DoubleArray(edges)}, {DoubleArray(cells)},
                                  {DoubleArray(nodes)}, 0));
    auto* plot = new VContourPlot(set, "Default", graph, false);
    plot->SetShadeModel(VContourPlot::kFlat);
    graph->GetActiveLayer()->AddContourPlot(plot, false, false, false);
    graph->GetActiveLayer()->RescaleVisible();
    window.layout()->addWidget(graph);
    graph->show();
    graph->grab();
    return graph;
}

TEST(ContourBuffers, AreDeletedWithTheGraphThatDrewThemInAWindowThatStays)
{
    PlotTestApplication();
    RecordingPlotMessages messages;
    QWidget window;
    window.resize(400, 400);
    new QVBoxLayout(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const std::size_t before = ContourBuffersAlive();
    for (int shown = 0; shown < 6; ++shown) {
        VGLGraphWidget* graph = ShowCellsIn(window, 100);
        EXPECT_GT(ContourBuffersAlive(), before) << "graph " << shown << " drew from no buffers";
        delete graph;
        EXPECT_EQ(ContourBuffersAlive(), before) << "after graph " << shown;
    }
    EXPECT_TRUE(messages.Texts().isEmpty());
}

}  // namespace
