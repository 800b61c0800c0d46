#pragma once
// One element block of the grid: a range of consecutive elements, the
// walls on its boundary and the box that bounds it. A line meets a block
// first at its boundary: the crossings found here are paired into the
// entrances and exits that the walk through the elements starts from.

#include <array>
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <vector>

#include "engine/los/block_bounding_box.h"
#include "engine/los/line_wall_intersection_pt.h"

class Line;
class VEWall;
class VolumeElementDataset;
class abort_poll;

class VolumeElementBlock {
public:
    // Boundary crossings one block can give a line before they are reduced.
    static constexpr int kMaxBoundaryPts = 8;
    using BoundaryPts = std::array<LineWallIntersectionPt, kMaxBoundaryPts>;

    void Setup(int blockIndex, const VolumeElementDataset* dataset, int numVolElements, int minVolElemIndex,
               int maxVolElemIndex, int numNodesPerElement);
    // Room for `count` bounding walls, reserved before they are added:
    // the list then never copies itself as it grows.
    void ReserveBoundingWalls(std::size_t count) { m_boundingWalls.reserve(count); }
    void AddBoundingWall(const VEWall* wall) { m_boundingWalls.push_back(wall); }
    // The box about the nodes of the bounding walls; looks at the abort
    // request by the walls read.
    void SetupBoundingVolumeForBlock(abort_poll& poll);
    const BlockBoundingBox* GetBoundingVolume() const { return m_boundingVolume.get(); }

    int GetBlockIndex() const { return m_blockIndex; }
    int GetMinVolElemIndex() const { return m_minVolElemIndex; }
    int GetMaxVolElemIndex() const { return m_maxVolElemIndex; }

    bool LineIntersectsBoundingVolume(const Line& line) const;
    // The line's crossings with the block boundary in t order: 0, 2 or 4
    // of them, paired as entrance and exit.
    int GetIntersectionOfLineWithBlockBoundary(const Line& line, BoundaryPts& points) const;
    // How many of the first n points lie within the duplicate tolerance of
    // t; always 0 for the uniform single cell.
    int CountDuplicateIntersectionPoints(double t, int n, const BoundaryPts& points) const;

    // The block record of the grid's debug report.
    void DumpParams(std::ostream& out) const;

private:
    void SetupBlkBoundingVolFor1DSphere(abort_poll& poll);
    void SetupBlkBoundingVolFor2DCylRZ(abort_poll& poll);
    void SetupBlkBoundingVolFor123DCartesian(abort_poll& poll);
    // visit(position) for each node of each bounding wall, in wall order.
    template <class Visit>
    void ForEachBoundingNodePosition(abort_poll& poll, const Visit& visit) const;
    // Adds the wall's crossing at t unless it is listed already.
    void AddBoundaryPoint(const VEWall& wall, const Line& line, double t, int& n, BoundaryPts& points) const;

    const VolumeElementDataset* m_vedsParent = nullptr;
    int m_blockIndex = -1;
    int m_numVolElementsInBlock = -1;
    int m_minVolElemIndex = -1;
    int m_maxVolElemIndex = -1;
    int m_numNodesPerElementInBlock = -1;
    std::vector<const VEWall*> m_boundingWalls;
    std::unique_ptr<BlockBoundingBox> m_boundingVolume;
};
