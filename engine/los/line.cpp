/*
 * Sets up a straight line between two points and derives the products that the wall tests read.
 * Construction, redefinition and recentring all end in PrepareForIntersectionTests, so those
 * products match the current end points. Redefining also empties the crossings, and a rotated copy
 * is made that way in a line the caller supplies.
 */
#include "engine/los/line.h"

namespace {

// The geometry writes pi to ten decimals; rotated sectors must land where
// the rest of the geometry puts them.
constexpr double kPi = 3.1415926536;

constexpr int kRZGeometryCode = 221;

}  // namespace

Line::Line() : Line(kUnboundedLine, VEVector(0, 0, 0), VEVector(1, 1, 1)) {}

Line::Line(int lineType, const VEVector& start, const VEVector& end)
{
    // The records belong to m_crossingStore; the list only links them and must not delete them.
    m_intersectionList.setOwnsItems(false);
    Redefine(lineType, start, end);
}

void Line::Redefine(int lineType, const VEVector& start, const VEVector& end)
{
    m_intersectionList.RemoveAllItems();
    m_crossingStore.Clear();
    m_veIntListSorted = false;
    m_startVolElemIndex = -1;
    m_lineType = lineType;
    m_startPoint = start;
    m_endPoint = end;
    PrepareForIntersectionTests();
}

void Line::PrepareForIntersectionTests()
{
    m_intersectionList.setMaxItems(kMaxNumIntersectionPts);
    m_direction = m_endPoint - m_startPoint;
    const double ends[3] = {m_endPoint.x, m_endPoint.y, m_endPoint.z};
    const double starts[3] = {m_startPoint.x, m_startPoint.y, m_startPoint.z};
    const double dirs[3] = {m_direction.x, m_direction.y, m_direction.z};
    for (int axis = 0; axis < 3; ++axis) {
        AxisProducts& p = m_axis[axis];
        p.end = ends[axis];
        p.start = starts[axis];
        p.startSq = p.start * p.start;
        p.dir = dirs[axis];
        p.dirSq = p.dir * p.dir;
        p.startDir = p.start * p.dir;
    }
    m_startLengthSq = m_startPoint.Dot(m_startPoint);
    m_directionLengthSq = m_direction.Dot(m_direction);
    m_startDotDirection = m_startPoint.Dot(m_direction);
    m_directionLength = std::sqrt(m_directionLengthSq);
    if (m_directionLength == 0)
        throw "Exception thrown in Line::PrepareForIntersectionTests:  Length vector defining LOS = zero.";
}

// For a line from (1, 2, 0) to (3, 2, 0) and length 10, u is -0.5, the closest point is (0, 2, 0)
// and the new ends are (-5, 2, 0) and (5, 2, 0). Crossings already listed keep their old t, so
// recentre before adding any.
void Line::RecenterOnClosestApproach(double length)
{
    const VEVector back = m_startPoint - m_endPoint;
    const double backLengthSq = back.Dot(back);
    const double u = m_startPoint.Dot(back) / backLengthSq;
    const VEVector closest = m_startPoint + (m_endPoint - m_startPoint) * u;
    const VEVector backUnit = back / std::sqrt(backLengthSq);
    m_startPoint = closest + backUnit * (length / 2);
    m_endPoint = closest - backUnit * (length / 2);
    PrepareForIntersectionTests();
}

int Line::MakeRotatedCopy(int copyIndex, int numCopies, int geometryCode, Line& rotated) const
{
    if (geometryCode == kRZGeometryCode || numCopies < 2)
        return 1;
    // Copy 1 of 4 turns by -pi/2; copy 0 is unrotated.
    const double angle = -2 * kPi * copyIndex / numCopies;
    rotated.Redefine(m_lineType, m_startPoint.RotatedAboutZ(angle), m_endPoint.RotatedAboutZ(angle));
    // Redefine resets the start element to -1, so it is copied afterwards.
    rotated.m_startVolElemIndex = m_startVolElemIndex;
    return 0;
}
