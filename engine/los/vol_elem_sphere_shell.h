#pragma once
// A spherical shell about the origin between two spherical walls: the
// element of the spherical grid. The stored normal of a wall is +1 (outer
// sphere) or -1 (inner sphere) in its first component.

#include "engine/los/volume_element.h"

class VolElem_SphereShell : public VolumeElement {
public:
    static constexpr int kNumWalls = 2;

    explicit VolElem_SphereShell(VolumeElementDataset& dataset) : VolumeElement(dataset, kNumWalls) {}

    WallFaces GetWallFaces() const override;
    int TestIfExittingThisVE(const VEWall& wall, const Line& line, double t) const override;
    LineWallIntersectionPt GetExitIntPoint(const Line& line, const LineWallIntersectionPt& entrance,
                                           const VEWall* entranceWall) const override;

protected:
    bool GetUnorientedNormal(const VEWall& wall, VEVector& normal, VEVector& pointOnWall) const override;
    const KindTexts& Texts() const override;
};
