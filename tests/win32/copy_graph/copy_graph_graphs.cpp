/*
 * Builds the graphs that the copy tests use, with fixed data, styles, legends and axes, so that
 * the expected dumps can be written by hand. Each builder makes a graph, takes or adds a layer,
 * fills it where the case needs data, and sets the legend or axes last. Ids of plots and data sets
 * depend on what the process made earlier, so builders that make them return them under the names
 * that readGoldenDump() replaces. The graph belongs to the returned fixture.
 */
#include "tests/win32/copy_graph/copy_graph_graphs.h"

#include "plot/axis.h"
#include "plot/contour_data_set.h"
#include "plot/contour_plot.h"
#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/graph_layer.h"
#include "plot/graph_text_box.h"
#include "plot/graph_widget.h"
#include "plot/graph_widget_3d.h"
#include "plot/plot_data.h"
#include "plot/region_data.h"

#include <QColor>

namespace didevod::test {

namespace {

// A graph type beyond the 2-D ones: the 2-D graph then makes no first layer
// and so no title box.
constexpr int kNoFirstLayer = 10;

// Filled by position, so the order of the fields matters: {0, 0.0, 2.0, 0.5, 1, ...} is position
// 0, a range from 0 to 2, a major tick every 0.5 and tick type 1.
struct AxisState {
    int position;
    double min;
    double max;
    double step;
    int tickType;
    QColor colour;
    float width;
};

void setAxis(VAxis* axis, const AxisState& state)
{
    axis->SetPosition(state.position);
    // Must stay a reference: a copy would take the settings below and leave the axis unchanged.
    AxisData& data = axis->GetAxisData();
    data.SetScaleType(0);
    data.SetMin(state.min);
    data.SetMax(state.max);
    data.SetMajorTickSpacing(state.step);
    data.SetTickType(state.tickType);
    data.SetLogMinorTicks(0);
    axis->SetColor(state.colour);
    axis->SetLineWidth(state.width);
}

// Replaces the legend's lines with the given ones, so the dump does not depend on what adding
// plots put there. The lines need not match the plots.
void setLegend(VGraphLayer* layer, const QStringList& lines, const QPoint& offset)
{
    layer->GetLegend()->SetLines(lines);
    layer->SetLegendOffset(offset);
}

// Also filled by position. Neighbouring fields share types, so two swapped values would still
// compile.
struct LineStyle {
    QColor colour;
    bool customColour;
    float width;
    int styleValue;
    int penStyle;
    int symbolKind;
    float symbolSize;
    QColor symbolColour;
    int interval;
};

void setStyle(VPlotData* plot, const QString& name, const LineStyle& style)
{
    plot->SetName(name, false);
    plot->SetColor(style.colour, false);
    plot->SetColorFlag(style.customColour);
    plot->SetWidth(style.width, false);
    plot->SetStyleValue(style.styleValue, false);
    plot->SetPenStyle(style.penStyle, false);
    // The same for each plot built here: line and symbols shown, symbols not filled. The rest
    // comes from the style.
    plot->SetLineShown(true);
    plot->SetSymbolsShown(true, false);
    plot->SetSymbolKind(style.symbolKind);
    plot->SetSymbolSize(style.symbolSize, false);
    plot->SetSymbolColor(style.symbolColour, false);
    plot->SetSymbolFilled(false);
    plot->SetSymbolInterval(style.interval, false);
}

// A table data set of the graph with an X column and Y columns.
DataSet* newTable(VGLGraphWidget* graph, const QString& text, const QString& file, const QString& xName,
                  const DoubleArray& x, const QList<QPair<QString, DoubleArray>>& ys)
{
    auto* set = new DataSet(graph, text, file);
    auto* xColumn = new DataColumn(x, xName);
    // The X column goes in first, so callers find the Y columns from index 1 in the order they
    // were passed.
    set->AddColumn(xColumn);
    set->SetColumnRole(xColumn, 0);
    for (const auto& [name, values] : ys)
        set->AddColumn(new DataColumn(values, name));
    return set;
}

}  // namespace

CopyGraphFixture untitledLineGraph()
{
    CopyGraphFixture fixture;
    fixture.graph = std::make_unique<VGLGraphWidget>(nullptr, "X Axis", "Y Axis", "Z Axis", kNoFirstLayer,
                                                     "untitled graph");
    VGLGraphWidget* graph = fixture.graph.get();
    // The type given above makes no first layer, so one has to be added and made active here; the
    // other builders use the layer their graph already has.
    VGraphLayer* layer = graph->AddLayer("Time", "Intensity", "Z", 1);
    graph->SetActiveLayer(layer);
    graph->SetGraphOffset(VVector3D(10, 15, 0));
    graph->SetGraphSize(VVector3D(80, 75, 0));

    // Two points, (0.5, 2) and (1.5, 4), both inside the axis ranges set below.
    DataSet* set = newTable(graph, "shot 12", "/data/shot12.txt", "t", DoubleArray{0.5, 1.5}, {{"I", {2, 4}}});
    VPlotData* plot = set->MakeLinePlot(set->GetColumns()[1]->GetId(), graph);
    layer->AddLinePlot(plot, QColor(255, 0, 0), false, false, false, false);
    // The four integers 3, 1, 4 and 2 all differ, as do the line and symbol colours, so a copy
    // that mixes up two of these fields shows in the dump.
    setStyle(plot, "pulse", {QColor(255, 0, 0), true, 2.0f, 3, 1, 4, 6.0f, QColor(0, 0, 255), 2});
    setLegend(layer, {"pulse"}, QPoint(-2, -2));
    // The red, green and blue parts differ, so a swapped byte order in the copied colour would
    // show; black or grey would hide it.
    setAxis(layer->GetAxis(0), {0, 0.0, 2.0, 0.5, 1, QColor(0x12, 0x34, 0x56), 1.5f});
    setAxis(layer->GetAxis(1), {7, 0.0, 5.0, 1.0, 0, QColor(0, 0, 0), 1.0f});
    fixture.names = {{"set1", QString::number(set->GetId())}, {"plot1", QString::number(plot->GetId())}};
    return fixture;
}

// The names stay empty, since there is no plot or data set whose id a golden file could need.
CopyGraphFixture emptyGraph()
{
    CopyGraphFixture fixture;
    fixture.graph = std::make_unique<VGLGraphWidget>(nullptr, "X Axis", "Y Axis", "Z Axis", 0, "empty graph");
    VGraphLayer* layer = fixture.graph->GetActiveLayer();
    setAxis(layer->GetAxis(0), {0, 0.0, 1.0, 0.5, 0, QColor(0, 0, 0), 1.0f});
    setAxis(layer->GetAxis(1), {7, 0.0, 1.0, 0.5, 0, QColor(0, 0, 0), 1.0f});
    return fixture;
}

CopyGraphFixture contourAndLinesGraph()
{
    CopyGraphFixture fixture;
    fixture.graph = std::make_unique<VGLGraphWidget>(nullptr, "r", "z", "Z", 0, "contour graph");
    VGLGraphWidget* graph = fixture.graph.get();
    VGraphLayer* layer = graph->GetActiveLayer();

    auto* contourSet = new ContourDataSet(graph, "density map", "/data/density.vcd");
    contourSet->SetName("density", false);
    // Three coordinates by two give 6 grid points and 2 x 1 cells, which matches the six values 1
    // to 6 and the two values 5 and 7.
    auto* region = new RegionData({DoubleArray{0, 1, 2}}, {DoubleArray{0, 1}}, {DoubleArray{5, 7}},
                                  {DoubleArray{1, 2, 3, 4, 5, 6}}, 0);
    region->SetName("core");
    contourSet->AddRegion(region);
    auto* contour = new VContourPlot(contourSet, "Jet", graph, false);
    layer->AddContourPlot(contour, false, false, false);
    // The upper bound is passed first. 6.5 and 0.5 enclose the values 1 to 6, and 8 and 4 enclose
    // 5 and 7. The two ranges differ, so the dump shows which one was copied.
    contour->SetValueRange(VContourPlot::kSmooth, 6.5, 0.5, false);
    contour->SetValueRange(VContourPlot::kFlat, 8.0, 4.0, false);

    DataSet* probe = newTable(graph, "probe scan", "/data/probe.txt", "r", DoubleArray{0, 1, 2},
                              {{"ne", {3, 4, 5}}, {"te", {6, 7, 8}}});
    // Column 0 is r, so index 1 is ne and index 2 is te. Both plots come from one data set and
    // share its X values.
    VPlotData* density = probe->MakeLinePlot(probe->GetColumns()[1]->GetId(), graph);
    VPlotData* temperature = probe->MakeLinePlot(probe->GetColumns()[2]->GetId(), graph);
    layer->AddPlot(density, false, false);
    layer->AddPlot(temperature, false, false);
    setStyle(density, "ne", {QColor(0, 128, 0), false, 1.0f, 0, 2, 0, 4.0f, QColor(0, 128, 0), 1});
    setStyle(temperature, "te", {QColor(255, 0, 255), false, 1.0f, 0, 3, 1, 5.0f, QColor(255, 0, 255), 1});

    // Names only the contour although the layer also holds two line plots, so the legend in the
    // dump cannot have been derived from the plots.
    setLegend(layer, {"density"}, QPoint(12, 30));
    setAxis(layer->GetAxis(0), {0, 0.0, 2.0, 1.0, 0, QColor(0, 0, 0), 1.0f});
    setAxis(layer->GetAxis(1), {7, 0.0, 1.0, 0.5, 0, QColor(0, 0, 0), 1.0f});
    // set1 is the contour's data set and set2 the table; plot1 and plot2 are the two line plots.
    // The contour plot's own id has no name here.
    fixture.names = {{"set1", QString::number(contourSet->GetId())},
                     {"set2", QString::number(probe->GetId())},
                     {"plot1", QString::number(density->GetId())},
                     {"plot2", QString::number(temperature->GetId())}};
    return fixture;
}

CopyGraphFixture defaultView3DGraph()
{
    CopyGraphFixture fixture;
    fixture.graph = std::make_unique<VGLGraphWidget3D>(nullptr, "X Axis", "Y Axis", "Z Axis", 8, "3-D graph");
    VGraphLayer* layer = fixture.graph->GetActiveLayer();
    setLegend(layer, {}, QPoint(20, 40));
    // The three axes differ only in position: 6, 13 and 20 for index 0, 1 and 2.
    for (int index = 0; index < 3; ++index)
        setAxis(layer->GetAxis(index), {6 + 7 * index, -1.0, 1.0, 0.5, 0, QColor(0, 0, 0), 1.0f});
    return fixture;
}

}  // namespace didevod::test
