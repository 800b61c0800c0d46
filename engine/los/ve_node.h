#pragma once
// A grid node of the volume-element grid: a position with the elements
// attached to it. The first two elements lie in the node itself: a node of
// a one-dimensional mesh has no more, and a grid of millions of nodes then
// holds no block of memory for each (millions of small blocks freed at once
// hold the allocator's next large request up for tens of milliseconds).
// A node with more keeps them all in a list on the heap, which starts with
// the capacity of the grid's geometry code and grows when a node is shared
// by more (the apex of a fan of triangles).

#include <array>
#include <cstddef>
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
    // In the order attached.
    std::span<const int> GetAttachedVolElems() const;

    // The node record of the grid's reports, with the indices of the walls
    // on the node.
    void DumpParams(std::ostream& out, std::span<const int> wallIndices) const;

private:
    static constexpr std::size_t kElementsInNode = 2;

    int m_nodeIndex = -1;
    int m_numAttached = 0;
    int m_listCapacity = 0;  // of the heap's list, once it is made
    VEVector m_nodePosition;
    std::array<int, kElementsInNode> m_firstAttached{};
    std::vector<int> m_attachedVolElems;  // every element, once there are more than kElementsInNode
};
