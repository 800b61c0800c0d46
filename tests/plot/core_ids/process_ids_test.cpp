// Identifiers as a process sees them from its start: this executable holds
// one test, so the widget, plot, data set and column it makes first are the
// first of the process.

#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/data_set_registry.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "tests/plot/plot_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using didevod::test::PlotTestApplication;

TEST(ProcessIdentifiers, StartAtOneAndAreNeverReused)
{
    PlotTestApplication();
    auto first = std::make_unique<VGLGraphWidget>(nullptr, "x", "y", "z", 1);
    auto second = std::make_unique<VGLGraphWidget>(nullptr, "x", "y", "z", 1);
    EXPECT_EQ(first->GetWidgetId(), 1);
    EXPECT_EQ(second->GetWidgetId(), 2);
    first.reset();
    auto third = std::make_unique<VGLGraphWidget>(nullptr, "x", "y", "z", 1);
    EXPECT_EQ(third->GetWidgetId(), 3);

    // The plot makes the first data set, with the first two columns.
    auto* plot = new VPlotData("T", DoubleArray{1, 2}, DoubleArray{3, 4}, third.get());
    EXPECT_EQ(plot->GetId(), 1);
    EXPECT_EQ(plot->GetDataSetId(), 1);
    EXPECT_EQ(FindDataSetById(1)->GetName(), "Dataset_1");
    EXPECT_EQ(plot->GetXColumnId(), 1);
    EXPECT_EQ(plot->GetYColumnId(), 2);

    // Deleting them frees no id.
    const int setId = plot->GetDataSetId();
    third->RemovePlot(plot, true);
    ASSERT_TRUE(DeleteDataSetById(setId, true));
    DataSet set(third.get(), QString(), QString());
    auto* column = new DataColumn();
    set.AddColumn(column);
    auto* secondPlot = new VPlotData("U", DoubleArray{1}, DoubleArray{2}, third.get());
    EXPECT_EQ(set.GetId(), 2);
    EXPECT_EQ(column->GetId(), 3);
    EXPECT_EQ(secondPlot->GetId(), 2);
    EXPECT_EQ(secondPlot->GetDataSetId(), 3);
}

}  // namespace
