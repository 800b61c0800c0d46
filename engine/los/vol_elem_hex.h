#pragma once
// A hexahedron with six planar quadrilateral faces: the element of the
// planar, Cartesian and pie-slice grids. Faces may collapse (a prism).

#include "engine/los/volume_element.h"

class VEWall_Quad;

class VolElem_Hex : public VolumeElement {
public:
    static constexpr int kNumWalls = 6;

    explicit VolElem_Hex(VolumeElementDataset& dataset) : VolumeElement(dataset, kNumWalls) {}

    WallFaces GetWallFaces() const override;
    LineWallIntersectionPt GetExitIntPoint(const Line& line, const LineWallIntersectionPt& entrance,
                                           const VEWall* entranceWall) const override;
    // +1 the line leaves through the face, -1 it enters, 0 it lies in the
    // face's plane; whatever the crossing's t.
    int TestIfLineExitsThroughWall(const VEWall& wall, const Line& line) const;

protected:
    bool GetUnorientedNormal(const VEWall& wall, VEVector& normal, VEVector& pointOnWall) const override;
    const KindTexts& Texts() const override;

private:
    // When no face is crossed after the entrance: the line runs along the
    // entrance face, or it entered next to an edge.
    LineWallIntersectionPt GetExitWithoutCrossing(const Line& line, const LineWallIntersectionPt& entrance,
                                                  const VEWall* entranceWall) const;
    const VEWall_Quad* GetClosestWallToEntrancePt(const VEVector& point, const VEWall* entranceWall,
                                                  double& distance) const;
};
