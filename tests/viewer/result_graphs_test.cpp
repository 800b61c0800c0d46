// A grid contour graph takes the region made ahead of it, off the window's
// thread, once; a graph made again of the same cells builds its own.

#include "plot/contour_data_set.h"
#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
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

}  // namespace
}  // namespace didevod::test
