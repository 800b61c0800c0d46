// The 3-D layer's plots, the heights of a 3-D contour plot, and switching a
// contour plot between a flat colour map and a surface.

#include "plot/axis.h"
#include "tests/plot/graph3d/graph3d_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace didevod::test;

// A refusal is a false result and exactly one message, with the layer still empty and its type
// still 6 or 10. The last two checks would catch an add that changed the layer before it failed.
TEST(Layer3D, LayersOfOtherTypesRefuseA3DContourPlot)
{
    for (int type : {6, 10}) {
        QApplication& application = PlotTestApplication();
        static_cast<void>(application);
        RecordingPlotMessages messages;
        VGLGraphWidget3D graph(nullptr, "X", "Y", "Z", type, "refusing");
        auto* layer = qobject_cast<VGraphLayer3D*>(graph.GetActiveLayer());
        ASSERT_NE(layer, nullptr);
        auto* set = new ContourDataSet(&graph, QString(), QString());
        set->AddRegion(MakeGridRegion(3, 0, 1, 0, 1, Paraboloid));
        auto* plot = new VContourPlot3D(set, "Default", &graph, false);
        EXPECT_FALSE(layer->AddContourPlot3D(plot, false, true, true, true)) << "type " << type;
        EXPECT_EQ(messages.Texts(), QStringList{"Cannot add a contour graph to this layer."});
        EXPECT_TRUE(layer->IsEmpty());
        EXPECT_EQ(layer->GetLayerType(), type);
    }
}

class Surface3D : public ::testing::Test, public Graph3DFixture {};

TEST_F(Surface3D, AnEmptiedLayerBecomesAContourLayerAgain)
{
    VContourPlot3D* first = AddSurface(MakeGridRegion(3, 0, 1, 0, 1, Paraboloid));
    EXPECT_EQ(Layer()->GetLayerType(), 8);
    // Removing the last plot has to take the type from 8 back to 0, so the second AddSurface
    // starts from an emptied layer, not a fresh one.
    ASSERT_TRUE(Layer()->RemovePlot3D(first, false, false, false, true, true, false, false, false));
    EXPECT_EQ(Layer()->GetLayerType(), 0);
    AddSurface(MakeGridRegion(3, 0, 1, 0, 1, Paraboloid));
    EXPECT_EQ(Layer()->GetLayerType(), 8);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(Surface3D, HeightsRunFromTheZAxisMinimumToItsMaximum)
{
    VContourPlot3D* plot = AddSurface(MakeGridRegion(3, 0, 2, 0, 2, Paraboloid));
    AxisData& z = Layer()->GetAxis(2)->GetAxisData();
    // Four points as x, y, z triples: (0, 0), (2, 2), (1, 1) and (1, 0). Their z is 0 because the
    // heights are passed separately, one per point.
    const double coords[] = {0, 0, 0, 2, 2, 0, 1, 1, 0, 1, 0, 0};
    struct Case {
        bool log;
        double min, max;
        double heights[4];
        double expected[4];
    };
    const double nan = std::nan("");
    // A height h becomes (h - min) / (max - min) - 0.5, with logarithms in place of the values on
    // a log axis. So 10 on 0 to 8 gives 1.25 - 0.5 = 0.75, and 1000 on 1 to 100 gives 3 / 2 - 0.5
    // = 1: heights past the maximum are not clamped. 0 and -1 have no finite logarithm.
    const Case cases[] = {
        {false, 0, 8, {0, 8, 4, 10}, {-0.5, 0.5, 0.0, 0.75}},
        {true, 1, 100, {1, 100, 10, 1000}, {-0.5, 0.5, 0.0, 1.0}},
        {true, 1, 100, {0, -1, 1, 1}, {nan, nan, -0.5, -0.5}},
    };
    for (const Case& c : cases) {
        z.SetScaleType(c.log ? 1 : 0);
        z.SetMin(c.min);
        z.SetMax(c.max);
        const std::vector<double> lifted = plot->NormalizeCoordinates3D(graph.get(), coords, 12, c.heights);
        ASSERT_EQ(lifted.size(), 12u);
        // x and y as in the flat plot: the grid spans both axes.
        EXPECT_NEAR(lifted[0], -0.5, 1e-12);
        EXPECT_NEAR(lifted[4], 0.5, 1e-12);
        for (int k = 0; k < 4; ++k) {
            const double height = lifted[static_cast<std::size_t>(3 * k + 2)];
            // NaN in the table means a height that is not finite, so minus infinity passes too.
            // EXPECT_NEAR could not be used here, as comparing with NaN fails.
            if (std::isnan(c.expected[k])) {
                EXPECT_FALSE(std::isfinite(height)) << "log " << c.log << " point " << k;
            } else {
                EXPECT_NEAR(height, c.expected[k], 1e-12) << "log " << c.log << " point " << k;
            }
        }
    }
}

}  // namespace
