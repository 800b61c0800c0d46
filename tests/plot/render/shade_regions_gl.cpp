/*
 * Renders a graph widget holding two crossing lines, adds a shade region that names two plots by
 * their ids, and probes single pixels of the grabbed image. PixelOf turns data coordinates into
 * image positions using the axes' current ranges, so a probe is sound only after the lines are
 * added and the layer is rescaled, which SetUp does. One test expects the area between the curves
 * to be filled, the other expects no fill when one id belongs to a contour plot.
 */
#include "plot/axis.h"
#include "plot/contour_data_set.h"
#include "plot/contour_plot.h"
#include "plot/region_data.h"
#include "plot/shade_region_overlay.h"
#include "tests/plot/image_probes.h"
#include "tests/plot/plot_test_support.h"

#include "plot/double_array.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace didevod::test;

constexpr int kPixels = 400;

// Half blue over white.
bool IsBlendedBlue(QRgb pixel)
{
    // Blue at alpha 0.5 over white leaves red and green at 255 / 2, about 127, and blue at 255.
    // The margins allow for rounding.
    return std::abs(qRed(pixel) - 127) < 20 && std::abs(qGreen(pixel) - 127) < 20 && qBlue(pixel) > 235;
}

// Two crossing lines, "rising" y = x and "falling" y = 10 - x, on x = 0 to
// 10, without automatic colours in the way: both are drawn in black.
class ShadedGraph : public ::testing::Test {
protected:
    void SetUp() override
    {
        graph->resize(kPixels, kPixels);
        rising = AddLine("rising", [](int i) { return double(i); });
        falling = AddLine("falling", [](int i) { return 10.0 - i; });
        // The ranges are taken from the lines, so both must have been added by now.
        graph->GetActiveLayer()->RescaleVisible();
        graph->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(graph.get()));
    }

    template <typename F>
    VPlotData* AddLine(const char* name, F f)
    {
        DoubleArray x(11);
        DoubleArray y(11);
        for (int i = 0; i <= 10; ++i) {
            x[i] = i;
            y[i] = f(i);
        }
        auto* plot = new VPlotData(name, x, y, graph.get());
        graph->GetActiveLayer()->AddLinePlot(plot, Qt::black, false, false, false, false);
        plot->SetKeepVertices(true);
        return plot;
    }

    // The pixel (y down) of a data point, from the axes' ranges.
    QPoint PixelOf(double x, double y) const
    {
        const AxisData& xData = graph->GetActiveLayer()->GetAxis(0)->GetAxisData();
        const AxisData& yData = graph->GetActiveLayer()->GetAxis(1)->GetAxisData();
        const double px = 15.0 + 70.0 * (x - xData.GetMin()) / (xData.GetMax() - xData.GetMin());
        const double py = 20.0 + 70.0 * (y - yData.GetMin()) / (yData.GetMax() - yData.GetMin());
        // Data y grows upwards and image rows grow downwards, hence the subtraction. With both
        // axes running 0 to 10, the point (1.5, 5) gives px = 25.5 and py = 55, so column 102 and
        // row 180.
        return QPoint(int(px * kPixels / 100.0), int(kPixels - py * kPixels / 100.0));
    }

    QImage Grab() const { return graph->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Members are built in the order of declaration, and Qt needs the application before any
    // widget, so this stays ahead of the graph.
    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    std::unique_ptr<VGLGraphWidget> graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "graph");
    VPlotData* rising = nullptr;
    VPlotData* falling = nullptr;
};

TEST_F(ShadedGraph, CrossingCurvesAreFilledOnBothSidesOfTheCrossing)
{
    ShadeRegion region{rising->GetId(), falling->GetId()};
    region.SetColor(0.0f, 0.0f, 1.0f, 0.5f);
    graph->AddShadeRegion(region);
    graph->update();
    const QImage image = Grab();
    QDir().mkpath(DIDEVOD_SCREENSHOT_DIR);
    image.save(DIDEVOD_SCREENSHOT_DIR "/shaded_regions.png");
    // The outline runs up the rising curve and back down the falling one:
    // two lobes left and right of the crossing at (5, 5).
    EXPECT_TRUE(IsBlendedBlue(image.pixel(PixelOf(1.5, 5.0)))) << "left lobe";
    EXPECT_TRUE(IsBlendedBlue(image.pixel(PixelOf(8.5, 5.0)))) << "right lobe";
    // At x = 5 the curves meet, so nothing lies between them here. Following the falling curve
    // from left to right instead would fill the triangles below and above the crossing, and these
    // two probes would show it.
    EXPECT_TRUE(IsBackground(image.pixel(PixelOf(5.0, 1.5)))) << "below the crossing";
    EXPECT_TRUE(IsBackground(image.pixel(PixelOf(5.0, 8.5)))) << "above the crossing";
}

TEST_F(ShadedGraph, ARegionNamingAContourPlotIsNotDrawn)
{
    auto* set = new ContourDataSet(graph.get(), QString(), QString());
    set->AddRegion(new RegionData({DoubleArray{0, 1, 2}}, {DoubleArray{0, 1}}, {DoubleArray{1, 2}},
                                  {DoubleArray{1, 2, 3, 4, 5, 6}}, 0));
    auto* contour = new VContourPlot(set, QString(), graph.get(), false);
    // The contour plot must be valid, or the region could stay undrawn for another reason than the
    // kind of plot.
    ASSERT_TRUE(contour->IsValid());
    ShadeRegion region{rising->GetId(), contour->GetId()};
    region.SetColor(0.0f, 0.0f, 1.0f, 0.5f);
    graph->AddShadeRegion(region);
    graph->update();
    const QImage image = Grab();
    // Both points lie in the lobes that the other test finds blue.
    EXPECT_TRUE(IsBackground(image.pixel(PixelOf(1.5, 5.0))));
    EXPECT_TRUE(IsBackground(image.pixel(PixelOf(8.5, 5.0))));
}

}  // namespace
