// A curve of many more points than its graph has pixels across, drawn at
// the graph's resolution, draws a value edited in its data table: at once,
// among the points of the cut it had (not by drawing every point), in the
// cut made anew for the same axes and in the cut of a zoom; and hands it on
// in its exported data. An edit of a curve of a million points is not
// copied whole on the window's thread: its cut is made anew of the points
// the keeper copied before, with those replaced; a change of most points is
// copied a step at a time between the window's other events. A curve whose
// x no longer rise after an edit is cut off the window's thread like any
// other.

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
#include "plot/set_data_dialog.h"
#include "plot/stop_looks.h"
#include "tests/plot/plot_test_support.h"
#include "tests/viewer/first_cut_close.h"
#include "viewer/cutting_thread.h"
#include "viewer/result_graphs.h"
#include "viewer/seen_resolution_keeper.h"
#include "viewer/seen_curves.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

#include <malloc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace didevod::test {
namespace {

constexpr int kPoints = 200'000;
constexpr int kEdited = 100'001;
constexpr double kSpike = 1000;

// A smooth spectrum between 1 and 3 over photon energies 1 to kPoints.
std::shared_ptr<const Curve> Spectrum(int points = kPoints)
{
    auto curve = std::make_shared<Curve>();
    curve->name = QStringLiteral("flux");
    for (int i = 0; i < points; ++i) {
        curve->x.push_back(i + 1.0);
        curve->y.push_back(2 + std::sin(i * 1e-4));
    }
    return curve;
}

// The points the plot draws, with the breaks of its line, or its image.
PointsDrawn<int> DrawnBy(const VPlotData& plot)
{
    return {plot.GetDrawnPoints(), plot.GetDrawnBreaks(), plot.GetDrawnImage()};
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

std::unique_ptr<VGLGraphWidget> SpectrumGraph()
{
    return std::unique_ptr<VGLGraphWidget>(
        MakeLineGraph(nullptr, {"Spectrum", "Photon energy", "Flux"}, {}, false));
}

// The spectrum as the viewer shows it in the graph: its curve kept at the
// graph's resolution, the first cut made; null if no curve was added. The
// spectrum of a file (`source`) is one data set in every graph.
VPlotData* ShowKeptAtSeenResolution(VGLGraphWidget& graph, const std::shared_ptr<const Curve>& spectrum,
                                    const QString& source = QString())
{
    auto* plot = qobject_cast<VPlotData*>(AddCurve(&graph, *spectrum, CurveColumnsOf(*spectrum), false, source));
    if (plot == nullptr)
        return nullptr;
    KeepCurveAtSeenResolution(&graph, plot, spectrum, FirstDrawnPoints(*spectrum));
    WaitUntilCurvesCut(&graph);
    return plot;
}

// The data table window of the plot's data set, as View > Data Sets opens
// it: a child of the graph, which deletes it.
DlgViewTable* TableWindowOf(const VPlotData& plot, VGLGraphWidget& graph)
{
    return new DlgViewTable(dynamic_cast<DataSet*>(FindDataSetById(plot.GetDataSetId())), &graph, "DlgViewTable");
}

TEST(ViewerEditedCurve, AValueEditedInTheDataTableIsDrawnInEveryCutOfTheCurve)
{
    PlotTestApplication();
    const std::shared_ptr<const Curve> spectrum = Spectrum();
    const std::unique_ptr<VGLGraphWidget> graph = SpectrumGraph();
    VPlotData* plot = ShowKeptAtSeenResolution(*graph, spectrum);
    ASSERT_NE(plot, nullptr);
    ASSERT_FALSE(plot->GetDrawnPoints().empty()) << "drawn at the graph's resolution";
    ASSERT_LT(GreatestDrawnY(*plot), 3.0);

    // The user types the spike into the set's table window.
    auto* set = dynamic_cast<DataSet*>(FindDataSetById(plot->GetDataSetId()));
    ASSERT_NE(set, nullptr);
    auto* window = new DlgViewTable(set, graph.get(), "DlgViewTable");
    QAbstractItemModel* table = window->GetTable()->GetModel();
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

// The cutting thread, held from the holder's making to its end.
class CuttingThreadHold {
public:
    CuttingThreadHold()
    {
        CuttingThread::Instance().Ask(this, [this] {
            running_.count_down();
            released_.wait();
        });
        running_.wait();
    }
    ~CuttingThreadHold()
    {
        released_.count_down();
        CuttingThread::Instance().Settle(this, false);
    }
    CuttingThreadHold(const CuttingThreadHold&) = delete;
    CuttingThreadHold& operator=(const CuttingThreadHold&) = delete;

private:
    std::latch running_{1};
    std::latch released_{1};
};

// Bytes the process holds allocated.
std::size_t AllocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

double GreatestFinite(const std::vector<double>& values)
{
    double greatest = -INFINITY;
    for (double value : values)
        if (std::isfinite(value))
            greatest = std::max(greatest, value);
    return greatest;
}

// The plot's points as they are now.
Curve PlotCurve(const VPlotData& plot)
{
    Curve curve;
    curve.x = plot.GetXValues().Values();
    curve.y = plot.GetYValues().Values();
    return curve;
}

struct TableEdit {
    const char* what;
    std::function<void(BigDataTable& table)> edit;
};

const TableEdit kTypedValue{"TypedValue", [](BigDataTable& table) {
                                table.GetModel()->setData(table.GetModel()->index(kEdited, 1), QStringLiteral("1000"),
                                                       Qt::EditRole);
                            }};
const TableEdit kFluxSetByFormula{"FluxSetByFormula", [](BigDataTable& table) {
                                      table.SelectBlock({0, table.GetRowCount(), 1, 1});
                                      table.SetCurrentCell(0, 1);
                                      table.setColData->trigger();
                                      table.GetSetDataDialog()->lnEditFunction->setText(
                                          QStringLiteral("col(2)+(col(1)-1e5)^2*1e-6"));
                                      table.GetSetDataDialog()->buttonApply->click();
                                      table.GetSetDataDialog()->hide();
                                  }};
const TableEdit kMostRowsDeleted{"MostRowsDeleted", [](BigDataTable& table) {
                                     table.SelectBlock({kPoints / 4, kPoints / 2, 0, 2});
                                     table.SetCurrentCell(kPoints / 4, 0);
                                     table.DeleteRows();
                                 }};

class ViewerEditedMillionPointCurve : public ::testing::TestWithParam<TableEdit> {};

TEST_P(ViewerEditedMillionPointCurve, IsCutAnewOfTheKeptCopyWithoutCopyingItOnTheWindowsThread)
{
    constexpr int kMillion = 1'000'000;
    PlotTestApplication();
    const std::shared_ptr<const Curve> spectrum = Spectrum(kMillion);
    const std::unique_ptr<VGLGraphWidget> graph = SpectrumGraph();
    VPlotData* plot = ShowKeptAtSeenResolution(*graph, spectrum);
    ASSERT_NE(plot, nullptr);
    ASSERT_FALSE(plot->GetDrawnPoints().empty()) << "drawn at the graph's resolution";
    auto* set = dynamic_cast<DataSet*>(FindDataSetById(plot->GetDataSetId()));
    ASSERT_NE(set, nullptr);
    auto* window = new DlgViewTable(set, graph.get(), "DlgViewTable");
    BigDataTable* table = window->GetTable();

    {
        // With the cutting thread held, what the window's thread does to
        // ask for the edited curve's cut stays in memory to be seen.
        const CuttingThreadHold hold;
        GetParam().edit(*table);
        const std::size_t before = AllocatedBytes();
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
        const std::size_t copy = 2 * sizeof(double) * kMillion;
        EXPECT_LT(AllocatedBytes(), before + copy / 4) << "no copy of the curve's " << copy << " bytes";
    }

    WaitUntilCurvesCut(graph.get());
    const Curve edited = PlotCurve(*plot);
    EXPECT_EQ(DrawnBy(*plot), DrawnPointsAtResolution(edited, GraphCurveResolution(*graph, false)))
        << "the cut of the edited points";
    EXPECT_EQ(GreatestFinite(DrawnYs(*plot)), GreatestFinite(edited.y)) << "the greatest value drawn";
}

TEST(ViewerEditedCurve, EditsMadeWhileTheCutOfAnEarlierOneIsHandedOverAreCutWithIt)
{
    PlotTestApplication();
    const std::shared_ptr<const Curve> spectrum = Spectrum();
    const std::unique_ptr<VGLGraphWidget> graph = SpectrumGraph();
    VPlotData* plot = ShowKeptAtSeenResolution(*graph, spectrum);
    ASSERT_NE(plot, nullptr);
    const SeenResolutionKeeper* keeper = graph->findChild<SeenResolutionKeeper*>();
    ASSERT_NE(keeper, nullptr);
    auto* window = TableWindowOf(*plot, *graph);
    BigDataTable* table = window->GetTable();

    {
        const CuttingThreadHold hold;
        table->selectRow(kEdited / 2);
        table->DeleteRows();
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
    }
    // The cut without the row made, its hand-over not yet taken: values
    // after the row are typed.
    CuttingThread::Instance().Settle(keeper, false);
    for (const int row : {kEdited, kEdited + 50'000})
        table->GetModel()->setData(table->GetModel()->index(row, 1), QStringLiteral("1000"), Qt::EditRole);

    WaitUntilCurvesCut(graph.get());
    const Curve edited = PlotCurve(*plot);
    ASSERT_EQ(edited.x.size(), std::size_t{kPoints - 1}) << "the row deleted";
    EXPECT_EQ(DrawnBy(*plot), DrawnPointsAtResolution(edited, GraphCurveResolution(*graph, false)))
        << "the cut of the edited points";
    const std::vector<int>& drawn = plot->GetDrawnPoints();
    for (const int point : {kEdited, kEdited + 50'000})
        EXPECT_TRUE(std::binary_search(drawn.begin(), drawn.end(), point)) << "point " << point << " drawn";

    // Zoomed in: cut anew of what the keeper has made of the edits.
    VGraphLayer* layer = graph->GetActiveLayer();
    layer->ApplyZoom(layer->GetAxis(0), -0.25, 0.25);
    emit layer->AxisDataChanged();
    WaitUntilCurvesCut(graph.get());
    EXPECT_EQ(DrawnBy(*plot), DrawnPointsAtResolution(edited, GraphCurveResolution(*graph, false)))
        << "the zoom's cut of the edited points";
}

// A change of whole columns or of many rows is drawn among the points of
// the cut the curve had until it is cut anew of the changed points.
class ViewerCurveChangedInMostPoints : public ::testing::TestWithParam<TableEdit> {};

TEST_P(ViewerCurveChangedInMostPoints, IsDrawnAmongItsCutUntilCutAnew)
{
    PlotTestApplication();
    const std::unique_ptr<VGLGraphWidget> graph = SpectrumGraph();
    VPlotData* plot = ShowKeptAtSeenResolution(*graph, Spectrum());
    ASSERT_NE(plot, nullptr);
    const std::size_t cut = plot->GetDrawnPoints().size();
    ASSERT_GT(cut, 0u) << "drawn at the graph's resolution";
    auto* window = TableWindowOf(*plot, *graph);
    {
        const CuttingThreadHold hold;
        GetParam().edit(*window->GetTable());
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
        EXPECT_GT(plot->GetDrawnPoints().size(), 0u) << "not every point";
        EXPECT_LE(plot->GetDrawnPoints().size(), cut) << "the points of the cut it had";
    }
    WaitUntilCurvesCut(graph.get());
    const Curve changed = PlotCurve(*plot);
    EXPECT_EQ(DrawnBy(*plot), DrawnPointsAtResolution(changed, GraphCurveResolution(*graph, false)))
        << "the cut of the changed points";
    EXPECT_EQ(GreatestFinite(DrawnYs(*plot)), GreatestFinite(changed.y)) << "the greatest value drawn";
}

INSTANTIATE_TEST_SUITE_P(
    TableChanges, ViewerCurveChangedInMostPoints,
    ::testing::Values(kFluxSetByFormula, kMostRowsDeleted),
    [](const ::testing::TestParamInfo<TableEdit>& info) { return std::string(info.param.what); });

INSTANTIATE_TEST_SUITE_P(
    TableEdits, ViewerEditedMillionPointCurve,
    ::testing::Values(
        kTypedValue,
        TableEdit{"RowInserted",
                  [](BigDataTable& table) {
                      table.selectRow(kEdited);
                      table.InsertRow();
                  }},
        TableEdit{"RowDeleted",
                  [](BigDataTable& table) {
                      table.selectRow(kEdited);
                      table.DeleteRows();
                  }}),
    [](const ::testing::TestParamInfo<TableEdit>& info) { return std::string(info.param.what); });

// The spectrum of a file that two graphs show (a step's and the run's) is
// one data set: a change in the table of the first graph is drawn by the
// second from the set, cut at the second's resolution, whether the second
// showed the set before the change or shows it only after.
class ViewerCurveOfTwoGraphs : public ::testing::TestWithParam<std::tuple<TableEdit, bool>> {};

// The points the plot's drawing goes through: those of its cut, or every
// point when its cut is not of its points.
std::size_t PointsDrawn(const VPlotData& plot)
{
    const std::vector<int>& drawn = plot.GetDrawnPoints();
    const bool cut = !drawn.empty() && drawn.back() < plot.GetPairCount();
    return cut ? drawn.size() : std::size_t(plot.GetPairCount());
}

TEST_P(ViewerCurveOfTwoGraphs, TheOtherGraphDrawsTheChangedSetAtItsResolution)
{
    const auto& [change, secondShownAfter] = GetParam();
    PlotTestApplication();
    const std::shared_ptr<const Curve> spectrum = Spectrum();
    const QString source = QStringLiteral("two graphs %1 %2.sis").arg(change.what).arg(secondShownAfter);
    const std::unique_ptr<VGLGraphWidget> first = SpectrumGraph();
    const std::unique_ptr<VGLGraphWidget> second = SpectrumGraph();
    second->resize(first->width() / 2, first->height());
    VPlotData* firstPlot = ShowKeptAtSeenResolution(*first, spectrum, source);
    ASSERT_NE(firstPlot, nullptr);
    VPlotData* secondPlot = secondShownAfter ? nullptr : ShowKeptAtSeenResolution(*second, spectrum, source);
    ASSERT_TRUE(secondShownAfter || secondPlot != nullptr);

    auto* window = TableWindowOf(*firstPlot, *first);
    change.edit(*window->GetTable());
    if (secondShownAfter)
        secondPlot = ShowKeptAtSeenResolution(*second, spectrum, source);
    ASSERT_NE(secondPlot, nullptr);
    WaitUntilCurvesCut(first.get());
    WaitUntilCurvesCut(second.get());

    const Curve changed = PlotCurve(*firstPlot);
    ASSERT_EQ(PlotCurve(*secondPlot).y, changed.y) << "one data set";
    const CurveResolution resolution = GraphCurveResolution(*second, false);
    ASSERT_GT(resolution.columns, 0);
    EXPECT_EQ(DrawnBy(*secondPlot), DrawnPointsAtResolution(changed, resolution))
        << "the cut of the changed points at the second graph's resolution";
    EXPECT_LE(PointsDrawn(*secondPlot), 5u * std::size_t(resolution.columns)) << "points drawn";
    EXPECT_EQ(GreatestFinite(DrawnYs(*secondPlot)), GreatestFinite(changed.y)) << "the greatest value drawn";
}

INSTANTIATE_TEST_SUITE_P(
    TableChanges, ViewerCurveOfTwoGraphs,
    ::testing::Combine(::testing::Values(kTypedValue, kFluxSetByFormula, kMostRowsDeleted,
                                         TableEdit{"EnergiesSorted",
                                                   [](BigDataTable& table) {
                                                       table.GetModel()->setData(table.GetModel()->index(0, 0),
                                                                              QStringLiteral("1e9"), Qt::EditRole);
                                                       table.SelectBlock({0, table.GetRowCount(), 0, 1});
                                                       table.SetCurrentCell(0, 0);
                                                       table.sortColData->trigger();
                                                   }}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<TableEdit, bool>>& info) {
        return std::string(std::get<0>(info.param).what) +
               (std::get<1>(info.param) ? "_SecondShownAfter" : "_SecondShownBefore");
    });

// The points the steps of curves' copies copy while it lives, counted
// since the last take.
class CopiedPointsCount {
public:
    CopiedPointsCount()
    {
        counted_ = 0;
        SetCurveCopyStepMeter(&Count);
    }
    ~CopiedPointsCount() { SetCurveCopyStepMeter(nullptr); }
    CopiedPointsCount(const CopiedPointsCount&) = delete;
    CopiedPointsCount& operator=(const CopiedPointsCount&) = delete;

    std::size_t Take() { return std::exchange(counted_, 0); }

private:
    static void Count(std::size_t points) { counted_ += points; }
    static inline std::size_t counted_ = 0;
};

// A change of most points of a curve of millions (its flux set by a
// formula) has every point copied for the cuts: a step at a time between
// the window's other events, no turn of them (the change's own included)
// copying more than a small share of the points, where the window's thread
// copied them all in one turn.
TEST(ViewerEditedCurveBudget, ACopyOfEveryPointTakesTheWindowsThreadAStepAtATime)
{
    constexpr std::size_t kPointsCopied = 2'000'000;
    PlotTestApplication();
    const std::unique_ptr<VGLGraphWidget> graph = SpectrumGraph();
    VPlotData* plot = ShowKeptAtSeenResolution(*graph, Spectrum(int(kPointsCopied)));
    ASSERT_NE(plot, nullptr);
    auto* window = TableWindowOf(*plot, *graph);
    BigDataTable* table = window->GetTable();
    const Curve whole = PlotCurve(*plot);

    std::size_t mostInATurn = 0;
    std::size_t copied = 0;
    {
        const CuttingThreadHold hold;
        CopiedPointsCount count;
        const auto turnCopied = [&](std::size_t points) {
            mostInATurn = std::max(mostInATurn, points);
            copied += points;
        };
        table->SelectBlock({0, table->GetRowCount(), 1, 1});
        table->SetCurrentCell(0, 1);
        table->setColData->trigger();
        table->GetSetDataDialog()->lnEditFunction->setText(QStringLiteral("col(2)*3"));
        table->GetSetDataDialog()->buttonApply->click();
        table->GetSetDataDialog()->hide();
        turnCopied(count.Take());
        for (int turn = 0; turn < 100; ++turn) {
            QCoreApplication::processEvents();
            turnCopied(count.Take());
        }
    }
    EXPECT_EQ(copied, kPointsCopied) << "every point copied once";
    EXPECT_LE(mostInATurn, kPointsCopied / 8) << "the most points a turn of the window's events copied";

    WaitUntilCurvesCut(graph.get());
    const Curve changed = PlotCurve(*plot);
    EXPECT_EQ(changed.y[kEdited], 3 * whole.y[kEdited]);
    EXPECT_EQ(DrawnBy(*plot), DrawnPointsAtResolution(changed, GraphCurveResolution(*graph, false)))
        << "the cut of the copied points";
}

// A curve whose photon energies go back and forth across the graph (seven
// bands, another at every point, all on one line, as a column set to the
// other divided by a constant puts them) is drawn through its own segments:
// the plot draws the cut, its line broken between points that do not
// follow one another, first and after a change of its values.
TEST(ViewerEditedCurve, ACurveWhoseXGoesBackAndForthBreaksItsLineWhereTheCutDoes)
{
    PlotTestApplication();
    const std::unique_ptr<VGLGraphWidget> graph = SpectrumGraph();
    auto bands = std::make_shared<Curve>(*Spectrum());
    for (std::size_t i = 0; i < bands->x.size(); ++i) {
        bands->x[i] = 10.0 * double(i * 3 % 7) + 3.0 * std::fmod(double(i) * 0.618034, 1.0);
        bands->y[i] = 1e8 * bands->x[i];
    }
    VPlotData* plot = ShowKeptAtSeenResolution(*graph, bands);
    ASSERT_NE(plot, nullptr);
    const ::PointsDrawn<int> first = DrawnPointsAtResolution(*bands, GraphCurveResolution(*graph, false));
    ASSERT_FALSE(first.breaks.empty());
    EXPECT_EQ(DrawnBy(*plot), first);

    DoubleArray y = plot->GetYValues();
    for (int i = 0; i < y.size(); ++i)
        y[i] = 1e8 * (1.0 + bands->x[std::size_t(i)]);
    plot->DataChanged();
    WaitUntilCurvesCut(graph.get());
    const ::PointsDrawn<int> changed = DrawnPointsAtResolution(PlotCurve(*plot), GraphCurveResolution(*graph, false));
    ASSERT_FALSE(changed.breaks.empty());
    EXPECT_EQ(DrawnBy(*plot), changed);
}

// A curve of a million points whose photon energies no longer rise after a
// change of its table is cut on the cutting thread as a rising one is:
// until the cut is made, a drawing reads the cut it had with the changed
// point, and then the new cut, a few points a pixel column, where every
// point was read on the window's thread at every paint.
class ViewerCurveNoLongerRising : public ::testing::TestWithParam<TableEdit> {};

TEST_P(ViewerCurveNoLongerRising, IsCutOffTheWindowsThreadToAFewPointsAColumn)
{
    constexpr int kMillion = 1'000'000;
    PlotTestApplication();
    const std::unique_ptr<VGLGraphWidget> graph = SpectrumGraph();
    VPlotData* plot = ShowKeptAtSeenResolution(*graph, Spectrum(kMillion));
    ASSERT_NE(plot, nullptr);
    const int cut = plot->GetPointsADrawingReads();
    ASSERT_LT(cut, kMillion) << "drawn at the graph's resolution";
    auto* window = TableWindowOf(*plot, *graph);
    {
        const CuttingThreadHold hold;
        GetParam().edit(*window->GetTable());
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
        EXPECT_LE(plot->GetPointsADrawingReads(), cut + 1) << "the cut it had, with the changed point";
    }
    WaitUntilCurvesCut(graph.get());
    const CurveResolution resolution = GraphCurveResolution(*graph, false);
    const Curve changed = PlotCurve(*plot);
    EXPECT_EQ(DrawnBy(*plot), DrawnPointsAtResolution(changed, resolution))
        << "the cut of the changed points";
    EXPECT_LE(plot->GetPointsADrawingReads(), 5 * (resolution.columns + 3)) << "the points a drawing reads";
}

INSTANTIATE_TEST_SUITE_P(
    TableEdits, ViewerCurveNoLongerRising,
    ::testing::Values(
        TableEdit{"EnergyTypedOutOfOrder",
                  [](BigDataTable& table) {
                      table.GetModel()->setData(table.GetModel()->index(kEdited, 0), QStringLiteral("1.0"), Qt::EditRole);
                  }},
        TableEdit{"EnergyEmptied",
                  [](BigDataTable& table) {
                      table.GetModel()->setData(table.GetModel()->index(kEdited, 0), QString(), Qt::EditRole);
                  }},
        TableEdit{"RowInsertedEmpty",
                  [](BigDataTable& table) {
                      table.selectRow(kEdited);
                      table.InsertRow();
                  }}),
    [](const ::testing::TestParamInfo<TableEdit>& info) { return std::string(info.param.what); });

// A curve's first cut, made with it on the cutting thread, is stopped as
// its graph goes (a view closed, the viewer quitting): it goes through a
// few thousand points more at most rather than the million, and is marked
// stopped, never to be drawn.
TEST(ViewerFirstCut, AStoppedFirstCutGoesThroughAFewThousandPointsAtMost)
{
    Curve curve{QStringLiteral("rising"), {}, {}};
    for (int i = 0; i < 1'000'000; ++i) {
        curve.x.push_back(i);
        curve.y.push_back(std::sin(i * 1e-3));
    }
    const struct {
        bool stop;
        std::size_t leastGoneThrough;
        std::size_t mostGoneThrough;
    } cases[] = {
        {false, 2 * curve.x.size(), 2 * curve.x.size()},
        {true, 0, std::size_t(StopLooks::kValuesBetweenLooks) + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stop ? "stopped" : "not stopped");
        const std::atomic<bool> stop = c.stop;
        const ::PointsDrawn<int> first = FirstDrawnPoints(curve, stop);
        EXPECT_EQ(first.stopped, c.stop);
        EXPECT_GE(first.pointsGoneThrough, c.leastGoneThrough);
        EXPECT_LE(first.pointsGoneThrough, c.mostGoneThrough);
    }
}

// A graph closed while its curve's first cut is made on the cutting thread
// (a view closed, the viewer quitting) stops the cut: it goes through a few
// thousand points after the close at most rather than the rest of its two
// passes over the million.
TEST(ViewerFirstCut, AGraphClosedDuringItsFirstCutStopsItWithinAFewThousandPoints)
{
    PlotTestApplication();
    constexpr std::size_t kMillion = 1'000'000;
    const std::shared_ptr<const Curve> spectrum = Spectrum(int(kMillion));
    const struct {
        std::size_t closeAt;
        std::size_t leastAtEnd;
        std::size_t mostAfterClose;
    } cases[] = {
        {0, 2 * kMillion, 2 * kMillion},
        {100'000, 0, std::size_t(StopLooks::kValuesBetweenLooks) + 1},
    };
    SetFirstCutMeter(&FirstCutClose::Meter);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closeAt == 0 ? "left open" : "closed during the cut");
        FirstCutClose::Reset(c.closeAt);
        std::unique_ptr<VGLGraphWidget> graph = SpectrumGraph();
        MakeCurveOffWindowThread(
            graph.get(), [spectrum](QString*) { return std::optional<Curve>(*spectrum); },
            [](std::optional<CurveWithFirstPoints>, const QString&) {});
        if (c.closeAt != 0) {
            for (int wait = 0; wait < 100'000 && !FirstCutClose::closeAsked; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_TRUE(FirstCutClose::closeAsked);
            graph.reset();  // waits for the cut under way
        } else {
            WaitUntilCurvesCut(graph.get());
        }
        EXPECT_GE(FirstCutClose::atEnd.load(), c.leastAtEnd);
        EXPECT_LE(FirstCutClose::atEnd.load() - FirstCutClose::atClose.load(), c.mostAfterClose)
            << "of " << FirstCutClose::atEnd.load() << " gone through";
    }
    SetFirstCutMeter(nullptr);
}

}  // namespace
}  // namespace didevod::test
