/*
 * Checks vector products and rotation, then the line class: the products it computes from its two
 * end points, its refusal of zero length, recentring and rotated copies. The last two yield new
 * end points and have to leave the products prepared for them, so the tests read the direction
 * length afterwards. Points on a line are addressed by a parameter t that is 0 at the start and 1
 * at the end.
 */
#include "engine/los/line.h"

#include <gtest/gtest.h>

#include <cmath>

#include "raygeom_fakes.h"

namespace {

using raygeom_test::ThrownText;

void ExpectNear(const VEVector& actual, const VEVector& expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(LosRaygeomVector, CrossProductIsRightHandedAndRotationIsCounterClockwise)
{
    const VEVector a(1, 2, 3);
    const VEVector b(4, 5, 6);
    ExpectNear(a.Cross(b), VEVector(-3, 6, -3), 0);
    EXPECT_EQ(a.Cross(b).Dot(a), 0) << "the product is normal to its factors";
    ExpectNear(VEVector(1, 0, 0).Cross(VEVector(0, 1, 0)), VEVector(0, 0, 1), 0);
    EXPECT_DOUBLE_EQ(VEVector(3, 4, 12).Length(), 13);
    // A positive angle turns +x towards +y and leaves z alone. The tolerance is needed because the
    // cosine of the double nearest to pi / 2 is about 6e-17, not 0.
    ExpectNear(VEVector(1, 0, 5).RotatedAboutZ(std::acos(-1.0) / 2), VEVector(0, 1, 5), 1e-15);
    ExpectNear(VEVector(2, 1, 0).RotatedAboutZ(std::acos(-1.0)), VEVector(-2, -1, 0), 1e-15);
}

TEST(LosRaygeomLine, PreparesTheProductsTheWallsRead)
{
    const Line line(Line::kRay, VEVector(1, -2, 3), VEVector(4, 2, 3));
    // The direction is end minus start, (3, 4, 0). Adding a column over the three axes gives the
    // totals checked below: 1 + 4 + 9 = 14, 9 + 16 + 0 = 25 and 3 - 8 + 0 = -5.
    const double expected[3][6] = {
        // end, start, start^2, dir, dir^2, start*dir
        {4, 1, 1, 3, 9, 3},
        {2, -2, 4, 4, 16, -8},
        {3, 3, 9, 0, 0, 0},
    };
    for (int axis = 0; axis < 3; ++axis) {
        const Line::AxisProducts& p = line.GetAxisProducts(axis);
        const double actual[6] = {p.end, p.start, p.startSq, p.dir, p.dirSq, p.startDir};
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(actual[k], expected[axis][k]) << "axis " << axis << " product " << k;
    }
    EXPECT_EQ(line.GetStartLengthSquared(), 14);
    EXPECT_EQ(line.GetDirectionLengthSquared(), 25);
    EXPECT_EQ(line.GetStartDotDirection(), -5);
    EXPECT_EQ(line.GetDirectionLength(), 5);
    EXPECT_EQ(line.GetLineType(), Line::kRay);
    EXPECT_EQ(line.GetStartVolElemIndex(), -1);
    EXPECT_EQ(line.GetNumIntersectionPts(), 0);
    ExpectNear(line.GetPointAtParameter(0), line.GetStartPoint(), 0);
    ExpectNear(line.GetPointAtParameter(1), line.GetEndPoint(), 0);
    // A negative parameter extrapolates behind the start, even for a ray: 1 - 0.5 * 3 = -0.5 and
    // -2 - 0.5 * 4 = -4.
    ExpectNear(line.GetPointAtParameter(-0.5), VEVector(-0.5, -4, 3), 0);
}

TEST(LosRaygeomLine, DefaultLineRunsFromOriginToUnitCorner)
{
    const Line line;
    ExpectNear(line.GetStartPoint(), VEVector(0, 0, 0), 0);
    ExpectNear(line.GetEndPoint(), VEVector(1, 1, 1), 0);
    EXPECT_EQ(line.GetLineType(), Line::kUnboundedLine);
    EXPECT_EQ(line.GetDirectionLengthSquared(), 3) << "prepared";
}

TEST(LosRaygeomLine, ZeroLengthLineIsRefused)
{
    const std::string text =
        "Exception thrown in Line::PrepareForIntersectionTests:  Length vector defining LOS = zero.";
    EXPECT_EQ(ThrownText([] { Line line(Line::kUnboundedLine, VEVector(2, 2, 2), VEVector(2, 2, 2)); }), text);
    Line line(Line::kUnboundedLine, VEVector(0, 1, 0), VEVector(5, 1, 0));
    // Recentring to length 0 would put both ends on one point, so it meets the same refusal as the
    // constructor.
    EXPECT_EQ(ThrownText([&] { line.RecenterOnClosestApproach(0); }), text);
}

TEST(LosRaygeomLine, RecentresOnThePointClosestToTheOrigin)
{
    Line line(Line::kUnboundedLine, VEVector(-1000, 1, 0), VEVector(1000, 1, 0));
    // The argument is the new total length, half of it on each side of the foot (0, 1, 0), so x
    // runs from -100 to 100.
    line.RecenterOnClosestApproach(200);
    ExpectNear(line.GetStartPoint(), VEVector(-100, 1, 0), 1e-12);
    ExpectNear(line.GetEndPoint(), VEVector(100, 1, 0), 1e-12);
    EXPECT_NEAR(line.GetDirectionLength(), 200, 1e-12) << "prepared again";

    // An oblique line keeps its direction; its middle is the foot of the
    // perpendicular from the origin.
    const VEVector start(-3, 7, 2);
    const VEVector end(9, -1, 6);
    Line oblique(Line::kUnboundedLine, start, end);
    // The direction here is (12, -8, 4) and its dot product with the start is -84, so the foot
    // lies at t = 84 / 224 = 0.375 of the old line, the point (1.5, 4, 3.5).
    oblique.RecenterOnClosestApproach(10);
    const VEVector middle = oblique.GetPointAtParameter(0.5);
    const VEVector direction = oblique.GetDirectionVector();
    EXPECT_NEAR(middle.Dot(direction), 0, 1e-12);
    EXPECT_NEAR(direction.Length(), 10, 1e-12);
    const VEVector unit = (end - start) / (end - start).Length();
    ExpectNear(direction / 10, unit, 1e-15);
    EXPECT_NEAR((middle - start).Cross(unit).Length(), 0, 1e-12) << "still on the original line";
}

TEST(LosRaygeomLine, RotatedCopiesOfSectors)
{
    struct Case {
        int copyIndex, numCopies, geometryCode;
        int answer;
        VEVector rotatedStart;  // of (1, 0, 0), when a copy is made
    };
    // Copy k of n turns the line about z by -2 pi k / n: copy 1 of 4 takes (1, 0, 0) to (0, -1,
    // 0), copy 3 takes it to (0, 1, 0). The answer is 0 when a copy is made and 1 when none is, as
    // with a single sector or code 221.
    const Case cases[] = {
        {1, 4, 212, 0, {0, -1, 0}},
        {2, 4, 211, 0, {-1, 0, 0}},
        {3, 4, 212, 0, {0, 1, 0}},
        {1, 4, 221, 1, {}},
        {1, 1, 212, 1, {}},
        {0, 0, 212, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.copyIndex << " of " << c.numCopies << ", code " << c.geometryCode);
        Line line(Line::kRay, VEVector(1, 0, 0), VEVector(1, 0, 3));
        line.SetStartVolElemIndex(7);
        Line rotated;
        EXPECT_EQ(line.MakeRotatedCopy(c.copyIndex, c.numCopies, c.geometryCode, rotated), c.answer);
        if (c.answer == 1) {
            // The output line keeps its default values in this case, so a caller has to check the
            // answer before using it.
            ExpectNear(rotated.GetStartPoint(), VEVector(0, 0, 0), 0);
            EXPECT_EQ(rotated.GetStartVolElemIndex(), -1) << "no copy made";
            continue;
        }
        ExpectNear(rotated.GetStartPoint(), c.rotatedStart, 1e-10);
        ExpectNear(rotated.GetEndPoint(), c.rotatedStart + VEVector(0, 0, 3), 1e-10);
        EXPECT_EQ(rotated.GetLineType(), Line::kRay);
        EXPECT_EQ(rotated.GetStartVolElemIndex(), 7);
        EXPECT_NEAR(rotated.GetDirectionLength(), 3, 1e-12) << "prepared";
    }
}

TEST(LosRaygeomLine, RotationUsesTenDecimalPi)
{
    // A quarter turn of a point far out shows which pi was used: the
    // rounding of 3.1415926536 moves it by about 1e6 * 2e-11.
    Line line(Line::kUnboundedLine, VEVector(1e6, 0, 0), VEVector(1e6, 0, 1));
    Line rotated;
    ASSERT_EQ(line.MakeRotatedCopy(1, 4, 212, rotated), 0);
    const double angle = -2 * 3.1415926536 / 4;
    // The rounded pi overshoots the quarter turn by about 5e-12, which puts x near -5e-6 at this
    // radius; pi in full double precision would give about 6e-11.
    EXPECT_DOUBLE_EQ(rotated.GetStartPoint().x, 1e6 * std::cos(angle));
    EXPECT_NE(rotated.GetStartPoint().x, 1e6 * std::cos(-std::acos(-1.0) / 2));
}

}  // namespace
