/*
 * Records which volume elements touch a grid node, moving them from the node to a heap list when
 * they no longer fit. The attached count alone tells which store is current, so adding and reading
 * must agree on it. Setup belongs before the attaching, since it supplies the list's starting
 * capacity.
 */
#include "engine/los/ve_node.h"

#include <algorithm>
#include <ostream>


int VENode::GetMaxNumberOfAttachedVolElems(int geometryCode)
{
    switch (geometryCode) {
    case 111:
    case 121:
    case 131:
        return 2;
    case 211:
    case 212:
    case 221:
    case 311:
        return 8;
    default:
        throw "Exception thrown in VENode::GetMaxNumberOfAttachedVolElems:  Bad Value for GeometryType";
    }
}

void VENode::Setup(int nodeIndex, int geometryCode)
{
    m_nodeIndex = nodeIndex;
    m_listCapacity = GetMaxNumberOfAttachedVolElems(geometryCode);
}

// The span points into the node's own storage, so attaching another element can leave an earlier
// span stale or short.
std::span<const int> VENode::GetAttachedVolElems() const
{
    if (static_cast<std::size_t>(m_numAttached) <= kElementsInNode)
        return {m_firstAttached.data(), static_cast<std::size_t>(m_numAttached)};
    return m_attachedVolElems;
}

bool VENode::AddAttachedVolElem(int elementIndex)
{
    const std::span<const int> attached = GetAttachedVolElems();
    if (std::find(attached.begin(), attached.end(), elementIndex) != attached.end())
        return false;
    const auto count = static_cast<std::size_t>(m_numAttached);
    if (count < kElementsInNode) {
        m_firstAttached[count] = elementIndex;
    } else {
        // The third element triggers the move: the two inline entries are copied first, which
        // keeps the order of attachment. With geometry code 111 the capacity is 2, so count + 1 =
        // 3 is reserved instead.
        if (count == kElementsInNode) {
            m_attachedVolElems.reserve(std::max(static_cast<std::size_t>(m_listCapacity), count + 1));
            m_attachedVolElems.assign(m_firstAttached.begin(), m_firstAttached.end());
        }
        m_attachedVolElems.push_back(elementIndex);
    }
    ++m_numAttached;
    return true;
}

void VENode::DumpParams(std::ostream& out, std::span<const int> wallIndices) const
{
    out << "Node Parameters for Node index = " << m_nodeIndex << "      "
        << "   m_nodePosition = " << m_nodePosition.x << "   " << m_nodePosition.y << "   " << m_nodePosition.z
        << "   " << '\n';
    out << "   Indices of Attached Volume Elements: " << "      ";
    for (int element : GetAttachedVolElems())
        out << "   " << element;
    out << '\n';
    out << "   Indices of Attached Wall: " << "      ";
    for (int wall : wallIndices)
        out << "   " << wall;
    out << '\n';
}
