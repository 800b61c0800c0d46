/*
 * Works out where a line leaves a six-faced element and supplies the faces and plane normals from
 * which the base class builds the stored outward normals. GetExitIntPoint sorts the faces by how
 * the line meets them and prefers the nearest face it leaves through, then the nearest face it
 * runs along. When neither is crossed, GetExitWithoutCrossing tries the entrance face's edges,
 * then the closest other face, and otherwise fails with a report. The stored normals are read
 * throughout, so SetupGeometry must have run first. The casts to VEWall_Quad rely on the attached
 * walls being of the kind GetWallFaces requests.
 */
#include "engine/los/vol_elem_hex.h"

#include <array>

#include "engine/los/line.h"
#include "engine/los/ve_wall_quad.h"
#include "engine/los/volume_element_dataset.h"
#include "engine/state/numeric_helpers.h"

namespace {

// Element node positions of each face, in slot order.
constexpr int kFaceNodes[VolElem_Hex::kNumWalls][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                                       {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
// |n . D| below this is a line parallel to the face.
constexpr double kParallelToFace = 1e-8;
// Exit just past the entrance when no face is crossed.
constexpr double kNudge = 1.000001;
// The entrance lies next to the nearest face when within this share of
// the face's mean side length.
constexpr double kNearFaceFraction = 0.9;

// Entries are matched to the KindTexts fields by position, so their order matters.
const VolumeElement::KindTexts kHexTexts = {
    "Exception thrown in VolElem_Hex::SetOutwardUnitNormalParams:  dotProduct = zero",
    "Exception thrown in VolElem_Hex::GetOutwardUnitNormalVector:  i = numWalls",
    "Exception thrown in VolElem_Hex::GetExitIntPoint:  nIntPtsTotal == 0",
    "Exception thrown in VolElem_Hex::GetExitIntPoint:  nIntPtsTotal == 0",
};

struct BestCrossing {
    int count = 0;
    double t = 1e30;
    const VEWall* wall = nullptr;

    // Adds up the crossings but keeps only the smallest t1. The strict comparison lets the first
    // wall win a tie: t1 of 5, 3 and 3 from slots 1, 4 and 5 leaves slot 4.
    void Consider(int numCrossings, double t1, const VEWall& candidate)
    {
        count += numCrossings;
        if (t1 < t) {
            t = t1;
            wall = &candidate;
        }
    }
};

}  // namespace

const VolumeElement::KindTexts& VolElem_Hex::Texts() const { return kHexTexts; }

// Turns element corner numbers into grid node indices and keeps their order around the face, so
// neighbours in the list share an edge: slot 2 takes corners 0, 1, 5, 4.
VolumeElement::WallFaces VolElem_Hex::GetWallFaces() const
{
    WallFaces faces;
    for (const auto& corners : kFaceNodes) {
        WallFace face{VEWall::kQuadWallType, {}};
        for (const int corner : corners)
            face.nodes.push_back(GetNodeIndex(corner));
        faces.push_back(face);
    }
    return faces;
}

bool VolElem_Hex::GetUnorientedNormal(const VEWall& wall, VEVector& normal, VEVector& pointOnWall) const
{
    const auto& face = static_cast<const VEWall_Quad&>(wall);
    // Without three distinct corners there is no plane. Returning false makes the caller store
    // this normal as it stands, without orienting it, and pointOnWall stays unset.
    if (face.GetNumCoincidentNodes() > 1) {
        normal = VEVector(0, 0, -1);
        return false;
    }
    std::array<VEVector, 3> points;
    // With one coincident pair the first three corners could include both copies, and the cross
    // product below would have zero length to divide by. The three distinct nodes are used
    // instead.
    if (face.GetNumCoincidentNodes() == 1) {
        std::array<int, VEWall_Quad::kNumNodes> distinct{};
        face.GetDistinctNodes(distinct);
        for (std::size_t i = 0; i < 3; ++i)
            points[i] = Dataset().GetNodePosition(distinct[i]);
    } else {
        for (std::size_t i = 0; i < 3; ++i)
            points[i] = face.GetCornerPositions()[i];
    }
    // The sign depends on the corner order and is settled later against the centroid. Points
    // (0,0,0), (1,0,0), (1,1,0) give (0,0,1).
    const VEVector c = (points[1] - points[0]).Cross(points[2] - points[0]);
    normal = c / c.Length();
    pointOnWall = points[0];
    return true;
}

int VolElem_Hex::TestIfLineExitsThroughWall(const VEWall& wall, const Line& line) const
{
    const double s = GetOutwardUnitNormalVector(wall.GetWallIndex()).Dot(line.GetDirectionVector());
    if (AbsValue(s) > kParallelToFace)
        return s > 0 ? 1 : -1;
    // A parallel line either lies in the face's plane, giving 0, or misses it, giving -1 so that
    // GetExitIntPoint skips the face.
    return static_cast<const VEWall_Quad&>(wall).LineIsTangentToWall(line) ? 0 : -1;
}

LineWallIntersectionPt VolElem_Hex::GetExitIntPoint(const Line& line, const LineWallIntersectionPt& entrance,
                                                    const VEWall* entranceWall) const
{
    const double tEnt = entrance.m_tValue;
    BestCrossing exiting;
    BestCrossing grazing;
    for (int slot = 0; slot < GetNumAttachedWalls(); ++slot) {
        const VEWall& wall = *GetAttachedWall(slot);
        // Meeting the entrance face again would only return the entrance itself, since a line
        // crosses a plane once.
        if (&wall == entranceWall)
            continue;
        const int direction = TestIfLineExitsThroughWall(wall, line);
        if (direction == -1)
            continue;
        double t1 = kRootNotFound;
        double t2 = kRootNotFound;
        const int k = wall.FindIntersectionOfLineWithWall(line, false, t1, t2);
        if (k <= 0)
            continue;
        (direction == 1 ? exiting : grazing).Consider(k, t1, wall);
    }
    // A face the line leaves through wins over one it runs along, even at a larger t. The exit is
    // held at or after the entrance: a crossing at 1.9999 with tEnt 2 gives 2.
    if (exiting.count > 0)
        return MakeExitPoint(MaxDouble(exiting.t, tEnt), exiting.wall);
    if (grazing.count > 0)
        return MakeExitPoint(MaxDouble(grazing.t, tEnt), grazing.wall);
    return GetExitWithoutCrossing(line, entrance, entranceWall);
}

LineWallIntersectionPt VolElem_Hex::GetExitWithoutCrossing(const Line& line, const LineWallIntersectionPt& entrance,
                                                           const VEWall* entranceWall) const
{
    const double tEnt = entrance.m_tValue;
    // The fallbacks below assume an entrance on a known face, so a line starting inside or without
    // an entrance wall fails here.
    if (entrance.m_startsInsideVolElem || entranceWall == nullptr)
        FailWithReport(Texts().noExitPoint, Texts().noExitPointThrown, line);
    const auto& entranceFace = static_cast<const VEWall_Quad&>(*entranceWall);
    if (entranceFace.LineIsTangentToWall(line)) {
        double tLargest = kRootNotFound;
        // The line lies in the entrance face, so it leaves at the farthest edge: crossings at 1
        // and 3 give an exit at 3.
        if (entranceFace.FindIntersectionsOfLineWithWallEdges(line, tLargest) > 0)
            return MakeExitPoint(tLargest, entranceWall);
        return MakeExitPoint(tEnt * kNudge, entranceWall);
    }
    double distance = 1e30;
    const VEWall_Quad* closest = GetClosestWallToEntrancePt(line.GetPointAtParameter(tEnt), entranceWall, distance);
    if (closest != nullptr) {
        // Sides of length 1 and 3 give a mean of 2, so the entrance must lie less than 1.8 from
        // this face.
        const double meanSide = (closest->GetSide01Vector().Length() + closest->GetSide02Vector().Length()) / 2;
        if (kNearFaceFraction * meanSide > distance)
            return MakeExitPoint(tEnt * kNudge, closest);
    }
    FailWithReport(Texts().noExitPoint, Texts().noExitPointThrown, line);
}

const VEWall_Quad* VolElem_Hex::GetClosestWallToEntrancePt(const VEVector& point, const VEWall* entranceWall,
                                                           double& distance) const
{
    const VEWall_Quad* closest = nullptr;
    distance = 1e30;
    for (int slot = 0; slot < GetNumAttachedWalls(); ++slot) {
        const VEWall* wall = GetAttachedWall(slot);
        if (wall == entranceWall)
            continue;
        const auto* face = static_cast<const VEWall_Quad*>(wall);
        // This measures to the face's whole plane, not to its outline, so a face can be closest
        // even when the point lies beyond its edges.
        const double d = AbsValue(face->GetPlaneConstant() - face->GetUnitNormal().Dot(point));
        if (d < distance) {
            distance = d;
            closest = face;
        }
    }
    return closest;
}
