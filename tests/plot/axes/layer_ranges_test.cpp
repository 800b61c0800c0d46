/*
 * Checks how a layer turns its data, a pixel rectangle or a user's fixed limits into axis ranges.
 * The tests drive the layer through rescaling, zooming, undoing, linking and following new data,
 * then read the result from the settings block of the axis. Rescaling starts afresh from the
 * plots, while following new data honours ends that were fixed by typing or zooming. Expected zoom
 * values rest on an axes box that starts at 15 and 20 percent of the graph and spans 70 percent
 * both ways.
 */
#include "plot/missing_value.h"
#include "tests/plot/axes/axes_fixture.h"

#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using didevod::test::AxesFixture;
using didevod::test::LayerKind;

struct AutoScaleCase {
    int scaleType;
    double min;
    double max;
    double newMin;
    double newMax;
};

TEST_F(AxesFixture, DegenerateRangesAreWidened)
{
    // Equal ends on a linear axis move apart by half the value, so 5 becomes 2.5 to 7.5, and by 1
    // where the value is 0. A logarithmic axis must stay above zero: 5 becomes 5 / 10 to 5 * 1.5,
    // and 0 becomes 0.1 to 1. Ends that differ by as little as 1e-6 are left alone.
    const std::vector<AutoScaleCase> cases = {
        {0, 5, 5, 2.5, 7.5},
        {0, 0, 0, -1, 1},
        {1, 0, 0, 0.1, 1},
        {1, 5, 5, 0.5, 7.5},
        {0, 1, 1.000001, 1, 1.000001},
        {0, -5, -5, -7.5, -2.5},
        {0, 2, 10, 2, 10},
    };
    for (const AutoScaleCase& c : cases) {
        AxisData& data = XData();
        data.SetScaleType(c.scaleType);
        data.SetMin(c.min);
        data.SetMax(c.max);
        Layer()->AutoScaleAxis(X());
        EXPECT_DOUBLE_EQ(data.GetMin(), c.newMin) << c.min << " to " << c.max;
        EXPECT_DOUBLE_EQ(data.GetMax(), c.newMax) << c.min << " to " << c.max;
    }
}

TEST_F(AxesFixture, ALayerWhosePlotsAreAllHiddenScalesLikeAnEmptyOne)
{
    VPlotData* plot = AddLinePoints(DoubleArray{3, 4}, DoubleArray{3, 4});
    plot->SetVisible(false, false);
    Layer()->RescaleVisible();
    EXPECT_DOUBLE_EQ(Layer()->GetDataMin().x(), 0);
    EXPECT_DOUBLE_EQ(Layer()->GetDataMax().x(), 0);
    // -1 to 1, padded by half a step on a line layer.
    EXPECT_DOUBLE_EQ(XData().GetMin(), -1.25);
    EXPECT_DOUBLE_EQ(XData().GetMax(), 1.25);
    EXPECT_DOUBLE_EQ(XData().GetMajorTickSpacing(), 0.5);

    // Unlike the rescale to visible plots, this one takes in the hidden plot, so its smallest x of
    // 3 comes back.
    Layer()->RescaleAll(true);
    EXPECT_DOUBLE_EQ(Layer()->GetDataMin().x(), 3);
}

TEST_F(AxesFixture, PixelsBecomeDataValuesHeldToTheAxesBox)
{
    UseLayer(LayerKind::Contour, 0, 10);
    // Percentages count from the graph's edge, normalized values from the middle of the axes box:
    // (50 - 15) / 70 - 0.5 is 0 for x, and (50 - 20) / 70 - 0.5 is -0.0714 for y.
    EXPECT_NEAR(Layer()->PercentToNormalized(X(), 50.0), 0.0, 1e-12);
    EXPECT_NEAR(Layer()->PercentToNormalized(Y(), 50.0), -0.0714, 1e-4);
    EXPECT_NEAR(Layer()->NormalizedToPercent(Y(), Layer()->PercentToNormalized(Y(), 37.0)), 37.0, 1e-12);

    double x = -1;
    double y = -1;
    Layer()->PixelToData(500, 400, &x, &y);
    EXPECT_NEAR(x, 5.0, 1e-4);
    EXPECT_NEAR(y, 4.2857, 1e-4);
    // Pixel rows run downwards, so the top left corner lies left of and above the box and is held
    // to the lowest x and the highest y.
    Layer()->PixelToData(0, 0, &x, &y);
    EXPECT_DOUBLE_EQ(x, 0.0);
    EXPECT_DOUBLE_EQ(y, 10.0);

    // A graph without width gives nothing to scale by, and the output keeps the value it had.
    graph->resize(0, 800);
    x = -1;
    Layer()->PixelToData(500, 400, &x, &y);
    EXPECT_DOUBLE_EQ(x, -1);
}

TEST_F(AxesFixture, LogarithmicAxesMapDecadesEvenly)
{
    // The range covers three decades, so 10 lies a third of the way along and 100 two thirds;
    // taking off 0.5 gives -1/6 and 1/6.
    UseLayer(LayerKind::Contour, 1, 1000);
    X()->SetScaleType(1, false);
    EXPECT_NEAR(VGraphLayer::AxisDataToNormalized(X(), 10.0), 1.0 / 3 - 0.5, 1e-12);
    EXPECT_NEAR(VGraphLayer::AxisNormalizedToData(X(), 1.0 / 6), 100.0, 1e-9);
}

class Zoom : public AxesFixture {
public:
    Zoom()
    {
        UseLayer(LayerKind::Contour, 0, 10);
        // The spies are member initializers and so already listen while this body sets up the
        // layer; clearing them makes the counts start with the test's own action.
        aboutToChange.clear();
        changed.clear();
    }

    void ExpectRange(double min, double max) const
    {
        for (const VAxis* axis : {X(), Y()}) {
            EXPECT_NEAR(axis->GetAxisData().GetMin(), min, 1e-9) << "axis " << axis->GetAxisIndex();
            EXPECT_NEAR(axis->GetAxisData().GetMax(), max, 1e-9) << "axis " << axis->GetAxisIndex();
        }
    }

    QSignalSpy aboutToChange{Layer(), &VGraphLayer::AboutToChangeAxisData};
    QSignalSpy changed{Layer(), &VGraphLayer::AxisDataChanged};
};

TEST_F(Zoom, ARubberBandFixesBothAxesToItsRectangleAndUndoGoesBack)
{
    // Column 325 is 32.5 percent of the width, and (32.5 - 15) / 70 = 0.25 of the box, or 2.5 on 0
    // to 10. Row 500 is 37.5 percent up from the bottom, and (37.5 - 20) / 70 is 0.25 again; the
    // opposite corner gives 0.75 for both.
    Layer()->ZoomToRect(325, 500, 675, 220);
    ExpectRange(2.5, 7.5);
    for (const VAxis* axis : {X(), Y()}) {
        const AxisData& data = axis->GetAxisData();
        EXPECT_TRUE(data.IsMinFixed() && data.IsMaxFixed());
        EXPECT_EQ(data.GetZoomDepth(), 1);
    }
    // Both axes change within a single pair of signals.
    EXPECT_EQ(aboutToChange.count(), 1);
    EXPECT_EQ(changed.count(), 1);

    Layer()->UndoZoom(true, true);
    ExpectRange(0, 10);
    EXPECT_EQ(XData().GetZoomDepth(), 0);
}

// The box begins at column 150, so a rectangle ending at column 100 misses it. The zoom has to
// give up before it announces anything, which is why both signal counts stay 0.
TEST_F(Zoom, ARectangleBesideTheAxesBoxChangesNothing)
{
    Layer()->ZoomToRect(0, 100, 100, 700);
    ExpectRange(0, 10);
    EXPECT_EQ(XData().GetZoomDepth(), 0);
    EXPECT_EQ(aboutToChange.count(), 0);
    EXPECT_EQ(changed.count(), 0);

    graph->resize(1000, 0);
    Layer()->ZoomToRect(325, 500, 675, 220);
    ExpectRange(0, 10);
}

// A listener gets the pair of signals from an undo even when the range stays as it was, unlike
// from a zoom that is turned down.
TEST_F(Zoom, UndoWithoutHistoryStillAnnouncesTheChange)
{
    Layer()->UndoZoom(true, true);
    ExpectRange(0, 10);
    EXPECT_EQ(aboutToChange.count(), 1);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(Zoom, AZoomKeepsARequestedStep)
{
    X()->SetTickStep(2.0);
    XData().SetFixedTickSpacing(true);
    X()->SetMajorTickSpacing(2.0);
    Layer()->ZoomToRect(325, 500, 675, 220);
    EXPECT_NEAR(XData().GetMin(), 2.5, 1e-9);
    // Automatic ticks would step by 1 here.
    EXPECT_DOUBLE_EQ(XData().GetMajorTickSpacing(), 2.0);
    // Ticks sit on multiples of the step, so the first one is 2 although the axis begins at 2.5.
    EXPECT_DOUBLE_EQ(XData().GetFirstTick(), 2.0);
}

TEST_F(AxesFixture, LinkedAxesShareTheZoomUntilUnlinked)
{
    UseLayer(LayerKind::Contour, 0, 10);
    VGraphLayer* second = graph->AddLayer("X", "Y", "Z", 1);
    UseLayer(LayerKind::Contour, 100, 200, second);
    // From here the second layer takes its x range from the first, giving up the 100 to 200 it was
    // set to, while its y axis stays its own.
    second->SetXLinkLayer(Layer(), 0);
    EXPECT_EQ(second->GetXLinkLayer(), Layer());

    Layer()->ZoomToRect(325, 500, 675, 220);
    EXPECT_NEAR(second->GetAxis(0)->GetAxisData().GetMin(), 2.5, 1e-9);
    // The layer that owns the shared data resets it; the linked one leaves it.
    second->RescaleVisible();
    EXPECT_NEAR(second->GetAxis(0)->GetAxisData().GetMin(), 2.5, 1e-9);
    EXPECT_DOUBLE_EQ(second->GetAxis(1)->GetAxisData().GetMin(), 100);

    second->SetXLinkLayer(nullptr, 0);
    EXPECT_EQ(second->GetXLinkLayer(), nullptr);
    // The box now shows 2.5 to 7.5 in x; column 360 is (36 - 15) / 70 = 0.3 of it, so the minimum
    // becomes 2.5 + 0.3 * 5 = 4. The unlinked axis keeps the range it had when the link was cut.
    Layer()->ZoomToRect(360, 500, 640, 220);
    EXPECT_NEAR(XData().GetMin(), 4, 1e-9);
    EXPECT_NEAR(second->GetAxis(0)->GetAxisData().GetMin(), 2.5, 1e-9);
}

TEST_F(AxesFixture, AClonedSettingsBlockLeavesTheAxisTypeAndZoomHistoryBehind)
{
    UseLayer(LayerKind::Contour, 0, 10);
    XData().SetAxisType(1);
    XData().SetNumMinorTicks(4);
    Layer()->ZoomToRect(325, 500, 675, 220);

    AxisData clone = XData().Clone();
    EXPECT_FALSE(clone.SharesWith(XData()));
    EXPECT_DOUBLE_EQ(clone.GetMin(), XData().GetMin());
    EXPECT_TRUE(clone.IsMinFixed());
    EXPECT_DOUBLE_EQ(clone.GetFixedMax(), XData().GetFixedMax());
    EXPECT_EQ(clone.GetNumMinorTicks(), 4);
    EXPECT_EQ(clone.GetAxisType(), 0);
    EXPECT_EQ(clone.GetZoomDepth(), 0);
    // Writing to the clone must not reach the original, since the two share no storage.
    clone.SetMin(-3);
    EXPECT_NEAR(XData().GetMin(), 2.5, 1e-9);
}

// The y axis of a temperature profile after the plotted time moved on: the
// profile reaching 350 eV gives way to one reaching 600 eV.
struct FollowCase {
    const char* name;
    std::function<void(VGraphLayer&)> userAction;
    // Expected y range after the change; NaN: the end follows the data.
    double min;
    double max;
};

TEST_F(AxesFixture, NewDataAreFollowedSaveWhereTheUserFixedTheRange)
{
    const double follows = std::nan("");
    // Keeping the middle half, from -0.25 to 0.25, yields 100 to 300 because the first profile's
    // automatic range is 0 to 400. The zoom fixes both ends, and the rescale in the last case
    // releases them again.
    const std::vector<FollowCase> cases = {
        {"untouched", [](VGraphLayer&) {}, follows, follows},
        {"maximum typed",
         [](VGraphLayer& layer) {
             AxisData& data = layer.GetAxis(1)->GetAxisData();
             data.SetMaxFixed(true);
             data.SetFixedMax(380);
             data.SetMax(380);
         },
         follows, 380},
        {"zoomed", [](VGraphLayer& layer) { layer.ApplyZoom(layer.GetAxis(1), -0.25, 0.25); }, 100, 300},
        {"zoomed then defaults", [](VGraphLayer& layer) {
             layer.ApplyZoom(layer.GetAxis(1), -0.25, 0.25);
             layer.RescaleVisible();
         },
         follows, follows},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.name);
        AxesGraph graph;
        VPlotData* first = graph.AddLinePoints(DoubleArray{0, 1, 2}, DoubleArray{50, 350, 120});
        graph.Layer()->RescaleVisible();
        c.userAction(*graph.Layer());
        // Hiding the old profile and adding another acts as the change of time, as hidden plots do
        // not count towards the range.
        first->SetVisible(false, false);
        graph.AddLinePoints(DoubleArray{0, 1, 2}, DoubleArray{60, 600, 140});
        graph.Layer()->FollowData(true, true, true);

        const AxisData& y = graph.Y()->GetAxisData();
        // NaN is unequal even to itself, so the marker has to be tested with isnan.
        if (std::isnan(c.min)) {
            EXPECT_LE(y.GetMin(), 60);
        } else {
            EXPECT_DOUBLE_EQ(y.GetMin(), c.min);
        }
        if (std::isnan(c.max)) {
            EXPECT_GE(y.GetMax(), 600);
            EXPECT_LT(y.GetMax(), 800) << "not wider than the automatic ticks make it";
        } else {
            EXPECT_DOUBLE_EQ(y.GetMax(), c.max);
        }
        EXPECT_LE(graph.X()->GetAxisData().GetMin(), 0);
        EXPECT_GE(graph.X()->GetAxisData().GetMax(), 2);
    }
}

// One end of the y axis fixed, then data that lie wholly beyond that end.
struct FixedEndBeyondDataCase {
    const char* name;
    int scaleType;
    bool fixMin;
    double fixedValue;
    double dataLow;
    double dataHigh;
};

// Honouring such an end would put the minimum at or above the maximum, for example 500 over data
// that stop at 380. The fixed value therefore gives way for as long as the data lie beyond it, but
// it is kept and applies again once the data span it.
TEST_F(AxesFixture, AFixedEndTheDataLieWhollyBeyondNeverInvertsTheAxis)
{
    // A minimum of 380 over data reaching exactly 380 counts as beyond too, since it would leave a
    // range of no length.
    const std::vector<FixedEndBeyondDataCase> cases = {
        {"minimum above linear data", 0, true, 500, 120, 380},
        {"maximum below linear data", 0, false, 380, 500, 900},
        {"minimum at the data's maximum", 0, true, 380, 120, 380},
        {"minimum above logarithmic data", 1, true, 500, 2, 380},
        {"maximum below logarithmic data", 1, false, 380, 500, 9000},
    };
    for (const FixedEndBeyondDataCase& c : cases) {
        SCOPED_TRACE(c.name);
        AxesGraph graph;
        VPlotData* first = graph.AddLinePoints(DoubleArray{0, 1, 2}, DoubleArray{50, 350, 700});
        graph.Layer()->RescaleVisible();
        VAxis* yAxis = graph.Y();
        yAxis->SetScaleType(c.scaleType, false);
        AxisData& y = yAxis->GetAxisData();
        // This records the fixed end; the current ends are left for FollowData to work out.
        if (c.fixMin) {
            y.SetMinFixed(true);
            y.SetFixedMin(c.fixedValue);
        } else {
            y.SetMaxFixed(true);
            y.SetFixedMax(c.fixedValue);
        }
        first->SetVisible(false, false);
        VPlotData* next = graph.AddLinePoints(DoubleArray{0, 1, 2}, DoubleArray{c.dataLow, c.dataHigh, c.dataLow});
        graph.Layer()->FollowData(true, true, true);

        EXPECT_LT(y.GetMin(), y.GetMax());
        EXPECT_LE(y.GetMin(), c.dataLow);
        EXPECT_GE(y.GetMax(), c.dataHigh);
        EXPECT_EQ(y.IsLogarithmic(), c.scaleType == 1);

        // Data that reach past the end again meet it where the user put it.
        next->SetVisible(false, false);
        // The span of 20 to 1000 holds both 380 and 500, so whichever end was fixed can apply
        // again without inverting the axis.
        graph.AddLinePoints(DoubleArray{0, 1, 2}, DoubleArray{20, 1000, 20});
        graph.Layer()->FollowData(true, true, true);
        EXPECT_DOUBLE_EQ(c.fixMin ? y.GetMin() : y.GetMax(), c.fixedValue);
    }
}

TEST_F(AxesFixture, FollowingNewDataKeepsALogarithmicScaleAndAGivenStep)
{
    VPlotData* first = AddLinePoints(DoubleArray{1, 2, 3}, DoubleArray{1, 10, 100});
    Layer()->RescaleVisible();
    Y()->SetScaleType(1, false);
    // The step is marked as given before it is set, and following data with a wider x range must
    // then not replace it by an automatic one.
    XData().SetFixedTickSpacing(true);
    X()->SetMajorTickSpacing(0.5);
    first->SetVisible(false, false);
    AddLinePoints(DoubleArray{1, 2, 4}, DoubleArray{1, 10, 1e4});
    Layer()->FollowData(true, true, true);
    const AxisData& y = Y()->GetAxisData();
    EXPECT_TRUE(y.IsLogarithmic());
    EXPECT_GE(y.GetMax(), 1e4);
    EXPECT_DOUBLE_EQ(XData().GetMajorTickSpacing(), 0.5);
    EXPECT_GE(XData().GetMax(), 4);
}

// A logarithmic y axis whose data for a while could not be drawn on it (a
// column cut in the data table leaves no value, a paste of negative ones
// none above zero) is drawn linear meanwhile, and logarithmic again once the
// data allow it, whether the layer follows its data or is rescaled. A scale
// the user chose since stays as chosen.
TEST_F(AxesFixture, AnAxisTheDataTurnedLinearTurnsLogarithmicAgainOnceTheyAllowIt)
{
    const DoubleArray x{1, 2, 3};
    const DoubleArray positive{1, 10, 100};
    const struct {
        const char* name;
        DoubleArray meanwhile;
        std::function<void(VGraphLayer&)> fit;
        int chosenMeanwhile;  // -1: none
        bool logarithmicAtTheEnd;
    } cases[] = {
        {"no value, followed", DoubleArray{kMissingValue, kMissingValue, kMissingValue},
         [](VGraphLayer& layer) { layer.FollowData(true, true, true); }, -1, true},
        {"no value, rescaled", DoubleArray{kMissingValue, kMissingValue, kMissingValue},
         [](VGraphLayer& layer) { layer.RescaleAll(true); }, -1, true},
        {"none above zero, followed", DoubleArray{-1, 0, -5},
         [](VGraphLayer& layer) { layer.FollowData(true, true, true); }, -1, true},
        {"none above zero, rescaled", DoubleArray{-1, 0, -5},
         [](VGraphLayer& layer) { layer.RescaleAll(true); }, -1, true},
        {"linear chosen meanwhile", DoubleArray{kMissingValue, kMissingValue, kMissingValue},
         [](VGraphLayer& layer) { layer.FollowData(true, true, true); }, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AxesGraph graph;
        VPlotData* plot = graph.AddLinePoints(x, positive);
        graph.Layer()->RescaleVisible();
        graph.Y()->SetScaleType(1, false);
        // The reference is taken once and read after the later changes, so the axis must keep the
        // same settings block while its scale turns back and forth.
        const AxisData& y = graph.Y()->GetAxisData();
        ASSERT_TRUE(y.IsLogarithmic());

        plot->SetYValues(c.meanwhile);
        c.fit(*graph.Layer());
        EXPECT_FALSE(y.IsLogarithmic()) << "drawn linear while no value can be drawn logarithmic";
        // The axis is already linear, so this choice alters nothing visible, yet it counts as the
        // user's own and cancels the return to a logarithmic scale.
        if (c.chosenMeanwhile >= 0)
            graph.Y()->SetScaleType(c.chosenMeanwhile, false);

        plot->SetYValues(positive);
        c.fit(*graph.Layer());
        EXPECT_EQ(y.IsLogarithmic(), c.logarithmicAtTheEnd);
        EXPECT_LE(y.GetMin(), 1);
        EXPECT_GE(y.GetMax(), 100);
    }
}

}  // namespace
