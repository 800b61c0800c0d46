#include "engine/los/ve_node.h"

#include <algorithm>
#include <ostream>

#include "engine/los/ve_wall.h"

int VENode::GetMaxNumberOfAttachedWalls(int geometryCode)
{
    switch (geometryCode) {
    case 111:
    case 121:
        return 3;
    case 131:
        return 2;
    case 211:
    case 212:
        return 13;
    case 221:
        return 9;
    case 311:
        return 12;
    default:
        throw "Exception thrown in VENode::GetMaxNumberOfAttachedWalls:  Bad Value for GeometryType";
    }
}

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
    m_attachedWalls.reserve(static_cast<std::size_t>(GetMaxNumberOfAttachedWalls(geometryCode)));
    m_attachedVolElems.reserve(static_cast<std::size_t>(GetMaxNumberOfAttachedVolElems(geometryCode)));
}

bool VENode::AddAttachedVolElem(int elementIndex)
{
    if (std::find(m_attachedVolElems.begin(), m_attachedVolElems.end(), elementIndex) != m_attachedVolElems.end())
        return false;
    m_attachedVolElems.push_back(elementIndex);
    return true;
}

VEWall* VENode::FindAttachedWall(std::span<const int> nodeIndices) const
{
    for (VEWall* wall : m_attachedWalls) {
        if (wall->HasSameNodes(nodeIndices))
            return wall;
    }
    return nullptr;
}

void VENode::DumpParams(std::ostream& out) const
{
    out << "Node Parameters for Node index = " << m_nodeIndex << "      "
        << "   m_nodePosition = " << m_nodePosition.x << "   " << m_nodePosition.y << "   " << m_nodePosition.z
        << "   " << '\n';
    out << "   Indices of Attached Volume Elements: " << "      ";
    for (int element : m_attachedVolElems)
        out << "   " << element;
    out << '\n';
    out << "   Indices of Attached Wall: " << "      ";
    for (const VEWall* wall : m_attachedWalls)
        out << "   " << wall->GetWallIndex();
    out << '\n';
}
