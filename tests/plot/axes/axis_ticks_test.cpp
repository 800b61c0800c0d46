/*
 * Checks how an axis turns its range into tick steps, tick marks and label texts, on linear and
 * logarithmic scales. Each test puts a plot with a known range on a layer, changes the scale, step
 * or limits through the axis, and reads the outcome from the axis data and the computed labels.
 * Two label lists matter: CurrentTickLabels starts at the first tick, which may lie below the
 * axis, while ComputeLabelPlacements gives the labels that are drawn. On logarithmic axes the
 * tests call SetDefaultTicks after SetScaleType, before looking at ticks.
 */
#include "plot/tick_label_formatter.h"
#include "tests/plot/axes/axes_fixture.h"

#include <cmath>
#include <vector>

namespace {

using didevod::test::AxesFixture;
using didevod::test::AxesGraph;
using didevod::test::LayerKind;
using didevod::test::RecordingPlotMessages;

QStringList TextsOf(const QList<VAxis::PlacedLabel>& placed)
{
    QStringList texts;
    for (const VAxis::PlacedLabel& label : placed) {
        texts.append(label.text);
    }
    return texts;
}

struct AutomaticCase {
    LayerKind kind;
    double min;
    double max;
    double step;
    double newMin;
    double newMax;
    double firstTick;
    QStringList labels;
    QStringList drawn;
};

TEST(AxisTicks, AutomaticTicksFollowTheRangeAndTheLayerKind)
{
    RecordingPlotMessages messages;
    const std::vector<AutomaticCase> cases = {
        {LayerKind::Line, 0, 1, 0.5, -0.25, 1.25, -0.5, {"-0.5", "0.0", "0.5", "1.0"}, {"0.0", "0.5", "1.0"}},
        {LayerKind::Contour, 0, 1, 0.5, 0, 1, 0, {"0.0", "0.5", "1.0"}, {"0.0", "0.5", "1.0"}},
        {LayerKind::Contour, 0, 7, 2, 0, 7, 0, {"0", "2", "4", "6"}, {"0", "2", "4", "6"}},
        {LayerKind::Contour, 0, 300, 100, 0, 300, 0, {"0", "100", "200", "300"}, {"0", "100", "200", "300"}},
        {LayerKind::Contour, 2.5, 3.5, 0.5, 2.5, 3.5, 2.5, {"2.5", "3.0", "3.5"}, {"2.5", "3.0", "3.5"}},
    };
    for (const AutomaticCase& c : cases) {
        // A new graph for each case, so that no range or step carries over from the one before.
        AxesGraph g;
        g.UseLayer(c.kind, c.min, c.max);
        const AxisData& data = g.XData();
        const std::string situation = (c.kind == LayerKind::Line ? "line " : "contour ") + std::to_string(c.max);
        EXPECT_DOUBLE_EQ(data.GetMajorTickSpacing(), c.step) << situation;
        EXPECT_DOUBLE_EQ(data.GetMin(), c.newMin) << situation;
        EXPECT_DOUBLE_EQ(data.GetMax(), c.newMax) << situation;
        EXPECT_DOUBLE_EQ(data.GetFirstTick(), c.firstTick) << situation;
        EXPECT_EQ(g.X()->CurrentTickLabels(), c.labels) << situation;
        EXPECT_EQ(TextsOf(g.X()->ComputeLabelPlacements()), c.drawn) << situation;
    }
}

TEST_F(AxesFixture, RequestedStepsGivingTooManyOrTooFewIntervalsFallBackToAutomaticTicks)
{
    UseLayer(LayerKind::Contour, 0, 10);
    const double automatic = XData().GetMajorTickSpacing();
    ASSERT_DOUBLE_EQ(automatic, 5.0);
    // On a range of 10, a step of 0.1 would make 100 intervals and a step of 8 little more than
    // one; 2.5, further down, makes four and is accepted.
    for (double step : {0.1, 8.0}) {
        X()->SetMajorTickSpacing(step);
        EXPECT_DOUBLE_EQ(XData().GetMajorTickSpacing(), automatic) << step;
        // The refused step is still remembered as the request; only the spacing in use falls back.
        EXPECT_DOUBLE_EQ(XData().GetRequestedTickSpacing(), step) << step;
    }
    X()->SetMajorTickSpacing(2.5);
    EXPECT_DOUBLE_EQ(XData().GetMajorTickSpacing(), 2.5);
    EXPECT_EQ(X()->CurrentTickLabels(), (QStringList{"0.0", "2.5", "5.0", "7.5", "10.0"}));
}

TEST_F(AxesFixture, StepsThatAreNotPositiveAndFiniteGiveAutomaticTicks)
{
    UseLayer(LayerKind::Contour, 0, 10);
    // Starts from a step other than the automatic one, so the first 5.0 below shows a real return
    // to automatic ticks and not a call without effect.
    X()->SetMajorTickSpacing(2.5);
    for (double step : {0.0, -2.0, std::nan(""), HUGE_VAL}) {
        X()->SetTickStep(step);
        EXPECT_DOUBLE_EQ(XData().GetMajorTickSpacing(), 5.0) << step;
        X()->SetMajorTickSpacing(step);
        EXPECT_DOUBLE_EQ(XData().GetMajorTickSpacing(), 5.0) << step;
    }
}

TEST_F(AxesFixture, FirstTickOfAFarOffRangeLiesWithinOneStepBelowTheMinimum)
{
    // Set directly: autoscaling would widen so narrow a range.
    UseLayer(LayerKind::Contour, 0, 10);
    // The minimum lies 5e9 steps of 1 from zero, more than a 32-bit integer can count, so the
    // first tick cannot be found by counting steps in an int.
    XData().SetMin(5e9);
    XData().SetMax(5e9 + 5);
    X()->SetMajorTickSpacing(1.0);
    ASSERT_DOUBLE_EQ(XData().GetMajorTickSpacing(), 1.0);
    const double first = XData().GetFirstTick();
    EXPECT_LE(first, XData().GetMin());
    EXPECT_LT(XData().GetMin() - first, 1.0);
    // Both ends carry a tick: 5e9 to 5e9 + 5 in steps of 1 makes six.
    EXPECT_EQ(X()->CurrentTickLabels().size(), 6);
}

// The fraction along the axis of each tick, in tick order, by kind.
std::vector<double> MarkValues(const VAxis& axis, bool major)
{
    const AxisData& data = axis.GetAxisData();
    std::vector<double> values;
    for (const VAxis::TickMark& mark : axis.ComputeTickMarks()) {
        if (mark.major == major) {
            // Turns the fraction back into a data value, which is what the function returns. On an
            // axis from 1 to 1000 a fraction of 1/3 gives 10 to the power 0 + 1/3 * 3, which is
            // 10. Both limits have to be positive.
            const double logMin = std::log10(data.GetMin());
            values.push_back(std::pow(10.0, logMin + mark.fraction * (std::log10(data.GetMax()) - logMin)));
        }
    }
    return values;
}

TEST_F(AxesFixture, LogarithmicAxesTickEveryDecadeWithEightMinorTicks)
{
    UseLayer(LayerKind::Contour, 1, 1000);
    ASSERT_TRUE(X()->SetScaleType(1, true));
    X()->SetDefaultTicks();
    ASSERT_TRUE(XData().IsLogarithmic());

    const std::vector<double> majors = MarkValues(*X(), true);
    const std::vector<double> expectedMajors = {1, 10, 100, 1000};
    ASSERT_EQ(majors.size(), expectedMajors.size());
    for (size_t i = 0; i < majors.size(); ++i) {
        EXPECT_NEAR(majors[i], expectedMajors[i], 1e-9 * expectedMajors[i]);
    }
    const std::vector<double> minors = MarkValues(*X(), false);
    // Eight minor ticks in each of three decades; none follow the last major tick at 1000.
    ASSERT_EQ(minors.size(), 24u);
    for (size_t i = 0; i < minors.size(); ++i) {
        // i % 8 + 2 runs through the digits 2 to 9, and the whole-number division i / 8 gives the
        // decade: i = 9 stands for 3 * 10 = 30.
        const double expected = double(i % 8 + 2) * std::pow(10.0, double(i / 8));
        EXPECT_NEAR(minors[i], expected, 1e-9 * expected) << i;
    }
    EXPECT_EQ(TextsOf(X()->ComputeLabelPlacements()), (QStringList{"1e+0", "1e+1", "1e+2", "1e+3"}));
}

TEST_F(AxesFixture, LongLogarithmicAxesLabelEverySecondDecadeButTickEach)
{
    UseLayer(LayerKind::Contour, 1e-5, 1e10);
    X()->SetScaleType(1, true);
    X()->SetDefaultTicks();
    // From 1e-5 to 1e10 there are 16 powers of ten. Each gets a tick and every second one a label,
    // starting with the first, so 1e10 stays without one.
    EXPECT_EQ(X()->LabelSkip(), 2);
    EXPECT_EQ(MarkValues(*X(), true).size(), 16u);
    EXPECT_EQ(TextsOf(X()->ComputeLabelPlacements()),
              (QStringList{"1e-05", "1e-03", "1e-01", "1e+01", "1e+03", "1e+05", "1e+07", "1e+09"}));
}

TEST_F(AxesFixture, ShortLogarithmicAxesLabelEveryUnitOfTheDecade)
{
    UseLayer(LayerKind::Contour, 2, 20);
    X()->SetScaleType(1, true);
    X()->SetDefaultTicks();
    // The first tick is the start of the decade that holds the minimum. It lies below the axis, so
    // its label is missing from the drawn ones.
    EXPECT_DOUBLE_EQ(XData().GetFirstTick(), 1.0);
    EXPECT_EQ(TextsOf(X()->ComputeLabelPlacements()),
              (QStringList{"2e+0", "3e+0", "4e+0", "5e+0", "6e+0", "7e+0", "8e+0", "9e+0", "1e+1", "2e+1"}));
}

// An axis that reaches across one power of ten only, however wide, labels
// the digits of its decades too: never one label alone.
TEST_F(AxesFixture, LogarithmicAxesAcrossOnePowerOfTenLabelEveryUnitOfTheDecade)
{
    UseLayer(LayerKind::Contour, 2.6e15, 3.9e16);
    X()->SetScaleType(1, true);
    X()->SetDefaultTicks();
    const QStringList drawn = TextsOf(X()->ComputeLabelPlacements());
    // The ten are 3 to 9 times 1e15, then 1e16, 2e16 and 3e16.
    EXPECT_EQ(drawn.size(), 10) << drawn.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(drawn.contains(QStringLiteral("1e+16")));
    EXPECT_EQ(X()->LabelSkip(), 1);
}

// A scale request and its outcome: requested is the scale asked for, type the one the axis ends up
// with, and messages the texts shown to the user, in order.
struct ScaleCase {
    const char* situation;
    LayerKind kind;
    double min;
    double max;
    int requested;
    bool messagesOn;
    int type;
    double newMin;
    double newMax;
    QStringList messages;
};

TEST(AxisScale, ALogarithmicScaleNeedsPositiveData)
{
    const QString maxText = "X axis maximum data <= 0.0.  Cannot plot on log scale.";
    const QString minText = "X axis minimum data <= 0.0.  Cannot plot on log scale.";
    const std::vector<ScaleCase> cases = {
        {"contour data from 0", LayerKind::Contour, 0, 10, 1, true, 0, 0, 10, {minText}},
        {"contour data from 0, quietly", LayerKind::Contour, 0, 10, 1, false, 0, 0, 10, {}},
        {"contour data all negative", LayerKind::Contour, -5, -1, 1, true, 0, -5, -1, {maxText, minText}},
        {"line data from 0", LayerKind::Line, 0, 10, 1, true, 1, 0.5, 20, {}},
        {"line data all negative", LayerKind::Line, -5, -1, 1, true, 0, -5, -1, {maxText}},
        {"positive contour data", LayerKind::Contour, 2, 50, 1, true, 1, 2, 50, {}},
        {"linear contour data", LayerKind::Contour, 2, 50, 0, true, 0, 2, 50, {}},
        {"linear line data", LayerKind::Line, 0, 10, 0, true, 0, 0, 10, {}},
    };
    for (const ScaleCase& c : cases) {
        RecordingPlotMessages messages;
        AxesGraph g;
        if (c.kind == LayerKind::Line) {
            // The middle point supplies a positive value when the data starts at 0. With x of 0, 1
            // and 10 the logarithmic axis runs from 0.5 to 20, half the smallest positive value to
            // twice the largest.
            g.AddLinePoints(DoubleArray{c.min, c.min + 1, c.max}, DoubleArray{1, 2, 3});
        } else {
            g.AddContourRange(c.min, c.max, 1, 2);
        }
        // True even where the logarithmic scale is refused, so the return value does not tell
        // whether it was taken; the scale type does.
        EXPECT_TRUE(g.X()->SetScaleType(c.requested, c.messagesOn)) << c.situation;
        EXPECT_EQ(g.XData().GetScaleType(), c.type) << c.situation;
        EXPECT_DOUBLE_EQ(g.XData().GetMin(), c.newMin) << c.situation;
        EXPECT_DOUBLE_EQ(g.XData().GetMax(), c.newMax) << c.situation;
        EXPECT_EQ(messages.Texts(), c.messages) << c.situation;
    }
}

TEST_F(AxesFixture, FixedLimitsSurviveAScaleChange)
{
    UseLayer(LayerKind::Contour, 1, 100);
    AxisData& data = XData();
    // Fixed limits inside the data range of 1 to 100, so the two sources can be told apart after
    // the scale change.
    data.SetMinFixed(true);
    data.SetFixedMin(3);
    data.SetMaxFixed(true);
    data.SetFixedMax(30);
    X()->SetScaleType(1, true);
    EXPECT_DOUBLE_EQ(data.GetMin(), 3);
    EXPECT_DOUBLE_EQ(data.GetMax(), 30);
    // Moves the current minimum away from both the fixed 3 and the data's 1. Going back to the
    // linear scale must leave it at 4.
    data.SetMin(4);
    X()->SetScaleType(0, true);
    EXPECT_DOUBLE_EQ(data.GetMin(), 4);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(AxesFixture, AnEmptyGraphSwitchedToLogarithmicShowsOneDecade)
{
    Layer()->RescaleVisible();
    X()->SetScaleType(1, true);
    X()->SetDefaultTicks();
    EXPECT_EQ(XData().GetScaleType(), 1);
    EXPECT_DOUBLE_EQ(XData().GetMin(), 0.1);
    EXPECT_DOUBLE_EQ(XData().GetMax(), 1.0);
    // One label for each unit of the decade, 0.1 to 0.9, and one for 1.
    EXPECT_EQ(X()->CurrentTickLabels().size(), 10);
}

TEST_F(AxesFixture, ExplicitLimitsReviseTheTicksAndClearTheZoomHistory)
{
    UseLayer(LayerKind::Contour, 0, 10);
    // Puts an entry into the zoom history, so that the depth of 0 checked below proves it was
    // cleared.
    XData().PushZoom(0, 10);
    X()->SetAxisMinimum(4);
    EXPECT_DOUBLE_EQ(XData().GetMin(), 4);
    // The steps follow the new range each time: 2 for 4 to 10, then 20 once the maximum is 100.
    EXPECT_DOUBLE_EQ(XData().GetMajorTickSpacing(), 2.0);
    EXPECT_DOUBLE_EQ(XData().GetFirstTick(), 4.0);
    EXPECT_EQ(XData().GetZoomDepth(), 0);
    X()->SetAxisMaximum(100);
    EXPECT_DOUBLE_EQ(XData().GetMajorTickSpacing(), 20.0);
    // A limit that is not a number is ignored, and the maximum set before it stays.
    X()->SetAxisMaximum(std::nan(""));
    EXPECT_DOUBLE_EQ(XData().GetMax(), 100);
}

}  // namespace
