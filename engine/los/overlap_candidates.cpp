#include "engine/los/overlap_candidates.h"

#include <algorithm>
#include <cmath>

#include "engine/los/ve_wall_conical.h"
#include "engine/los/ve_wall_quad.h"
#include "engine/los/volume_element_interface.h"
#include "engine/los/wall_list_item.h"
#include "workspace/linked_list.h"

namespace {

// Apex positions beyond this belong to cylinders (no apex).
constexpr double kCylinderApexAbove = 1e20;
// Outward normals of overlapping walls are opposite within this.
constexpr double kOppositeNormals = -0.999;

}  // namespace

// Planes by their signed distance along the outward normal (opposite faces
// of one plane have opposite keys); cylinders by radius; other surfaces of
// revolution by the position of their apex.
OverlapCandidates::Entry OverlapCandidates::MakeEntry(const VEWall& wall, Surface& surface)
{
    const VolumeElementInterface* element = wall.GetFirstAttachedVolElem();
    const VEVector outward = element->GetOutwardUnitNormalVector(wall.GetWallIndex());
    if (wall.GetWallType() == VEWall::kQuadWallType) {
        const auto& face = static_cast<const VEWall_Quad&>(wall);
        const double sign = face.GetUnitNormal().Dot(outward) >= 0 ? 1.0 : -1.0;
        surface = kPlane;
        return {sign * face.GetPlaneConstant(), outward, &wall};
    }
    const auto& revolved = static_cast<const VEWall_Conical&>(wall);
    if (revolved.GetApexPosition() > kCylinderApexAbove) {
        double r0 = 0;
        double z0 = 0;
        double r1 = 0;
        double z1 = 0;
        revolved.GetEndPoints(r0, z0, r1, z1);
        surface = kCylinder;
        return {r1, outward, &wall};
    }
    surface = kOtherRevolved;
    return {revolved.GetApexPosition(), outward, &wall};
}

OverlapCandidates::OverlapCandidates(const LinkedList<WallListItem>& walls, double lengthTolerance)
    : m_lengthTolerance(lengthTolerance)
{
    for (const WallListItem* item = walls.head(); item != nullptr; item = item->next) {
        const VEWall* wall = item->wall;
        if (wall == nullptr || wall->GetNumAttachedVolElems() != 1)
            continue;
        if (wall->GetWallType() != VEWall::kQuadWallType && wall->GetWallType() != VEWall::kConicalWallType)
            continue;
        Surface surface = kPlane;
        const Entry entry = MakeEntry(*wall, surface);
        m_entries[surface].push_back(entry);
    }
    for (auto& entries : m_entries)
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
}

double OverlapCandidates::Window(Surface surface) const
{
    const double g = 10 * m_lengthTolerance;
    switch (surface) {
    case kPlane:
        return m_lengthTolerance;
    case kCylinder:
        return g;
    default:
        return 1000 * g;
    }
}

std::vector<const VEWall*> OverlapCandidates::For(const VEWall& wall) const
{
    std::vector<const VEWall*> found;
    if (wall.GetWallType() != VEWall::kQuadWallType && wall.GetWallType() != VEWall::kConicalWallType)
        return found;
    Surface surface = kPlane;
    const Entry self = MakeEntry(wall, surface);
    const double target = surface == kPlane ? -self.key : self.key;
    const double window = Window(surface);
    const std::vector<Entry>& entries = m_entries[surface];
    auto it = std::lower_bound(entries.begin(), entries.end(), target - window,
                               [](const Entry& e, double key) { return e.key < key; });
    for (; it != entries.end() && it->key <= target + window; ++it) {
        if (it->wall != &wall && it->outwardNormal.Dot(self.outwardNormal) <= kOppositeNormals)
            found.push_back(it->wall);
    }
    std::sort(found.begin(), found.end(),
              [](const VEWall* a, const VEWall* b) { return a->GetWallIndex() < b->GetWallIndex(); });
    return found;
}
