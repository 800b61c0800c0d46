#include "engine/los/ve_wall_conical.h"

#include <cmath>

#include "engine/los/ve_dataset_interface.h"
#include "engine/state/numeric_helpers.h"

namespace {

// Nodes this close to the axis put the whole wall on it.
constexpr double kAlongAxisRadius = 1e-14;
// A wall this close to the axis is never crossed.
constexpr double kOnAxisRadius = 1e-15;
// Values that stand for the infinite slope of an annulus and the missing
// apex of a cylinder.
constexpr double kInfiniteSlope = 2e30;
constexpr double kNoApex = 2e30;
constexpr double kCylinderApexAbove = 1e20;

// Crossings slightly beyond the wall's ends still count, so that a line
// through a shared edge crosses one of the two walls: annuli are widened
// in r, cones and cylinders in z.
double LowerAcceptedBound(double low, double relative, double span)
{
    return MinDouble(low - relative * MaxDouble(AbsValue(low), 0.001), low - 1e-6 * AbsValue(span));
}

double UpperAcceptedBound(double high, double relative, double span)
{
    return MaxDouble(high + relative * MaxDouble(AbsValue(high), 0.001), high + 1e-6 * AbsValue(span));
}

// Distance in the (r, z) plane from (R, Z) to the segment (r0, z0)-(r1, z1).
double DistanceToSegment(double R, double Z, double r0, double z0, double r1, double z1,
                         const char* zeroLengthText)
{
    const double lengthSq = Square(r1 - r0) + Square(z1 - z0);
    if (lengthSq == 0)
        throw zeroLengthText;
    const double s = ((z1 - z0) * (Z - z0) + (r1 - r0) * (R - r0)) / lengthSq;
    if (s < 0)
        return std::sqrt(Square(R - r0) + Square(Z - z0));
    if (s > 1)
        return std::sqrt(Square(R - r1) + Square(Z - z1));
    return std::sqrt(Square(R - (r0 + s * (r1 - r0))) + Square(Z - (z0 + s * (z1 - z0))));
}

}  // namespace

void VEWall_Conical::SetupWall(int wallIndex, const VEDatasetInterface* dataset,
                               std::span<const int> nodeIndices)
{
    StoreWallSetup(wallIndex, dataset, nodeIndices, kNumNodes);
    SetupParamsForIntersectionTest();
    m_isAlongAxis = m_r0 <= kAlongAxisRadius && m_r1 <= kAlongAxisRadius;
}

void VEWall_Conical::SetupParamsForIntersectionTest()
{
    const double tol = ParentDataset().GetLengthTolerance();
    const VEVector node0 = GetNodePosition(0);
    const VEVector node1 = GetNodePosition(1);
    m_r0 = node0.x;
    m_z0 = node0.y;
    m_r1 = node1.x;
    m_z1 = node1.y;
    m_rmin = MinDouble(m_r0, m_r1);
    m_rmax = MaxDouble(m_r0, m_r1);
    m_zmin = MinDouble(m_z0, m_z1);
    m_zmax = MaxDouble(m_z0, m_z1);
    m_dr = m_r0 - m_r1;
    m_dz = m_z0 - m_z1;
    if (AbsValue(m_dr) < tol) {
        m_slope = 0;
        m_apexPosition = kNoApex;
        m_offset = -m_r1;
    } else if (AbsValue(m_dz) < tol) {
        m_slope = kInfiniteSlope;
        m_apexPosition = m_z1;
        m_offset = m_z1 * kInfiniteSlope;
    } else {
        m_slope = m_dr / m_dz;
        m_apexPosition = m_z1 - m_dz * m_r1 / m_dr;
        m_offset = m_slope * m_apexPosition;
    }
    m_acceptedRmin = LowerAcceptedBound(m_rmin, 1e-4, m_dr);
    m_acceptedRmax = UpperAcceptedBound(m_rmax, 1e-4, m_dr);
    m_acceptedZmin = LowerAcceptedBound(m_zmin, 2e-5, m_dz);
    m_acceptedZmax = UpperAcceptedBound(m_zmax, 2e-5, m_dz);
    m_intersectionParamsAreSet = true;
}

void VEWall_Conical::GetEndPoints(double& r0, double& z0, double& r1, double& z1) const
{
    r0 = m_r0;
    z0 = m_z0;
    r1 = m_r1;
    z1 = m_z1;
}

bool VEWall_Conical::IsAnnulus() const
{
    return AbsValue(m_dz) < ParentDataset().GetLengthTolerance();
}

int VEWall_Conical::FindIntersectionOfLineWithWall(const Line& line, bool unrestricted, double& t1,
                                                   double& t2) const
{
    t1 = kRootNotFound;
    t2 = kRootNotFound;
    if (m_r0 <= kOnAxisRadius && m_r1 <= kOnAxisRadius)
        return 0;
    if (IsAnnulus())
        return FindIntersectionWithAnnulus(line, unrestricted, t1);
    return FindIntersectionWithCone(line, unrestricted, t1, t2);
}

// The plane z = z0, then the radius of the crossing. A ray meets it only
// ahead of its start; a segment is not cut off at its end.
int VEWall_Conical::FindIntersectionWithAnnulus(const Line& line, bool unrestricted, double& t1) const
{
    const Line::AxisProducts& x = line.GetAxisProducts(0);
    const Line::AxisProducts& y = line.GetAxisProducts(1);
    const Line::AxisProducts& z = line.GetAxisProducts(2);
    if (AbsValue(z.dir) < ParentDataset().GetLengthTolerance())
        return 0;
    const double t = (m_z0 - z.start) / z.dir;
    t1 = t;
    if (!unrestricted && line.GetLineType() == Line::kRay && t < 0)
        return 0;
    const double radius = std::sqrt(Square(x.start + t * x.dir) + Square(y.start + t * y.dir));
    return m_acceptedRmin <= radius && radius <= m_acceptedRmax ? 1 : 0;
}

// (x0 + t dx)^2 + (y0 + t dy)^2 = (slope (z0 + t dz) - offset)^2, roots in
// the solver's order, each kept when it lies within the wall's z range.
int VEWall_Conical::FindIntersectionWithCone(const Line& line, bool unrestricted, double& t1,
                                             double& t2) const
{
    const Line::AxisProducts& x = line.GetAxisProducts(0);
    const Line::AxisProducts& y = line.GetAxisProducts(1);
    const Line::AxisProducts& z = line.GetAxisProducts(2);
    const double m = m_slope * z.dir;
    const double w = m_slope * z.start - m_offset;
    double roots[2] = {0, 0};
    const int numRoots = SolveQuadratic(x.dirSq + y.dirSq - m * m, x.startDir + y.startDir - w * m,
                                        x.startSq + y.startSq - w * w, &roots[0], &roots[1]);
    const bool anyParameter = unrestricted || line.GetLineType() == Line::kUnboundedLine;
    int numAccepted = 0;
    for (int i = 0; i < numRoots; ++i) {
        const double t = roots[i];
        const double axial = z.start + t * z.dir;
        if ((anyParameter || t >= 0) && m_acceptedZmin <= axial && axial <= m_acceptedZmax) {
            (numAccepted == 0 ? t1 : t2) = t;
            ++numAccepted;
        }
    }
    return numAccepted;
}

const VEWall* VEWall_Conical::GetClosestOverlappingWallToPoint(const VEVector& point, double& distance,
                                                               double& meanSegmentLength) const
{
    const std::vector<const VEWall*>& walls = GetOverlappingWalls();
    if (walls.empty())
        throw "Exception thrown in VEWall_Conical::GetClosestOverlappingWallToPoint:  numSegments = 0.";
    const double R = std::sqrt(Square(point.x) + Square(point.y));
    const double Z = point.z;
    const VEWall* closest = nullptr;
    double smallest = 1e30;
    double lengthSum = 0;
    for (const VEWall* wall : walls) {
        // Overlapping walls lie on this wall's surface, so they are conical.
        const auto& segment = static_cast<const VEWall_Conical&>(*wall);
        const double d = DistanceToSegment(
            R, Z, segment.m_r0, segment.m_z0, segment.m_r1, segment.m_z1,
            "Exception thrown in VEWall_Conical::GetClosestOverlappingWallToPoint:  Segment length = 0.");
        lengthSum += std::sqrt(Square(segment.m_dr) + Square(segment.m_dz));
        if (d < smallest) {
            smallest = d;
            closest = wall;
        }
    }
    distance = smallest;
    meanSegmentLength = lengthSum / static_cast<double>(walls.size());
    return closest;
}

double VEWall_Conical::GetDistanceToClosestPointOnWall(const VEVector& point) const
{
    return DistanceToSegment(std::sqrt(Square(point.x) + Square(point.y)), point.z, m_r0, m_z0, m_r1, m_z1,
                             "Exception thrown in VEWall_Conical::GetDistanceToClosestPointOnWall:  Segment length = 0.");
}

int VEWall_Conical::GetProjectionAxisIndex() const
{
    return AbsValue(m_dr) <= AbsValue(m_dz) ? 1 : 0;
}

double VEWall_Conical::GetMinProjectedSegmentPos(int axis) const
{
    return axis == 0 ? m_rmin : m_zmin;
}

double VEWall_Conical::GetMaxProjectedSegmentPos(int axis) const
{
    return axis == 0 ? m_rmax : m_zmax;
}

// Along this wall's dominant axis, a node that the other wall does not
// share lies within the other's extent (widened by the length tolerance).
bool VEWall_Conical::HasNodesInteriorToWallBoundsOf(const VEWall& other) const
{
    const auto* segment = dynamic_cast<const VEWall_Conical*>(&other);
    if (segment == nullptr)
        return false;
    const double tol = ParentDataset().GetLengthTolerance();
    const bool axial = AbsValue(m_dz) >= AbsValue(m_dr);
    const double lo = (axial ? segment->m_zmin : segment->m_rmin) - tol;
    const double hi = (axial ? segment->m_zmax : segment->m_rmax) + tol;
    const double coordinates[kNumNodes] = {axial ? m_z0 : m_r0, axial ? m_z1 : m_r1};
    for (int i = 0; i < kNumNodes; ++i) {
        if (other.HasNode(GetNodeIndex(i)))
            continue;
        if (lo <= coordinates[i] && coordinates[i] <= hi)
            return true;
    }
    return false;
}

// The generating segment's normal in the (r, z) plane, laid into x and y.
// The line stays at the point's z, so it meets every cone and cylinder of
// the surface at the point itself; annuli are left to the nearest-wall
// fallback.
Line VEWall_Conical::GetLineNormalToWall(const VEVector& point) const
{
    const double norm = std::sqrt(1 + Square(m_slope));
    return Line(Line::kUnboundedLine, point, point + VEVector(-1 / norm, m_slope / norm, 0));
}

bool VEWall_Conical::LineIsTangentToWall(const Line& line, int blockIndex, double t) const
{
    return ElementGrazesWallAt(line, blockIndex, t);
}

bool VEWall_Conical::WallIsCoAligned(const VEWall& other) const
{
    const auto* segment = dynamic_cast<const VEWall_Conical*>(&other);
    if (segment == nullptr || m_isAlongAxis)
        return false;
    const double g = 10 * ParentDataset().GetLengthTolerance();
    if (AbsValue(m_apexPosition - segment->m_apexPosition) > 1000 * g)
        return false;
    if (m_apexPosition > kCylinderApexAbove && AbsValue(m_r1 - segment->m_r1) > g)
        return false;
    return AbsValue(m_slope - segment->m_slope) <= 10 * MaxDouble(1e-4 * AbsValue(m_slope), g);
}
