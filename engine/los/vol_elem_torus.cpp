/*
 * Finds where a straight line leaves a ring about the z axis. Crossings are computed in space,
 * while normals and nearest-wall distances are worked out in the (r, z) section. GetExitIntPoint
 * takes the nearest crossing that truly leaves; failing that, a line that entered close enough to
 * another wall exits through it just past the entrance, and otherwise the search ends in a report.
 * The quadrilateral and triangular rings share all of this and differ in their wall count,
 * near-wall factor and texts.
 */
#include "engine/los/vol_elem_torus.h"

#include <array>
#include <cmath>

#include "engine/los/line.h"
#include "engine/los/ve_wall_conical.h"
#include "engine/los/volume_element_dataset.h"
#include "engine/state/numeric_helpers.h"

namespace {

// |normal . D| below this share of |D| grazes the wall.
constexpr double kGrazingShare = 1e-4;
// Exit just past the entrance when no wall is crossed.
constexpr double kNudge = 1.000001;
// How near the nearest wall an entrance without crossing may lie, in mean
// wall lengths: a quadrilateral section is lenient, a triangle strict.
constexpr double kQuadNearWallFactor = 5;
constexpr double kTriNearWallFactor = 0.05;

const VolumeElement::KindTexts kQuadTorusTexts = {
    "Exception thrown in VolElem_QuadTorus::SetOutwardUnitNormalParams:  dotProduct = zero",
    "Exception thrown in VolElem_QuadTorus::GetOutwardUnitNormalVector:  i = numWalls",
    "Exception thrown in VolElem_QuadTorus::GetExitIntPoint:  nIntPtsTotal == 0",
    "Exception thrown in VolElem_QuadTorus::GetExitPoint:  nIntPtsTotal == 0",
};

const VolumeElement::KindTexts kTriTorusTexts = {
    "Exception thrown in VolElem_TriTorus::SetOutwardUnitNormalParams:  dotProduct = zero",
    "Exception thrown in VolElem_TriTorus::GetOutwardUnitNormalVector:  i = numWalls",
    "Exception thrown in VolElem_TriTorus::GetExitIntPoint:  nIntPtsTotal == 0",
    "Exception thrown in VolElem_TriTorus::GetExitPoint:  nIntPtsTotal == 0",
};

const VolElem_Torus::ClosestWallTexts kQuadTorusClosestWallTexts = {
    "Exception thrown in VolElem_QuadTorus::GetClosestWallToEntrancePt:  Segment length = 0.",
    "Exception thrown in VolElem_QuadTorus::GetClosestWallToEntrancePt:  numSegments = 0.",
};

const VolElem_Torus::ClosestWallTexts kTriTorusClosestWallTexts = {
    "Exception thrown in VolElem_TriTorus::GetClosestWallToEntrancePt:  Segment length = 0.",
    "Exception thrown in VolElem_TriTorus::GetClosestWallToEntrancePt:  numSegments = 0.",
};

// Distance in the (r, z) plane from (rho, z) to the segment.
double DistanceToSegment(double rho, double z, double r0, double z0, double r1, double z1, double length)
{
    // The share of the way along the segment at which the point projects; outside 0 to 1 the
    // nearest point is an end. For (1,0) to (3,0) and the point (4,0), u is 1.5 and the distance
    // is 1. The length must not be zero, which the caller checks.
    const double u = ((r1 - r0) * (rho - r0) + (z1 - z0) * (z - z0)) / (length * length);
    if (u < 0)
        return std::hypot(rho - r0, z - z0);
    if (u > 1)
        return std::hypot(rho - r1, z - z1);
    return std::hypot(rho - (r0 + u * (r1 - r0)), z - (z0 + u * (z1 - z0)));
}

}  // namespace

// The texts are held by reference, not copied, so they must outlive the element; both derived
// constructors pass constants of this file.
VolElem_Torus::VolElem_Torus(VolumeElementDataset& dataset, int numWalls, double nearWallFactor,
                             const ClosestWallTexts& closestWallTexts)
    : VolumeElement(dataset, numWalls), m_nearWallFactor(nearWallFactor), m_closestWallTexts(closestWallTexts)
{
}

VolElem_QuadTorus::VolElem_QuadTorus(VolumeElementDataset& dataset)
    : VolElem_Torus(dataset, kNumWalls, kQuadNearWallFactor, kQuadTorusClosestWallTexts)
{
}

VolElem_TriTorus::VolElem_TriTorus(VolumeElementDataset& dataset)
    : VolElem_Torus(dataset, kNumWalls, kTriNearWallFactor, kTriTorusClosestWallTexts)
{
}

const VolumeElement::KindTexts& VolElem_QuadTorus::Texts() const { return kQuadTorusTexts; }
const VolumeElement::KindTexts& VolElem_TriTorus::Texts() const { return kTriTorusTexts; }

// Wall i joins section corners i and i + 1, the last closing the section.
VolumeElement::WallFaces VolElem_Torus::GetWallFaces() const
{
    WallFaces faces;
    const int numCorners = GetNumNodes();
    for (int i = 0; i < numCorners; ++i) {
        WallFace face{VEWall::kConicalWallType, {}};
        face.nodes.push_back(GetNodeIndex(i));
        face.nodes.push_back(GetNodeIndex((i + 1) % numCorners));
        faces.push_back(face);
    }
    return faces;
}

bool VolElem_Torus::GetUnorientedNormal(const VEWall& wall, VEVector& normal, VEVector& pointOnWall) const
{
    double r0 = 0;
    double z0 = 0;
    double r1 = 0;
    double z1 = 0;
    static_cast<const VEWall_Conical&>(wall).GetEndPoints(r0, z0, r1, z1);
    if (z0 != z1) {
        // m is the change of r per unit of z, so (1, -m) is perpendicular to the wall: ends (1,0)
        // and (3,2) give m = 1 and a normal of (1,-1)/sqrt(2). A wall at constant z would divide
        // by zero and gets the z direction below.
        const double m = (r1 - r0) / (z1 - z0);
        normal = VEVector(1, -m, 0) / std::sqrt(1 + m * m);
    } else {
        normal = VEVector(0, 1, 0);
    }
    // Any point of the wall would do, since the base class uses only the side of the centroid it
    // lies on.
    pointOnWall = VEVector(r0, z0, 0);
    return true;
}

int VolElem_Torus::TestIfExittingThisVE(const VEWall& wall, const Line& line, double t) const
{
    const VEVector p = line.GetPointAtParameter(t);
    const double rho = std::sqrt(p.x * p.x + p.y * p.y);
    // Cosine and sine of the point's angle about the z axis, which turn the section normal to face
    // that way. At (0,2,5) a normal (1,0,0) becomes (0,1,0) in space. On the axis there is no
    // angle, so the x direction is taken.
    const double c = rho > 0 ? p.x / rho : 1;
    const double s = rho > 0 ? p.y / rho : 0;
    const VEVector n = GetOutwardUnitNormalVector(wall.GetWallIndex());
    const VEVector spatialNormal(n.x * c, n.x * s, n.y);
    const double d = spatialNormal.Dot(line.GetDirectionVector());
    // Scaling by the direction's length makes the answer independent of it: with length 10, d must
    // exceed 0.001. A grazing crossing returns 0, which TestAndSaveExitPoint does not accept as an
    // exit.
    const double grazing = kGrazingShare * line.GetDirectionLength();
    if (d > grazing)
        return 1;
    if (d < -grazing)
        return -1;
    return 0;
}

LineWallIntersectionPt VolElem_Torus::GetExitIntPoint(const Line& line, const LineWallIntersectionPt& entrance,
                                                      const VEWall* entranceWall) const
{
    const double tEnt = entrance.m_tValue;
    double tExit = 1e30;
    const VEWall* best = nullptr;
    for (int slot = 0; slot < GetNumAttachedWalls(); ++slot) {
        const VEWall& wall = *GetAttachedWall(slot);
        double t1 = kRootNotFound;
        double t2 = kRootNotFound;
        // The entrance wall is not skipped, because a conical wall can be crossed twice and the
        // line may leave through the wall it entered. Both roots are offered, and those at or
        // before tEnt are rejected.
        const int k = wall.FindIntersectionOfLineWithWall(line, false, t1, t2);
        if (k >= 1)
            best = TestAndSaveExitPoint(wall, best, line, t1, tEnt, tExit);
        if (k == 2)
            best = TestAndSaveExitPoint(wall, best, line, t2, tEnt, tExit);
    }
    if (best != nullptr)
        return MakeExitPoint(tExit, best);
    // The near-wall fallback explains a line that clips a corner from outside; one that starts
    // inside must have a real exit.
    if (entrance.m_startsInsideVolElem)
        FailWithReport(Texts().noExitPoint, Texts().noExitPointThrown, line);
    double distance = 1e30;
    double meanLength = 0;
    const VEWall* closest =
        GetClosestWallToEntrancePt(line.GetPointAtParameter(tEnt), entranceWall, distance, meanLength);
    // With a mean length of 2, a quadrilateral ring accepts a distance below 10 and a triangular
    // one below 0.1.
    if (m_nearWallFactor * meanLength > distance)
        return MakeExitPoint(tEnt * kNudge, closest);
    FailWithReport(Texts().noExitPoint, Texts().noExitPointThrown, line);
}

const VEWall* VolElem_Torus::GetClosestWallToEntrancePt(const VEVector& point, const VEWall* entranceWall,
                                                        double& distance, double& meanLength) const
{
    // Reduces the point to its distance from the axis, so walls can be compared as plain segments
    // in the (r, z) plane.
    const double rho = std::sqrt(point.x * point.x + point.y * point.y);
    const VEWall* closest = nullptr;
    distance = 1e30;
    double lengthSum = 0;
    int numSegments = 0;
    for (int slot = 0; slot < GetNumAttachedWalls(); ++slot) {
        const VEWall* wall = GetAttachedWall(slot);
        if (wall == entranceWall)
            continue;
        double r0 = 0;
        double z0 = 0;
        double r1 = 0;
        double z1 = 0;
        static_cast<const VEWall_Conical*>(wall)->GetEndPoints(r0, z0, r1, z1);
        const double length = std::hypot(r1 - r0, z1 - z0);
        // Checked before DistanceToSegment, which divides by the squared length.
        if (length == 0)
            throw m_closestWallTexts.segmentLengthZero;
        const double d = DistanceToSegment(rho, point.z, r0, z0, r1, z1, length);
        lengthSum += length;
        ++numSegments;
        if (d < distance) {
            distance = d;
            closest = wall;
        }
    }
    if (numSegments == 0)
        throw m_closestWallTexts.noSegments;
    // The entrance wall is left out of the mean as well as the search: others of length 1, 2 and 3
    // give 2. The check above keeps the divisor from being zero.
    meanLength = lengthSum / numSegments;
    return closest;
}
