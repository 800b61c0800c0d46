// T-junctions: finding the smaller walls that cover a one-sided wall, and
// recognising a crossing of one of them as a crossing already listed.

#include "engine/los/ve_wall.h"

#include <algorithm>
#include <cmath>

#include "engine/los/ve_dataset_interface.h"
#include "engine/los/volume_element_interface.h"

namespace {

// Crossings of an overlapping wall this close in t to a crossing of this
// wall are the same crossing.
constexpr double kSameCrossingTTolerance = 1e-4;

}  // namespace

int VEWall::IdentifyOverlappingWalls()
{
    std::vector<const VEWall*> everyWall;
    for (const WallListItem* item = ParentDataset().GetWallList().head(); item != nullptr; item = item->next) {
        if (item->wall == nullptr)
            throw "Exception thrown in VEWall::IdentifyOverlappingWalls:  pWall = NULL";
        everyWall.push_back(item->wall);
    }
    return IdentifyOverlappingWalls(everyWall);
}

// The overlapping walls are the other one-sided walls of the same block
// that lie on the same surface, face the opposite way and overlap this
// wall's bounds.
int VEWall::IdentifyOverlappingWalls(std::span<const VEWall* const> candidates)
{
    const VolumeElementInterface* element = m_ptrFirstAttachedVolElem;
    if (element == nullptr)
        throw "Exception thrown in VEWall::IdentifyOverlappingWalls:  pVE_1 = NULL";
    const VEVector outwardNormal = element->GetOutwardUnitNormalVector(m_wallIndex);
    const int block = element->GetBlockIndex();
    int numAdded = 0;
    for (const VEWall* candidate : candidates) {
        if (candidate == this || candidate->GetNumAttachedVolElems() != 1)
            continue;
        if (candidate->m_ptrFirstAttachedVolElem->GetBlockIndex() != block)
            continue;
        if (!WallIsCoAlignedAndOpposite(*candidate, outwardNormal))
            continue;
        if (!HasNodesInteriorToWallBoundsOf(*candidate) && !candidate->HasNodesInteriorToWallBoundsOf(*this))
            continue;
        m_overlappingWalls.push_back(candidate);
        ++numAdded;
    }
    return numAdded;
}

bool VEWall::WallIsCoAlignedAndOpposite(const VEWall& other, const VEVector& outwardUnitNormal) const
{
    if (!WallIsCoAligned(other))
        return false;
    if (other.m_ptrFirstAttachedVolElem == nullptr)
        throw "Exception thrown in VEWall::WallIsCoAlignedAndOpposite:  pVE_1 = NULL";
    const VEVector otherNormal =
        other.m_ptrFirstAttachedVolElem->GetOutwardUnitNormalVector(other.m_wallIndex);
    const double dotProduct = otherNormal.Dot(outwardUnitNormal);
    if (dotProduct > -0.999)
        return false;
    if (dotProduct < -1.001)
        throw "Bad value for <dotProductUnitNormals> in VEWall_Quad::WallIsCoAlignedAndOpposite";
    return true;
}

bool VEWall::IntersectsListedOverlappingWallAt(const Line& line,
                                               std::span<const LineWallIntersectionPt> crossings,
                                               double t) const
{
    if (!ParentDataset().GetOverlappingWallsFlag() || m_overlappingWalls.empty())
        return false;
    for (const VEWall* wall : m_overlappingWalls) {
        const bool listed = std::any_of(crossings.begin(), crossings.end(), [wall](const LineWallIntersectionPt& p) {
            return p.m_exitWall != nullptr && p.m_exitWall->m_wallIndex == wall->m_wallIndex;
        });
        if (!listed)
            continue;
        double t1 = 0;
        double t2 = 0;
        const int numCrossings = wall->FindIntersectionOfLineWithWall(line, true, t1, t2);
        if (numCrossings >= 1 && std::abs(t1 - t) < kSameCrossingTTolerance)
            return true;
        if (numCrossings == 2 && std::abs(t2 - t) < kSameCrossingTTolerance)
            return true;
    }
    return false;
}
