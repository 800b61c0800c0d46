// The wall record of the grid's debug report.

#include <ostream>

#include "engine/los/ve_dataset_interface.h"
#include "engine/los/ve_wall.h"
#include "engine/los/volume_element_interface.h"

// Writes the wall's scalar fields first, then its neighbours, then its nodes with their positions.
// Values appear as they stand at the time of the call, so an overlap count of 0 can also mean that
// IdentifyOverlappingWalls has not run yet.
void VEWall::DumpParams(std::ostream& out) const
{
    out << "Wall Parameters for wall index = " << m_wallIndex << '\n';
    // The cast makes the stream print the parent's address; nothing is read from the dataset here.
    out << "   m_vedsParent                = " << static_cast<const void*>(m_vedsParent) << '\n';
    out << "   m_wallType                  = " << m_wallType << '\n';
    out << "   m_numBlocksWallBounds       = " << m_numBlocksWallBounds << '\n';
    out << "   m_intersectionParamsAreSet  = " << m_intersectionParamsAreSet << '\n';

    out << "   Indices of Attached Volume Elements: " << "      ";
    // Either pointer may be null: a one-sided wall prints one index here, a wall shared by two
    // elements prints two.
    for (const VolumeElementInterface* element : {m_ptrFirstAttachedVolElem, m_ptrSecondAttachedVolElem}) {
        if (element != nullptr)
            out << "   " << element->GetVolElemIndex();
    }
    out << '\n';

    out << "   Number  of Overlapping Walls: " << "   " << m_overlappingWalls.size();
    out << "   Indices of Overlapping Walls: " << "   ";
    for (const VEWall* wall : m_overlappingWalls)
        out << "   " << wall->m_wallIndex;
    out << '\n';

    out << "   Indices of Attached Nodes: " << "      ";
    for (int index : m_nodeIndices)
        out << "   " << index;
    out << '\n';

    // Here i is the wall's own corner slot, while the label shows the grid's node index for that
    // slot.
    for (int i = 0; i < GetNumNodes(); ++i) {
        const VEVector p = GetNodePosition(i);
        out << "   Node Parameters for Node index = " << GetNodeIndex(i) << "      "
            << "   m_nodePosition = " << p.x << "   " << p.y << "   " << p.z << "   " << '\n';
    }
}
