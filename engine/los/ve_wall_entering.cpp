// Stepping from the element a line leaves into the element it enters,
// across a shared wall or a T-junction.

#include "engine/los/ve_wall.h"
#include "engine/los/volume_element_interface.h"

namespace {

// A normal line that misses every overlapping wall still settles on the
// nearest one when it lies within this fraction of their mean length.
constexpr double kNearestOverlappingWallFraction = 0.05;

}  // namespace

VolumeElementInterface* VEWall::GetVolElemBeingEntered(const VolumeElementInterface* elementLeft,
                                                       const Line& line,
                                                       LineWallIntersectionPt& crossing,
                                                       bool wallBoundsBlock) const
{
    const int numAttached = GetNumAttachedVolElems();
    if (numAttached == 2) {
        crossing.m_entranceWall = crossing.m_exitWall;
        return GetOtherAttachedVolElem(elementLeft);
    }
    if (numAttached != 1)
        throw "Stopped in VEWall::GetVolElemBeingEntered:  numAttachedVolElems should be 1 or 2";
    if (elementLeft != m_ptrFirstAttachedVolElem)
        throw "Stopped in VEWall::GetVolElemBeingEntered:  pVolElemExitted != m_ptrFirstAttachedVolElem.";
    if (wallBoundsBlock) {
        crossing.m_entranceWall = crossing.m_exitWall;
        return nullptr;
    }
    // A T-junction face: the line goes on into the element behind whichever
    // of the smaller faces covers the crossing.
    if (m_overlappingWalls.empty())
        throw "Stopped in VEWall::GetVolElemBeingEntered:  numOverlappingWalls <= 0.";
    const VEVector point = line.GetPointAtParameter(crossing.m_tValue);
    const Line normalLine = GetLineNormalToWall(point);
    const VEWall* entered = FindOverlappingWall(normalLine, point);
    if (entered == nullptr)
        throw "Stopped in VEWall::GetVolElemBeingEntered:  pOverlappingWallIntersected == NULL.";
    crossing.m_entranceWall = entered;
    return entered->m_ptrFirstAttachedVolElem;
}

const VEWall* VEWall::FindOverlappingWall(const Line& normalLine, const VEVector& point) const
{
    for (const VEWall* wall : m_overlappingWalls) {
        double t1 = 0;
        double t2 = 0;
        if (wall->FindIntersectionOfLineWithWall(normalLine, true, t1, t2) > 0)
            return wall;
    }
    // A kind that answers nothing leaves these values, which never pass.
    double distance = 1e30;
    double meanSegmentLength = 0;
    const VEWall* nearest = GetClosestOverlappingWallToPoint(point, distance, meanSegmentLength);
    if (kNearestOverlappingWallFraction * meanSegmentLength >= distance)
        return nearest;
    throw "Exception thrown in VEWall::FindOverlappingWall:  nIntPts == 0";
}
