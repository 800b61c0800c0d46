#include "engine/los/ve_wall_sphere.h"

#include <cmath>

#include "engine/los/ve_dataset_interface.h"
#include "engine/state/numeric_helpers.h"

namespace {

// A sphere this small is the centre point of the grid.
constexpr double kCentreRadius = 1e-10;
// Roots this close, relative to the grid size, are one touching point.
constexpr double kDistinctRootsFraction = 1e-15;

}  // namespace

void VEWall_Sphere::SetupWall(int wallIndex, const VEDatasetInterface* dataset,
                              std::span<const int> nodeIndices)
{
    StoreWallSetup(wallIndex, dataset, nodeIndices, kNumNodes);
    m_radius = GetNodePosition(0).x;
    m_isAlongAxis = m_radius <= kCentreRadius;
    SetupParamsForIntersectionTest();
}

void VEWall_Sphere::SetupParamsForIntersectionTest()
{
    m_radiusSquared = m_radius * m_radius;
    m_intersectionParamsAreSet = true;
}

// |S + t D|^2 = R^2 with a = |D|^2, half-coefficient S.D, c = |S|^2 - R^2.
int VEWall_Sphere::FindIntersectionOfLineWithWall(const Line& line, bool, double& t1, double& t2) const
{
    t1 = kRootNotFound;
    t2 = kRootNotFound;
    if (m_radius == 0)
        return 0;
    double root1 = 0;
    double root2 = 0;
    const int numRoots = SolveQuadratic(line.GetDirectionLengthSquared(), line.GetStartDotDirection(),
                                        line.GetStartLengthSquared() - m_radiusSquared, &root1, &root2);
    if (numRoots < 2)
        return 0;
    if (AbsValue(root1 - root2) < kDistinctRootsFraction * ParentDataset().GetCharacteristicSize())
        return 0;
    t1 = root1;
    t2 = root2;
    return 2;
}

const VEWall* VEWall_Sphere::GetClosestOverlappingWallToPoint(const VEVector&, double&, double&) const
{
    return nullptr;
}

double VEWall_Sphere::GetDistanceToClosestPointOnWall(const VEVector&) const
{
    return 0;
}

// Nested spheres cannot form T-junctions; a grid that claims one is refused.
bool VEWall_Sphere::HasNodesInteriorToWallBoundsOf(const VEWall&) const
{
    throw "Stopped in VEWall_Sphere::HasNodesInteriorToWallBoundsOf: T-Junctions in 1D not supported.";
}

bool VEWall_Sphere::LineIsTangentToWall(const Line& line, int blockIndex, double t) const
{
    return ElementGrazesWallAt(line, blockIndex, t);
}
