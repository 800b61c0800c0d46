/*
 * Exercises a graph layer through the fixture's widgets: which plots it accepts, which type and
 * style follow, what a template overrides, and what removal deletes. Plots go in through AddLine,
 * AddContour or AddLinePlot, and the tests then read the state back from the layer, the plot and
 * the graph. Refused calls are recognised by the texts collected in messages. Where a plot may be
 * deleted, a QPointer watches it, because that pointer turns null when the object dies, while data
 * sets are looked up in the registry by id.
 */
#include "plot/axis.h"
#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/data_set_registry.h"
#include "plot/plot_template.h"
#include "tests/plot/core/plot_fixture.h"

#include <QPointer>

#include <functional>
#include <vector>

namespace {

using didevod::test::NewColumn;
using didevod::test::PlotFixture;
using didevod::test::Ramp;
using didevod::test::StandInContourPlot;

// Besides the shared widgets, it carries state between the two lambdas of a refusal case. They
// capture nothing and get the fixture by reference, so a layer or plot made in setUp reaches
// refusedCall only through target, subject or the graph itself.
class Layers : public PlotFixture {
public:
    // Uses the first layer when none is given, and passes on whether the layer accepted the plot.
    bool AddContour(VContourPlot* plot, VGraphLayer* layer = nullptr)
    {
        return (layer != nullptr ? layer : Layer())->AddContourPlot(plot, false, false, false);
    }

    // The layer a refusal case checks; the first layer unless a case says.
    VGraphLayer* target = nullptr;
    // A plot a case makes before the refused call.
    PlotDataBase* subject = nullptr;
};

// One row of the refusal table. The expected type and plot count describe the target layer after
// the refused call, so they include whatever setUp put there: a row that first adds a contour plot
// expects type 4 and one plot.
struct RefusalCase {
    const char* situation;
    // May be empty, in which case the loop skips it and the case starts from a fresh graph.
    std::function<void(Layers&)> setUp;
    std::function<void(Layers&)> refusedCall;
    // The call must show exactly this text once and nothing else.
    QString message;
    // 0 is a layer without a type, 1 a line layer and 4 a contour layer.
    int layerType;
    int layerPlotCount;
};

TEST_F(Layers, RefusalsShowTheirTextAndChangeNothing)
{
    const std::vector<RefusalCase> cases = {
        {"line plot without x values", nullptr,
         [](Layers& f) { f.AddLine(new VPlotData("p", DoubleArray(), DoubleArray(), f.source.get())); },
         "Check for no data or unequal arrays.  Plot data not added.", 0, 0},
        {"line plot of 10 x against 9 y values", nullptr,
         [](Layers& f) { f.AddLine(new VPlotData("p", Ramp(10), Ramp(9), f.source.get())); },
         "Check for no data or unequal arrays.  Plot data not added.", 0, 0},
        {"graph given a plot of 10 x against 9 y values", nullptr,
         [](Layers& f) { f.graph->AddPlot(new VPlotData("p", Ramp(10), Ramp(9), f.source.get())); },
         "Check for no data or unequal arrays.  Plot data not added.", 0, 0},
        {"graph given a plot it holds", [](Layers& f) { f.subject = f.NewPlot("p"); },
         [](Layers& f) { f.graph->AddPlot(qobject_cast<VPlotData*>(f.subject)); },
         "This plot has already been added.", 0, 0},
        {"line plot added twice", [](Layers& f) { f.AddLine(f.NewPlot("p")); },
         [](Layers& f) { f.AddLine(qobject_cast<VPlotData*>(f.Layer()->GetFirstPlot())); },
         "This plot is already in this layer.  Plot not added.", 1, 1},
        {"line plot of another layer",
         [](Layers& f) {
             f.AddLine(f.NewPlot("p"));
             // The plot stays in the first layer while the checks look at this new one, hence the
             // expected type 0 and no plots.
             f.target = f.graph->AddLayer("x", "y", "z", 1);
         },
         [](Layers& f) { f.AddLine(qobject_cast<VPlotData*>(f.Layer()->GetFirstPlot()), f.target); },
         "This plot is in another layer.  Plot not added.", 0, 0},
        {"line plot on a contour layer", [](Layers& f) { f.AddContour(new StandInContourPlot(f.graph.get())); },
         [](Layers& f) { f.AddLine(f.NewForeignPlot("p")); }, "Cannot add a line graph to this layer.", 4, 1},
        {"second contour plot",
         [](Layers& f) {
             f.AddContour(new StandInContourPlot(f.graph.get()));
             // Made here and not in the refused call, so that it exists before the list of graph
             // plots is recorded.
             f.subject = new StandInContourPlot(f.graph.get());
         },
         [](Layers& f) { f.AddContour(qobject_cast<VContourPlot*>(f.subject)); },
         "Cannot add a contour graph to this layer.", 4, 1},
        {"cascade of an empty layer", nullptr, [](Layers& f) { f.Layer()->MakeCascade(); },
         "Cannot make a cascade in this layer.", 0, 0},
        {"cascade of a contour layer", [](Layers& f) { f.AddContour(new StandInContourPlot(f.graph.get())); },
         [](Layers& f) { f.Layer()->MakeCascade(); }, "Cannot make a cascade in this layer.", 4, 1},
        {"cascade of a line layer without plots", [](Layers& f) { f.Layer()->SetLayerType(1); },
         [](Layers& f) { f.Layer()->MakeCascade(); }, "No plots to make a cascade.", 1, 0},
        {"line plot of a set without X column",
         [](Layers& f) {
             auto* set = new DataSet(f.graph.get(), QString(), QString());
             // The column gets no X role, so MakeLinePlot finds nothing to plot it against and
             // returns null.
             set->AddColumn(NewColumn("Y"));
         },
         [](Layers& f) {
             // The set made in setUp is the newest one, so it is the last in the registry.
             auto* set = dynamic_cast<DataSet*>(RegisteredDataSets().last());
             EXPECT_EQ(set->MakeLinePlot(set->GetColumns().first()->GetId(), f.graph.get()), nullptr);
         },
         "No data for plot.", 0, 0},
        {"column replaced that is not in the set",
         [](Layers& f) { new DataSet(f.graph.get(), QString(), QString()); },
         [](Layers&) {
             auto* set = dynamic_cast<DataSet*>(RegisteredDataSets().last());
             // This column never enters the set, so there is nothing to replace and the set must
             // stay empty.
             DataColumn stranger;
             auto* replacement = NewColumn("new");
             EXPECT_FALSE(set->ReplaceColumn(&stranger, replacement));
             EXPECT_TRUE(set->GetColumns().isEmpty());
             // The refused call did not take over the replacement, so it still has to be deleted
             // here.
             delete replacement;
         },
         "Error removing dataColumn.", 0, 0},
        {"new plot values of unequal length", [](Layers& f) { f.AddLine(f.NewPlot("p", 3)); },
         [](Layers& f) {
             auto* plot = qobject_cast<VPlotData*>(f.Layer()->GetFirstPlot());
             // Four x against two y values are refused as a whole; the plot keeps its 3 points.
             f.graph->SetLinePlotValues(plot, Ramp(4), Ramp(2));
             EXPECT_EQ(plot->GetNumPoints(), 3);
         },
         "Check for no data or unequal arrays.  Plot data not changed.", 1, 1},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.situation);
        // Each case gets its own graph, so plots and layer types from one row cannot affect the
        // next. The two pointers below must be cleared with it, since they may refer to objects of
        // the graph just replaced.
        graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1);
        target = nullptr;
        subject = nullptr;
        if (c.setUp) {
            c.setUp(*this);
        }
        // Filled in after setUp, because only setUp knows whether the case concerns another layer.
        if (target == nullptr) {
            target = Layer();
        }
        // The plot list is recorded and the messages cleared after setUp, so the checks below
        // measure the refused call alone.
        const QList<PlotDataBase*> graphPlots = graph->GetPlots();
        messages.Clear();
        c.refusedCall(*this);
        EXPECT_EQ(messages.Texts(), QStringList{c.message});
        EXPECT_EQ(target->GetLayerType(), c.layerType);
        EXPECT_EQ(target->GetPlotIds().size(), c.layerPlotCount);
        EXPECT_EQ(graph->GetPlots(), graphPlots);
    }
}

TEST_F(Layers, TypeFollowsTheFirstPlotAndReturnsToEmpty)
{
    EXPECT_EQ(Layer()->GetLayerType(), 0);
    VPlotData* line = NewPlot("line");
    ASSERT_TRUE(AddLine(line));
    EXPECT_EQ(Layer()->GetLayerType(), 1);
    // With all flags false the plot is only taken out of the layer and not deleted, which lets the
    // same object be added again below.
    ASSERT_TRUE(Layer()->RemovePlot(line, false, false, false, false, false, false, false));
    EXPECT_EQ(Layer()->GetLayerType(), 0);

    auto* contour = new StandInContourPlot(graph.get());
    ASSERT_TRUE(AddContour(contour));
    EXPECT_EQ(Layer()->GetLayerType(), 4);
    ASSERT_TRUE(Layer()->RemovePlot(contour, false, false, false, false, false, false, false));
    EXPECT_EQ(Layer()->GetLayerType(), 0);
    // A layer still typed 4 would refuse a line plot, so this shows that emptying it really reset
    // the type.
    EXPECT_TRUE(AddLine(line));
    EXPECT_EQ(Layer()->GetLayerType(), 1);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(Layers, CachedLayersKeepTheirTypeWhenEmptied)
{
    // Types 2 and 5 are set by hand. Unlike 1 and 4, they are neither replaced by the first plot
    // nor reset to 0 when the last one leaves.
    Layer()->SetLayerType(2);
    VPlotData* line = NewPlot("line");
    ASSERT_TRUE(AddLine(line));
    EXPECT_EQ(Layer()->GetLayerType(), 2);
    Layer()->RemovePlot(line, false, false, false, false, false, false, false);
    EXPECT_EQ(Layer()->GetLayerType(), 2);

    VGraphLayer* contourLayer = graph->AddLayer("x", "y", "z", 1);
    contourLayer->SetLayerType(5);
    auto* first = new StandInContourPlot(graph.get());
    auto* second = new StandInContourPlot(graph.get());
    ASSERT_TRUE(AddContour(first, contourLayer));
    // A layer of type 5 takes several contour plots, whereas one of type 4 refuses the second.
    ASSERT_TRUE(AddContour(second, contourLayer));
    EXPECT_EQ(contourLayer->GetLayerType(), 5);
    contourLayer->RemovePlots(false, false, false, false, false, false, false);
    EXPECT_TRUE(contourLayer->IsEmpty());
    EXPECT_EQ(contourLayer->GetLayerType(), 5);
}

// (colour, pen style, symbols shown, symbol kind, symbol interval)
struct Style {
    QColor color;
    int penStyle;
    bool symbolsShown;
    int symbolKind;
    int symbolInterval;

    // Lets EXPECT_EQ compare whole styles, so a difference in any one member fails the check.
    bool operator==(const Style&) const = default;
};

Style StyleOf(const VPlotData* plot)
{
    return {plot->GetColor(), plot->GetPenStyle(), plot->GetSymbolsShown(), plot->GetSymbolKind(),
            plot->GetSymbolInterval()};
}

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// Style. A failed check then prints, for example, "#ff0000 pen 1 symbols 0 kind 0 every 1" instead
// of raw bytes.
void PrintTo(const Style& s, std::ostream* out)
{
    *out << s.color.name().toStdString() << " pen " << s.penStyle << " symbols " << s.symbolsShown << " kind "
         << s.symbolKind << " every " << s.symbolInterval;
}

TEST_F(Layers, NewLinePlotsGetFreeStylesInSearchOrder)
{
    std::vector<VPlotData*> plots;
    for (int i = 1; i <= 17; ++i) {
        // The last plot is long enough for a symbol at every tenth point.
        plots.push_back(NewPlot(QString("p%1").arg(i), i == 17 ? 20 : 19));
        ASSERT_TRUE(AddLine(plots.back()));
    }
    // Colours vary first: plots 1 to 15 use up the plain solid lines, and plot 16 starts again at
    // black with symbols shown. Plot 16 has 19 points and marks each one; plot 17 has 20 and marks
    // every tenth.
    const struct {
        int plot;
        Style style;
    } expected[] = {
        {1, {Qt::black, Qt::SolidLine, false, 0, 1}},   {2, {Qt::red, Qt::SolidLine, false, 0, 1}},
        {15, {Qt::darkGray, Qt::SolidLine, false, 0, 1}}, {16, {Qt::black, Qt::SolidLine, true, 0, 1}},
        {17, {Qt::red, Qt::SolidLine, true, 0, 10}},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.plot);
        // Plot numbers count from 1, the vector from 0.
        EXPECT_EQ(StyleOf(plots[e.plot - 1]), e.style);
    }
}

TEST_F(Layers, GivenColourIsKeptUnlessAConflictMustBeResolved)
{
    ASSERT_TRUE(AddLine(NewPlot("first")));
    VPlotData* kept = NewPlot("kept");
    ASSERT_TRUE(Layer()->AddLinePlot(kept, Qt::blue, false, false, false, false));
    EXPECT_EQ(kept->GetColor(), QColor(Qt::blue));

    VPlotData* sameAsFirst = NewPlot("same");
    // The last argument decides about conflicts: while it is false, a second black line is
    // accepted unchanged.
    ASSERT_TRUE(Layer()->AddLinePlot(sameAsFirst, Qt::black, false, false, false, false));
    EXPECT_EQ(sameAsFirst->GetColor(), QColor(Qt::black));

    VPlotData* resolved = NewPlot("resolved");
    // Now the conflict must be resolved. Black is taken twice and blue once, so the search stops
    // at red, the next colour after black.
    ASSERT_TRUE(Layer()->AddLinePlot(resolved, Qt::black, false, false, false, true));
    EXPECT_EQ(StyleOf(resolved), (Style{Qt::red, Qt::SolidLine, false, 0, 1}));
}

TEST_F(Layers, ConflictOfEveryColourIsResolvedBySymbol)
{
    // Uses each default colour once without symbols, so no plain line is left for the next plot.
    for (const QColor& color : VGLGraphWidget::GetDefaultColorList()) {
        ASSERT_TRUE(Layer()->AddLinePlot(NewPlot("p", 30), color, false, false, false, false));
    }
    VPlotData* crowded = NewPlot("crowded", 30);
    // Black is kept and told apart by its symbols. With 30 points, the interval is 10.
    ASSERT_TRUE(Layer()->AddLinePlot(crowded, Qt::black, false, false, false, true));
    EXPECT_EQ(StyleOf(crowded), (Style{Qt::black, Qt::SolidLine, true, 0, 10}));
}

TEST_F(Layers, TemplateLineSettingsAndPlotNamesWin)
{
    VPTemplate settings;
    settings.SetIdList({1400, 2001});
    LayerSettings layer;
    layer.layerNumber = 1;
    layer.plotNames = QStringList{"from template"};
    settings.Layers().append(layer);
    LineSettings line;
    // Layer number and plot index both count from 1, so this record matches the first plot of the
    // first layer.
    line.layerNumber = 1;
    line.plotIndex = 1;
    line.visible = true;
    line.color = Qt::red;
    line.width = 2.0f;
    line.penStyle = Qt::DashLine;
    line.symbolsShown = true;
    line.symbolKind = 4;
    line.symbolSize = 6;
    line.symbolColor = Qt::blue;
    line.symbolInterval = 3;
    settings.Lines().append(line);
    graph->SetTemplate(&settings);

    VPlotData* first = NewPlot("p");
    ASSERT_TRUE(AddLine(first));
    EXPECT_EQ(first->GetName(), "from template");
    EXPECT_EQ(StyleOf(first), (Style{Qt::red, Qt::DashLine, true, 4, 3}));
    EXPECT_EQ(first->GetWidth(), 2.0f);
    EXPECT_EQ(first->GetSymbolSize(), 6.0f);
    EXPECT_EQ(first->GetSymbolColor(), QColor(Qt::blue));

    // No record for position 2: a free style.
    VPlotData* second = NewPlot("q");
    // The first plot took red from its record, so black, where the search starts, is still free.
    ASSERT_TRUE(AddLine(second));
    EXPECT_EQ(second->GetName(), "q");
    EXPECT_EQ(StyleOf(second), (Style{Qt::black, Qt::SolidLine, false, 0, 1}));
    // The template is a local object and the graph outlives it, so the graph must let go of it
    // first.
    graph->SetTemplate(nullptr);
}

TEST_F(Layers, NewLayerTakesTemplateLayerAndAxisSettings)
{
    VPTemplate settings;
    settings.SetIdList({1101, 2101});
    LayerSettings layer;
    layer.layerNumber = 1;
    layer.origin = VVector3D(5, 6, 0);
    layer.shown = false;
    // Switches off the template title of axis 1. The y record below copies the title lines of x,
    // yet the layer keeps "Y Axis".
    layer.titlePresent[1] = false;
    settings.Layers().append(layer);
    AxisSettings x;
    x.layerNumber = 1;
    x.axisIndex = 0;
    x.position = 0;
    // Several title lines are joined with "<br>" into one axis title.
    x.titleLines = QStringList{"Energy", "(eV)"};
    AxisSettings y = x;
    y.axisIndex = 1;
    y.position = 7;
    settings.Axes() << x << y;
    graph->SetTemplate(&settings);
    // The template is applied while layers are built, so the layers are rebuilt here and the new
    // one is fetched afterwards.
    graph->ResetLayers();

    VGraphLayer* reset = Layer();
    EXPECT_TRUE(reset->GetOrigin() == VVector3D(5, 6, 0));
    EXPECT_FALSE(reset->IsShown());
    EXPECT_EQ(reset->GetAxisTitles(), (QStringList{"Energy<br>(eV)", "Y Axis", "Z Axis"}));
    EXPECT_EQ(reset->GetAxis(0)->GetPosition(), 0);
    EXPECT_EQ(reset->GetAxis(1)->GetPosition(), 7);
    EXPECT_EQ(reset->GetAxis(1)->GetAxisIndex(), 1);
    graph->SetTemplate(nullptr);

    // Without a template the layer gets the defaults: axis positions 4 and 11 instead of 0 and 7,
    // and its own origin. It is named "Layer 2" because the reset layer is the first.
    VGraphLayer* plain = graph->AddLayer("a", "b", "c", 1);
    EXPECT_EQ(plain->GetAxis(0)->GetPosition(), 4);
    EXPECT_EQ(plain->GetAxis(1)->GetPosition(), 11);
    EXPECT_EQ(plain->GetAxis(2), nullptr);
    EXPECT_TRUE(plain->GetOrigin() == VVector3D(7, 8, 0));
    EXPECT_EQ(plain->GetName(), "Layer 2");
}

TEST_F(Layers, RemovingWithItsDataDeletesPlotAndSet)
{
    VPlotData* plot = NewPlot("p");
    ASSERT_TRUE(AddLine(plot));
    // Read before the removal, which deletes the plot.
    const int setId = plot->GetDataSetId();
    QPointer<VPlotData> watch(plot);
    ASSERT_TRUE(Layer()->RemovePlot(plot, true, true, true, true, true, false, false));
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(FindDataSetById(setId), nullptr);
    EXPECT_TRUE(graph->GetPlots().isEmpty());
    EXPECT_EQ(Layer()->GetLayerType(), 0);
}

TEST_F(Layers, SetOfAPlotStillListedElsewhereIsKept)
{
    VPlotData* plot = NewPlot("p");
    ASSERT_TRUE(AddLine(plot));
    // Listing the plot in a second widget keeps both it and its set alive, even though the call
    // below asks for deletion; only this graph's own entry goes.
    source->AddPlotToList(plot);
    QPointer<VPlotData> watch(plot);
    ASSERT_TRUE(Layer()->RemovePlot(plot, false, false, false, true, true, false, false));
    EXPECT_FALSE(watch.isNull());
    EXPECT_NE(FindDataSetById(plot->GetDataSetId()), nullptr);
    EXPECT_FALSE(graph->ContainsPlot(plot));
}

TEST_F(Layers, ContourPlotLeavesItsLineoutLayerBeforeItIsDeleted)
{
    auto* contour = new StandInContourPlot(graph.get());
    ASSERT_TRUE(AddContour(contour));
    VGraphLayer* lineout = source->GetActiveLayer();
    // The contour plot is now listed in two layers and knows the second one, which removal has to
    // take into account.
    lineout->AppendPlotId(contour);
    contour->SetLineoutLayer(lineout);
    QPointer<VContourPlot> watch(contour);

    // Without alsoFromLineout the plot survives for its line-out window.
    ASSERT_TRUE(Layer()->RemovePlot(contour, false, false, false, true, true, false, false));
    EXPECT_FALSE(watch.isNull());
    EXPECT_TRUE(lineout->ContainsPlotId(contour->GetId()));

    // The plot survived the first removal, so it can be added again for the second run.
    ASSERT_TRUE(AddContour(contour));
    // This time alsoFromLineout is true: the plot leaves the line-out layer as well and is then
    // deleted, so that layer holds no id of a dead plot.
    ASSERT_TRUE(Layer()->RemovePlot(contour, false, false, false, true, true, true, false));
    EXPECT_TRUE(watch.isNull());
    EXPECT_TRUE(lineout->IsEmpty());
}

TEST_F(Layers, ColumnChangesReachOnlyThePlotsOfThatColumn)
{
    auto* set = new DataSet(graph.get(), QString(), QString());
    DoubleArray a{1, 2};
    auto* x = new DataColumn(DoubleArray{1, 2}, "X");
    // The column shares its storage with a, so a later write to a changes the column without
    // telling any plot.
    auto* columnA = new DataColumn(a, "A");
    auto* columnB = new DataColumn(DoubleArray{3, 4}, "B");
    for (DataColumn* column : {x, columnA, columnB}) {
        set->AddColumn(column);
    }
    set->SetColumnRole(x, 0);
    VPlotData* plotA = set->MakeLinePlot(columnA->GetId(), graph.get());
    VPlotData* plotB = set->MakeLinePlot(columnB->GetId(), graph.get());
    ASSERT_TRUE(AddLine(plotA));
    ASSERT_TRUE(AddLine(plotB));
    // A line plot is identified by its set, its X column and its Y column together; both plots
    // share the first two, so only the last tells them apart.
    EXPECT_EQ(graph->FindLinePlot(set->GetId(), x->GetId(), columnB->GetId()), plotB);
    EXPECT_EQ(graph->CountPlotsUsingDataSet(set->GetId()), 2);

    a[1] = 50;
    // The write above goes unnoticed until this call, which makes the plot of column A and then
    // the layer take up the new maximum of 50.
    graph->NotifyColumnsChanged(set->GetId(), {columnA->GetId()});
    EXPECT_EQ(plotA->GetRangeMax().y(), 50);
    EXPECT_EQ(Layer()->GetDataMax().y(), 50);

    QPointer<VPlotData> watchA(plotA);
    // Only the plot of column A is deleted; the plot of B stays although it uses the same set and
    // X column.
    graph->DeleteLinePlotsOfColumn(set->GetId(), columnA->GetId(), true);
    EXPECT_TRUE(watchA.isNull());
    EXPECT_EQ(Layer()->GetPlotIds(), QList<int>{plotB->GetId()});

    QPointer<VPlotData> watchB(plotB);
    // Works on the whole set, so it also takes the remaining plot and leaves the layer empty.
    graph->DeletePlotsOfDataSet(set->GetId(), true);
    EXPECT_TRUE(watchB.isNull());
    EXPECT_TRUE(Layer()->IsEmpty());
    EXPECT_EQ(graph->CountPlotsUsingDataSet(set->GetId()), 0);
}

}  // namespace
