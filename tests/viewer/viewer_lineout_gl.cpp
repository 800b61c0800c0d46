// Line-outs of an image drawn at a screen's resolution, on a virtual X
// display where its graphs draw and pick with OpenGL: each gives every
// pixel along its line, a point at each pixel's centre with its own value,
// however coarse the cells that the graphs draw.

#include "plot/axis.h"
#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_tool_bars.h"
#include "plot/graph_widget.h"
#include "plot/lineout_plot_data.h"
#include "plot/lineout_widget.h"
#include "plot/lineout_window.h"
#include "plot/region_data.h"
#include "tests/plot/plot_test_support.h"
#include "tests/viewer/known_value_image.h"
#include "viewer/image_resolution.h"
#include "viewer/result_graphs.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace didevod::test {
namespace {

// The contour graph's pixel (y down) of a data point.
QPoint PixelOf(const VGLGraphWidget& graph, double x, double y)
{
    const VGraphLayer* layer = graph.GetActiveLayer();
    const double px =
        layer->NormalizedToPercent(layer->GetAxis(0), VGraphLayer::AxisDataToNormalized(layer->GetAxis(0), x));
    const double py =
        layer->NormalizedToPercent(layer->GetAxis(1), VGraphLayer::AxisDataToNormalized(layer->GetAxis(1), y));
    return QPoint(int(px * graph.width() / 100.0), int(graph.height() - py * graph.height() / 100.0));
}

const VLineoutPlotData* OnlyCurve(const VLineoutWidget& graph)
{
    const QList<int> ids = graph.GetActiveLayer()->GetPlotIds();
    return ids.size() == 1 ? qobject_cast<const VLineoutPlotData*>(graph.FindPlot(ids.front())) : nullptr;
}

// The points of the curve that are not the pixels' centres `along` with
// their values; -1 when the counts differ.
int WrongPoints(const std::vector<double>& centres, const std::vector<double>& values,
                const std::vector<double>& along, const std::vector<double>& expected)
{
    if (centres.size() != along.size() || values.size() != expected.size())
        return -1;
    int wrong = 0;
    for (std::size_t i = 0; i < along.size(); ++i)
        wrong += std::abs(centres[i] - along[i]) > 1e-12 || values[i] != expected[i];
    return wrong;
}

TEST(ViewerImageLineouts, ALineOutThroughAnImageDrawnAtScreenResolutionGivesEveryPixelOnItsLine)
{
    PlotTestApplication();
    KnownGrid known;
    QString problem;
    const std::optional<CellGrid> cells = RectangleImageCells(GradientImage(&known), 0, &problem);
    ASSERT_TRUE(cells) << problem.toStdString();
    const std::unique_ptr<VGLGraphWidget> graph(MakeCellContourGraph(
        nullptr, {QStringLiteral("Image"), QStringLiteral("x"), QStringLiteral("y")}, *cells,
        QStringLiteral("Intensity"), false));
    graph->resize(600, 600);
    graph->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(graph.get()));
    QCoreApplication::processEvents();
    WaitUntilCutAtSeenResolution(graph.get());
    auto* plot = qobject_cast<VContourPlot*>(graph->GetActiveLayer()->GetFirstPlot());
    ASSERT_NE(plot, nullptr);

    graph->GetToolBarContour()->DoLineOut();
    const std::unique_ptr<VLineoutWindow> window(VLineoutWindow::FindWindowOf(plot));
    ASSERT_NE(window, nullptr);
    window->resize(700, 600);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTest::qWait(100);
    QCoreApplication::processEvents();
    WaitUntilCutAtSeenResolution(graph.get());
    VLineoutWidget* contour = window->GetContourGraph();
    ASSERT_LT(plot->DrawnRegions().front()->GetColumnCount(), kSide) << "the image is drawn at a screen's resolution";

    contour->PlaceCrossHair(PixelOf(*contour, known.xs[known.hotColumn], known.ys[known.hotRow]));
    const VLineoutPlotData* row = OnlyCurve(*window->GetHorizontalGraph());
    const VLineoutPlotData* column = OnlyCurve(*window->GetVerticalGraph());
    ASSERT_NE(row, nullptr);
    ASSERT_NE(column, nullptr);
    // The cross-hair stands within a screen pixel, some 2.5 of the image,
    // of the hot pixel.
    const auto nearest = [](const std::vector<double>& centres, double at) {
        return std::size_t(std::lower_bound(centres.begin(), centres.end(), at) - centres.begin());
    };
    const std::vector<double>& rowX = row->GetXValues().Values();
    const std::vector<double>& columnY = column->GetYValues().Values();
    ASSERT_FALSE(rowX.empty());
    ASSERT_FALSE(columnY.empty());
    double crossX = 0.0;
    double crossY = 0.0;
    const QPoint pixel = contour->GetCrossHairPixel();
    contour->GetActiveLayer()->PixelToData(pixel.x(), pixel.y(), &crossX, &crossY);
    const std::size_t rowIndex = std::min(nearest(known.ys, crossY - kSpacing / 2), std::size_t{kSide - 1});
    const std::size_t columnIndex = std::min(nearest(known.xs, crossX - kSpacing / 2), std::size_t{kSide - 1});
    std::vector<double> rowValues;
    std::vector<double> columnValues;
    for (std::size_t i = 0; i < std::size_t{kSide}; ++i) {
        rowValues.push_back(known.At(i, rowIndex));
        columnValues.push_back(known.At(columnIndex, i));
    }
    EXPECT_EQ(WrongPoints(rowX, row->GetYValues().Values(), known.xs, rowValues), 0);
    EXPECT_EQ(WrongPoints(columnY, column->GetXValues().Values(), known.ys, columnValues), 0);
    EXPECT_LE(std::abs(int(rowIndex) - int(known.hotRow)), 4);
    EXPECT_LE(std::abs(int(columnIndex) - int(known.hotColumn)), 4);
}

}  // namespace
}  // namespace didevod::test
