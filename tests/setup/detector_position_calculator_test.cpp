/*
 * Checks how the outline of a flat detector is worked out from the run parameters. The fixture
 * writes a position, an orientation and an image size into the parameters of a fake main window,
 * and the calculator reads them when a calculation is called, so the parameters have to be set
 * first and the getters read afterwards. The expected values are worked by hand from the view
 * direction d, the image plane's vertical v and the right-hand direction h = d × v.
 */
#include "setup/detector_position_calculator.h"

#include "tests/setup/page_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace didevod::test {
namespace {

constexpr double kTolerance = 1e-12;

struct Point {
    double x, y, z;
};

void ExpectPoint(const VVector3D& actual, const Point& expected, const char* what)
{
    EXPECT_NEAR(actual.x(), expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y(), expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z(), expected.z, kTolerance) << what;
}

// The sizes are asserted first because the loop indexes the actual points by the expected count. A
// failed ASSERT returns from this helper and not from the calling test, which goes on with its
// next edge.
void ExpectEdge(const std::vector<VVector3D>& actual, const std::vector<Point>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
        ExpectPoint(actual[i], expected[i], what);
}

class DetectorPositionCalculatorTest : public ::testing::Test {
protected:
    DetectorRunParams& Detector() { return mainWindow.Params().detector; }

    // With orientation 0 the detector triple is x, y, z; with 1 it is a radius, an angle from +z
    // and an angle about z, both in degrees. The vertical ids 0, 1 and 2 pick the x, y and z axes.
    void Place(int orientation, std::array<double, 3> detector, std::array<double, 3> center, int vertical)
    {
        Detector().orientationGeometryID = orientation;
        Detector().detectorPos = detector;
        Detector().centerOfProjPos = center;
        Detector().imagePlaneAlignmentID = vertical;
    }

    void Size(double width, double height, int columns, int rows)
    {
        Detector().detectorWidth = width;
        Detector().detectorHeight = height;
        Detector().pixelCountHoriz = columns;
        Detector().pixelCountVert = rows;
    }

    // A refused calculation has to return false and also leave the four edges empty, so that a
    // caller cannot draw an outline from earlier parameters.
    void ExpectNoImage()
    {
        EXPECT_FALSE(calculator.CalculateDetectorEdges());
        EXPECT_TRUE(calculator.GetTopEdge().empty());
        EXPECT_TRUE(calculator.GetBottomEdge().empty());
        EXPECT_TRUE(calculator.GetLeftEdge().empty());
        EXPECT_TRUE(calculator.GetRightEdge().empty());
    }

    // Declared before the calculator, which is constructed from it; members are initialised in the
    // order of their declaration.
    FakeMainWindow mainWindow;
    DetectorPositionCalculator calculator{mainWindow};
};

TEST_F(DetectorPositionCalculatorTest, OutlinesARectangleFacingTheCenterOfProjection)
{
    // Here d = (0, 0, -1) and v = (0, 1, 0), so h = (1, 0, 0). Two columns over a width of 2 give
    // three top points from x = -1 to 1, and one row gives two points on each side. Top and bottom
    // run along h, left and right run upwards along v.
    Place(0, {0, 0, 10}, {0, 0, 0}, 1);
    Size(2, 1, 2, 1);
    ASSERT_TRUE(calculator.CalculateDetectorEdges());
    ExpectPoint(calculator.GetViewDirection(), {0, 0, -1}, "d");
    ExpectPoint(calculator.GetImagePlaneVertical(), {0, 1, 0}, "v");
    ExpectEdge(calculator.GetTopEdge(), {{-1, 0.5, 10}, {0, 0.5, 10}, {1, 0.5, 10}}, "top");
    ExpectEdge(calculator.GetBottomEdge(), {{-1, -0.5, 10}, {0, -0.5, 10}, {1, -0.5, 10}}, "bottom");
    ExpectEdge(calculator.GetLeftEdge(), {{-1, -0.5, 10}, {-1, 0.5, 10}}, "left");
    ExpectEdge(calculator.GetRightEdge(), {{1, -0.5, 10}, {1, 0.5, 10}}, "right");
}

TEST_F(DetectorPositionCalculatorTest, SphericalDetectorAboveTheOriginWithXUp)
{
    // An angle of 0 from +z puts the radius of 10 on the z axis, whatever the second angle is.
    Place(1, {10, 0, 0}, {0, 0, 0}, 0);
    Size(2, 2, 1, 1);
    ASSERT_TRUE(calculator.CalculateDetectorEdges());
    ExpectPoint(calculator.GetDetectorCenter(), {0, 0, 10}, "D");
    ExpectPoint(calculator.GetViewDirection(), {0, 0, -1}, "d");
    ExpectPoint(calculator.GetImagePlaneVertical(), {1, 0, 0}, "v");
    // With v = x up and looking down z, the right-hand direction h is -y.
    ExpectEdge(calculator.GetTopEdge(), {{1, 1, 10}, {1, -1, 10}}, "top runs along h = (0, -1, 0)");
    ExpectEdge(calculator.GetLeftEdge(), {{-1, 1, 10}, {1, 1, 10}}, "left");
}

TEST_F(DetectorPositionCalculatorTest, SphericalPositionsOnAnAxisHaveExactZeros)
{
    const struct {
        std::array<double, 3> spherical;
        Point cartesian;
    } cases[] = {
        {{10, 90, 0}, {10, 0, 0}},
        {{10, 180, 0}, {0, 0, -10}},
        {{10, 90, 90}, {0, 10, 0}},
    };
    for (const auto& c : cases) {
        Place(1, c.spherical, {0, 0, 0}, 1);
        // No size is set here: the position and directions can be calculated without an image.
        calculator.CalculatePositionAndDirection();
        const VVector3D center = calculator.GetDetectorCenter();
        // Compared exactly, not within the tolerance: in doubles the cosine of 90 degrees computed
        // through pi comes out near 6e-17 instead of 0, which ExpectPoint would let pass.
        EXPECT_EQ(center.x(), c.cartesian.x) << c.spherical[1] << " " << c.spherical[2];
        EXPECT_EQ(center.y(), c.cartesian.y) << c.spherical[1] << " " << c.spherical[2];
        EXPECT_EQ(center.z(), c.cartesian.z) << c.spherical[1] << " " << c.spherical[2];
    }
}

TEST_F(DetectorPositionCalculatorTest, AnObliqueVerticalAxisIsProjectedOntoThePlane)
{
    Place(0, {0, -10, 10}, {0, 0, 0}, 2);
    calculator.CalculatePositionAndDirection();
    // The view direction is (0, 1, -1)/√2. Taking its share out of the z axis leaves (0, 0.5,
    // 0.5), which scales to unit length as (0, √0.5, √0.5).
    const double half = std::sqrt(0.5);
    ExpectPoint(calculator.GetImagePlaneVertical(), {0, half, half}, "v");
}

TEST_F(DetectorPositionCalculatorTest, CornersFollowThePixelPitchOfAWideImage)
{
    Place(0, {0, 0, -5}, {0, 0, 0}, 1);
    // The pitch is 3/3 = 1 across and 0.4/2 = 0.2 upwards, so the bottom edge has four points and
    // the right edge three.
    Size(3, 0.4, 3, 2);
    ASSERT_TRUE(calculator.CalculateDetectorEdges());
    // Looking along +z with y up, h = d × v = (0,0,1) × (0,1,0) = (-1, 0, 0).
    ExpectEdge(calculator.GetBottomEdge(), {{1.5, -0.2, -5}, {0.5, -0.2, -5}, {-0.5, -0.2, -5}, {-1.5, -0.2, -5}},
               "bottom");
    ExpectEdge(calculator.GetRightEdge(), {{-1.5, -0.2, -5}, {-1.5, 0, -5}, {-1.5, 0.2, -5}}, "right");
}

TEST_F(DetectorPositionCalculatorTest, RefusesWhatCannotFormAnImage)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        std::array<double, 3> detector;
        int vertical;
        double width, height;
        int columns, rows;
    } cases[] = {
        {"vertical along the line of sight", {0, 0, 10}, 2, 2, 1, 2, 1},
        {"detector on the centre of projection", {0, 0, 0}, 1, 2, 1, 2, 1},
        {"no horizontal pixels", {0, 0, 10}, 1, 2, 1, 0, 1},
        {"negative vertical pixels", {0, 0, 10}, 1, 2, 1, 2, -3},
        {"more pixels than the page allows", {0, 0, 10}, 1, 2, 1, 10001, 1},
        {"huge vertical count", {0, 0, 10}, 1, 2, 1, 1, 2000000000},
        {"infinite width", {0, 0, 10}, 1, inf, 1, 2, 1},
        {"height not a number", {0, 0, 10}, 1, 2, nan, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A valid outline is made before the refused one, so the empty edges show that the refusal
        // cleared them and not that they were never filled.
        Place(0, {0, 0, 10}, {0, 0, 0}, 1);
        Size(2, 1, 2, 1);
        ASSERT_TRUE(calculator.CalculateDetectorEdges());
        Place(0, c.detector, {0, 0, 0}, c.vertical);
        Size(c.width, c.height, c.columns, c.rows);
        ExpectNoImage();
    }
}

TEST_F(DetectorPositionCalculatorTest, TheLargestAllowedCountStillOutlines)
{
    Place(0, {0, 0, 10}, {0, 0, 0}, 1);
    Size(1, 1, 10000, 1);
    ASSERT_TRUE(calculator.CalculateDetectorEdges());
    // N pixels have N + 1 corners, so 10000 columns give 10001 points, and the last must still
    // land on half the width within 1e-12.
    EXPECT_EQ(calculator.GetTopEdge().size(), 10001u);
    ExpectPoint(calculator.GetTopEdge().back(), {0.5, 0.5, 10}, "last top point");
}

}  // namespace
}  // namespace didevod::test
