#pragma once
// The volume-element grid of one time step: the simulation mesh turned into
// three-dimensional cells (one- and two-dimensional meshes extruded or
// revolved by their geometry code), with grid nodes, walls and blocks, and
// the walk of a straight line through it.
//
// The grid is built once (SetupBlocks, the coordinate limits and size,
// SetupGrid); after SetupGrid returns the grid is usable and read-only:
// TraceLine and the neighbour query are const and may run from several
// threads at once. Failures while building are thrown as texts
// (const char*); an abort request that ends the build, as GridSetupStopped.

#include <array>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/los/ve_dataset_interface.h"
#include "engine/los/ve_node.h"
#include "engine/los/volume_element.h"
#include "engine/los/volume_element_block.h"
#include "engine/los/wall_list_item.h"

class Line;
class OverlapCandidates;
class abort_poll;
struct SpatialGridMesh;

// Thrown by SetupGrid when the abort request ends the build (the request
// answered); the grid is left unusable.
struct GridSetupStopped {};

// One line query: the line from start to end, with the element that holds
// its start (1-based; negative when none is known).
struct GridLineQuery {
    int zone = 1;  // the block the uniform single cell intersects, 1-based
    int inputType = 0;
    int numCopies = 1;
    int maxNumPts = 100000;
    VEVector start;
    VEVector end;
    int startVolElem = -1;
};

struct GridCrossing {
    int volElem = 0;  // 1-based element after the point; 0 for none
    int copy = 1;     // 1 + the rotated copy of the segment ending here
    VEVector position;
};

// The answer to a line query: the crossings in order along the line, or a
// failure (engine code, text, and the veds.errors report if there is one).
struct GridLineTrace {
    std::vector<GridCrossing> crossings;
    int numPts = -1;  // the number of points found; -1 when the walk failed before counting
    int code = 0;
    std::string message;
    std::string report;
};

class VolumeElementDataset : public VEDatasetInterface {
public:
    static constexpr double kRelativeTolerance = 1e-7;

    VolumeElementDataset();
    ~VolumeElementDataset() override;
    VolumeElementDataset(const VolumeElementDataset&) = delete;
    VolumeElementDataset& operator=(const VolumeElementDataset&) = delete;

    // What the walls read.
    int GetNumNodes() const override { return static_cast<int>(m_nodes.size()); }
    VEVector GetNodePosition(int nodeIndex) const override { return GetPtrToNode(nodeIndex).GetPosition(); }
    const LinkedList<WallListItem>& GetWallList() const override { return m_walls; }
    double GetLengthTolerance() const override { return m_lengthTolerance; }
    double GetCharacteristicSize() const override { return m_characteristicSize; }
    bool GetOverlappingWallsFlag() const override { return m_overlappingWalls; }

    // Building the grid.
    void SetDebugFlag(bool debug);
    void SetupBlocks(int geometryType, std::span<const int> elementsInBlock,
                     std::span<const int> nodesPerElementInBlock);
    void SetCoordinateLimits(const double* limits);
    void SetCharacteristicSize(double size);
    void SetInputType(int inputType) { m_inputType = inputType; }
    void SetOverlappingWallsFlag(bool flag) { m_overlappingWalls = flag; }
    // Builds nodes, elements, walls and block boundaries from a checked
    // mesh; the grid is usable when it returns. Looks at the abort request
    // by the nodes, elements and walls set up.
    void SetupGrid(const SpatialGridMesh& mesh, abort_poll& poll);
    bool IsUsable() const { return m_usable; }
    // Takes the nodes, elements, walls and blocks apart, looking at the
    // abort request by the items taken apart: a grid of millions of
    // elements takes seconds to free. A stop (GridSetupStopped) leaves the
    // grid unusable with the items not yet taken apart, and a later call
    // goes on.
    void TakeApart(abort_poll& poll);

    // Parts.
    VENode& GetPtrToNode(int nodeIndex);
    const VENode& GetPtrToNode(int nodeIndex) const;
    const VolumeElement& GetPtrToVolElem(int volElemIndex) const;
    int GetNumVolElems() const { return static_cast<int>(m_volElems.size()); }
    int GetNumBlocks() const { return static_cast<int>(m_blocks.size()); }
    const VolumeElementBlock& GetBlock(int blockIndex) const { return m_blocks[static_cast<std::size_t>(blockIndex)]; }
    int GetGeometryType() const { return m_geometryType; }
    int GetInputType() const { return m_inputType; }
    // Boundary crossings of a block closer than this in t are one.
    double GetDuplicateTolerance() const;

    // The walk of a line; see GridLineTrace.
    GridLineTrace TraceLine(const GridLineQuery& query) const;
    // The 0-based neighbours of a 0-based element.
    std::vector<int> GetAttachedVolElems(int volElemIndex) const;
    // The indices of the walls on the node, in wall order, a wall once for
    // each time it names the node.
    std::vector<int> GetWallsOnNode(int nodeIndex) const;

private:
    std::array<VEVector, 4> GridNodePositions(const SpatialGridMesh& mesh, int i) const;
    void SetupNodes(const SpatialGridMesh& mesh, abort_poll& poll);
    void SetupElements(const SpatialGridMesh& mesh, abort_poll& poll);
    std::unique_ptr<VolumeElement> MakeVolElem(const SpatialGridMesh& mesh, int element);
    std::vector<int> GridNodesOfElement(const SpatialGridMesh& mesh, int element) const;
    void FinishGridSetup(abort_poll& poll);
    void SetupWallsAndGeometry(abort_poll& poll);
    // Lists the wall of this index, the list's next.
    void ListWall(std::size_t wall);
    void IdentifyBoundaryWalls(abort_poll& poll);
    std::array<int, 2> BlocksWallBounds(VEWall& wall, const OverlapCandidates* candidates) const;
    bool WallIsFullyCovered(VEWall& wall, std::span<const VEWall* const> candidates) const;
    void WriteDebugSection(void (VolumeElementDataset::*writer)(std::ostream&) const);
    void DumpNodes(std::ostream& out) const;
    void DumpVolElems(std::ostream& out) const;
    void DumpWalls(std::ostream& out) const;
    void DumpBlocks(std::ostream& out) const;

    // The walk (volume_element_dataset_walk.cpp).
    void TraceLineOrThrow(const GridLineQuery& query, Line& line, GridLineTrace& trace) const;
    void GetIntersectionOfLineWithGrid(Line& line) const;
    void GetIntersectionOfLineWithGrid(int blockIndex, Line& line) const;
    bool SetupEntranceExitIntPts(int blockIndex, const LineWallIntersectionPt& p0, const LineWallIntersectionPt& p1,
                                 const Line& line, LineWallIntersectionPt& entrance,
                                 LineWallIntersectionPt& exit) const;
    void GetIntersectionOfLineWithBlockVolElems(int blockIndex, Line& line,
                                                const LineWallIntersectionPt& entrance) const;
    void CheckLineStartsOutsideGrid(const Line& line) const;

    int m_geometryType = 0;
    int m_inputType = 0;
    std::vector<VolumeElementBlock> m_blocks;
    std::vector<VENode> m_nodes;
    std::vector<std::unique_ptr<VolumeElement>> m_volElems;
    LinkedList<WallListItem> m_walls;
    std::vector<WallListItem> m_wallItems;  // the items of m_walls, by wall index
    std::vector<std::unique_ptr<VEWall>> m_ownedWalls;
    double m_lengthTolerance = kRelativeTolerance;
    std::array<double, 6> m_coordinateLimits = {-1e20, 1e20, -1e20, 1e20, -1e20, 1e20};
    double m_characteristicSize = 1.0;
    bool m_overlappingWalls = false;
    bool m_debug = false;
    std::ofstream m_debugStream;
    bool m_usable = false;
};
