/*
 * Treats a four-cornered face as a plane plus two triangles that share the diagonal from corner 0
 * to corner 2, and answers line, distance and overlap queries from them. Set-up stores the
 * corners, finds which positions are distinct, then derives the plane, the projection axis and the
 * triangle data; the queries read those stored values, so set-up must come first. A line query
 * finds where the line meets the plane, then asks whether that point lies in either triangle. The
 * overlap queries compare two faces by plane and by corner positions, and support the T-junction
 * search in VEWall.
 */
#include "engine/los/ve_wall_quad.h"

#include <cmath>

#include "engine/los/triangle_hit.h"
#include "engine/los/ve_dataset_interface.h"
#include "engine/state/numeric_helpers.h"

namespace {

// Corners closer than this are one corner.
constexpr double kCoincidentCornerDistance = 1e-15;
// A line within this of the plane, in offset and in slope, lies in it.
constexpr double kInPlaneTolerance = 1e-7;
// Unit normals whose dot product is within this of +-1 are parallel.
constexpr double kParallelNormals = 0.999;

// 1, 2 or 3 for the largest component of n; ties go to the lower axis.
int DominantAxis(const VEVector& n)
{
    // Dropping the axis with the largest normal component keeps the projected triangle as large as
    // possible, so its determinant stays away from zero. A normal of (0, -1, 0) gives 2, and (0.6,
    // 0.6, 0.5) gives 1 because the x test comes first.
    const double ax = AbsValue(n.x);
    const double ay = AbsValue(n.y);
    const double az = AbsValue(n.z);
    if (ax >= ay && ax >= az)
        return 1;
    if (ay >= ax && ay >= az)
        return 2;
    return 3;
}

}  // namespace

void VEWall_Quad::SetupWall(int wallIndex, const VEDatasetInterface* dataset, std::span<const int> nodeIndices)
{
    // The order matters: the node indices must be stored before GetNodePosition can look up
    // corners, and the distinct corners must be known before the plane is computed from them.
    StoreWallSetup(wallIndex, dataset, nodeIndices, kNumNodes);
    for (int i = 0; i < kNumNodes; ++i)
        m_corners[static_cast<std::size_t>(i)] = GetNodePosition(i);
    CountDistinctCorners();
    SetupParamsForIntersectionTest();
}

void VEWall_Quad::SetupWall(int wallIndex, const std::array<VEVector, kNumNodes>& corners)
{
    StoreFreeStandingWallSetup(wallIndex, kNumNodes);
    m_corners = corners;
    CountDistinctCorners();
    SetupParamsForIntersectionTest();
}

// Keeps the first corner at each position and drops later ones that coincide with it. Corners A,
// A, B, C give slots {0, 2, 3, -1} and one coincident node. Slot 0 is always kept, so the plane's
// first point is always corner 0.
void VEWall_Quad::CountDistinctCorners()
{
    m_distinctCorners = {0, -1, -1, -1};
    int numDistinct = 1;
    for (int i = 1; i < kNumNodes; ++i) {
        bool distinct = true;
        for (int k = 0; k < numDistinct; ++k) {
            const VEVector gap = m_corners[static_cast<std::size_t>(i)] -
                                 m_corners[static_cast<std::size_t>(m_distinctCorners[static_cast<std::size_t>(k)])];
            if (gap.Length() < kCoincidentCornerDistance)
                distinct = false;
        }
        if (distinct)
            m_distinctCorners[static_cast<std::size_t>(numDistinct++)] = i;
    }
    m_numCoincidentNodes = kNumNodes - numDistinct;
}

int VEWall_Quad::GetDistinctNodes(std::array<int, kNumNodes>& nodeIndices) const
{
    nodeIndices = {-1, -1, -1, -1};
    // Translates corner slots to node indices. Coincidence is judged by position, so if nodes 10
    // and 11 share a place, the face 10, 11, 12, 13 reports {10, 12, 13, -1}.
    for (int k = 0; k < GetNumDistinctCorners(); ++k)
        nodeIndices[static_cast<std::size_t>(k)] = GetNodeIndex(m_distinctCorners[static_cast<std::size_t>(k)]);
    return GetNumDistinctCorners();
}

// The plane (unit normal, constant) from the first three distinct corners,
// the axis to drop for in-plane tests, and the two triangles (0, 1, 2) and
// (0, 2, 3) with their projected determinants and areas. A face with two
// or more coincident corners keeps the defaults: it is never crossed.
void VEWall_Quad::SetupParamsForIntersectionTest()
{
    m_unitNormal = {0, 0, -1};
    m_planeConstant = 0;
    m_firstDeterminant = 0;
    m_secondDeterminant = 0;
    m_firstArea = 0;
    m_secondArea = 0;
    m_projectionAxis = 1;
    m_side01 = m_corners[1] - m_corners[0];
    m_side02 = m_corners[2] - m_corners[0];
    m_side03 = m_corners[3] - m_corners[0];
    // Set before the early return, so a collapsed face also counts as set up, with the defaults
    // above.
    m_intersectionParamsAreSet = true;
    if (m_numCoincidentNodes >= 2)
        return;

    const VEVector& p0 = m_corners[static_cast<std::size_t>(m_distinctCorners[0])];
    const VEVector& p1 = m_corners[static_cast<std::size_t>(m_distinctCorners[1])];
    const VEVector& p2 = m_corners[static_cast<std::size_t>(m_distinctCorners[2])];
    const VEVector c = (p1 - p0).Cross(p2 - p0);
    const double lengthSq = c.Dot(c);
    // Collinear corners give a zero cross product; the fixed normal avoids dividing by zero.
    m_unitNormal = lengthSq > 0 ? c / std::sqrt(lengthSq) : VEVector(0, 0, 1);
    m_planeConstant = m_unitNormal.Dot(m_corners[0]);
    m_projectionAxis = DominantAxis(m_unitNormal);

    // Each cross product has twice its triangle's area as length, and its component along the
    // dropped axis is the signed determinant of the projected triangle. For the unit square
    // (0,0,0), (1,0,0), (1,1,0), (0,1,0) the axis is 3, both determinants are 1 and both areas
    // 0.5. If corners 0 and 1 coincide, the first area is 0 and the second triangle carries the
    // face.
    const VEVector first = m_side01.Cross(m_side02);
    const VEVector second = m_side02.Cross(m_side03);
    m_firstDeterminant = first.Component(m_projectionAxis);
    m_secondDeterminant = second.Component(m_projectionAxis);
    m_firstArea = first.Length() / 2;
    m_secondArea = second.Length() / 2;
}

// Returns 1 for a hit and 0 otherwise. A plane is met at most once, so t2 never receives a root.
// Callers must test the count before using t1: it holds the plane's parameter even when the point
// falls outside the face, and a face with fewer than three distinct corners leaves both arguments
// untouched.
int VEWall_Quad::FindIntersectionOfLineWithWall(const Line& line, bool unrestricted, double& t1,
                                                double& t2) const
{
    if (GetNumDistinctCorners() < 3)
        return 0;
    t1 = kRootNotFound;
    t2 = kRootNotFound;
    const VEVector& start = line.GetStartPoint();
    const VEVector& end = line.GetEndPoint();
    const double dS = m_unitNormal.Dot(start);
    const double dE = m_unitNormal.Dot(end);
    // The line runs parallel to the plane, or in it, and the division below would be by zero.
    // Lines lying in the plane are recognised by LineIsTangentToWall instead.
    if (dE == dS)
        return 0;
    // Solves dS + t (dE - dS) = plane constant. With dS = 0, dE = 4 and a constant of 2, t is 0.5,
    // halfway from start to end.
    const double t = (m_planeConstant - dS) / (dE - dS);
    t1 = t;
    if (!unrestricted) {
        const int type = line.GetLineType();
        if ((type == Line::kRay || type == Line::kSegment) && t < 0)
            return 0;
        if (type == Line::kSegment && t > 1)
            return 0;
    }
    // The area checks keep a triangle flattened by coincident corners, whose determinant is zero,
    // out of the hit test.
    const bool inFirst = m_firstArea > 0 &&
                         LineHitIsInTriangle(t, start, end, m_corners[0], m_side01, m_side02,
                                             m_firstDeterminant, m_projectionAxis);
    const bool inSecond = !inFirst && GetNumNodes() == kNumNodes && m_secondArea > 0 &&
                          LineHitIsInTriangle(t, start, end, m_corners[0], m_side02, m_side03,
                                              m_secondDeterminant, m_projectionAxis);
    return inFirst || inSecond ? 1 : 0;
}

bool VEWall_Quad::LineIsTangentToWall(const Line& line) const
{
    if (GetNumDistinctCorners() < 3)
        return false;
    // Both conditions are needed: a small slope alone also fits a line parallel to the plane at a
    // distance, and a small offset alone fits a line that starts on the plane and leaves it.
    const double dS = m_unitNormal.Dot(line.GetStartPoint());
    const double dE = m_unitNormal.Dot(line.GetEndPoint());
    return AbsValue((dE - dS) / line.GetDirectionLength()) <= kInPlaneTolerance &&
           AbsValue(m_planeConstant - dS) <= kInPlaneTolerance;
}

double VEWall_Quad::GetDistanceToClosestPointOnWall(const VEVector& point) const
{
    // The normal has unit length, so this difference is a true distance. The face's edges play no
    // part: a point in the plane but far outside the face gets 0.
    return AbsValue(m_planeConstant - m_unitNormal.Dot(point));
}

const VEWall* VEWall_Quad::GetClosestOverlappingWallToPoint(const VEVector& point, double& distance,
                                                            double&) const
{
    const VEWall* closest = nullptr;
    double smallest = 1e30;
    for (const VEWall* wall : GetOverlappingWalls()) {
        const double d = wall->GetDistanceToClosestPointOnWall(point);
        // The strict comparison lets the earlier wall win a tie. With no overlapping walls the
        // result is null and the distance 1e30.
        if (d < smallest) {
            smallest = d;
            closest = wall;
        }
    }
    distance = smallest;
    return closest;
}

// Open segments of a planar T-junction face would need a two-dimensional
// covering test; such grids are refused when they are loaded.
int VEWall_Quad::GetProjectionAxisIndex() const
{
    // CalcNumOpenSegmentsDueToOverlappingWalls returns 0 before asking for the axis when a face
    // has no overlapping walls, so it reaches this throw only for a real T-junction face.
    throw "Stopped in VEWall_Quad::GetProjectionAxisIndex:  T-Junctions not yet supported for 2D X-Y geometries.";
}

double VEWall_Quad::GetMinProjectedSegmentPos(int) const
{
    throw "Stopped in VEWall_Quad::GetMinProjectedSegmentPos:  T-Junctions not yet supported for 2D X-Y geometries.";
}

double VEWall_Quad::GetMaxProjectedSegmentPos(int) const
{
    throw "Stopped in VEWall_Quad::GetMaxProjectedSegmentPos:  T-Junctions not yet supported for 2D X-Y geometries.";
}

bool VEWall_Quad::PointIsInWall(const VEVector& point) const
{
    return PointIsInTriangle(point, m_corners[0], m_side01, m_side02, m_firstDeterminant, m_projectionAxis) ||
           PointIsInTriangle(point, m_corners[0], m_side02, m_side03, m_secondDeterminant, m_projectionAxis);
}

// True when a corner of this face lies in the other one. The test is one-way: a small face inside
// a large one passes, while the large one's corners lie outside the small one, so
// IdentifyOverlappingWalls asks in both directions.
bool VEWall_Quad::HasNodesInteriorToWallBoundsOf(const VEWall& other) const
{
    const auto* face = dynamic_cast<const VEWall_Quad*>(&other);
    if (face == nullptr)
        return false;
    for (int i = 0; i < kNumNodes; ++i) {
        // Neighbouring faces share corners on their common edge; counting these would make mere
        // neighbours look like overlapping faces.
        if (other.HasNode(GetNodeIndex(i)))
            continue;
        if (face->PointIsInWall(m_corners[static_cast<std::size_t>(i)]))
            return true;
    }
    return false;
}

Line VEWall_Quad::GetLineNormalToWall(const VEVector& point) const
{
    // The second point is one unit normal away, so the line's parameter is the signed distance
    // from the point. Being unbounded, the line reaches walls on either side.
    return Line(Line::kUnboundedLine, point, point + m_unitNormal);
}

// The same plane with the same orientation (equal plane constants) or with
// opposite orientations (constants of opposite sign).
bool VEWall_Quad::WallIsCoAligned(const VEWall& other) const
{
    const auto* face = dynamic_cast<const VEWall_Quad*>(&other);
    if (face == nullptr)
        return false;
    const double tol = ParentDataset().GetLengthTolerance();
    // The normal's direction follows corner order, so faces on one plane may disagree in sign. For
    // the plane x = 2, normals (1,0,0) and (-1,0,0) have constants 2 and -2: their sum is 0 and
    // the dot product -1, which passes the second test. Whether the faces look opposite ways is
    // decided by WallIsCoAlignedAndOpposite from the elements' outward normals.
    const double dotProduct = m_unitNormal.Dot(face->m_unitNormal);
    if (AbsValue(m_planeConstant - face->m_planeConstant) < tol && dotProduct > kParallelNormals)
        return true;
    return AbsValue(m_planeConstant + face->m_planeConstant) < tol && dotProduct < -kParallelNormals;
}
