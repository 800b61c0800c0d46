#pragma once
// Rings about the z axis whose cross-section in the (r, z) plane is a
// quadrilateral (VolElem_QuadTorus) or a triangle (VolElem_TriTorus),
// bounded by conical walls: the elements of the cylindrical grids. The
// stored normal of a wall is its outward direction in the (r, z) plane,
// (n_r, n_z, 0).

#include "engine/los/volume_element.h"

class VolElem_Torus : public VolumeElement {
public:
    WallFaces GetWallFaces() const override;
    int TestIfExittingThisVE(const VEWall& wall, const Line& line, double t) const override;
    LineWallIntersectionPt GetExitIntPoint(const Line& line, const LineWallIntersectionPt& entrance,
                                           const VEWall* entranceWall) const override;

    // Texts of the nearest-wall search, with the kind's name in them.
    struct ClosestWallTexts {
        const char* segmentLengthZero;
        const char* noSegments;
    };

protected:
    // nearWallFactor: an entrance within this many mean side lengths of the
    // nearest wall leaves through it when no wall is crossed.
    VolElem_Torus(VolumeElementDataset& dataset, int numWalls, double nearWallFactor,
                  const ClosestWallTexts& closestWallTexts);

    bool GetUnorientedNormal(const VEWall& wall, VEVector& normal, VEVector& pointOnWall) const override;

private:
    // The wall other than the entrance wall nearest to the point in the
    // (r, z) plane, its distance and the mean length of the walls examined.
    const VEWall* GetClosestWallToEntrancePt(const VEVector& point, const VEWall* entranceWall, double& distance,
                                             double& meanLength) const;

    double m_nearWallFactor;
    const ClosestWallTexts& m_closestWallTexts;
};

class VolElem_QuadTorus : public VolElem_Torus {
public:
    static constexpr int kNumWalls = 4;
    explicit VolElem_QuadTorus(VolumeElementDataset& dataset);

protected:
    const KindTexts& Texts() const override;
};

class VolElem_TriTorus : public VolElem_Torus {
public:
    static constexpr int kNumWalls = 3;
    explicit VolElem_TriTorus(VolumeElementDataset& dataset);

protected:
    const KindTexts& Texts() const override;
};
