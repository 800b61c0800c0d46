// A curve of many more points than its graph has pixels across, drawn at
// the graph's resolution, draws a value edited in its data table: at once,
// among the points of the cut it had (not by drawing every point), in the
// cut made anew for the same axes and in the cut of a zoom; and hands it on
// in its exported data.

#include "plot/axis.h"
#include "plot/axis_data.h"
#include "plot/big_data_table.h"
#include "plot/data_set.h"
#include "plot/data_set_dialogs.h"
#include "plot/data_set_registry.h"
#include "plot/double_array.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "tests/plot/plot_test_support.h"
#include "viewer/result_graphs.h"
#include "viewer/seen_curves.h"

#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace didevod::test {
namespace {

constexpr int kPoints = 200'000;
constexpr int kEdited = 100'001;
constexpr double kSpike = 1000;

// A smooth spectrum between 1 and 3 over photon energies 1 to kPoints.
std::shared_ptr<const Curve> Spectrum()
{
    auto curve = std::make_shared<Curve>();
    curve->name = QStringLiteral("flux");
    for (int i = 0; i < kPoints; ++i) {
        curve->x.push_back(i + 1.0);
        curve->y.push_back(2 + std::sin(i * 1e-4));
    }
    return curve;
}

// The y values the plot draws: every point's, or those of its cut.
std::vector<double> DrawnYs(const VPlotData& plot)
{
    const DoubleArray y = plot.GetYValues();
    const std::vector<int>& drawn = plot.GetDrawnPoints();
    if (drawn.empty())
        return y.Values();
    std::vector<double> ys;
    for (int point : drawn)
        ys.push_back(y[point]);
    return ys;
}

double GreatestDrawnY(const VPlotData& plot)
{
    const std::vector<double> ys = DrawnYs(plot);
    return *std::max_element(ys.begin(), ys.end());
}

TEST(ViewerEditedCurve, AValueEditedInTheDataTableIsDrawnInEveryCutOfTheCurve)
{
    PlotTestApplication();
    const std::shared_ptr<const Curve> spectrum = Spectrum();
    std::unique_ptr<VGLGraphWidget> graph(MakeLineGraph(nullptr, {"Spectrum", "Photon energy", "Flux"}, {}, false));
    auto* plot = qobject_cast<VPlotData*>(AddCurve(graph.get(), *spectrum, CurveColumnsOf(*spectrum), false, QString()));
    ASSERT_NE(plot, nullptr);
    KeepCurveAtSeenResolution(graph.get(), plot, spectrum, FirstDrawnPoints(*spectrum));
    WaitUntilCurvesCut(graph.get());
    ASSERT_FALSE(plot->GetDrawnPoints().empty()) << "drawn at the graph's resolution";
    ASSERT_LT(GreatestDrawnY(*plot), 3.0);

    // The user types the spike into the set's table window.
    auto* set = dynamic_cast<DataSet*>(FindDataSetById(plot->GetDataSetId()));
    ASSERT_NE(set, nullptr);
    auto* window = new DlgViewTable(set, graph.get(), "DlgViewTable");
    QAbstractItemModel* table = window->GetTable()->model();
    std::vector<int> cutWithEdit = plot->GetDrawnPoints();
    cutWithEdit.insert(std::upper_bound(cutWithEdit.begin(), cutWithEdit.end(), kEdited), kEdited);
    table->setData(table->index(kEdited, 1), QStringLiteral("1000"), Qt::EditRole);
    ASSERT_EQ(plot->GetYValues()[kEdited], kSpike);
    EXPECT_EQ(plot->GetDrawnPoints(), cutWithEdit) << "the cut it had, with the edited point";
    EXPECT_EQ(GreatestDrawnY(*plot), kSpike) << "before the cut is made anew";
    QString exported;
    QTextStream stream(&exported);
    plot->WriteAscii(stream, 0);
    stream.flush();
    EXPECT_TRUE(exported.contains(QStringLiteral("    1.000020e+05    1.000000e+03\n")))
        << "the edited point in the plot's data";

    WaitUntilCurvesCut(graph.get());
    EXPECT_FALSE(plot->GetDrawnPoints().empty()) << "cut anew";
    EXPECT_EQ(GreatestDrawnY(*plot), kSpike) << "in the cut for the same axes";

    // Zoomed to energies 90,000 to 110,000.
    VGraphLayer* layer = graph->GetActiveLayer();
    const AxisData& x = layer->GetAxis(0)->GetAxisData();
    const auto normalized = [&](double v) { return (v - x.GetMin()) / (x.GetMax() - x.GetMin()) - 0.5; };
    layer->ApplyZoom(layer->GetAxis(0), normalized(90'000), normalized(110'000));
    emit layer->AxisDataChanged();
    WaitUntilCurvesCut(graph.get());
    EXPECT_FALSE(plot->GetDrawnPoints().empty()) << "cut for the zoom";
    EXPECT_EQ(GreatestDrawnY(*plot), kSpike) << "in the cut for the zoom";
}

}  // namespace
}  // namespace didevod::test
