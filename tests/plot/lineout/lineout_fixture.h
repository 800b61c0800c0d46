#pragma once

// A shown source graph with one contour plot, and the line-out window opened
// on it through the contour tool bar, on a virtual X display.

#include "plot/axis.h"
#include "plot/contour_data_set.h"
#include "plot/contour_plot.h"
#include "plot/data_column.h"
#include "plot/graph_layer.h"
#include "plot/graph_tool_bars.h"
#include "plot/graph_widget.h"
#include "plot/lineout_plot_data.h"
#include "plot/lineout_widget.h"
#include "plot/lineout_window.h"
#include "tests/plot/lineout/lineout_regions.h"
#include "tests/plot/plot_test_support.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace didevod::test {

class LineoutFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlotTestApplication();
        source = new VGLGraphWidget(nullptr, QStringLiteral("Radius"), QStringLiteral("Height"),
                                    QStringLiteral("Z"), 4);
        source->setWindowTitle(QStringLiteral("Source"));
        source->resize(300, 300);
        source->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(source.data()));
    }

    void TearDown() override
    {
        delete window.data();
        delete source.data();
    }

    // A contour plot of the regions in the source graph's layer.
    VContourPlot* ShowRegions(std::vector<std::unique_ptr<RegionData>> regions)
    {
        auto* set = new ContourDataSet(source, QString(), QString());
        for (auto& region : regions) {
            set->AddRegion(region.release());
        }
        plot = new VContourPlot(set, QStringLiteral("Default"), source, false);
        source->GetActiveLayer()->AddContourPlot(plot, true, true, true);
        return plot;
    }

    VContourPlot* ShowRegion(std::unique_ptr<RegionData> region)
    {
        std::vector<std::unique_ptr<RegionData>> regions;
        regions.push_back(std::move(region));
        return ShowRegions(std::move(regions));
    }

    // Line Out on the source graph, the window shown in line-out mode.
    void OpenWindow()
    {
        source->GetToolBarContour()->DoLineOut();
        window = VLineoutWindow::FindWindowOf(plot);
        ASSERT_NE(window, nullptr);
        window->resize(700, 600);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
        // The pointer warp of the cross-hair's start settles first, and the
        // graphs have made their first scenes, one a turn.
        QTest::qWait(100);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->IsHoldingGraphScenes(); }));
        contour = window->GetContourGraph();
        horizontal = window->GetHorizontalGraph();
        vertical = window->GetVerticalGraph();
    }

    // The contour graph's pixel (y down) of a data point.
    QPoint PixelOf(double x, double y) const
    {
        const VGraphLayer* layer = contour->GetActiveLayer();
        const double px = layer->NormalizedToPercent(layer->GetAxis(0),
                                                     VGraphLayer::AxisDataToNormalized(layer->GetAxis(0), x));
        const double py = layer->NormalizedToPercent(layer->GetAxis(1),
                                                     VGraphLayer::AxisDataToNormalized(layer->GetAxis(1), y));
        return QPoint(int(px * contour->width() / 100.0), int(contour->height() - py * contour->height() / 100.0));
    }

    // The cross-hair through a data point; both line-outs are rebuilt, those
    // of meshes when their curves, made off the window's thread, have come.
    void CrossHairAt(double x, double y)
    {
        contour->PlaceCrossHair(PixelOf(x, y));
        ASSERT_TRUE(WaitForCurves());
    }

    bool WaitForCurves() const
    {
        return QTest::qWaitFor([this] { return !window->IsMakingCurves(); }, kCurvesWaitMs);
    }

    static constexpr int kCurvesWaitMs = 30000;

    static QList<VLineoutPlotData*> Curves(const VLineoutWidget* graph)
    {
        QList<VLineoutPlotData*> curves;
        for (int id : graph->GetActiveLayer()->GetPlotIds()) {
            if (auto* curve = qobject_cast<VLineoutPlotData*>(graph->FindPlot(id))) {
                curves.append(curve);
            }
        }
        return curves;
    }

    static std::vector<double> Values(const DoubleArray& array)
    {
        return std::vector<double>(array.Values().begin(), array.Values().end());
    }

    static void ExpectPoints(const VLineoutPlotData* curve, const std::vector<double>& x,
                             const std::vector<double>& y, const LineoutCells& cells)
    {
        const std::vector<double> gotX = Values(curve->GetXValues());
        const std::vector<double> gotY = Values(curve->GetYValues());
        ASSERT_EQ(gotX.size(), x.size());
        ASSERT_EQ(gotY.size(), y.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            EXPECT_NEAR(gotX[i], x[i], 1e-12 * std::max(1.0, std::abs(x[i]))) << "point " << i;
            EXPECT_NEAR(gotY[i], y[i], 1e-12 * std::max(1.0, std::abs(y[i]))) << "point " << i;
        }
        EXPECT_EQ(curve->GetPointCells(), cells);
    }

    RecordingPlotMessages messages;
    QPointer<VGLGraphWidget> source;
    QPointer<VLineoutWindow> window;
    VContourPlot* plot = nullptr;
    VLineoutWidget* contour = nullptr;
    VLineoutWidget* horizontal = nullptr;
    VLineoutWidget* vertical = nullptr;
};

}  // namespace didevod::test
