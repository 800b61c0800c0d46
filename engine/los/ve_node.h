#pragma once
// A grid node of the volume-element grid: a position with the elements
// attached to it. The list starts with the capacity of the grid's geometry
// code and grows when a node is shared by more (the apex of a fan of
// triangles).

#include <iosfwd>
#include <span>
#include <vector>

#include "engine/los/ve_vector.h"

class VENode {
public:
    // Initial reservations by geometry code; an unknown code throws.
    static int GetMaxNumberOfAttachedVolElems(int geometryCode);

    void Setup(int nodeIndex, int geometryCode);
    void SetPosition(const VEVector& position) { m_nodePosition = position; }
    const VEVector& GetPosition() const { return m_nodePosition; }
    int GetNodeIndex() const { return m_nodeIndex; }

    // False, attaching nothing, when the element is attached already.
    bool AddAttachedVolElem(int elementIndex);
    const std::vector<int>& GetAttachedVolElems() const { return m_attachedVolElems; }

    // The node record of the grid's reports, with the indices of the walls
    // on the node.
    void DumpParams(std::ostream& out, std::span<const int> wallIndices) const;

private:
    int m_nodeIndex = -1;
    VEVector m_nodePosition;
    std::vector<int> m_attachedVolElems;
};
