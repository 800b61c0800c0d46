// Building the volume-element grid: blocks, nodes, elements, walls, the
// walls that bound each block, and the debug report.

#include "engine/los/volume_element_dataset.h"

#include <algorithm>
#include <ostream>
#include <utility>

#include "engine/los/grid_setup_loops.h"
#include "engine/los/overlap_candidates.h"
#include "engine/los/spatial_grid_mesh.h"
#include "engine/los/ve_wall.h"
#include "engine/los/vol_elem_hex.h"
#include "engine/los/vol_elem_sphere_shell.h"
#include "engine/los/vol_elem_torus.h"

namespace {

// Capacity of the grid's wall list.
constexpr int kMaxNumWalls = 9999999;
constexpr int kRZGeometry = 221;

}  // namespace

VolumeElementDataset::VolumeElementDataset()
{
    // The list only links the walls; m_ownedWalls holds them, so emptying the list must not delete
    // them.
    m_walls.setMaxItems(kMaxNumWalls);
    m_walls.setOwnsItems(false);
}

VolumeElementDataset::~VolumeElementDataset() = default;

// The report file is opened, and emptied, the first time the flag is set. Clearing the flag leaves
// it open, and setting it again continues the same file.
void VolumeElementDataset::SetDebugFlag(bool debug)
{
    m_debug = debug;
    if (m_debug && !m_debugStream.is_open())
        m_debugStream.open("veds.debug", std::ios::out | std::ios::trunc);
}

// Numbers the elements through the blocks without gaps: counts of 3 and 2 give the ranges 0 to 2
// and 3 to 4. Both spans are read with the same index, so the second needs at least as many
// entries as the first.
void VolumeElementDataset::SetupBlocks(int geometryType, std::span<const int> elementsInBlock,
                                       std::span<const int> nodesPerElementInBlock)
{
    m_geometryType = geometryType;
    // Clearing first gives new blocks rather than reused ones, since a block's Setup does not
    // empty its bounding walls or drop its box.
    m_blocks.clear();
    m_blocks.resize(elementsInBlock.size());
    int first = 0;
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        const int count = elementsInBlock[b];
        m_blocks[b].Setup(static_cast<int>(b), this, count, first, first + count - 1, nodesPerElementInBlock[b]);
        first += count;
    }
    // These defaults overwrite earlier settings, so the coordinate limits and the characteristic
    // size must be given after this call, and before the grid is built from them.
    m_coordinateLimits = {-1e20, 1e20, -1e20, 1e20, -1e20, 1e20};
    m_characteristicSize = 1.0;
    m_lengthTolerance = kRelativeTolerance;
}

// Reads exactly six values, a low and a high for each of the three coordinates in turn.
void VolumeElementDataset::SetCoordinateLimits(const double* limits)
{
    std::copy(limits, limits + 6, m_coordinateLimits.begin());
}

// The length tolerance is derived from the size and is changed together with it, so the two stay
// in proportion.
void VolumeElementDataset::SetCharacteristicSize(double size)
{
    m_characteristicSize = size;
    m_lengthTolerance = size * kRelativeTolerance;
}

// Grows with the grid up to a cap: a size of 1 gives 1e-5, while a size of 100 would give 1e-3 and
// is held at 1e-4. The cap takes over at a size of 10.
double VolumeElementDataset::GetDuplicateTolerance() const
{
    return std::min(1e-5 * m_characteristicSize, 1e-4);
}

// Goes through the const overload so that the range check is written once. Casting const away is
// sound because this object is not const here.
VENode& VolumeElementDataset::GetPtrToNode(int nodeIndex)
{
    return const_cast<VENode&>(std::as_const(*this).GetPtrToNode(nodeIndex));
}

const VENode& VolumeElementDataset::GetPtrToNode(int nodeIndex) const
{
    if (nodeIndex < 0 || nodeIndex >= GetNumNodes())
        throw "Exception thrown in VolumeElementDataset::GetPtrToNode:  Bad value for nodeIndex.";
    return m_nodes[static_cast<std::size_t>(nodeIndex)];
}

const VolumeElement& VolumeElementDataset::GetPtrToVolElem(int volElemIndex) const
{
    if (volElemIndex < 0 || volElemIndex >= GetNumVolElems())
        throw "Exception thrown in VolumeElementDataset::GetPtrToVolElem:  Bad value for volElemIndex.";
    return *m_volElems[static_cast<std::size_t>(volElemIndex)];
}

// The blocks first: their lists of bounding walls refer to the walls.
void VolumeElementDataset::TakeApart(abort_poll& poll)
{
    // Cleared before anything is freed, so a failure part of the way through leaves the grid
    // marked unusable.
    m_usable = false;
    // The list is emptied while its items and walls still exist, as both are freed below.
    m_walls.RemoveAllItems();
    m_blocks.clear();
    grid_setup::EmptyInPieces(m_volElems, poll);
    grid_setup::EmptyInPieces(m_wallItems, poll);
    grid_setup::EmptyInPieces(m_ownedWalls, poll);
    grid_setup::EmptyInPieces(m_nodes, poll);
}

// The blocks must be set up already, because the last step fills their wall lists and boxes. Nodes
// come before elements, which register with them. The usable mark is set only when every step has
// returned, so a throw from any of them leaves it false.
void VolumeElementDataset::SetupGrid(const SpatialGridMesh& mesh, abort_poll& poll)
{
    m_usable = false;
    SetupNodes(mesh, poll);
    SetupElements(mesh, poll);
    FinishGridSetup(poll);
    m_usable = true;
}

// The positions of the grid nodes that mesh node i becomes (the first
// GridNodesPerMeshNode of them): a line of four (planar slabs), a pair of
// rings' ends or of prism ends, or itself.
std::array<VEVector, 4> VolumeElementDataset::GridNodePositions(const SpatialGridMesh& mesh, int i) const
{
    const double lo2 = m_coordinateLimits[2];
    const double hi2 = m_coordinateLimits[3];
    const double lo3 = m_coordinateLimits[4];
    const double hi3 = m_coordinateLimits[5];
    // Three coordinates per node; the long long factor keeps the offset from overflowing an int on
    // very large meshes.
    const double* p = mesh.nodePositions + 3LL * i;
    switch (mesh.geometryType) {
    // The slab has no extent of its own in the second and third coordinates, so the limits supply
    // it. The four corners run round the rectangle at this x, each differing from the one before
    // in one coordinate.
    case 111:
        return {{{p[0], lo2, lo3}, {p[0], hi2, lo3}, {p[0], hi2, hi3}, {p[0], lo2, hi3}}};
    // The third pair of limits gives the axial ends, stored in y because the nodes of a torus
    // section hold radius and axial position in x and y.
    case 121:
        return {{{p[0], lo3, 0}, {p[0], hi3, 0}}};
    case 131:
        return {{{p[0], 0, 0}}};
    case 211:
    case 212:
        return {{{p[0], p[1], lo3}, {p[0], p[1], hi3}}};
    case 221:
        return {{{p[0], p[1], 0}}};
    default:
        return {{{p[0], p[1], p[2]}}};
    }
}

// Mesh node i becomes grid nodes m i .. m i + m - 1, each set up on its own.
void VolumeElementDataset::SetupNodes(const SpatialGridMesh& mesh, abort_poll& poll)
{
    const int m = GridNodesPerMeshNode(mesh.geometryType);
    m_nodes.clear();
    grid_setup::SizeInPieces(m_nodes, static_cast<std::size_t>(m) * static_cast<std::size_t>(mesh.numNodes), poll);
    // With m = 4, mesh node 3 fills grid nodes 12 to 15. No two mesh nodes write the same slot, so
    // the order in which they are handled does not matter.
    grid_setup::ForEachIndependentItem(mesh.numNodes, poll, [&](int i) {
        const std::array<VEVector, 4> positions = GridNodePositions(mesh, i);
        for (int k = 0; k < m; ++k) {
            VENode& node = m_nodes[static_cast<std::size_t>(m * i + k)];
            node.SetPosition(positions[static_cast<std::size_t>(k)]);
            node.Setup(m * i + k, mesh.geometryType);
        }
    });
}

std::unique_ptr<VolumeElement> VolumeElementDataset::MakeVolElem(const SpatialGridMesh& mesh, int element)
{
    switch (mesh.geometryType) {
    case 121:
        return std::make_unique<VolElem_QuadTorus>(*this);
    case 131:
        return std::make_unique<VolElem_SphereShell>(*this);
    // The one geometry where the kind depends on the element: four nodes make a quadrilateral
    // section, three a triangular one, and any other count throws.
    case kRZGeometry:
        if (mesh.nodesForElement[element] == 4)
            return std::make_unique<VolElem_QuadTorus>(*this);
        if (mesh.nodesForElement[element] == 3)
            return std::make_unique<VolElem_TriTorus>(*this);
        throw "Exception thrown in VolumeElementDataset::Setup2DCylindricalRZGrid:  VolElem_TriTorus not yet ready to be used";
    default:
        return std::make_unique<VolElem_Hex>(*this);
    }
}

// The element's grid nodes (0-based) in the order its kind reads them.
std::vector<int> VolumeElementDataset::GridNodesOfElement(const SpatialGridMesh& mesh, int element) const
{
    // Each element takes eight slots in the mesh's table however many nodes it has, so the stride
    // is fixed.
    const std::int32_t* slots = mesh.nodeIndices + 8LL * element;
    // The mesh counts its nodes from 1, the grid from 0.
    auto meshNode = [slots](int k) { return slots[k] - 1; };
    switch (mesh.geometryType) {
    // Mesh nodes 1 and 2 give grid nodes 0 to 3 and 4 to 7: the rectangle at one x, then the one
    // at the other, with matching corners four apart.
    case 111: {
        const int a = 4 * meshNode(0);
        const int b = 4 * meshNode(1);
        return {a, a + 1, a + 2, a + 3, b, b + 1, b + 2, b + 3};
    }
    // Mesh nodes 3 and 4 give a = 4 and b = 6, so the result is 5, 4, 6, 7: high and low end at
    // the first radius, then low and high end at the second. This goes round the section without
    // crossing it.
    case 121: {
        const int a = 2 * meshNode(0);
        const int b = 2 * meshNode(1);
        return {a + 1, a, b, b + 1};
    }
    case 131:
        return {meshNode(0), meshNode(1)};
    // The four low ends come first, then the four high ends in the same order: mesh nodes 1, 2, 3,
    // 4 give 0, 2, 4, 6, then 1, 3, 5, 7.
    case 211:
    case 212: {
        std::vector<int> nodes;
        for (int k = 0; k < 4; ++k)
            nodes.push_back(2 * meshNode(k));
        for (int k = 0; k < 4; ++k)
            nodes.push_back(2 * meshNode(k) + 1);
        return nodes;
    }
    default: {
        std::vector<int> nodes;
        for (int k = 0; k < NodesReadByElement(mesh, element); ++k)
            nodes.push_back(meshNode(k));
        return nodes;
    }
    }
}

void VolumeElementDataset::SetupElements(const SpatialGridMesh& mesh, abort_poll& poll)
{
    m_volElems.clear();
    grid_setup::SizeInPieces(m_volElems, static_cast<std::size_t>(mesh.numElements), poll);
    grid_setup::ForEachIndependentItem(mesh.numElements, poll, [&](std::int64_t e) {
        m_volElems[static_cast<std::size_t>(e)] = MakeVolElem(mesh, static_cast<int>(e));
    });
    // Each node lists its elements in index order.
    for (int e = 0; e < mesh.numElements; ++e) {
        // This loop stays serial, unlike the one above: SetNodes registers the element with its
        // nodes, and neighbouring elements share nodes.
        grid_setup::StopIfRequested(poll);
        m_volElems[static_cast<std::size_t>(e)]->SetNodes(e, GridNodesOfElement(mesh, e));
    }
}

// Each step needs the one before: the walls must exist before they can be assigned to blocks, and
// the blocks must have their bounding walls before their boxes are measured. The debug sections
// are written between the steps, as soon as their data is complete.
void VolumeElementDataset::FinishGridSetup(abort_poll& poll)
{
    SetupWallsAndGeometry(poll);
    if (m_debug) {
        WriteDebugSection(&VolumeElementDataset::DumpNodes);
        WriteDebugSection(&VolumeElementDataset::DumpVolElems);
    }
    IdentifyBoundaryWalls(poll);
    if (m_debug)
        WriteDebugSection(&VolumeElementDataset::DumpWalls);
    for (VolumeElementBlock& block : m_blocks)
        block.SetupBoundingVolumeForBlock(poll);
    if (m_debug)
        WriteDebugSection(&VolumeElementDataset::DumpBlocks);
}

// Which blocks each wall bounds is found wall by wall on the engine's
// threads (a wall's test reads the grid's geometry and changes only the
// wall's own list of overlapping walls); the blocks then list their
// bounding walls in wall order.
void VolumeElementDataset::IdentifyBoundaryWalls(abort_poll& poll)
{
    // Stays null when overlapping walls are not looked for; no wall then counts as covered.
    std::unique_ptr<OverlapCandidates> candidates;
    if (m_overlappingWalls)
        candidates = std::make_unique<OverlapCandidates>(m_walls, m_lengthTolerance, poll);
    // Walls are listed as they are added: the list's order is this one's.
    std::vector<std::array<int, 2>> bounded;
    grid_setup::SizeInPieces(bounded, m_ownedWalls.size(), poll);
    // A wall writes only its own entry of the result. The blocks' shared lists are left to the
    // serial loop below, so their order does not depend on how the threads run.
    grid_setup::ForEachIndependentItem(static_cast<int>(m_ownedWalls.size()), poll, [&](int w) {
        const auto at = static_cast<std::size_t>(w);
        bounded[at] = BlocksWallBounds(*m_ownedWalls[at], candidates.get());
    });
    // Each block's bounding walls counted first.
    std::vector<std::size_t> boundingWalls(m_blocks.size(), 0);
    for (const auto [b1, b2] : bounded) {
        grid_setup::StopIfRequested(poll);
        // A wall between two blocks is counted once for each, and -1 for none.
        for (const int b : {b1, b2})
            if (b >= 0)
                ++boundingWalls[static_cast<std::size_t>(b)];
    }
    for (std::size_t b = 0; b < m_blocks.size(); ++b)
        m_blocks[b].ReserveBoundingWalls(boundingWalls[b]);
    for (std::size_t w = 0; w < m_ownedWalls.size(); ++w) {
        grid_setup::StopIfRequested(poll);
        const auto [b1, b2] = bounded[w];
        VEWall* wall = m_ownedWalls[w].get();
        if (b1 < 0)
            continue;
        m_blocks[static_cast<std::size_t>(b1)].AddBoundingWall(wall);
        if (b2 < 0) {
            wall->SetBlocksWallBounds(b1);
            continue;
        }
        m_blocks[static_cast<std::size_t>(b2)].AddBoundingWall(wall);
        wall->SetBlocksWallBounds(b1, b2);
    }
}

// The blocks the wall bounds, -1 for none: a one-sided wall bounds its block
// unless it lies on the axis or smaller walls of the block cover it entirely
// (a T-junction); a wall between two blocks bounds both.
std::array<int, 2> VolumeElementDataset::BlocksWallBounds(VEWall& wall, const OverlapCandidates* candidates) const
{
    // A wall is made for some element, so one without any means that set-up went wrong, and it
    // throws rather than being passed over.
    const int numAttached = wall.GetNumAttachedVolElems();
    if (numAttached == 0)
        throw "Exception thrown in VolumeElementDataset::IdentifyBoundaryWalls:  numAttachedVolElem = 0";
    const VolumeElementInterface* first = wall.GetFirstAttachedVolElem();
    if (first == nullptr)
        throw "Exception thrown in VolumeElementDataset::IdentifyBoundaryWalls:  pVE_1 = NULL";
    const int b1 = first->GetBlockIndex();
    if (numAttached == 1) {
        // The cover test comes before the axis test because it also fills the wall's list of
        // overlapping walls, which then happens for every one-sided wall when candidates are
        // given.
        const bool covered = candidates != nullptr && WallIsFullyCovered(wall, candidates->For(wall));
        if (!covered && !wall.IsAlongAxis())
            return {b1, -1};
        return {-1, -1};
    }
    const int b2 = wall.GetSecondAttachedVolElem()->GetBlockIndex();
    // Equal indices mean that the wall lies inside one block, where a line passes from element to
    // element without meeting the block's boundary.
    if (b1 != b2)
        return {b1, b2};
    return {-1, -1};
}

// The overlapping walls must be identified first, as the open segments are what they leave
// uncovered. With none found the wall is open and nothing needs counting.
bool VolumeElementDataset::WallIsFullyCovered(VEWall& wall, std::span<const VEWall* const> candidates) const
{
    if (wall.IdentifyOverlappingWalls(candidates) <= 0)
        return false;
    return wall.CalcNumOpenSegmentsDueToOverlappingWalls() <= 0;
}

std::vector<int> VolumeElementDataset::GetAttachedVolElems(int volElemIndex) const
{
    return GetPtrToVolElem(volElemIndex).GetListOfAttachedVolElems();
}

// Flushing after each section keeps what is already written in the file if a later step of the
// set-up fails.
void VolumeElementDataset::WriteDebugSection(void (VolumeElementDataset::*writer)(std::ostream&) const)
{
    m_debugStream << "\n\n";
    (this->*writer)(m_debugStream);
    m_debugStream.flush();
}

// Each node's record also names the walls on it, so this can run only after the walls are made.
void VolumeElementDataset::DumpNodes(std::ostream& out) const
{
    for (const VENode& node : m_nodes)
        node.DumpParams(out, GetWallsOnNode(node.GetNodeIndex()));
}

void VolumeElementDataset::DumpVolElems(std::ostream& out) const
{
    for (const auto& element : m_volElems)
        element->DumpParameters(out);
}

void VolumeElementDataset::DumpWalls(std::ostream& out) const
{
    for (const WallListItem* item = m_walls.head(); item != nullptr; item = item->next)
        item->wall->DumpParams(out);
}

void VolumeElementDataset::DumpBlocks(std::ostream& out) const
{
    for (const VolumeElementBlock& block : m_blocks)
        block.DumpParams(out);
}
