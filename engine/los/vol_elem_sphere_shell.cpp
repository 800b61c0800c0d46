/*
 * Finds where a line leaves the shell between two spheres about the origin. The stored normals
 * hold only a sign along the radius, so TestIfExittingThisVE rebuilds the real direction at each
 * crossing point. GetExitIntPoint feeds every root of both spheres through the base class's
 * TestAndSaveExitPoint, which keeps the nearest true exit.
 */
#include "engine/los/vol_elem_sphere_shell.h"

#include <array>

#include "engine/los/line.h"
#include "engine/los/ve_wall_sphere.h"
#include "engine/state/numeric_helpers.h"

namespace {

const VolumeElement::KindTexts kSphereShellTexts = {
    "Exception thrown in VolElem_SphereShell::SetOutwardUnitNormalParams:  dotProduct = zero",
    "Exception thrown in VolElem_SphereShell::GetOutwardUnitNormalVector:  i = numWalls",
    "Exception thrown in VolElem_SphereShell::GetExitPoint:  nIntPtsTotal == 0",
    "Exception thrown in VolElem_SphereShell::GetExitPoint:  nIntPtsTotal == 0",
};

}  // namespace

const VolumeElement::KindTexts& VolElem_SphereShell::Texts() const { return kSphereShellTexts; }

VolumeElement::WallFaces VolElem_SphereShell::GetWallFaces() const
{
    WallFaces faces;
    for (int i = 0; i < kNumWalls; ++i) {
        WallFace face{VEWall::kSphereWallType, {}};
        face.nodes.push_back(GetNodeIndex(i));
        faces.push_back(face);
    }
    return faces;
}

bool VolElem_SphereShell::GetUnorientedNormal(const VEWall& wall, VEVector& normal, VEVector& pointOnWall) const
{
    // The radius is treated as a position on the x axis, where the nodes also lie. With radii 1
    // and 3 the centroid is at 2, so the base class flips the normal of the inner sphere to -1 and
    // leaves the outer at +1.
    normal = VEVector(1, 0, 0);
    pointOnWall = VEVector(static_cast<const VEWall_Sphere&>(wall).GetRadius(), 0, 0);
    return true;
}

int VolElem_SphereShell::TestIfExittingThisVE(const VEWall& wall, const Line& line, double t) const
{
    const VEVector p = line.GetPointAtParameter(t);
    const double distance = p.Length();
    const double sign = GetOutwardUnitNormalVector(wall.GetWallIndex()).x;
    // Scales the position to a unit radial vector and applies the sign: (0,0,2) on the inner
    // sphere gives (0,0,-1). The origin has no radial direction, so the z axis stands in and
    // avoids a division by zero.
    const VEVector normal = distance > 0 ? p * (sign / distance) : VEVector(0, 0, 1);
    const double d = normal.Dot(line.GetDirectionVector());
    if (d > 0)
        return 1;
    return d < 0 ? -1 : 0;
}

// As the rings, but a shell never looks for a nearest wall: without an
// exit it leaves at the farthest crossing of its other wall.
LineWallIntersectionPt VolElem_SphereShell::GetExitIntPoint(const Line& line, const LineWallIntersectionPt& entrance,
                                                            const VEWall* entranceWall) const
{
    const double tEnt = entrance.m_tValue;
    double tExit = 1e30;
    const VEWall* best = nullptr;
    int numCrossings = 0;
    double tLargest = -1e30;
    const VEWall* largestWall = nullptr;
    for (int slot = 0; slot < GetNumAttachedWalls(); ++slot) {
        const VEWall& wall = *GetAttachedWall(slot);
        double ts[2] = {kRootNotFound, kRootNotFound};
        // The entrance wall is tested too, because a line can enter and leave through the same
        // outer sphere. The test against tEnt drops the entrance root.
        const int k = wall.FindIntersectionOfLineWithWall(line, false, ts[0], ts[1]);
        numCrossings += k;
        for (int i = 0; i < k; ++i) {
            best = TestAndSaveExitPoint(wall, best, line, ts[i], tEnt, tExit);
            if (&wall != entranceWall && ts[i] > tLargest) {
                tLargest = ts[i];
                largestWall = &wall;
            }
        }
    }
    if (best != nullptr)
        return MakeExitPoint(tExit, best);
    if (numCrossings > 0)
        return MakeExitPoint(MaxDouble(tLargest, tEnt), largestWall);
    // Throws the bare text rather than a ReportedGridFailure, so a handler for that type does not
    // catch this case.
    throw Texts().noExitPointThrown;
}
