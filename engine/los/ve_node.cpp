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
    m_attachedVolElems.reserve(static_cast<std::size_t>(GetMaxNumberOfAttachedVolElems(geometryCode)));
}

bool VENode::AddAttachedVolElem(int elementIndex)
{
    if (std::find(m_attachedVolElems.begin(), m_attachedVolElems.end(), elementIndex) != m_attachedVolElems.end())
        return false;
    m_attachedVolElems.push_back(elementIndex);
    return true;
}

void VENode::DumpParams(std::ostream& out, std::span<const int> wallIndices) const
{
    out << "Node Parameters for Node index = " << m_nodeIndex << "      "
        << "   m_nodePosition = " << m_nodePosition.x << "   " << m_nodePosition.y << "   " << m_nodePosition.z
        << "   " << '\n';
    out << "   Indices of Attached Volume Elements: " << "      ";
    for (int element : m_attachedVolElems)
        out << "   " << element;
    out << '\n';
    out << "   Indices of Attached Wall: " << "      ";
    for (int wall : wallIndices)
        out << "   " << wall;
    out << '\n';
}
