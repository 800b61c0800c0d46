/*
 * Finds the walls that might cover a given one-sided wall without comparing it with the whole
 * grid. The constructor turns each one-sided quad or conical wall into an entry, files it in a
 * hash cell by kind of surface and key, and sorts every cell by the start of the extent. For
 * builds the same kind of entry for the wall asked about and searches the cells around its target
 * key. Its result is a list of candidates; the exact overlap test is left to the caller.
 */
#include "engine/los/overlap_candidates.h"

#include <algorithm>
#include <cmath>

#include "engine/los/grid_setup_loops.h"
#include "engine/los/ve_wall_conical.h"
#include "engine/los/ve_wall_quad.h"
#include "engine/los/volume_element_interface.h"
#include "engine/los/wall_list_item.h"
#include "workspace/linked_list.h"

namespace {

// Apex positions beyond this belong to cylinders (no apex).
constexpr double kCylinderApexAbove = 1e20;
// Slopes beyond this belong to annuli.
constexpr double kAnnulusSlopeAbove = 1e20;
// Outward normals of overlapping walls are opposite within this.
constexpr double kOppositeNormals = -0.999;
constexpr int kRadialAxis = 0;
constexpr int kAxialAxis = 1;

}  // namespace

// Planes by their signed distance along the outward normal (opposite faces
// of one plane have opposite keys); cylinders by radius, placed by z;
// annuli by z, placed by radius; other cones by the position of the apex.
OverlapCandidates::Entry OverlapCandidates::MakeEntry(const VEWall& wall, Surface& surface) const
{
    // The outward direction is that of the first attached element, so the wall must have one.
    const VolumeElementInterface* element = wall.GetFirstAttachedVolElem();
    const VEVector outward = element->GetOutwardUnitNormalVector(wall.GetWallIndex());
    if (wall.GetWallType() == VEWall::kQuadWallType) {
        const auto& face = static_cast<const VEWall_Quad&>(wall);
        // On the plane x = 5, a face whose outward normal points to +x gets the key 5 and the face
        // opposite it gets -5, whichever way their stored unit normals point.
        const double sign = face.GetUnitNormal().Dot(outward) >= 0 ? 1.0 : -1.0;
        surface = kPlane;
        return {sign * face.GetPlaneConstant(), 0, 0, outward, &wall};
    }
    const auto& revolved = static_cast<const VEWall_Conical&>(wall);
    // Tested before the slope, so a wall with its apex beyond the limit is filed as a cylinder
    // whatever its slope.
    if (revolved.GetApexPosition() > kCylinderApexAbove) {
        double r0 = 0;
        double z0 = 0;
        double r1 = 0;
        double z1 = 0;
        revolved.GetEndPoints(r0, z0, r1, z1);
        surface = kCylinder;
        return {r1, revolved.GetMinProjectedSegmentPos(kAxialAxis), revolved.GetMaxProjectedSegmentPos(kAxialAxis),
                outward, &wall};
    }
    if (revolved.GetSlope() > kAnnulusSlopeAbove) {
        surface = kAnnulus;
        return {revolved.GetApexPosition(), revolved.GetMinProjectedSegmentPos(kRadialAxis),
                revolved.GetMaxProjectedSegmentPos(kRadialAxis), outward, &wall};
    }
    surface = kCone;
    // Cones get the extent 0 to 0, so the extent test passes for all of them and only key and
    // normal decide.
    return {revolved.GetApexPosition(), 0, 0, outward, &wall};
}

double OverlapCandidates::Window(Surface surface) const
{
    // The tolerance must be above 0, since CellOf divides by the window. With 1e-6 the windows are
    // 1e-6 for planes, 1e-5 for cylinders and 1e-2 for annuli and cones.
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

long long OverlapCandidates::CellOf(double key, Surface surface) const
{
    // Rounding down keeps cells equally wide across zero: keys of -0.5 and 0.5 windows go to cells
    // -1 and 0, where truncation would put both in 0.
    return static_cast<long long>(std::floor(key / Window(surface)));
}

OverlapCandidates::OverlapCandidates(const LinkedList<WallListItem>& walls, double lengthTolerance,
                                     abort_poll& poll)
    : m_lengthTolerance(lengthTolerance)
{
    for (const WallListItem* item = walls.head(); item != nullptr; item = item->next) {
        grid_setup::StopIfRequested(poll);
        const VEWall* wall = item->wall;
        if (wall == nullptr || wall->GetNumAttachedVolElems() != 1)
            continue;
        if (wall->GetWallType() != VEWall::kQuadWallType && wall->GetWallType() != VEWall::kConicalWallType)
            continue;
        Surface surface = kPlane;
        const Entry entry = MakeEntry(*wall, surface);
        Cell& cell = m_cells[surface][CellOf(entry.key, surface)];
        cell.entries.push_back(entry);
        // CollectFrom needs the longest extent of the cell to know how far back to start.
        cell.longest = std::max(cell.longest, entry.hi - entry.lo);
    }
    for (Cells& cells : m_cells)
        for (auto& [key, cell] : cells)
            std::sort(cell.entries.begin(), cell.entries.end(), [&poll](const Entry& a, const Entry& b) {
                // The walls of a plane may be most of the grid's.
                grid_setup::StopIfRequested(poll);
                return a.lo < b.lo;
            });
}

std::vector<const VEWall*> OverlapCandidates::For(const VEWall& wall) const
{
    std::vector<const VEWall*> found;
    if (wall.GetWallType() != VEWall::kQuadWallType && wall.GetWallType() != VEWall::kConicalWallType)
        return found;
    Surface surface = kPlane;
    const Entry self = MakeEntry(wall, surface);
    // A face lying against this one on the same plane has the opposite key; on the other surfaces
    // both sides share one key.
    const double target = surface == kPlane ? -self.key : self.key;
    const double window = Window(surface);
    const Cells& cells = m_cells[surface];
    // Keys within one window of the target can lie in neighbouring cells. In units of the window,
    // a target of 2.5 reaches from 1.5 to 3.5 and so takes cells 1, 2 and 3.
    for (long long c = CellOf(target - window, surface); c <= CellOf(target + window, surface); ++c) {
        const auto cell = cells.find(c);
        if (cell != cells.end())
            CollectFrom(cell->second, self, target, surface, found);
    }
    // Cells and extents yield the walls in another order; sorting by index makes the result
    // independent of both.
    std::sort(found.begin(), found.end(),
              [](const VEWall* a, const VEWall* b) { return a->GetWallIndex() < b->GetWallIndex(); });
    return found;
}

// The walls of the cell on the target surface whose extent meets the
// wall's, widened by the tolerance of the overlap test.
void OverlapCandidates::CollectFrom(const Cell& cell, const Entry& self, double target, Surface surface,
                                    std::vector<const VEWall*>& found) const
{
    const double slack = 2 * m_lengthTolerance;
    const double window = Window(surface);
    // A wall starting before this bound ends before self begins, even at the longest extent. For
    // self from 10 to 12, a longest of 4 and no slack, the scan starts at 6; a wall from 5 to 9
    // could not reach 10.
    auto it = std::lower_bound(cell.entries.begin(), cell.entries.end(), self.lo - cell.longest - slack,
                               [](const Entry& e, double lo) { return e.lo < lo; });
    // Entries ascend by lo, so the first one starting beyond self ends the scan.
    for (; it != cell.entries.end() && it->lo <= self.hi + slack; ++it) {
        // Long and short walls share a cell, so the far end is checked one by one; the key is too,
        // because the outer cells reach beyond the window.
        if (it->wall == self.wall || it->hi < self.lo - slack || std::abs(it->key - target) > window)
            continue;
        // The normals may be up to about 2.6 degrees away from exactly opposite.
        if (it->outwardNormal.Dot(self.outwardNormal) <= kOppositeNormals)
            found.push_back(it->wall);
    }
}
