// Geometric oracles for lines at random positions and angles through the
// shells, rings and RZ meshes: every point lies on a wall of the elements
// it separates, every segment's midpoint lies in the element reported for
// it, and the segments add up to the chord of the whole body. Each oracle
// runs for lines from outside and for rays from a zone centre.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "grid_fixtures.h"

namespace {

using grid_test::GridMesh;
using grid_test::TracedPoint;

constexpr double kOnWallTolerance = 1e-9;
constexpr int kLinesPerBody = 20;
constexpr double kHalfLength = 20;

double Rho(const VEVector& p) { return std::sqrt(p.x * p.x + p.y * p.y); }

// A body made of elements, described by what an element is.
struct Body {
    std::string name;
    std::function<GridMesh()> mesh;
    int numElements;
    // Distance of the point outside the element (0 inside or on it).
    std::function<double(int element, const VEVector& p)> outside;
    // A point well inside the element.
    std::function<VEVector(int element, std::mt19937& random)> interiorPoint;
    // The parameters [t0, t1] where the line a + t d lies in the body.
    std::function<bool(const VEVector& a, const VEVector& d, double& t0, double& t1)> span;
};

double OutsideRange(double value, double lo, double hi)
{
    return value < lo ? lo - value : (value > hi ? value - hi : 0);
}

// Roots of |a + t d|^2 (over the chosen components) = R^2.
bool RadialSpan(const VEVector& a, const VEVector& d, double radius, bool sphere, double& t0, double& t1)
{
    const double dz = sphere ? d.z : 0;
    const double az = sphere ? a.z : 0;
    const double qa = d.x * d.x + d.y * d.y + dz * dz;
    const double qb = a.x * d.x + a.y * d.y + az * dz;
    const double qc = a.x * a.x + a.y * a.y + az * az - radius * radius;
    const double disc = qb * qb - qa * qc;
    if (qa == 0 || disc <= 0)
        return false;
    t0 = (-qb - std::sqrt(disc)) / qa;
    t1 = (-qb + std::sqrt(disc)) / qa;
    return true;
}

bool CylinderSpan(const VEVector& a, const VEVector& d, double radius, double zlo, double zhi, double& t0, double& t1)
{
    if (!RadialSpan(a, d, radius, false, t0, t1))
        return false;
    const double s0 = (zlo - a.z) / d.z;
    const double s1 = (zhi - a.z) / d.z;
    t0 = std::max(t0, std::min(s0, s1));
    t1 = std::min(t1, std::max(s0, s1));
    return t1 > t0;
}

VEVector RandomDirection(std::mt19937& random)
{
    std::normal_distribution<double> normal;
    VEVector d(normal(random), normal(random), normal(random));
    return d / d.Length();
}

std::vector<Body> Bodies()
{
    return {
        {"Shells", [] { return grid_test::Shells(); }, 3,
         [](int e, const VEVector& p) { return OutsideRange(p.Length(), e - 1.0, e); },
         [](int e, std::mt19937& random) {
             std::uniform_real_distribution<double> within(e - 0.8, e - 0.2);
             return RandomDirection(random) * within(random);
         },
         [](const VEVector& a, const VEVector& d, double& t0, double& t1) { return RadialSpan(a, d, 3, true, t0, t1); }},
        {"Rings", grid_test::Rings, 2,
         [](int e, const VEVector& p) { return std::max(OutsideRange(Rho(p), e - 1.0, e), OutsideRange(p.z, -5, 5)); },
         [](int e, std::mt19937& random) {
             std::uniform_real_distribution<double> radius(e - 0.8, e - 0.2);
             std::uniform_real_distribution<double> angle(0, 6.283185307179586);
             std::uniform_real_distribution<double> z(-4, 4);
             const double r = radius(random);
             const double phi = angle(random);
             return VEVector(r * std::cos(phi), r * std::sin(phi), z(random));
         },
         [](const VEVector& a, const VEVector& d, double& t0, double& t1) {
             return CylinderSpan(a, d, 2, -5, 5, t0, t1);
         }},
        {"RZ3x3", [] { return grid_test::RZGrid(3); }, 9,
         [](int e, const VEVector& p) {
             const int i = (e - 1) % 3;
             const int j = (e - 1) / 3;
             return std::max(OutsideRange(Rho(p), i, i + 1.0), OutsideRange(p.z, j, j + 1.0));
         },
         [](int e, std::mt19937& random) {
             const int i = (e - 1) % 3;
             const int j = (e - 1) / 3;
             std::uniform_real_distribution<double> radius(i + 0.2, i + 0.8);
             std::uniform_real_distribution<double> angle(0, 6.283185307179586);
             std::uniform_real_distribution<double> z(j + 0.2, j + 0.8);
             const double r = radius(random);
             const double phi = angle(random);
             return VEVector(r * std::cos(phi), r * std::sin(phi), z(random));
         },
         [](const VEVector& a, const VEVector& d, double& t0, double& t1) {
             return CylinderSpan(a, d, 3, 0, 3, t0, t1);
         }},
    };
}

// The oracles on one traced line a + t d: a ray is measured from its
// start, a line from where it enters the body.
void CheckLine(const Body& body, const std::vector<TracedPoint>& points, const VEVector& a, const VEVector& d,
               bool ray)
{
    ASSERT_GE(points.size(), 2u);
    EXPECT_EQ(points.back().element, 0);
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        SCOPED_TRACE("segment " + std::to_string(k + 1));
        const int element = points[k].element;
        ASSERT_GE(element, 1);
        ASSERT_LE(element, body.numElements);
        const VEVector mid = (points[k].position + points[k + 1].position) * 0.5;
        EXPECT_EQ(body.outside(element, mid), 0.0);
        // Both ends lie on walls of the element between them.
        if (!(ray && k == 0)) {
            EXPECT_LT(body.outside(element, points[k].position), kOnWallTolerance);
        }
        EXPECT_LT(body.outside(element, points[k + 1].position), kOnWallTolerance);
    }
    double t0 = 0;
    double t1 = 0;
    ASSERT_TRUE(body.span(a, d, t0, t1));
    if (ray)
        t0 = 0;
    EXPECT_NEAR(grid_test::SegmentSum(points), (t1 - t0) * d.Length(), kOnWallTolerance);
    EXPECT_NEAR((points.front().position - (a + d * t0)).Length(), 0, kOnWallTolerance);
    EXPECT_NEAR((points.back().position - (a + d * t1)).Length(), 0, kOnWallTolerance);
}

TEST(LosGridOracle, LinesFromOutsideAtRandomImpactAndAngle)
{
    std::mt19937 random(2026);
    for (const Body& body : Bodies()) {
        ASSERT_FALSE(grid_test::Load(body.mesh()).error.raised);
        std::uniform_int_distribution<int> anyElement(1, body.numElements);
        for (int n = 0; n < kLinesPerBody; ++n) {
            SCOPED_TRACE(body.name + " line " + std::to_string(n));
            const VEVector through = body.interiorPoint(anyElement(random), random);
            const VEVector d = RandomDirection(random);
            const VEVector start = through - d * kHalfLength;
            const grid_test::TraceResult trace = grid_test::Trace(start, through + d * kHalfLength);
            ASSERT_FALSE(trace.error.raised) << trace.error.message;
            CheckLine(body, trace.points, start, d * (2 * kHalfLength), false);
        }
    }
}

TEST(LosGridOracle, RaysFromAZoneCentre)
{
    std::mt19937 random(7);
    for (const Body& body : Bodies()) {
        ASSERT_FALSE(grid_test::Load(body.mesh()).error.raised);
        std::uniform_int_distribution<int> anyElement(1, body.numElements);
        for (int n = 0; n < kLinesPerBody; ++n) {
            SCOPED_TRACE(body.name + " ray " + std::to_string(n));
            const int element = anyElement(random);
            const VEVector start = body.interiorPoint(element, random);
            const VEVector d = RandomDirection(random) * kHalfLength;
            const grid_test::TraceResult trace = grid_test::Trace(start, start + d, element);
            ASSERT_FALSE(trace.error.raised) << trace.error.message;
            ASSERT_FALSE(trace.points.empty());
            EXPECT_EQ(trace.points.front().element, element);
            CheckLine(body, trace.points, start, d, true);
        }
    }
}

}  // namespace
