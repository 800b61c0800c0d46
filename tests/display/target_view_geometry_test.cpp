// The numbers behind the geometry views: target sizes, zero-size targets,
// reference-line indices, computed portions and the backlighter spot.

#include "display/target_view_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace didevod::test {
namespace {

TEST(TargetViewGeometry, RelativeSizesMakeTheLargestExtentOne)
{
    struct Case {
        const char* what;
        int kind;
        VVector3D upper, lower;
        bool metres;
        double x, y, z, scale;
    };
    const Case cases[] = {
        // x 0..2, y -1..3, z 0..1: y is longest.
        {"XY target taller than wide", 4, {2, 3, 1}, {0, -1, 0}, false, 0.5, 1.0, 0.25, 0.25},
        {"the same in metres", 4, {2, 3, 1}, {0, -1, 0}, true, 0.5, 1.0, 0.25, 0.0025},
        // planar: x 0..1, h = 0.1.
        {"planar slab", 1, {1, 0.1, 0.1}, {0, -0.1, -0.1}, false, 1.0, 0.2, 0.2, 1.0},
        // cylindrical: radius 1 above the height 0.5.
        {"cylinder wider than tall", 2, {1, 0.5, 0.25}, {0, -0.5, -0.25}, false, 1.0, 1.0, 0.5, 1.0},
        {"spherical", 3, {2, 2, 2}, {0, 0, 0}, false, 1.0, 1.0, 1.0, 0.5},
        // RZ: radius 1, height 4: the height is the unit.
        {"RZ taller than wide", 5, {1, 1, 2}, {0, 0, -2}, false, 0.25, 0.25, 1.0, 0.25},
        {"RZ in metres", 5, {1, 1, 2}, {0, 0, -2}, true, 0.25, 0.25, 1.0, 0.0025},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(IsZeroSizeTarget(c.kind, c.upper, c.lower)) << c.what;
        const TargetSize size = RelativeTargetSize(c.kind, c.upper, c.lower, c.metres);
        EXPECT_DOUBLE_EQ(size.x, c.x) << c.what;
        EXPECT_DOUBLE_EQ(size.y, c.y) << c.what;
        EXPECT_DOUBLE_EQ(size.z, c.z) << c.what;
        EXPECT_DOUBLE_EQ(size.scale, c.scale) << c.what;
    }
}

TEST(TargetViewGeometry, ZeroSizeTargetsAreThoseWithoutExtent)
{
    struct Case {
        const char* what;
        int kind;
        VVector3D upper, lower;
        bool zero;
    };
    const Case cases[] = {
        {"radius ending at 0", 2, {0, 0, 1}, {-1, 0, 0}, true},
        {"spherical radius 0", 3, {0, 0, 0}, {0, 0, 0}, true},
        {"RZ without radial extent", 5, {1, 1, 1}, {1, 0, 0}, true},
        {"RZ of radius 1", 5, {1, 1, 1}, {0, 0, 0}, false},
        // A planar or XY target at negative coordinates is a real target.
        {"planar at x -2 .. 0", 1, {0, 0.2, 0.2}, {-2, -0.2, -0.2}, false},
        {"XY at x -2 .. 0, y -3 .. 0", 4, {0, 0, 1}, {-2, -3, 0}, false},
        {"XY without y extent", 4, {1, 2, 1}, {0, 2, 0}, true},
        {"XY without z extent", 4, {1, 2, 1}, {0, 0, 1}, true},
        {"planar without x extent", 1, {1, 0.1, 0.1}, {1, -0.1, -0.1}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsZeroSizeTarget(c.kind, c.upper, c.lower), c.zero) << c.what;
    }
}

TEST(TargetViewGeometry, ReferenceLinesMapToEngineIndices)
{
    EXPECT_EQ(ReferenceLineIndices(3, 3), (std::array<int, 9>{5, 6, 3, 2, 1, 4, 7, 8, 9}));
    EXPECT_EQ(ReferenceLineIndices(5, 4), (std::array<int, 9>{10, 12, 4, 2, 1, 9, 17, 18, 20}));
    // One pixel: every line is that pixel.
    EXPECT_EQ(ReferenceLineIndices(1, 1), (std::array<int, 9>{1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

TEST(TargetViewGeometry, PortionCodesGiveHalvesAndQuarters)
{
    struct Case {
        int code;
        double a0, a1, b0, b1;
    };
    const Case cases[] = {
        {0, 0, 1, 0, 1},     {1, 0, 0.5, 0, 1},   {2, 0.5, 1, 0, 1},   {3, 0, 1, 0.5, 1},  {4, 0, 1, 0, 0.5},
        {5, 0, 0.5, 0.5, 1}, {6, 0, 0.5, 0, 0.5}, {7, 0.5, 1, 0.5, 1}, {8, 0.5, 1, 0, 0.5}, {9, 0, 1, 0, 1},
        {-1, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        const DetectorPortion p = ComputedPortion(c.code);
        EXPECT_EQ(p.a0, c.a0) << c.code;
        EXPECT_EQ(p.a1, c.a1) << c.code;
        EXPECT_EQ(p.b0, c.b0) << c.code;
        EXPECT_EQ(p.b1, c.b1) << c.code;
    }
}

TEST(TargetViewGeometry, SpotRadiusIsWhereTheSuperGaussianFallsToATenth)
{
    EXPECT_NEAR(SpotTenthRadius(1.0, 2.0), 1.5174e-4, 1.5174e-8);
    // Exponent 1: the spot times ln 10.
    EXPECT_DOUBLE_EQ(SpotTenthRadius(100.0, 1.0), 0.01 * std::log(10.0));
    // No finite tenth radius: the drawing falls back to its minimum.
    EXPECT_EQ(SpotTenthRadius(1.0, 0.0), 0.0);
    EXPECT_EQ(SpotTenthRadius(1.0, -2.0), 0.0);
}

TEST(TargetViewGeometry, DrawnSpheresHaveAMinimumOnScreen)
{
    // 1.5e-4 cm at s = 1 is below 1/15: drawn with 1/15.
    EXPECT_DOUBLE_EQ(DrawnSphereRadius(1.5174e-4, 1.0, 15.0), 1.0 / 15.0);
    // At s = 0.2 the crystal view's minimum is 1 / (50 s) = 0.1 cm.
    EXPECT_DOUBLE_EQ(DrawnSphereRadius(1.5174e-4, 0.2, 50.0), 0.1);
    // A large spot keeps its radius.
    EXPECT_DOUBLE_EQ(DrawnSphereRadius(0.5, 1.0, 15.0), 0.5);
}

TEST(TargetViewGeometry, AFittedViewShowsEveryPointOfTheScene)
{
    // Camera 12 units from the centre, seeing 3 up and down there, nothing
    // nearer than 4.
    const double distance = 12.0;
    const double halfHeight = 3.0;
    const auto shows = [&](const std::vector<VVector3D>& points, const FittedView& view) {
        for (const VVector3D& p : points) {
            const double depth = distance - view.zoom * p.z();
            if (depth < 4.0)
                return false;
            const double x = view.zoom * p.x() * distance / depth + view.panX;
            const double y = view.zoom * p.y() * distance / depth + view.panY;
            if (std::abs(x) > halfHeight || std::abs(y) > halfHeight)
                return false;
        }
        return true;
    };
    const struct {
        const char* what;
        std::vector<VVector3D> points;
        double zoom;  // expected; 0 for any below 1
    } cases[] = {
        {"a scene that fits stays unzoomed, centred", {VVector3D(-2, -1, 0), VVector3D(2, 2, 0)}, 1.0},
        {"a ray's far end off to one side", {VVector3D(-2, -2, 0), VVector3D(2, 2, 0), VVector3D(0, -40, 0)}, 0.0},
        {"a point towards the camera", {VVector3D(-1, -1, 0), VVector3D(1, 1, 0), VVector3D(0.5, 0, 30)}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FittedView view = FitPointsInView(c.points, distance, halfHeight, 4.0);
        if (c.zoom > 0)
            EXPECT_EQ(view.zoom, c.zoom);
        else
            EXPECT_LT(view.zoom, 1.0);
        EXPECT_TRUE(shows(c.points, view));
    }
    EXPECT_EQ(FitPointsInView({}, distance, halfHeight, 4.0).zoom, 1.0) << "an empty scene keeps the view";
}

}  // namespace
}  // namespace didevod::test
