// A grid contour graph takes the region made ahead of it, off the window's
// thread, once; a graph made again of the same cells builds its own. A line
// graph's curve takes the ranges made with its columns, off the window's
// thread, without a look at each of its points.

#include "plot/contour_data_set.h"
#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/missing_value.h"
#include "plot/plot_data.h"
#include "plot/region_data.h"
#include "tests/plot/plot_test_support.h"
#include "viewer/result_graphs.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace didevod::test {
namespace {

const RegionData* RegionOf(const VGLGraphWidget& graph)
{
    const auto* plot = qobject_cast<const VContourPlot*>(graph.GetActiveLayer()->GetFirstPlot());
    if (plot == nullptr || plot->GetContourDataSet() == nullptr || plot->GetContourDataSet()->GetRegions().size() != 1)
        return nullptr;
    return plot->GetContourDataSet()->GetRegions().front();
}

TEST(ViewerCellContourGraph, TakesTheRegionMadeAheadOnceAndBuildsItsOwnAfter)
{
    PlotTestApplication();
    CellGrid cells;
    cells.xEdges = {0, 1, 2, 3};
    cells.yEdges = {0, 1, 3};
    cells.values = {1, 2, 3, 4, 5, 6};
    const CellRegionAhead ahead = MakeCellRegionAhead(cells);
    ASSERT_NE(*ahead, nullptr);
    const RegionData* madeAhead = ahead->get();
    const GraphTitles titles{QStringLiteral("Cells"), QStringLiteral("x"), QStringLiteral("y")};

    const std::unique_ptr<VGLGraphWidget> first(
        MakeCellContourGraph(nullptr, titles, cells, QStringLiteral("Value"), false, ahead));
    EXPECT_EQ(RegionOf(*first), madeAhead);
    EXPECT_EQ(*ahead, nullptr);

    const std::unique_ptr<VGLGraphWidget> again(
        MakeCellContourGraph(nullptr, titles, cells, QStringLiteral("Value"), false, ahead));
    const RegionData* own = RegionOf(*again);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, madeAhead);
    for (const RegionData* region : {RegionOf(*first), own}) {
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(region->GetName(), QStringLiteral("Value"));
        EXPECT_EQ(region->GetModelKind(), RegionData::Grid);
        EXPECT_EQ(region->GetCellValues().front().Values(), cells.values);
    }
}

// The curve's ranges are its points' as the plot keeps them, a missing
// value left out; and they are the ones made with the columns, in the
// first graph of the file's curve and in a second that shows its data set:
// a value the columns hold that was not there when the ranges were made is
// not looked at, as the window's thread makes each plot without a look at
// any point.
TEST(ViewerLineGraph, TakesTheRangesMadeWithTheCurvesColumns)
{
    PlotTestApplication();
    const Curve curve{QStringLiteral("Flux"), {-2.0, 0.5, 3.0, 7.0}, {4.0, kMissingValue, -1.0, 0.25}};
    CurveColumns columns = CurveColumnsOf(curve);
    columns.x[3] = 1.0e6;
    columns.y[0] = 1.0e6;
    const QString source = QStringLiteral("/run/step_1.sis");
    std::vector<std::unique_ptr<VGLGraphWidget>> graphs;
    for (const char* graphName : {"first graph", "second graph of the same curve"}) {
        SCOPED_TRACE(graphName);
        graphs.emplace_back(MakeLineGraph(
            nullptr, {QStringLiteral("Spectrum"), QStringLiteral("E"), QStringLiteral("F")}, {}, false));
        auto* plot = qobject_cast<VPlotData*>(AddCurve(graphs.back().get(), curve, columns, false, source));
        ASSERT_NE(plot, nullptr);
        const struct {
            const char* name;
            double got;
            double expected;
        } ranges[] = {
            {"least x", plot->GetRangeMin().x(), -2.0},
            {"least positive x", plot->GetRangeMinPositive().x(), 0.5},
            {"greatest x", plot->GetRangeMax().x(), 7.0},
            {"least y", plot->GetRangeMin().y(), -1.0},
            {"least positive y", plot->GetRangeMinPositive().y(), 0.25},
            {"greatest y", plot->GetRangeMax().y(), 4.0},
        };
        for (const auto& range : ranges)
            EXPECT_EQ(range.got, range.expected) << range.name;
    }
    EXPECT_EQ(qobject_cast<VPlotData*>(graphs[1]->GetActiveLayer()->GetFirstPlot())->GetDataSetId(),
              qobject_cast<VPlotData*>(graphs[0]->GetActiveLayer()->GetFirstPlot())->GetDataSetId())
        << "the second graph shows the first's data set";
}

}  // namespace
}  // namespace didevod::test
