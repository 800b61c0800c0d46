/*
 * Checks the cascade's arithmetic and state through its getters, without showing the graph: box
 * sizes and starts, refused offsets, assigned styles, the fall back to a linear axis, and the data
 * and displayed ranges. The fixture's plots are changed step by step within a test, so later
 * expectations there rest on the steps before them.
 */
#include "plot/axis.h"
#include "tests/plot/render/cascade_fixture.h"

#include <cmath>
#include <limits>

namespace {

using namespace didevod::test;

constexpr double kTolerance = 1e-6;

struct GeometryCase {
    int curves;
    double percent;
    double offsetFraction;
    double boxWidth;
    // Where the last curve's box starts, percent of the widget.
    double lastStart;
};

// The left edge of curve i's box in widget percent, from its bounds.
double BoxStart(const VCascade::CurveBounds& bounds, double boxWidth)
{
    // Bounds are in units of the box, which spans -0.5 to 0.5, and their left is the widget's left
    // edge. For the first of three curves, (0.757143 - 0.5) * 58.333 gives 15 %, the graph's
    // offset.
    return (-bounds.left - 0.5) * boxWidth;
}

TEST_F(CascadeFixture, CurvesAreFannedOutByTheOffsetFraction)
{
    // With n curves at p percent the fraction is 100 p / (p (n - 1) + 100) and the box 70 * 100 /
    // (p (n - 1) + 100). Two curves at 25 % give 2500 / 125 = 20 and 7000 / 125 = 56; the last box
    // starts at 15 + 0.2 * 70 = 29 and ends at 85, where a single box of 70 would.
    const GeometryCase cases[] = {
        {3, 10.0, 8.333333333, 58.333333333, 26.666666667},
        {3, 0.0, 0.0, 70.0, 15.0},
        {2, 25.0, 20.0, 56.0, 29.0},
        {1, 10.0, 10.0, 70.0, 15.0},
    };
    // Cases in falling numbers of curves: each removes the last curve.
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.curves << " curves at " << c.percent << " %");
        while (int(Layer()->GetPlotIds().size()) > c.curves) {
            Cascade()->RemovePlot(qobject_cast<VPlotData*>(graph->FindPlot(Layer()->GetPlotIds().last())), false,
                                  false, false, true);
        }
        ASSERT_TRUE(Cascade()->SetOffsets(VVector3D(c.percent, c.percent, 0)));
        EXPECT_NEAR(Cascade()->GetOffsetFraction().x(), c.offsetFraction, kTolerance);
        EXPECT_NEAR(Cascade()->GetOffsetFraction().y(), c.offsetFraction, kTolerance);
        EXPECT_NEAR(Cascade()->BoxWidth(c.curves), c.boxWidth, kTolerance);
        EXPECT_NEAR(Cascade()->BoxHeight(c.curves), c.boxWidth, kTolerance);
        EXPECT_NEAR(BoxStart(Cascade()->BoundsOfCurve(c.curves - 1, c.curves), c.boxWidth), c.lastStart, kTolerance);
    }
}

TEST_F(CascadeFixture, TheFirstCurveIsProjectedOntoItsOwnBox)
{
    // The widget is 100 / 58.333 = 1.714286 boxes wide and high. The left bound is -0.5 - 15 /
    // 58.333, the bottom one -0.5 - 20 / 58.333, and the right and top ones lie 1.714286 further
    // on.
    const VCascade::CurveBounds b = Cascade()->BoundsOfCurve(0, kCascadeCurves);
    EXPECT_NEAR(b.left, -0.757143, kTolerance);
    EXPECT_NEAR(b.right, 0.957143, kTolerance);
    EXPECT_NEAR(b.bottom, -0.842857, kTolerance);
    EXPECT_NEAR(b.top, 0.871429, kTolerance);
}

TEST_F(CascadeFixture, OffsetsThatCouldCollapseTheBoxesAreRefused)
{
    ASSERT_TRUE(Cascade()->SetOffsets(VVector3D(12, 14, 0)));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // With three curves, -50 % would make the divisor 100 + 2 * (-50) zero. One bad component
    // refuses the whole vector, so the good one beside it is not taken over either.
    for (const VVector3D& bad : {VVector3D(-50, 10, 0), VVector3D(10, -0.1, 0), VVector3D(nan, 10, 0),
                                 VVector3D(10, inf, 0)}) {
        EXPECT_FALSE(Cascade()->SetOffsets(bad));
        EXPECT_EQ(Cascade()->GetOffsetPercent().x(), 12);
        EXPECT_EQ(Cascade()->GetOffsetPercent().y(), 14);
        EXPECT_GT(Cascade()->BoxWidth(kCascadeCurves), 0.0);
    }
}

TEST_F(CascadeFixture, AssignedStylesGoRoundTheColoursThenThePenStyles)
{
    // Curves b = 3 to 16 join with assigned styles.
    for (int b = kCascadeCurves; b <= 16; ++b) {
        VPlotData* plot = AddFallingLine(QStringLiteral("more %1").arg(b));
        // The plot has to leave the layer, which took it in first, before it joins the cascade and
        // gets its style there.
        Layer()->RemovePlot(plot, false, false, false, false, false, false, false);
        Cascade()->AddPlot(plot, true, true, true, true);
        plots.push_back(plot);
    }
    const QList<QColor> colors = VGLGraphWidget::GetDefaultColorList();
    const QList<int> pens = VGLGraphWidget::GetDefaultPenStyleList();
    // The fifteen colours have gone round once by curve 16, so it takes colour 16 - 15 = 1 and the
    // next pen style, 2, where curve 14 still has pen style 1.
    EXPECT_EQ(plots[16]->GetColor(), colors[1]);
    EXPECT_EQ(plots[16]->GetPenStyle(), pens[2]);
    EXPECT_EQ(plots[14]->GetColor(), colors[14]);
    EXPECT_EQ(plots[14]->GetPenStyle(), pens[1]);
    EXPECT_FLOAT_EQ(plots[16]->GetWidth(), 1.0f);
    EXPECT_NEAR(Cascade()->GetOffsetFraction().x(), 10.0 * 100.0 / (10.0 * 16 + 100.0), kTolerance);
}

TEST_F(CascadeFixture, ADisplayedMinimumNotAboveZeroMakesALogAxisLinear)
{
    VAxis* y = Layer()->GetAxis(1);
    struct Case {
        double min;
        bool logarithmicAfter;
    };
    for (const Case c : {Case{0.0, false}, Case{-1.0, false}, Case{0.5, true}}) {
        // Set afresh for each case, since the case before may have left the axis linear.
        y->SetScaleType(1, false);
        ASSERT_TRUE(y->GetAxisData().IsLogarithmic());
        Cascade()->SetYRange(c.min, 10.0);
        Cascade()->UpdateYAxis();
        EXPECT_EQ(y->GetAxisData().IsLogarithmic(), c.logarithmicAfter) << c.min;
    }
}

TEST_F(CascadeFixture, TheDataRangeIsTheLayersAndTheDisplayedRangeTracksItAfterResetAll)
{
    // The data range is shared with the layer.
    Cascade()->RecomputeDataRange();
    EXPECT_EQ(Layer()->GetDataMax().x(), 10.0);
    plots[0]->SetXValues(DoubleArray{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 30});
    Cascade()->ExtendDataRange(plots[0]);
    EXPECT_EQ(Layer()->GetDataMax().x(), 30.0);

    // Rebuilt ranges are the cascade's own: a new displayed range leaves the
    // data range alone.
    Cascade()->SetXRange(2.0, 4.0);
    EXPECT_EQ(Cascade()->GetDataMax().x(), 30.0);

    Cascade()->ResetAll();
    EXPECT_EQ(Cascade()->GetRangeMax().x(), 30.0);
    Cascade()->SetXRange(1.0, 5.0);
    EXPECT_EQ(Cascade()->GetDataMin().x(), 1.0);
    EXPECT_EQ(Cascade()->GetDataMax().x(), 5.0);

    // The data range was just narrowed to 1 to 5 along with the displayed one; 0 and 30 are again
    // the least and greatest x among the plots' points.
    Cascade()->ResetRange(true, false);
    EXPECT_EQ(Cascade()->GetRangeMin().x(), 0.0);
    EXPECT_EQ(Cascade()->GetRangeMax().x(), 30.0);
}

}  // namespace
