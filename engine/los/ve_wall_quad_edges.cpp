// Where a line lying in a planar wall's plane crosses the wall's edges.

#include "engine/los/ve_wall_quad.h"

#include "engine/state/numeric_helpers.h"

namespace {

constexpr double kShortestEdge = 1e-15;
// Slack on the edge parameter, so that a line through a corner meets both
// edges of that corner.
constexpr double kEdgeEndSlack = 1e-6;

}  // namespace

int VEWall_Quad::FindIntersectionsOfLineWithWallEdges(const Line& line, double& tLargest) const
{
    tLargest = kRootNotFound;
    int numEdgesCrossed = 0;
    for (int k = 0; k < kNumNodes; ++k) {
        double t = 0;
        const VEVector& from = m_corners[static_cast<std::size_t>(k)];
        const VEVector& to = m_corners[static_cast<std::size_t>((k + 1) % kNumNodes)];
        if (FindIntersectionOfLineWithWallEdge(line.GetStartPoint(), line.GetDirectionVector(), from, to, t) > 0) {
            ++numEdgesCrossed;
            tLargest = MaxDouble(tLargest, t);
        }
    }
    return numEdgesCrossed;
}

// The edge point I = A + s (B - A) that lies in the plane through the line
// and the wall normal; t = |I - S| / |D|, a distance, never negative.
int VEWall_Quad::FindIntersectionOfLineWithWallEdge(const VEVector& start, const VEVector& direction,
                                                    const VEVector& edgeStart, const VEVector& edgeEnd,
                                                    double& t) const
{
    const double directionLength = direction.Length();
    if (directionLength == 0)
        throw "Bad value for <lenES> in VEWall_Quad::FindIntersectionOfLineWithWallEdge";
    const VEVector edge = edgeEnd - edgeStart;
    if (edge.Length() < kShortestEdge)
        return 0;
    const VEVector m = direction.Cross(GetUnitNormal());
    const double edgeDotM = edge.Dot(m);
    if (edgeDotM == 0)
        return 0;
    const double s = (start.Dot(m) - edgeStart.Dot(m)) / edgeDotM;
    if (s < -kEdgeEndSlack || s > 1 + kEdgeEndSlack)
        return 0;
    const VEVector fromStart = edgeStart + edge * s - start;
    const double distance = fromStart.Length();
    if (distance == 0)
        throw "Bad value for <lenIS> in VEWall_Quad::FindIntersectionOfLineWithWallEdge";
    const double cosine = fromStart.Dot(direction) / (distance * directionLength);
    if (!(AbsValue(cosine) - 1 <= 0.01))
        throw "Bad value for <ISdotES> in VEWall_Quad::FindIntersectionOfLineWithWallEdge";
    t = distance / directionLength;
    return 1;
}
