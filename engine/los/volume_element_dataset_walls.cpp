// The walls of the volume-element grid, made as the elements in index order
// would make them one by one: an element finds each of its walls among those
// made before it on the same nodes, and makes the others, numbered in the
// order made. Which face makes each wall is found for every element at once
// (the element that made it has every node of the face, the first among
// them, and each node lists its elements in index order); the walls are
// made on the engine's threads; the grid then lists them and attaches them
// element by element, where a failure is the one the element-by-element
// build meets first. Finding and making read only the nodes the elements
// have already checked.

#include <exception>
#include <memory>
#include <span>
#include <vector>

#include "engine/los/grid_setup_loops.h"
#include "engine/los/ve_wall_conical.h"
#include "engine/los/ve_wall_quad.h"
#include "engine/los/ve_wall_sphere.h"
#include "engine/los/volume_element_dataset.h"

namespace {

using WallFaces = VolumeElement::WallFaces;

// Face f of element e is at position kFacesPerElement e + f of the plan.
constexpr std::int64_t kFacesPerElement = VolumeElement::kMaxNodes;

std::size_t Position(std::int64_t element, std::size_t face)
{
    return static_cast<std::size_t>(kFacesPerElement * element) + face;
}

std::span<const int> Nodes(const VolumeElement::WallFace& face)
{
    return {face.nodes.begin(), face.nodes.size()};
}

// Where the wall of each face comes from.
struct WallPlan {
    std::vector<std::size_t> maker;      // by face: the position of the face that makes its wall
    std::vector<int> faceCount;          // by element
    std::vector<int> wallOfFace;         // by face: the index of its wall
    std::vector<std::size_t> wallMaker;  // by wall: the position of the face that makes it
};

// The earliest face on the same nodes as face f of element e: one of an
// earlier element, an earlier face of e, or the face itself.
std::size_t MakerOf(const VolumeElementDataset& grid, int e, const WallFaces& faces, std::size_t f)
{
    const std::span<const int> nodes = Nodes(faces[f]);
    for (const int other : grid.GetPtrToNode(nodes[0]).GetAttachedVolElems()) {
        if (other > e)
            break;
        const VolumeElement& candidate = grid.GetPtrToVolElem(other);
        if (other < e && !candidate.HasNodes(nodes))
            continue;
        const WallFaces otherFaces = other < e ? candidate.GetWallFaces() : faces;
        const std::size_t end = other < e ? otherFaces.size() : f;
        for (std::size_t g = 0; g < end; ++g) {
            if (VEWall::SameNodes(Nodes(otherFaces[g]), nodes))
                return Position(other, g);
        }
    }
    return Position(e, f);
}

// The walls the plan makes: the faces that make their own.
std::size_t CountWalls(const WallPlan& plan, abort_poll& poll)
{
    std::size_t walls = 0;
    for (std::size_t e = 0; e < plan.faceCount.size(); ++e) {
        grid_setup::StopIfRequested(poll);
        for (int f = 0; f < plan.faceCount[e]; ++f) {
            const std::size_t at = Position(static_cast<std::int64_t>(e), static_cast<std::size_t>(f));
            walls += plan.maker[at] == at ? 1 : 0;
        }
    }
    return walls;
}

// Numbers the walls in the order the faces that make them come.
void NumberWalls(WallPlan& plan, abort_poll& poll)
{
    grid_setup::FillInPieces(plan.wallOfFace, plan.maker.size(), -1, poll);
    plan.wallMaker.reserve(CountWalls(plan, poll));
    for (std::size_t e = 0; e < plan.faceCount.size(); ++e) {
        grid_setup::StopIfRequested(poll);
        for (int f = 0; f < plan.faceCount[e]; ++f) {
            const std::size_t at = Position(static_cast<std::int64_t>(e), static_cast<std::size_t>(f));
            if (plan.maker[at] == at) {
                plan.wallOfFace[at] = static_cast<int>(plan.wallMaker.size());
                plan.wallMaker.push_back(at);
            } else {
                plan.wallOfFace[at] = plan.wallOfFace[plan.maker[at]];
            }
        }
    }
}

WallPlan PlanWalls(const VolumeElementDataset& grid, abort_poll& poll)
{
    const int elements = grid.GetNumVolElems();
    WallPlan plan;
    grid_setup::SizeInPieces(plan.maker, static_cast<std::size_t>(kFacesPerElement * elements), poll);
    grid_setup::SizeInPieces(plan.faceCount, static_cast<std::size_t>(elements), poll);
    grid_setup::ForEachIndependentItem(elements, poll, [&](std::int64_t e) {
        const WallFaces faces = grid.GetPtrToVolElem(static_cast<int>(e)).GetWallFaces();
        for (std::size_t f = 0; f < faces.size(); ++f)
            plan.maker[Position(e, f)] = MakerOf(grid, static_cast<int>(e), faces, f);
        plan.faceCount[static_cast<std::size_t>(e)] = static_cast<int>(faces.size());
    });
    NumberWalls(plan, poll);
    return plan;
}

template <typename Kind>
std::unique_ptr<VEWall> Made(int wallIndex, const VolumeElementDataset& grid, std::span<const int> nodes)
{
    auto wall = std::make_unique<Kind>();
    wall->SetupWall(wallIndex, &grid, nodes);
    return wall;
}

std::unique_ptr<VEWall> MakeWall(int wallIndex, const VolumeElementDataset& grid, const VolumeElement::WallFace& face)
{
    switch (face.wallType) {
    case VEWall::kQuadWallType:
        return Made<VEWall_Quad>(wallIndex, grid, Nodes(face));
    case VEWall::kConicalWallType:
        return Made<VEWall_Conical>(wallIndex, grid, Nodes(face));
    case VEWall::kSphereWallType:
        return Made<VEWall_Sphere>(wallIndex, grid, Nodes(face));
    default:
        throw "Exception thrown in VolumeElement::SetupOneWall:  Bad value for wallType";
    }
}

// Each wall into `made`, made from the face that makes it.
void MakeWalls(const VolumeElementDataset& grid, const WallPlan& plan, std::vector<std::unique_ptr<VEWall>>& made,
               abort_poll& poll)
{
    grid_setup::SizeInPieces(made, plan.wallMaker.size(), poll);
    grid_setup::ForEachIndependentItem(static_cast<std::int64_t>(made.size()), poll, [&](std::int64_t w) {
        const std::size_t at = plan.wallMaker[static_cast<std::size_t>(w)];
        const auto element = static_cast<int>(at / kFacesPerElement);
        const WallFaces faces = grid.GetPtrToVolElem(element).GetWallFaces();
        made[static_cast<std::size_t>(w)] = MakeWall(static_cast<int>(w), grid, faces[at % kFacesPerElement]);
    });
}

}  // namespace

// An element's geometry reads only its own walls, so the geometry of every
// element whose walls are attached is set up after them, on the engine's
// threads.
void VolumeElementDataset::SetupWallsAndGeometry(abort_poll& poll)
{
    const WallPlan plan = PlanWalls(*this, poll);
    // The grid owns each wall from its making: a build that a request stops
    // leaves the walls to the grid, as taking apart hundreds of thousands
    // of them would hold the stop up.
    MakeWalls(*this, plan, m_ownedWalls, poll);
    grid_setup::SizeInPieces(m_wallItems, m_ownedWalls.size(), poll);
    int elementsWithWalls = 0;
    std::exception_ptr wallFailure;
    try {
        for (const VolumeElementBlock& block : m_blocks) {
            for (int e = block.GetMinVolElemIndex(); e <= block.GetMaxVolElemIndex(); ++e) {
                grid_setup::StopIfRequested(poll);
                VolumeElement& element = *m_volElems[static_cast<std::size_t>(e)];
                element.SetBlockIndex(block.GetBlockIndex());
                // The element's walls in slot order, each listed where it is made.
                for (int f = 0; f < plan.faceCount[static_cast<std::size_t>(e)]; ++f) {
                    const std::size_t at = Position(e, static_cast<std::size_t>(f));
                    const auto w = static_cast<std::size_t>(plan.wallOfFace[at]);
                    if (plan.maker[at] == at)
                        ListWall(w);
                    element.AttachWall(*m_ownedWalls[w]);
                }
                ++elementsWithWalls;
            }
        }
    } catch (const GridSetupStopped&) {
        throw;
    } catch (...) {
        wallFailure = std::current_exception();
    }
    grid_setup::ForEachIndependentItem(elementsWithWalls, poll, [this](std::int64_t e) {
        m_volElems[static_cast<std::size_t>(e)]->SetupGeometry();
    });
    if (wallFailure)
        std::rethrow_exception(wallFailure);
}

void VolumeElementDataset::ListWall(std::size_t wall)
{
    WallListItem& item = m_wallItems[wall];
    item.wall = m_ownedWalls[wall].get();
    m_walls.AppendItem(&item);
}

// A wall's index follows the face that made it, and the element of that
// face is one of the node's, listed in index order: the walls the node's
// elements made, taken in element and slot order, come in wall order. An
// element made the wall in a slot when it is the first the wall bounds and
// no earlier slot of its holds the wall.
std::vector<int> VolumeElementDataset::GetWallsOnNode(int nodeIndex) const
{
    std::vector<int> walls;
    for (const int e : GetPtrToNode(nodeIndex).GetAttachedVolElems()) {
        const VolumeElement& element = GetPtrToVolElem(e);
        for (int slot = 0; slot < element.GetNumAttachedWalls(); ++slot) {
            const VEWall* wall = element.GetAttachedWall(slot);
            bool madeHere = wall->GetFirstAttachedVolElem() == &element;
            for (int earlier = 0; earlier < slot && madeHere; ++earlier)
                madeHere = element.GetAttachedWall(earlier) != wall;
            for (int i = 0; madeHere && i < wall->GetNumNodes(); ++i) {
                if (wall->GetNodeIndex(i) == nodeIndex)
                    walls.push_back(wall->GetWallIndex());
            }
        }
    }
    return walls;
}
