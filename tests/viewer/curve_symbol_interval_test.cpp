// A curve kept at its graph's resolution is cut anew when the interval of
// its symbols changes, so that the grid of its cut holds the points whose
// symbols it draws: its symbols are then stamped from the grid, and a
// paint reads only the points of the cut's line.

#include "plot/curve_point_grid.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "tests/plot/plot_test_support.h"
#include "viewer/result_graphs.h"
#include "viewer/seen_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace didevod::test;

TEST(ViewerCurveSymbols, AChangedSymbolIntervalIsCutAnewForTheSymbolsItDraws)
{
    PlotTestApplication();
    auto curve = std::make_shared<Curve>();
    curve->name = QStringLiteral("flux");
    for (int i = 0; i < 200'000; ++i) {
        curve->x.push_back(i + 1.0);
        curve->y.push_back(2 + std::sin(i * 1e-4));
    }
    const std::unique_ptr<VGLGraphWidget> graph(
        MakeLineGraph(nullptr, {"Spectrum", "Photon energy", "Flux"}, {}, false));
    auto* plot = qobject_cast<VPlotData*>(AddCurve(graph.get(), *curve, CurveColumnsOf(*curve), false, QString()));
    ASSERT_NE(plot, nullptr);
    KeepCurveAtSeenResolution(graph.get(), plot, curve, FirstDrawnPoints(*curve));
    WaitUntilCurvesCut(graph.get());
    plot->SetSymbolsShown(true, false);
    for (const int interval : {10, 3, 1}) {
        SCOPED_TRACE(interval);
        plot->SetSymbolInterval(interval, false);
        WaitUntilCurvesCut(graph.get());
        ASSERT_NE(plot->GetDrawnGrid(), nullptr);
        EXPECT_EQ(plot->GetDrawnGrid()->symbolInterval, interval);
        ASSERT_FALSE(plot->GetDrawnPoints().empty()) << "the curve is cut";
        EXPECT_EQ(plot->GetPointsADrawingReads(), int(plot->GetDrawnPoints().size())) << "the cut's points alone";
    }
}

}  // namespace
