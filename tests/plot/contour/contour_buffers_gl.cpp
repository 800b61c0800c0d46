// The buffer objects that hold a contour's cells in OpenGL go with the graph
// that drew them, although a graph's context shares its objects with its
// window's: a window that shows graph after graph of many cells holds the
// buffers of those it shows, not of every graph it has shown. The corners
// of flat-shaded cells, once held there, are not held in client memory too,
// and are laid out again for a context that lacks them.

#include "plot/contour_data_set.h"
#include "plot/contour_draw_cache.h"
#include "plot/contour_gl_buffers.h"
#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/region_data.h"
#include "tests/plot/plot_test_support.h"

#include <QImage>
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

// The flat-shading corner arrays, and the corners drawn, of every strip the
// graph's contour plot keeps.
struct FlatArraysKept {
    std::size_t floats = 0;
    std::size_t colourBytes = 0;
    std::size_t corners = 0;
};

FlatArraysKept FlatArraysOf(const VGLGraphWidget& graph)
{
    const auto* plot = qobject_cast<VContourPlot*>(graph.GetActiveLayer()->GetFirstPlot());
    FlatArraysKept kept;
    for (const auto& [id, region] : plot->DrawCache().regions) {
        for (const ContourStripGeometry& strip : region.strips) {
            kept.floats += strip.flatVertices.size();
            kept.colourBytes += strip.flatColours.size();
            kept.corners += strip.triangles.size();
        }
    }
    return kept;
}

TEST(ContourBuffers, HoldTheCornersOfFlatCellsInsteadOfClientMemoryAndAnotherContextGetsThemAgain)
{
    PlotTestApplication();
    RecordingPlotMessages messages;
    QWidget window, other;
    for (QWidget* shown : {&window, &other}) {
        shown->resize(400, 400);
        new QVBoxLayout(shown);
        shown->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    }
    VGLGraphWidget* graph = ShowCellsIn(window, 100);
    const QImage drawn = graph->grabFramebuffer();
    const FlatArraysKept kept = FlatArraysOf(*graph);
    EXPECT_EQ(kept.corners, 6u * 100 * 100);
    EXPECT_EQ(kept.floats, 0u) << "the corners are kept twice";
    EXPECT_EQ(kept.colourBytes, 0u) << "the corners' colours are kept twice";

    // A window of its own gives the graph a new context.
    other.layout()->addWidget(graph);
    graph->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(graph));
    const QImage again = graph->grabFramebuffer();
    EXPECT_EQ(again, drawn) << "drawn otherwise in a new context";
    EXPECT_EQ(FlatArraysOf(*graph).floats, 0u);
    EXPECT_EQ(FlatArraysOf(*graph).colourBytes, 0u);
    delete graph;
    EXPECT_TRUE(messages.Texts().isEmpty());
}

}  // namespace
