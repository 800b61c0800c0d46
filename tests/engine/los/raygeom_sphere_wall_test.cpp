/*
 * Covers walls that are spheres about the origin, each given by a single node whose distance from
 * the origin is the radius. Crossings are the two roots of a quadratic in the line's parameter,
 * larger first, and roots that are equal or nearly so count as a touch and give no crossing. The
 * remaining tests pin what a sphere refuses or leaves to others: T-junction queries throw or
 * return an empty result, and tangency is decided by an attached element.
 */
#include "engine/los/ve_wall_sphere.h"

#include <gtest/gtest.h>

#include <cmath>

#include "raygeom_crossing_check.h"
#include "raygeom_fakes.h"

namespace {

using namespace raygeom_test;

const double kHalfRoot2 = std::sqrt(2.0) / 2;

VEWall_Sphere& SphereOfRadius(FakeDataset& grid, double radius)
{
    return grid.AddWall<VEWall_Sphere>({grid.AddNode(radius, 0, 0)});
}

TEST(LosRaygeomSphere, CrossingsComeInTheSolversOrderWhateverTheLineType)
{
    struct Case {
        const char* what;
        double radius;
        LineSpec line;
        ExpectedCrossings expected;
    };
    // Through the centre, -5 + 10 t = 2 or -2 gives t = 0.7 and 0.3. The ray keeps its roots
    // behind the start: 3 + 2 t = 2 gives t = -0.5. The oblique line passes sqrt(8) from the
    // centre, so half its chord is sqrt(9 - 8) = 1, which divided by the length 4 sqrt(2) is
    // kHalfRoot2 / 4 in t.
    const Case cases[] = {
        {"through the centre", 2, {Line::kUnboundedLine, {-5, 0, 0}, {5, 0, 0}},
         {2, 0.7, {2, 0, 0}, 0.3, {-2, 0, 0}}},
        {"off centre, chord 3.2", 2, {Line::kUnboundedLine, {-5, 1.2, 0}, {5, 1.2, 0}},
         {2, 0.66, {1.6, 1.2, 0}, 0.34, {-1.6, 1.2, 0}}},
        {"touching", 2, {Line::kUnboundedLine, {-5, 2, 0}, {5, 2, 0}}, {0}},
        {"missing", 2, {Line::kUnboundedLine, {-5, 2.5, 0}, {5, 2.5, 0}}, {0}},
        {"ray pointing away", 2, {Line::kRay, {3, 0, 0}, {5, 0, 0}}, {2, -0.5, {2, 0, 0}, -2.5, {-2, 0, 0}}},
        {"segment ending inside", 2, {Line::kSegment, {0, 0, 0}, {1, 0, 0}}, {2, 2, {2, 0, 0}, -2, {-2, 0, 0}}},
        {"oblique", 3, {Line::kUnboundedLine, {-4, 0, 0}, {0, 0, 4}},
         {2, 0.5 + kHalfRoot2 / 4, {-2 + kHalfRoot2, 0, 2 + kHalfRoot2}, 0.5 - kHalfRoot2 / 4,
          {-2 - kHalfRoot2, 0, 2 - kHalfRoot2}}},
        {"radius 0", 0, {Line::kUnboundedLine, {-5, 0, 0}, {5, 0, 0}}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDataset grid;
        const VEWall_Sphere& sphere = SphereOfRadius(grid, c.radius);
        // Both settings have to give the same roots, so a caller must itself discard those outside
        // a ray or segment.
        for (bool unrestricted : {false, true})
            ExpectCrossings(sphere, c.line, unrestricted, c.expected);
    }
}

TEST(LosRaygeomSphere, RootsCloserThanTheGridResolutionAreATouch)
{
    // A line grazing the sphere: its chord of 4e-5 spans 4e-6 in t.
    const LineSpec grazing = {Line::kUnboundedLine, {-5, 2 - 1e-10, 0}, {5, 2 - 1e-10, 0}};
    FakeDataset fine;
    const Line line(grazing.type, grazing.start, grazing.end);
    double t1 = 0;
    double t2 = 0;
    EXPECT_EQ(SphereOfRadius(fine, 2).FindIntersectionOfLineWithWall(line, true, t1, t2), 2);

    FakeDataset coarse;
    // Sphere and line are the same as before; the huge characteristic size alone turns a root
    // distance of 4e-6 into a touch. t1 and t2 still hold the earlier roots, so the -1e30 below
    // shows that this call overwrote them.
    coarse.characteristicSize = 1e10;
    EXPECT_EQ(SphereOfRadius(coarse, 2).FindIntersectionOfLineWithWall(line, true, t1, t2), 0);
    EXPECT_EQ(t1, -1e30);
    EXPECT_EQ(t2, -1e30);
}

TEST(LosRaygeomSphere, SetUpWallIsReadyAndKnowsTheCentre)
{
    FakeDataset grid;
    const VEWall_Sphere& centre = SphereOfRadius(grid, 1e-10);
    const VEWall_Sphere& shell = SphereOfRadius(grid, 2e-10);
    // The radius up to which a sphere counts as the centre lies between these two values, 1e-10
    // and 2e-10.
    EXPECT_TRUE(centre.IsAlongAxis());
    EXPECT_FALSE(shell.IsAlongAxis());
    EXPECT_TRUE(shell.IntersectionParamsAreSet());
    EXPECT_EQ(shell.GetWallType(), VEWall::kSphereWallType);
    EXPECT_EQ(shell.GetWallIndex(), 1);
    EXPECT_EQ(shell.GetRadius(), 2e-10);
}

TEST(LosRaygeomSphere, HasNoTJunctions)
{
    FakeDataset grid;
    const VEWall_Sphere& inner = SphereOfRadius(grid, 1);
    const VEWall_Sphere& outer = SphereOfRadius(grid, 2);
    // The point is 5 away from this sphere, yet the answer is 0, so it must not be read as a real
    // distance.
    EXPECT_EQ(outer.GetDistanceToClosestPointOnWall({7, 0, 0}), 0);
    double distance = 42;
    double length = 43;
    EXPECT_EQ(outer.GetClosestOverlappingWallToPoint({7, 0, 0}, distance, length), nullptr);
    EXPECT_EQ(distance, 42) << "nothing written";
    EXPECT_EQ(length, 43);
    // Refused with a thrown text, which the engine reports as an error
    // instead of ending the process.
    EXPECT_EQ(ThrownText([&] { (void)outer.HasNodesInteriorToWallBoundsOf(inner); }),
              "Stopped in VEWall_Sphere::HasNodesInteriorToWallBoundsOf: T-Junctions in 1D not supported.");
    EXPECT_EQ(ThrownText([&] { (void)outer.WallIsCoAligned(inner); }), "Exception thrown in VEWall::WallIsCoAligned");
    EXPECT_EQ(ThrownText([&] { (void)outer.GetProjectionAxisIndex(); }),
              "Exception thrown in VEWall::GetProjectionAxisIndex");
}

TEST(LosRaygeomSphere, TangencyIsTheAttachedElementsGrazingTest)
{
    FakeDataset grid;
    VEWall_Sphere& sphere = SphereOfRadius(grid, 2);
    const Line line(Line::kUnboundedLine, {-5, 2, 0}, {5, 2, 0});
    EXPECT_EQ(ThrownText([&] { (void)sphere.LineIsTangentToWall(line, 0, 0.5); }),
              "Exception thrown in VEWall_Conical::LineIsTangentToWall:  pVE = NULL.");
    FakeElement shell(0, 0);
    shell.Attach(sphere, {1, 0, 0});
    // The line stays the same, touching the sphere at (0, 2, 0), while the result follows the
    // element's answer: 0 means tangent, -1 and 1 both mean not.
    for (int answer : {-1, 0, 1}) {
        shell.exitAnswer = answer;
        EXPECT_EQ(sphere.LineIsTangentToWall(line, 0, 0.5), answer == 0) << "exit test " << answer;
    }
}

}  // namespace
