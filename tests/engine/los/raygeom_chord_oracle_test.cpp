// The curved walls against geometry: a line at impact parameter b crosses a
// sphere or a cylinder of radius R along a chord of 2 sqrt(R^2 - b^2).

#include <gtest/gtest.h>

#include <cmath>

#include "engine/los/ve_wall_conical.h"
#include "engine/los/ve_wall_sphere.h"
#include "raygeom_fakes.h"

namespace {

using namespace raygeom_test;

// Radii exact in binary, so that the touching line at b = R is exact too.
const double kRadii[] = {2.0, 0.5};
const double kImpactFractions[] = {0, 0.3, 0.6, 0.9, 0.999};

double ChordLength(const VEWall& wall, const Line& line, int expectedCount)
{
    double t1 = 0;
    double t2 = 0;
    EXPECT_EQ(wall.FindIntersectionOfLineWithWall(line, true, t1, t2), expectedCount);
    return std::abs(t1 - t2) * line.GetDirectionLength();
}

TEST(LosRaygeomOracle, SphereChordsMatchTheirImpactParameter)
{
    for (double R : kRadii) {
        FakeDataset grid;
        const VEWall& sphere = grid.AddWall<VEWall_Sphere>({grid.AddNode(R, 0, 0)});
        for (double fraction : kImpactFractions) {
            SCOPED_TRACE(testing::Message() << "R = " << R << ", b/R = " << fraction);
            const double b = fraction * R;
            // Along (2, -1, 2)/3, offset from the centre along (1, 2, 0)/sqrt(5).
            const VEVector along = VEVector(2, -1, 2) / 3;
            const VEVector offset = VEVector(1, 2, 0) / std::sqrt(5.0) * b;
            const Line line(Line::kUnboundedLine, offset - along * (5 * R), offset + along * (5 * R));
            EXPECT_NEAR(ChordLength(sphere, line, 2), 2 * std::sqrt(R * R - b * b), 1e-12 * R);
        }
        const Line touching(Line::kUnboundedLine, {-5 * R, R, 0}, {5 * R, R, 0});
        ChordLength(sphere, touching, 0);
    }
}

TEST(LosRaygeomOracle, CylinderChordsMatchTheirImpactParameter)
{
    for (double R : kRadii) {
        FakeDataset grid;
        const VEWall& cylinder =
            grid.AddWall<VEWall_Conical>({grid.AddNode(R, 0, 0), grid.AddNode(R, 2, 0)});
        for (double fraction : kImpactFractions) {
            SCOPED_TRACE(testing::Message() << "R = " << R << ", b/R = " << fraction);
            const double b = fraction * R;
            // Horizontal along (3, 4, 0)/5 at z = 1, offset along (-4, 3, 0)/5.
            const VEVector along(0.6, 0.8, 0);
            const VEVector offset = VEVector(-0.8, 0.6, 0) * b + VEVector(0, 0, 1);
            const Line line(Line::kUnboundedLine, offset - along * (5 * R), offset + along * (5 * R));
            EXPECT_NEAR(ChordLength(cylinder, line, 2), 2 * std::sqrt(R * R - b * b), 1e-12 * R);
        }
        // A touching line is one crossing on a cylinder (the element's exit
        // test tells a graze from a crossing), unlike on a sphere.
        const Line touching(Line::kUnboundedLine, {-5 * R, R, 1}, {5 * R, R, 1});
        double t1 = 0;
        double t2 = 0;
        ASSERT_EQ(cylinder.FindIntersectionOfLineWithWall(touching, true, t1, t2), 1);
        EXPECT_EQ(t1, 0.5);
    }
}

}  // namespace
