// What every wall has: its nodes, attached elements and bounded blocks, and
// the base versions of the geometric operations, which refuse.

#include "engine/los/ve_wall.h"

#include <algorithm>

#include "engine/los/ve_dataset_interface.h"
#include "engine/los/volume_element_interface.h"

VEWall::VEWall(int wallType) : m_wallType(wallType) {}

int VEWall::FindIntersectionOfLineWithWall(const Line&, bool, double&, double&) const
{
    throw "Exception thrown in VEWall::FindIntersectionOfLineWithWall";
}

const VEWall* VEWall::GetClosestOverlappingWallToPoint(const VEVector&, double&, double&) const
{
    throw "Exception thrown in VEWall::GetClosestOverlappingWallToPoint";
}

double VEWall::GetDistanceToClosestPointOnWall(const VEVector&) const
{
    throw "Exception thrown in VEWall::GetDistanceToClosestPointOnWall";
}

double VEWall::GetMaxProjectedSegmentPos(int) const
{
    throw "Exception thrown in VEWall::GetMaxProjectedSegmentPos";
}

double VEWall::GetMinProjectedSegmentPos(int) const
{
    throw "Exception thrown in VEWall::GetMinProjectedSegmentPos";
}

int VEWall::GetProjectionAxisIndex() const
{
    throw "Exception thrown in VEWall::GetProjectionAxisIndex";
}

bool VEWall::HasNodesInteriorToWallBoundsOf(const VEWall&) const
{
    throw "Exception thrown in VEWall::HasNodesInteriorToWallBoundsOf";
}

bool VEWall::IsAlongAxis() const
{
    throw "Exception thrown in VEWall::IsAlongAxis";
}

Line VEWall::GetLineNormalToWall(const VEVector&) const
{
    throw "Exception thrown in VEWall::GetLineNormalToWall";
}

bool VEWall::LineIsTangentToWall(const Line&, int, double) const
{
    throw "Exception thrown in VEWall::LineIsTangentToWall:  Improper call to parent class.";
}

void VEWall::SetupParamsForIntersectionTest()
{
    throw "Exception thrown in VEWall::SetupParamsForIntersectionTest";
}

bool VEWall::WallIsCoAligned(const VEWall&) const
{
    throw "Exception thrown in VEWall::WallIsCoAligned";
}

// The parent, the count and every node index are checked before any member changes, so a wall
// refused by these checks keeps its earlier setup. Attached elements and bounded blocks are not
// reset here.
void VEWall::StoreWallSetup(int wallIndex, const VEDatasetInterface* dataset,
                            std::span<const int> nodeIndices, int expectedNumNodes)
{
    if (dataset == nullptr)
        throw "Exception thrown in VEWall::SetupWall:  m_vedsParent = NULL";
    if (static_cast<int>(nodeIndices.size()) != expectedNumNodes)
        throw "Exception thrown in VEWall::SetupWall:  Bad value for number of nodes.";
    const int numGridNodes = dataset->GetNumNodes();
    for (int index : nodeIndices) {
        if (index < 0 || index >= numGridNodes)
            throw "Exception thrown in VEWall::SetupWall:  Bad value for node index.";
    }
    m_wallIndex = wallIndex;
    m_vedsParent = dataset;
    // Without the clear, setting up a wall a second time would append to its old nodes.
    m_nodeIndices.clear();
    for (int index : nodeIndices)
        AddNodeIndex(index);
}

// The -1 entries make GetNumNodes right for the shape, but they name no grid node: GetNodePosition
// throws for such a wall because it has no dataset.
void VEWall::StoreFreeStandingWallSetup(int wallIndex, int numNodes)
{
    m_wallIndex = wallIndex;
    m_vedsParent = nullptr;
    m_nodeIndices.clear();
    for (int k = 0; k < numNodes; ++k)
        AddNodeIndex(-1);
}

void VEWall::AddNodeIndex(int index)
{
    if (!m_nodeIndices.push_back(index))
        throw "Exception thrown in VEWall::SetupWall:  Bad value for number of nodes.";
}

// Returning a reference lets callers skip the null test; a free-standing wall ends in the throw
// instead of a null dereference.
const VEDatasetInterface& VEWall::ParentDataset() const
{
    if (m_vedsParent == nullptr)
        throw "Exception thrown in VEWall::ParentDataset:  m_vedsParent = NULL";
    return *m_vedsParent;
}

// Here i is the position within the wall, from 0 to GetNumNodes() - 1; GetNodeIndex checks it and
// turns it into the grid's node index.
VEVector VEWall::GetNodePosition(int i) const
{
    return ParentDataset().GetNodePosition(GetNodeIndex(i));
}

int VEWall::GetNodeIndex(int i) const
{
    if (i < 0 || i >= GetNumNodes())
        throw "Error detected in VEWall::GetNodeIndex:  Bad value for node index.";
    return m_nodeIndices[static_cast<std::size_t>(i)];
}

bool VEWall::HasNode(int nodeIndex) const
{
    return std::find(m_nodeIndices.begin(), m_nodeIndices.end(), nodeIndex) != m_nodeIndices.end();
}

// Equal sets both ways: a collapsed face (a node given twice) is not the
// face whose nodes merely include its own.
bool VEWall::SameNodes(std::span<const int> a, std::span<const int> b)
{
    const auto allAmong = [](std::span<const int> these, std::span<const int> those) {
        return std::all_of(these.begin(), these.end(), [those](int index) {
            return std::find(those.begin(), those.end(), index) != those.end();
        });
    };
    // Order does not matter, but one direction is not enough: every index of {1, 2, 2} is among
    // {1, 2, 3}, yet 3 is missing the other way, so the walls differ.
    return a.size() == b.size() && allAmong(a, b) && allAmong(b, a);
}

// Relies on AttachVolElem filling the first slot before the second; an empty first slot therefore
// means no elements at all.
int VEWall::GetNumAttachedVolElems() const
{
    if (m_ptrFirstAttachedVolElem == nullptr)
        return 0;
    return m_ptrSecondAttachedVolElem != nullptr ? 2 : 1;
}

// The wall keeps the bare pointer and never deletes it, so the element must outlive its use here.
// The same element is not recognised if passed twice and would fill both slots.
bool VEWall::AttachVolElem(VolumeElementInterface* element)
{
    if (m_ptrFirstAttachedVolElem == nullptr) {
        m_ptrFirstAttachedVolElem = element;
        return true;
    }
    if (m_ptrSecondAttachedVolElem == nullptr) {
        m_ptrSecondAttachedVolElem = element;
        return true;
    }
    return false;
}

// Gives null when the element is the only one attached. Any element that is not the first yields
// the first, so callers should pass one that is attached to this wall.
VolumeElementInterface* VEWall::GetOtherAttachedVolElem(const VolumeElementInterface* element) const
{
    return element == m_ptrFirstAttachedVolElem ? m_ptrSecondAttachedVolElem : m_ptrFirstAttachedVolElem;
}

// With fewer than two elements the block is not looked at, and the result is the single element or
// null. With two, their blocks must differ or the choice would be ambiguous. For elements in
// blocks 3 and 5, blockIndex 5 returns the second; any other value returns the first.
VolumeElementInterface* VEWall::GetFirstVolElemAttachedToBoundingWall(int blockIndex) const
{
    if (GetNumAttachedVolElems() < 2)
        return m_ptrFirstAttachedVolElem;
    const int firstBlock = m_ptrFirstAttachedVolElem->GetBlockIndex();
    const int secondBlock = m_ptrSecondAttachedVolElem->GetBlockIndex();
    if (firstBlock == secondBlock)
        throw "Exception thrown in VEWall::GetFirstVolElemAttachedToBoundingWall:  number of same-block volume elements attached to entranceWall <> 1";
    return secondBlock == blockIndex ? m_ptrSecondAttachedVolElem : m_ptrFirstAttachedVolElem;
}

// The second entry may still hold an older block; the count of 1 keeps WallBoundsBlock from
// reading it.
void VEWall::SetBlocksWallBounds(int block)
{
    m_blocksWallBounds[0] = block;
    m_numBlocksWallBounds = 1;
}

void VEWall::SetBlocksWallBounds(int firstBlock, int secondBlock)
{
    m_blocksWallBounds = {firstBlock, secondBlock};
    m_numBlocksWallBounds = 2;
}

// Only the counted entries are compared, so the initial -1 values do not match a query for block
// -1.
bool VEWall::WallBoundsBlock(int blockIndex) const
{
    for (int i = 0; i < m_numBlocksWallBounds; ++i) {
        if (m_blocksWallBounds[static_cast<std::size_t>(i)] == blockIndex)
            return true;
    }
    return false;
}

// The element on the block's side decides: a result of 0 from its exit test at t is taken as
// grazing. The null check covers a wall with no attached element, for which the lookup returns
// null rather than throwing.
bool VEWall::ElementGrazesWallAt(const Line& line, int blockIndex, double t) const
{
    const VolumeElementInterface* element = GetFirstVolElemAttachedToBoundingWall(blockIndex);
    if (element == nullptr)
        throw "Exception thrown in VEWall_Conical::LineIsTangentToWall:  pVE = NULL.";
    return element->TestIfExittingThisVE(*this, line, t) == 0;
}
