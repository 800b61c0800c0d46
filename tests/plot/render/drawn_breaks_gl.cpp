// A plot drawing a cut of its points breaks its line after each point the
// cut breaks at: the picture is that of the same points with a point the
// axes cannot show in each break, and not that of the points all joined.

#include "plot/double_array.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/missing_value.h"
#include "plot/plot_data.h"
#include "tests/plot/plot_test_support.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace didevod::test::drawn_breaks {
namespace {

constexpr int kPixels = 300;

struct GraphOfPlot {
    std::unique_ptr<VGLGraphWidget> graph;
    VPlotData* plot = nullptr;
};

// A shown graph of one curve through the points.
GraphOfPlot GraphOf(const std::vector<double>& xs, const std::vector<double>& ys)
{
    GraphOfPlot shown;
    shown.graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "graph");
    shown.graph->resize(kPixels, kPixels);
    DoubleArray x(int(xs.size()));
    DoubleArray y(int(ys.size()));
    for (int i = 0; i < x.size(); ++i) {
        x[i] = xs[std::size_t(i)];
        y[i] = ys[std::size_t(i)];
    }
    shown.plot = new VPlotData(QStringLiteral("curve"), x, y, shown.graph.get());
    VGraphLayer* layer = shown.graph->GetActiveLayer();
    EXPECT_TRUE(layer->AddLinePlot(shown.plot, VGraphLayer::NoLineColor(), false, false, false, true));
    layer->RescaleAll(true);
    shown.graph->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(shown.graph.get()));
    return shown;
}

QImage Drawn(VGLGraphWidget& graph)
{
    graph.UpdateAll();
    return graph.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

class DrawnBreaks : public testing::Test {
protected:
    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
};

TEST_F(DrawnBreaks, ACutBreaksItsLineAfterThePointsItBreaksAt)
{
    // Around a square; the cut goes across it.
    const std::vector<double> x = {0, 10, 10, 0, 0};
    const std::vector<double> y = {0, 0, 10, 10, 0};
    GraphOfPlot cut = GraphOf(x, y);
    cut.plot->SetDrawnPoints({0, 1, 2, 4}, {1});
    ASSERT_EQ(cut.plot->GetDrawnBreaks(), (std::vector<int>{1}));
    GraphOfPlot broken = GraphOf({0, 10, kMissingValue, 10, 0}, {0, 0, kMissingValue, 10, 0});
    GraphOfPlot joined = GraphOf(x, y);
    joined.plot->SetDrawnPoints({0, 1, 2, 4});

    const QImage picture = Drawn(*cut.graph);
    EXPECT_EQ(picture, Drawn(*broken.graph)) << "the line from the second point to the third left out";
    EXPECT_NE(picture, Drawn(*joined.graph));
}

TEST_F(DrawnBreaks, BreaksAfterPointsNotDrawnDrawEveryPoint)
{
    GraphOfPlot shown = GraphOf({0, 10, 10, 0}, {0, 0, 10, 10});
    for (const std::vector<int>& breaks : {std::vector<int>{2}, std::vector<int>{3, 1}}) {
        shown.plot->SetDrawnPoints({0, 1, 3}, breaks);
        EXPECT_TRUE(shown.plot->GetDrawnPoints().empty());
        EXPECT_TRUE(shown.plot->GetDrawnBreaks().empty());
    }
}

}  // namespace
}  // namespace didevod::test::drawn_breaks
