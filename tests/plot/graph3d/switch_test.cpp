// Switching a contour plot to a 3-D surface and back keeps everything the
// user set on it, and its data set.

#include "plot/axis.h"
#include "plot/color_bar.h"
#include "plot/data_set_registry.h"
#include "plot/graph_tool_bars.h"
#include "plot/plot_template.h"
#include "tests/plot/graph3d/graph3d_fixture.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

using namespace didevod::test;

// Starts each test with one flat contour plot on a type 4 layer, carrying the settings that the
// round trip later compares one by one.
class ContourSwitch : public ::testing::Test {
protected:
    void SetUp() override
    {
        graph.resize(kGraph3DPixels, kGraph3DPixels);
        // The buttons the 3-D view hides, as the plot window's tool bars carry them.
        for (const char* text : {"Zoom In", "Zoom Out"}) {
            graph.GetToolBarGraph()->addAction(QString::fromLatin1(text));
        }
        graph.GetToolBarContour()->addAction(QStringLiteral("Line Out"));
        auto* set = new ContourDataSet(&graph, QString(), QString());
        set->AddRegion(MakeGridRegion(5, -2, 8, -3, 3, [](double x, double y) { return 1 + x * x + y * y; }));
        // The tests keep the id, not the pointer, so that they can ask the registry whether the
        // data set outlived the plot that showed it.
        dataSetId = set->GetId();
        auto* plot = new VContourPlot(set, "Jet", &graph, false);
        ASSERT_TRUE(Layer()->AddContourPlot(plot, false, true, true));
        plot->SetName("T", false);
        plot->SetReversedColors(true, true);
        plot->SetShadeModel(VContourPlot::kFlat);
        plot->SetMeshShown(false);
        plot->SetLogScale(true);
        // The maximum comes before the minimum here, and again in GetDataRange. The plotted
        // function 1 + x * x + y * y never falls below 1, so its values suit the log scale set
        // above.
        plot->SetValueRange(VContourPlot::kFlat, 100, 1, true);
        SetRange(0, 0, 4);
        SetRange(1, -1, 1);
    }

    VGraphLayer* Layer() const { return graph.GetActiveLayer(); }

    // Both ends are marked fixed as well as set, so the numbers count as a range chosen by the
    // user and have to come back unchanged.
    void SetRange(int axis, double min, double max)
    {
        AxisData& data = Layer()->GetAxis(axis)->GetAxisData();
        data.SetMinFixed(true);
        data.SetMaxFixed(true);
        data.SetMin(min);
        data.SetMax(max);
    }

    // A missing button answers false just like a hidden one. The round trip therefore also asks
    // for "Zoom In" and "Line Out" after switching back, which shows that they were hidden and not
    // removed. The action's own flag is read, so the tool bar need not be on screen.
    bool Shown(QToolBar* toolBar, const QString& text) const
    {
        for (QAction* action : toolBar->actions()) {
            if (action->text() == text) {
                return action->isVisible();
            }
        }
        return false;
    }

    // Members are built in this order and destroyed in reverse: the application has to exist
    // before the graph widget, and the message recorder is in place for the widget's whole life.
    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    VGLGraphWidget3D graph{nullptr, "X", "Y", "Z", 4, "switching"};
    int dataSetId = 0;
};

TEST_F(ContourSwitch, RoundTripKeepsTheSettingsAndTheDataSet)
{
    ASSERT_TRUE(graph.SwitchTo3DContour());
    EXPECT_EQ(Layer()->GetLayerType(), 8);
    auto* surface = qobject_cast<VContourPlot3D*>(Layer()->GetFirstPlot());
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->GetName(), "T");
    // On the surface, the flat plot's log scale appears as a logarithmic z axis, which is axis 2.
    EXPECT_TRUE(Layer()->GetAxis(2)->GetAxisData().IsLogarithmic());
    EXPECT_FALSE(Shown(graph.GetToolBarGraph(), "Zoom In"));
    EXPECT_FALSE(Shown(graph.GetToolBarGraph(), "Zoom Out"));
    EXPECT_FALSE(Shown(graph.GetToolBarContour(), "Line Out"));
    EXPECT_NE(FindDataSetById(dataSetId), nullptr);

    ASSERT_TRUE(graph.SwitchTo2DContour(true));
    EXPECT_EQ(Layer()->GetLayerType(), 4);
    auto* flat = qobject_cast<VContourPlot*>(Layer()->GetFirstPlot());
    ASSERT_NE(flat, nullptr);
    // Finding a flat plot is not enough: the cast to the 3-D class has to fail too, so that a
    // surface cannot pass for one.
    EXPECT_EQ(qobject_cast<VContourPlot3D*>(flat), nullptr);
    EXPECT_EQ(flat->GetName(), "T");
    EXPECT_EQ(GetColorBarName(flat->GetColorMapId()), "Jet");
    EXPECT_TRUE(flat->IsReversedColors());
    EXPECT_EQ(flat->GetShadeModel(), VContourPlot::kFlat);
    EXPECT_FALSE(flat->IsMeshShown());
    EXPECT_TRUE(flat->IsLogScale());
    double max = 0, min = 0;
    flat->GetDataRange(VContourPlot::kFlat, max, min);
    EXPECT_EQ(min, 1.0);
    EXPECT_EQ(max, 100.0);
    const AxisData& x = Layer()->GetAxis(0)->GetAxisData();
    const AxisData& y = Layer()->GetAxis(1)->GetAxisData();
    // Exact comparison works because these are the stored numbers coming back, not results of a
    // calculation.
    EXPECT_EQ(x.GetMin(), 0.0);
    EXPECT_EQ(x.GetMax(), 4.0);
    EXPECT_EQ(y.GetMin(), -1.0);
    EXPECT_EQ(y.GetMax(), 1.0);
    EXPECT_EQ(flat->GetDataSetId(), dataSetId);
    EXPECT_TRUE(Shown(graph.GetToolBarGraph(), "Zoom In"));
    EXPECT_TRUE(Shown(graph.GetToolBarContour(), "Line Out"));
    EXPECT_TRUE(graph.GetToolBarContour()->isEnabled());
    // One plot means that the surface was taken out when the flat plot came back.
    EXPECT_EQ(graph.GetPlots().size(), 1);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

// A switch to the kind already shown answers false. Comparing the plot pointer shows that the flat
// plot was left in place, not replaced by an equal one.
TEST_F(ContourSwitch, SwitchingAFlatLayerBackChangesNothing)
{
    PlotDataBase* before = Layer()->GetFirstPlot();
    EXPECT_FALSE(graph.SwitchTo2DContour(true));
    EXPECT_EQ(Layer()->GetFirstPlot(), before);
    EXPECT_EQ(Layer()->GetLayerType(), 4);
    ASSERT_TRUE(graph.SwitchTo3DContour());
    EXPECT_FALSE(graph.SwitchTo3DContour());
    EXPECT_EQ(Layer()->GetLayerType(), 8);
}

TEST_F(ContourSwitch, ATemplateWithAFlatLayerSwitchesTheSurfaceBack)
{
    ASSERT_TRUE(graph.SwitchTo3DContour());
    VPTemplate graphTemplate;
    LayerSettings layer;
    // The template entry carries the number of the layer now holding the surface, and type 4 asks
    // for that layer to be flat again.
    layer.layerNumber = Layer()->GetLayerNumber();
    layer.layerType = 4;
    graphTemplate.Layers().append(layer);
    graph.SetTemplate(&graphTemplate);
    graph.ApplyTemplateLayerKind();
    EXPECT_EQ(Layer()->GetLayerType(), 4);
    // The template is a local while the graph belongs to the fixture and outlives it, so the graph
    // has to let go of the pointer before the test returns.
    graph.SetTemplate(nullptr);
}

}  // namespace
