#pragma once
// A sphere about the origin: the wall of a spherical-shell element. Its one
// node carries the radius in its first coordinate.

#include "engine/los/ve_wall.h"

class VEWall_Sphere : public VEWall {
public:
    static constexpr int kNumNodes = 1;

    VEWall_Sphere() : VEWall(kSphereWallType) {}

    void SetupWall(int wallIndex, const VEDatasetInterface* dataset, std::span<const int> nodeIndices);

    double GetRadius() const { return m_radius; }

    // Crossings with the sphere in the solver's root order. A touching line
    // does not cross; the line type is never applied.
    int FindIntersectionOfLineWithWall(const Line& line, bool unrestricted, double& t1,
                                       double& t2) const override;
    // A shell has no T-junctions: no overlapping wall, and distance 0.
    const VEWall* GetClosestOverlappingWallToPoint(const VEVector& point, double& distance,
                                                   double& meanSegmentLength) const override;
    double GetDistanceToClosestPointOnWall(const VEVector& point) const override;
    bool HasNodesInteriorToWallBoundsOf(const VEWall& other) const override;
    bool IsAlongAxis() const override { return m_isAlongAxis; }
    bool LineIsTangentToWall(const Line& line, int blockIndex, double t) const override;
    void SetupParamsForIntersectionTest() override;

private:
    double m_radius = -1;
    double m_radiusSquared = -1;
    bool m_isAlongAxis = false;
};
