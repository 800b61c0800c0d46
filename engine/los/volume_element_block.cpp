/*
 * Bounds one block of the grid and finds where a line crosses its boundary. Set-up has an order:
 * the block's numbers and dataset come first, then its bounding walls are listed, and last the box
 * is measured from the nodes of those walls, so a wall added later would not be covered by it. A
 * query tries the line against the bounding walls, gathers the crossings in the caller's array
 * without duplicates, sorts them by t and trims them to an even number. Node positions and
 * tolerances are read from the dataset, which must outlive the block.
 */
#include "engine/los/volume_element_block.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <span>

#include "engine/los/grid_setup_loops.h"
#include "engine/los/ve_wall_quad.h"
#include "engine/los/spatial_grid_mesh.h"
#include "engine/los/volume_element_dataset.h"
#include "engine/state/numeric_helpers.h"

namespace {

// Stands beyond any coordinate of the grid, so the first node read replaces it in each minimum and
// maximum.
constexpr double kSearchStart = 1e30;

// Three crossings become four (the middle one twice: the line leaves and
// re-enters the block there), one becomes none, and five to eight lose the
// later point of the closest adjacent pair until four remain.
int ReduceToPairs(int n, VolumeElementBlock::BoundaryPts& points)
{
    // A lone crossing has no partner to pair with. It stays in the array, so callers must go by
    // the returned count.
    if (n == 1)
        return 0;
    // Crossings at t = 1, 2, 5 become 1, 2, 2, 5, giving the pairs 1-2 and 2-5. The last point
    // moves first, because its slot is overwritten next.
    if (n == 3) {
        points[3] = points[2];
        points[2] = points[1];
        return 4;
    }
    // Relies on the points being sorted by t. For t = 0, 1, 1.5, 4, 6 the smallest gap is 0.5, so
    // 1.5 goes and 0, 1, 4, 6 remain; of equal gaps the earliest is taken.
    while (n > 4) {
        int closest = 0;
        for (int i = 1; i + 1 < n; ++i) {
            if (points[static_cast<std::size_t>(i + 1)].m_tValue - points[static_cast<std::size_t>(i)].m_tValue <
                points[static_cast<std::size_t>(closest + 1)].m_tValue - points[static_cast<std::size_t>(closest)].m_tValue)
                closest = i;
        }
        for (int i = closest + 1; i + 1 < n; ++i)
            points[static_cast<std::size_t>(i)] = points[static_cast<std::size_t>(i + 1)];
        points[static_cast<std::size_t>(n - 1)] = LineWallIntersectionPt();
        --n;
    }
    return n;
}

}  // namespace

void VolumeElementBlock::Setup(int blockIndex, const VolumeElementDataset* dataset, int numVolElements,
                               int minVolElemIndex, int maxVolElemIndex, int numNodesPerElement)
{
    m_blockIndex = blockIndex;
    m_vedsParent = dataset;
    m_numVolElementsInBlock = numVolElements;
    m_minVolElemIndex = minVolElemIndex;
    m_maxVolElemIndex = maxVolElemIndex;
    m_numNodesPerElementInBlock = numNodesPerElement;
}

void VolumeElementBlock::SetupBoundingVolumeForBlock(abort_poll& poll)
{
    switch (m_vedsParent->GetGeometryType()) {
    case 111:
    case 211:
    case 212:
    case 311:
        SetupBlkBoundingVolFor123DCartesian(poll);
        break;
    case 121:
    case 221:
        SetupBlkBoundingVolFor2DCylRZ(poll);
        break;
    case 131:
        SetupBlkBoundingVolFor1DSphere(poll);
        break;
    default:
        throw "Exception thrown in VolumeElementBlock::SetupBoundingVolumeForBlock:  Bad Value for GeometryType";
    }
}

template <class Visit>
void VolumeElementBlock::ForEachBoundingNodePosition(abort_poll& poll, const Visit& visit) const
{
    for (const VEWall* wall : m_boundingWalls) {
        grid_setup::StopIfRequested(poll);
        for (int i = 0; i < wall->GetNumNodes(); ++i)
            visit(m_vedsParent->GetNodePosition(wall->GetNodeIndex(i)));
    }
}

// A node's x is its radius here, so the largest one gives a cube about the origin: nodes at 2 and
// 5 give -5 to 5 on each axis.
void VolumeElementBlock::SetupBlkBoundingVolFor1DSphere(abort_poll& poll)
{
    double radius = -kSearchStart;
    ForEachBoundingNodePosition(poll, [&](const VEVector& p) { radius = MaxDouble(radius, p.x); });
    m_boundingVolume = std::make_unique<BlockBoundingBox>(-radius, radius, -radius, radius, -radius, radius);
}

// The section's nodes hold radius in x and axial position in y. Revolving them about the axis
// makes the radius the half-width in both x and y, while the nodes' y range becomes the box's z
// range.
void VolumeElementBlock::SetupBlkBoundingVolFor2DCylRZ(abort_poll& poll)
{
    double radius = -kSearchStart;
    double zmin = kSearchStart;
    double zmax = -kSearchStart;
    ForEachBoundingNodePosition(poll, [&](const VEVector& p) {
        radius = MaxDouble(radius, p.x);
        zmin = MinDouble(zmin, p.y);
        zmax = MaxDouble(zmax, p.y);
    });
    m_boundingVolume = std::make_unique<BlockBoundingBox>(-radius, radius, -radius, radius, zmin, zmax);
}

void VolumeElementBlock::SetupBlkBoundingVolFor123DCartesian(abort_poll& poll)
{
    VEVector lo(kSearchStart, kSearchStart, kSearchStart);
    VEVector hi(-kSearchStart, -kSearchStart, -kSearchStart);
    ForEachBoundingNodePosition(poll, [&](const VEVector& p) {
        lo = VEVector(MinDouble(lo.x, p.x), MinDouble(lo.y, p.y), MinDouble(lo.z, p.z));
        hi = VEVector(MaxDouble(hi.x, p.x), MaxDouble(hi.y, p.y), MaxDouble(hi.z, p.z));
    });
    m_boundingVolume = std::make_unique<BlockBoundingBox>(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z);
}

// Before the box is set up the answer is false, as for a line that misses.
bool VolumeElementBlock::LineIntersectsBoundingVolume(const Line& line) const
{
    return m_boundingVolume != nullptr && m_boundingVolume->LineIntersectsBox(line);
}

int VolumeElementBlock::GetIntersectionOfLineWithBlockBoundary(const Line& line, BoundaryPts& points) const
{
    int n = 0;
    for (const VEWall* wall : m_boundingWalls) {
        const bool planar = wall->GetWallType() == VEWall::kQuadWallType;
        // A planar wall can be tested for tangency from the line alone, before any crossing is
        // sought. A curved wall needs the crossing's t, so its test waits until one is found.
        if (planar && static_cast<const VEWall_Quad*>(wall)->LineIsTangentToWall(line))
            continue;
        double t1 = kRootNotFound;
        double t2 = kRootNotFound;
        const int k = wall->FindIntersectionOfLineWithWall(line, true, t1, t2);
        // Puts the earlier root first, so that the tangency test below is made at the earlier
        // crossing.
        if (k == 2 && t2 < t1)
            std::swap(t1, t2);
        if (!planar && k > 0 && wall->LineIsTangentToWall(line, m_blockIndex, t1))
            continue;
        if (k >= 1)
            AddBoundaryPoint(*wall, line, t1, n, points);
        if (k == 2)
            AddBoundaryPoint(*wall, line, t2, n, points);
    }
    // Only the first n entries are set. The pairing needs ascending t, and equal values keep the
    // order of their walls.
    std::stable_sort(points.begin(), points.begin() + n,
                     [](const LineWallIntersectionPt& a, const LineWallIntersectionPt& b) {
                         return a.m_tValue < b.m_tValue;
                     });
    return ReduceToPairs(n, points);
}

void VolumeElementBlock::AddBoundaryPoint(const VEWall& wall, const Line& line, double t, int& n,
                                          BoundaryPts& points) const
{
    // A line through an edge shared by two bounding walls meets both at nearly the same t; only
    // the first is kept, or the pairing would shift by one.
    if (CountDuplicateIntersectionPoints(t, n, points) > 0)
        return;
    if (wall.IntersectsListedOverlappingWallAt(line, std::span<const LineWallIntersectionPt>(points.data(), n), t))
        return;
    // Stops the ninth distinct crossing before it is written past the array's eight slots.
    if (n > kMaxBoundaryPts - 1)
        throw "Exception thrown in VolumeElementBlock::GetIntersectionOfLineWithBlockBoundary:  nIntPtsTotal > 7";
    LineWallIntersectionPt& point = points[static_cast<std::size_t>(n)];
    point = LineWallIntersectionPt();
    point.m_tValue = t;
    // Whether the point is an entrance or an exit depends on its place after sorting, so the wall
    // is entered in both roles.
    point.m_exitWall = &wall;
    point.m_entranceWall = &wall;
    point.m_highTVolElemIndex = -1;
    ++n;
}

int VolumeElementBlock::CountDuplicateIntersectionPoints(double t, int n, const BoundaryPts& points) const
{
    if (m_vedsParent->GetInputType() == kUniformCellInputType)
        return 0;
    const double tolerance = m_vedsParent->GetDuplicateTolerance();
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (std::abs(points[static_cast<std::size_t>(i)].m_tValue - t) < tolerance)
            ++count;
    }
    return count;
}

void VolumeElementBlock::DumpParams(std::ostream& out) const
{
    out << "Block Parameters for Block index = " << m_blockIndex << '\n';
    out << "   m_numVolElementsInBlock     = " << m_numVolElementsInBlock << '\n';
    out << "   m_minVolElemIndex           = " << m_minVolElemIndex << '\n';
    out << "   m_maxVolElemIndex           = " << m_maxVolElemIndex << '\n';
    out << "   m_numNodesPerElementInBlock = " << m_numNodesPerElementInBlock << '\n';
    out << "   m_vedsParent                = " << static_cast<const void*>(m_vedsParent) << '\n';
    out << "   Indices of Bounding Walls for Block: " << '\n' << "   ";
    int written = 0;
    for (const VEWall* wall : m_boundingWalls) {
        out << "   " << wall->GetWallIndex();
        if (++written % 10 == 0)
            out << '\n' << "   ";
    }
    out << '\n';
}
