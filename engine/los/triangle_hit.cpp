/*
 * Decides whether a point in a triangle's plane counts as inside the triangle, by solving for its
 * coordinates along the two sides in a 2D projection. Both public tests refuse a zero determinant,
 * then run Solve and WithinSlack; the line test may try again with a wider slack.
 */
#include "engine/los/triangle_hit.h"

#include <cmath>

#include "engine/state/numeric_helpers.h"

namespace {

constexpr double kTriangleSlack = 0.001;
constexpr double kWidestTriangleSlack = 0.05;

struct InPlane {
    double first;
    double second;
};

// The two coordinates kept when the projection axis is dropped, in cyclic
// order: (y, z), (z, x) or (x, y).
InPlane Project(const VEVector& v, int projectionAxis)
{
    switch (projectionAxis) {
    case 1:
        return {v.y, v.z};
    case 2:
        return {v.z, v.x};
    default:
        return {v.x, v.y};
    }
}

struct Barycentric {
    double u;
    double v;
};

// Cramer's rule on offset = u * sideA + v * sideB. The divisor must equal a.first * b.second -
// a.second * b.first, so determinant has to come from the same axis and the same order of sides.
Barycentric Solve(const VEVector& offset, const VEVector& sideA, const VEVector& sideB,
                  double determinant, int projectionAxis)
{
    const InPlane q = Project(offset, projectionAxis);
    const InPlane a = Project(sideA, projectionAxis);
    const InPlane b = Project(sideB, projectionAxis);
    return {(q.first * b.second - q.second * b.first) / determinant,
            (a.first * q.second - a.second * q.first) / determinant};
}

bool WithinSlack(const Barycentric& p, double slack)
{
    return p.u >= -slack && p.v >= -slack && p.u + p.v <= 1 + slack;
}

}  // namespace

bool LineHitIsInTriangle(double t, const VEVector& start, const VEVector& end, const VEVector& corner0,
                         const VEVector& sideA, const VEVector& sideB, double determinant,
                         int projectionAxis)
{
    if (determinant == 0)
        return false;
    const VEVector offset = start - corner0 + (end - start) * t;
    const Barycentric p = Solve(offset, sideA, sideB, determinant, projectionAxis);
    if (WithinSlack(p, kTriangleSlack))
        return true;
    // The slack grows as the projected triangle shrinks: determinant 1e-8 gives 1e-6 / 1e-4 =
    // 0.01, held within 0.001 to 0.05. A negative determinant takes 0.05 directly and so never
    // reaches the square root.
    const double slack =
        determinant < 0
            ? kWidestTriangleSlack
            : MinDouble(kWidestTriangleSlack,
                        MaxDouble(kTriangleSlack, 1e-6 / MaxDouble(1e-20, std::sqrt(determinant))));
    return WithinSlack(p, slack);
}

bool PointIsInTriangle(const VEVector& point, const VEVector& corner0, const VEVector& sideA,
                       const VEVector& sideB, double determinant, int projectionAxis)
{
    if (determinant == 0)
        return false;
    return WithinSlack(Solve(point - corner0, sideA, sideB, determinant, projectionAxis), kTriangleSlack);
}
