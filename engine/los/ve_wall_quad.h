#pragma once
// A planar quadrilateral: the face of a hexahedral element, or of a block's
// bounding box. Corners may coincide (a hexahedron collapsed to a prism);
// the face is then the triangle its distinct corners span.

#include <array>

#include "engine/los/ve_wall.h"

class VEWall_Quad : public VEWall {
public:
    static constexpr int kNumNodes = 4;

    VEWall_Quad() : VEWall(kQuadWallType) {}

    // A face of the grid: corners are the dataset's nodes.
    void SetupWall(int wallIndex, const VEDatasetInterface* dataset, std::span<const int> nodeIndices);
    // A face outside any grid (a bounding box), from its corner positions.
    // It answers crossing and tangency queries only.
    void SetupWall(int wallIndex, const std::array<VEVector, kNumNodes>& corners);

    const std::array<VEVector, kNumNodes>& GetCornerPositions() const { return m_corners; }
    VEVector GetSide01Vector() const { return m_side01; }
    VEVector GetSide02Vector() const { return m_side02; }
    const VEVector& GetUnitNormal() const { return m_unitNormal; }
    double GetPlaneConstant() const { return m_planeConstant; }
    // 1 x, 2 y, 3 z: the coordinate dropped for in-plane tests.
    int GetProjectionAxis() const { return m_projectionAxis; }
    int GetNumCoincidentNodes() const { return m_numCoincidentNodes; }
    // Number of distinct corner positions; their node indices, in corner
    // order, fill `nodeIndices`, the rest -1.
    int GetDistinctNodes(std::array<int, kNumNodes>& nodeIndices) const;

    int FindIntersectionOfLineWithWall(const Line& line, bool unrestricted, double& t1,
                                       double& t2) const override;
    // Distance to the plane.
    double GetDistanceToClosestPointOnWall(const VEVector& point) const override;
    // The nearest overlapping plane; no mean segment length is written.
    const VEWall* GetClosestOverlappingWallToPoint(const VEVector& point, double& distance,
                                                   double& meanSegmentLength) const override;
    double GetMaxProjectedSegmentPos(int axis) const override;
    double GetMinProjectedSegmentPos(int axis) const override;
    int GetProjectionAxisIndex() const override;
    bool HasNodesInteriorToWallBoundsOf(const VEWall& other) const override;
    bool IsAlongAxis() const override { return false; }
    Line GetLineNormalToWall(const VEVector& point) const override;
    using VEWall::LineIsTangentToWall;
    // The line lies in the wall's plane.
    bool LineIsTangentToWall(const Line& line) const;
    void SetupParamsForIntersectionTest() override;
    bool WallIsCoAligned(const VEWall& other) const override;

    // Edges crossed by a line lying in the wall's plane, and the largest
    // parameter among their crossings.
    int FindIntersectionsOfLineWithWallEdges(const Line& line, double& tLargest) const;
    // Whether the line S + t D crosses the edge A-B; t >= 0 is the distance
    // from S in units of |D|.
    int FindIntersectionOfLineWithWallEdge(const VEVector& start, const VEVector& direction,
                                           const VEVector& edgeStart, const VEVector& edgeEnd,
                                           double& t) const;

private:
    void CountDistinctCorners();
    int GetNumDistinctCorners() const { return kNumNodes - m_numCoincidentNodes; }
    bool PointIsInWall(const VEVector& point) const;

    std::array<VEVector, kNumNodes> m_corners;
    // Corner slots of the distinct positions, in corner order; -1 beyond.
    std::array<int, kNumNodes> m_distinctCorners = {-1, -1, -1, -1};
    int m_numCoincidentNodes = 0;
    VEVector m_unitNormal = {0, 0, -1};
    double m_planeConstant = 0;
    VEVector m_side01;
    VEVector m_side02;
    VEVector m_side03;
    double m_firstDeterminant = 0;
    double m_secondDeterminant = 0;
    double m_firstArea = 0;
    double m_secondArea = 0;
    int m_projectionAxis = 1;
};
