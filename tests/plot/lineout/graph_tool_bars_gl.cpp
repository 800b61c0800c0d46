// The graph tool bars: the mouse modes they set, the read-outs and the
// layer buttons.

#include "plot/graph_layer.h"
#include "plot/graph_tool_bars.h"
#include "plot/graph_widget.h"
#include "plot/missing_value.h"
#include "tests/plot/plot_test_support.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace didevod::test;

// Clicks the buttons of a graph's two tool bars, or calls the bars directly, and checks what
// follows: cursor mode, mouse tracking, cursor shape, read-out label, checked buttons and active
// layer. SetUp builds and shows a new one-layer graph for each test and takes both bars from it,
// so the bar pointers are borrowed and no test deletes them. Buttons are found by object name at
// each use, and state left by one click carries into the next within a test, so the order of
// clicks matters.
class GraphToolBarsGL : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before any widget is built, so this comes before the
        // graph.
        PlotTestApplication();
        graph = std::make_unique<VGLGraphWidget>(nullptr, "x", "y", "z", 1);
        graph->resize(300, 300);
        graph->show();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with the bar
        // pointers still null.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(graph.get()));
        layerBar = graph->GetToolBarLayer();
        graphBar = graph->GetToolBarGraph();
    }

    // findChild matches the object name exactly and returns null when no button bears it.
    QToolButton* LayerBarButton(const char* name) const { return layerBar->findChild<QToolButton*>(name); }
    QToolButton* GraphBarButton(const QString& name) const { return graphBar->findChild<QToolButton*>(name); }
    bool LabelShown() const { return layerBar->IsReadoutShown(); }
    // Whether the bar would show the button (the bars themselves are hidden
    // until a window places them).
    static bool IsOffered(const QToolBar* bar, const QWidget* button)
    {
        for (QAction* action : bar->actions()) {
            // A tool bar shows and hides its widgets through their actions, so the action's own
            // flag is read.
            if (bar->widgetForAction(action) == button) {
                return action->isVisible();
            }
        }
        // A button that is not on the bar gives the same answer as a hidden one.
        return false;
    }

    std::unique_ptr<VGLGraphWidget> graph;
    VToolBarLayer* layerBar = nullptr;
    VToolBarGraph* graphBar = nullptr;
};

TEST_F(GraphToolBarsGL, EachButtonSetsItsMouseMode)
{
    const struct {
        const char* what;
        std::function<void()> press;
        int cursorMode;
        // Expected for the co-ordinates alone: the data and range modes show the label without
        // tracking the mouse.
        bool tracking;
        bool labelShown;
        Qt::CursorShape cursor;
    } cases[] = {
        {"co-ordinates", [this] { LayerBarButton("Cross Hairs")->click(); }, 2, true, true,
         Qt::CrossCursor},
        {"data", [this] { LayerBarButton("Data")->click(); }, 3, false, true, Qt::BitmapCursor},
        {"x range", [this] { LayerBarButton("XRangeSelect")->click(); }, 5, false, true,
         Qt::ArrowCursor},
        {"select", [this] { GraphBarButton("Select")->click(); }, 0, false, false,
         Qt::ArrowCursor},
        {"zoom in", [this] { GraphBarButton("Zoom In")->click(); }, 1, false, false,
         Qt::BitmapCursor},
        {"zoom out", [this] { GraphBarButton("Zoom Out")->click(); }, 0, false, false,
         Qt::ArrowCursor},
        {"rescale x", [this] { GraphBarButton("Scale X")->click(); }, 0, false, false,
         Qt::ArrowCursor},
        {"rescale y", [this] { GraphBarButton("Scale Y")->click(); }, 0, false, false,
         Qt::ArrowCursor},
        {"rescale all", [this] { GraphBarButton("Scale All")->click(); }, 0, false, false,
         Qt::ArrowCursor},
        {"line out", [this] { graph->GetToolBarContour()->DoLineOut(); }, 0, false, false,
         Qt::ArrowCursor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each starts from the co-ordinate read-out, tracking the mouse.
        LayerBarButton("Cross Hairs")->setChecked(false);
        // setChecked emits no clicked signal; it only drops the check the previous case left, so
        // that a later click turns the button on instead of off.
        LayerBarButton("Data")->setChecked(false);
        LayerBarButton("XRangeSelect")->setChecked(false);
        // A new graph does not offer the range button, so it is brought onto the bar before a case
        // presses it.
        layerBar->ShowXRangeSelect();
        // A second click would switch the co-ordinates off again, so the case that presses that
        // button itself skips this one. The QByteArray makes this a comparison of text, not of
        // pointers.
        if (QByteArray(c.what) != "co-ordinates") {
            LayerBarButton("Cross Hairs")->click();
        }
        c.press();
        EXPECT_EQ(graph->GetCursorMode(), c.cursorMode);
        EXPECT_EQ(graph->hasMouseTracking(), c.tracking);
        EXPECT_EQ(LabelShown(), c.labelShown);
        EXPECT_EQ(graph->cursor().shape(), c.cursor);
        const int on = int(LayerBarButton("Cross Hairs")->isChecked()) + int(LayerBarButton("Data")->isChecked()) +
                       int(LayerBarButton("XRangeSelect")->isChecked());
        // The three read-out buttons exclude one another. In the data case Cross Hairs was already
        // on, yet the count must be 1; after select it must be 0.
        EXPECT_EQ(on, c.labelShown ? 1 : 0);
    }
}

TEST_F(GraphToolBarsGL, CoOrdinatesWhileDataIsOnTurnsDataOff)
{
    LayerBarButton("Data")->click();
    ASSERT_TRUE(LayerBarButton("Data")->isChecked());
    LayerBarButton("Cross Hairs")->click();
    EXPECT_FALSE(LayerBarButton("Data")->isChecked());
    EXPECT_TRUE(LayerBarButton("Cross Hairs")->isChecked());
    EXPECT_EQ(graph->cursor().shape(), Qt::CrossCursor);
    // Clicking the checked button switches it off: the mode returns to 0 and the label is both
    // hidden and emptied.
    LayerBarButton("Cross Hairs")->click();
    EXPECT_EQ(graph->GetCursorMode(), 0);
    EXPECT_FALSE(LabelShown());
    EXPECT_EQ(layerBar->GetReadoutLabel()->text(), "");
}

// A missing z drops the z part, while a z of 0 is still written. 123456.7 rounds to 123457, but
// the seven digits of 1234567 need an exponent, as does 0.00001; 0.0001 is still written plainly.
TEST_F(GraphToolBarsGL, ReadOutsUseSixSignificantDigits)
{
    const struct {
        std::function<void()> show;
        const char* text;
    } cases[] = {
        {[this] { layerBar->ShowPosition(1, 2, kMissingValue); }, "x = 1, y = 2"},
        {[this] { layerBar->ShowPosition(1234567, 0.00001, 0); }, "x = 1.23457e+06, y = 1e-05,  z = 0"},
        {[this] { layerBar->ShowPosition(0.5, -2.25, 1e300); }, "x = 0.5, y = -2.25,  z = 1e+300"},
        {[this] { layerBar->ShowXRange(0.125, 123456.7); }, "x1 = 0.125, x2 = 123457"},
        {[this] { layerBar->ShowXStart(0.0001); }, "x1 = 0.0001"},
    };
    for (const auto& c : cases) {
        c.show();
        EXPECT_EQ(layerBar->GetReadoutLabel()->text(), c.text);
    }
    layerBar->ClearReadout();
    EXPECT_EQ(layerBar->GetReadoutLabel()->text(), "");
}

TEST_F(GraphToolBarsGL, ClickingTheActiveLayersButtonMakesLayerOneActive)
{
    VGraphLayer* second = graph->AddLayer("x", "y", "z", 1);
    graph->SetActiveLayer(second);
    QToolButton* one = GraphBarButton("Layer 1");
    QToolButton* two = GraphBarButton("Layer 2");
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->isChecked());
    EXPECT_FALSE(one->isChecked());
    EXPECT_EQ(two->text(), "2");
    EXPECT_EQ(two->toolTip(), "Layer 2");
    // Layer 2 is active here, so its own button hands over to layer 1.
    two->click();
    EXPECT_EQ(graph->GetActiveLayer()->GetLayerNumber(), 1);
    EXPECT_TRUE(one->isChecked());
    EXPECT_FALSE(two->isChecked());
    // The same button now belongs to an inactive layer, so this click makes layer 2 active.
    two->click();
    EXPECT_EQ(graph->GetActiveLayer(), second);
    EXPECT_FALSE(one->isChecked());
}

TEST_F(GraphToolBarsGL, AddingAHiddenLayerButtonShowsItAgain)
{
    graph->AddLayer("x", "y", "z", 1);
    // Counted once layer 2 has its button, so an equal count at the end shows that the hidden
    // button was reused and no second one made.
    const int buttons = int(graphBar->findChildren<QToolButton*>().size());
    graphBar->HideLayerButton(2);
    EXPECT_FALSE(IsOffered(graphBar, GraphBarButton("Layer 2")));
    graphBar->AddLayerButton(2);
    EXPECT_TRUE(IsOffered(graphBar, GraphBarButton("Layer 2")));
    EXPECT_EQ(graphBar->findChildren<QToolButton*>().size(), buttons);
    // The graph has only two layers; hiding a button that does not exist must simply return.
    graphBar->HideLayerButton(7);
}

TEST_F(GraphToolBarsGL, ZoomButtonsAndTheRangeButtonFollowTheGraph)
{
    graphBar->EnableZoom(false);
    EXPECT_FALSE(GraphBarButton("Zoom In")->isEnabled());
    EXPECT_FALSE(GraphBarButton("Zoom Out")->isEnabled());
    graphBar->EnableZoom(true);
    EXPECT_TRUE(GraphBarButton("Zoom In")->isEnabled());
    // Checked before any call to ShowXRangeSelect: the range button starts out hidden.
    EXPECT_FALSE(IsOffered(layerBar, LayerBarButton("XRangeSelect")));
    layerBar->ShowXRangeSelect();
    EXPECT_TRUE(IsOffered(layerBar, LayerBarButton("XRangeSelect")));
    layerBar->HideXRangeSelect();
    EXPECT_FALSE(IsOffered(layerBar, LayerBarButton("XRangeSelect")));
    // Separate from EnableZoom: the buttons are still enabled here, but leave the bar.
    graphBar->ShowZoomButtons(false);
    EXPECT_FALSE(IsOffered(graphBar, GraphBarButton("Zoom In")));
    layerBar->EnableCrossHairs(false);
    EXPECT_FALSE(LayerBarButton("Cross Hairs")->isEnabled());
}

}  // namespace
