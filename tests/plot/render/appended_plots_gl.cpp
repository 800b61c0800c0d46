// A graph that had plots appended draws only those over the plots it drew
// before, and shows the very picture of a graph that draws them all; any
// other change draws every plot again.

#include "plot/double_array.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/vector3d.h"
#include "tests/plot/plot_test_support.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace didevod::test {
namespace {

constexpr int kPixels = 400;

// Curve k on x = 0, 1, ..., 10, from (0, 0) to (10, 10) like every other,
// so that adding it leaves the axes as they were; with `beyond`, up to 20.
VPlotData* NewCurve(VGLGraphWidget& graph, int k, bool beyond = false)
{
    DoubleArray x(11);
    DoubleArray y(11);
    for (int i = 0; i <= 10; ++i) {
        x[i] = i;
        y[i] = i == 0 || i == 10 ? i : (i * (k + 3)) % 10;
    }
    if (beyond)
        y[5] = 20;
    return new VPlotData(QStringLiteral("curve %1").arg(k), x, y, &graph);
}

void AddCurve(VGLGraphWidget& graph, int k, bool beyond = false)
{
    VGraphLayer* layer = graph.GetActiveLayer();
    ASSERT_TRUE(layer->AddLinePlot(NewCurve(graph, k, beyond), VGraphLayer::NoLineColor(), false, false, false, true));
    layer->RescaleAll(true);
    graph.UpdateAll();
}

void AppendCurve(VGLGraphWidget& graph, int k, bool beyond = false)
{
    const VGLGraphWidget::PlotAppending appending(&graph);
    AddCurve(graph, k, beyond);
}

// A shown graph with the first `count` curves.
std::unique_ptr<VGLGraphWidget> GraphOfCurves(int count)
{
    auto graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "graph");
    graph->resize(kPixels, kPixels);
    for (int k = 0; k < count; ++k)
        AddCurve(*graph, k);
    graph->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(graph.get()));
    return graph;
}

// The graph's scene, drawn now.
QImage Drawn(VGLGraphWidget& graph)
{
    return graph.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

class AppendedPlots : public testing::Test {
protected:
    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
};

TEST_F(AppendedPlots, AreDrawnAloneOverThePlotsBeforeIntoTheSamePicture)
{
    const std::unique_ptr<VGLGraphWidget> appended = GraphOfCurves(3);
    Drawn(*appended);
    EXPECT_EQ(appended->PlotsDrawnByLastRepaint(), 3);
    AppendCurve(*appended, 3);
    Drawn(*appended);
    EXPECT_EQ(appended->PlotsDrawnByLastRepaint(), 4) << "the first plots appended start the plots kept apart";
    AppendCurve(*appended, 4);
    Drawn(*appended);
    EXPECT_EQ(appended->PlotsDrawnByLastRepaint(), 1);
    for (int k = 5; k < 20; ++k)
        AppendCurve(*appended, k);
    const QImage picture = Drawn(*appended);
    EXPECT_EQ(appended->PlotsDrawnByLastRepaint(), 15);

    const std::unique_ptr<VGLGraphWidget> whole = GraphOfCurves(20);
    const QImage expected = Drawn(*whole);
    EXPECT_EQ(whole->PlotsDrawnByLastRepaint(), 20);
    ASSERT_EQ(picture.size(), expected.size());
    EXPECT_TRUE(picture == expected) << "the curves over one another, the axes and their labels over them";
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

// A repaint that no change of the graph asked for (the window exposed, the
// paint Qt sends after a resize's own) shows the scene kept; the next one
// asked for draws it again.
TEST_F(AppendedPlots, ARepaintNoChangeAskedForShowsTheSceneKept)
{
    const std::unique_ptr<VGLGraphWidget> graph = GraphOfCurves(3);
    const QImage drawn = Drawn(*graph);
    graph->GetPlots().constFirst()->SetVisible(false, false);
    EXPECT_TRUE(Drawn(*graph) == drawn);
    graph->update();
    EXPECT_FALSE(Drawn(*graph) == drawn) << "the hidden curve is still drawn";
    EXPECT_EQ(graph->PlotsDrawnByLastRepaint(), 2);
}

TEST_F(AppendedPlots, AnyOtherChangeDrawsEveryPlotAgain)
{
    const std::unique_ptr<VGLGraphWidget> graph = GraphOfCurves(4);
    AppendCurve(*graph, 4);
    Drawn(*graph);
    graph->update();
    Drawn(*graph);
    EXPECT_EQ(graph->PlotsDrawnByLastRepaint(), 5) << "a repaint without plots appended";

    AppendCurve(*graph, 5, true);
    Drawn(*graph);
    EXPECT_EQ(graph->PlotsDrawnByLastRepaint(), 6) << "the y axis grew";

    graph->GetPlots().constFirst()->SetVisible(false, false);
    graph->UpdateAll();
    AppendCurve(*graph, 6, true);
    Drawn(*graph);
    EXPECT_EQ(graph->PlotsDrawnByLastRepaint(), 6) << "a plot was hidden besides";

    graph->SetGraphSize(VVector3D(60, 60, 70));
    AppendCurve(*graph, 7, true);
    Drawn(*graph);
    EXPECT_EQ(graph->PlotsDrawnByLastRepaint(), 7) << "the axes box has another size";

    AppendCurve(*graph, 8, true);
    Drawn(*graph);
    EXPECT_EQ(graph->PlotsDrawnByLastRepaint(), 1) << "nothing but the plot appended";
}

}  // namespace
}  // namespace didevod::test
