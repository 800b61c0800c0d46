#pragma once
// A grid node of the volume-element grid: a position with the elements and
// walls attached to it. The attachment lists start with the capacities of
// the grid's geometry code and grow when a node is shared by more (the
// apex of a fan of triangles).

#include <iosfwd>
#include <span>
#include <vector>

#include "engine/los/ve_vector.h"

class VEWall;

class VENode {
public:
    // Initial reservations by geometry code; an unknown code throws.
    static int GetMaxNumberOfAttachedWalls(int geometryCode);
    static int GetMaxNumberOfAttachedVolElems(int geometryCode);

    void Setup(int nodeIndex, int geometryCode);
    void SetPosition(const VEVector& position) { m_nodePosition = position; }
    const VEVector& GetPosition() const { return m_nodePosition; }
    int GetNodeIndex() const { return m_nodeIndex; }

    // False, attaching nothing, when the element is attached already.
    bool AddAttachedVolElem(int elementIndex);
    void AddAttachedWall(VEWall* wall) { m_attachedWalls.push_back(wall); }
    const std::vector<int>& GetAttachedVolElems() const { return m_attachedVolElems; }
    // The first attached wall, in attachment order, on exactly these nodes.
    VEWall* FindAttachedWall(std::span<const int> nodeIndices) const;

    // The node record of the grid's reports.
    void DumpParams(std::ostream& out) const;

private:
    int m_nodeIndex = -1;
    VEVector m_nodePosition;
    std::vector<int> m_attachedVolElems;
    std::vector<VEWall*> m_attachedWalls;
};
