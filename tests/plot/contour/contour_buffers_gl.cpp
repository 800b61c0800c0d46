// The buffer objects that hold a contour's cells in OpenGL go with the graph
// that drew them, although a graph's context shares its objects with its
// window's: a window that shows graph after graph of many cells holds the
// buffers of those it shows, not of every graph it has shown. The corners
// of flat-shaded cells, once held there, are not held in client memory too,
// and are laid out again for a context that lacks them. The cells are a
// mesh's: a grid's flat cells are drawn as a texture, in no buffers.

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

// A mesh of n x n square cells, unit sides, values 0, 1, ... row by row.
RegionData* SquareCellMesh(int n)
{
    std::vector<double> coordinates;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            coordinates.insert(coordinates.end(), {double(i), double(j), 0.0});
    std::vector<int> connectivity;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int first = j * (n + 1) + i;
            connectivity.insert(connectivity.end(), {first, first + 1, first + n + 2, first + n + 1});
        }
    std::vector<double> cells(static_cast<std::size_t>(n) * n);
    std::iota(cells.begin(), cells.end(), 0.0);
    return new RegionData(DoubleArray(coordinates), std::vector<int>(cells.size(), 4), DoubleArray(cells),
                          connectivity, true, 0);
}

// A graph of n x n flat cells in the window, drawn once.
VGLGraphWidget* ShowCellsIn(QWidget& window, int n)
{
    auto* graph = new VGLGraphWidget(&window, "X", "Y", "Z", 4, "cells");
    auto* set = new ContourDataSet(graph, QString(), QString());
    set->AddRegion(SquareCellMesh(n));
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
