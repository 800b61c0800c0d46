#pragma once
// A wall of the volume-element grid: a face shared by the one or two
// elements that touch it. VEWall holds what every wall has (nodes, attached
// elements, bounded blocks, overlapping walls at T-junctions) and the logic
// that does not depend on the wall's shape; the kinds (VEWall_Quad,
// VEWall_Conical, VEWall_Sphere) supply the geometry.
//
// A kind computes all its intersection parameters when it is set up, so a
// set-up wall is read-only and may be queried from several threads.
// Failures are thrown as texts (const char*); the base versions of the
// geometric operations throw, for a kind that lacks one.

#include <array>
#include <iosfwd>
#include <span>
#include <vector>

#include "engine/los/inline_list.h"
#include "engine/los/line.h"
#include "engine/los/ve_vector.h"

class VEDatasetInterface;
class VolumeElementInterface;

class VEWall {
public:
    static constexpr int kQuadWallType = 0;
    static constexpr int kConicalWallType = 2;
    static constexpr int kSphereWallType = 3;

    virtual ~VEWall() = default;
    VEWall(const VEWall&) = delete;
    VEWall& operator=(const VEWall&) = delete;

    // Line parameters at which the line crosses the wall; returns 0, 1 or 2.
    // Restricted calls (unrestricted false) may drop parameters outside the
    // range of the line's type.
    virtual int FindIntersectionOfLineWithWall(const Line& line, bool unrestricted, double& t1,
                                               double& t2) const;
    // The overlapping wall nearest to the point, its distance and the mean
    // length of the overlapping walls.
    virtual const VEWall* GetClosestOverlappingWallToPoint(const VEVector& point, double& distance,
                                                           double& meanSegmentLength) const;
    virtual double GetDistanceToClosestPointOnWall(const VEVector& point) const;
    // The wall's extent along its projection axis, for open segments.
    virtual double GetMaxProjectedSegmentPos(int axis) const;
    virtual double GetMinProjectedSegmentPos(int axis) const;
    virtual int GetProjectionAxisIndex() const;
    // Some node of this wall that is not a node of `other` lies within the
    // bounds of `other`.
    virtual bool HasNodesInteriorToWallBoundsOf(const VEWall& other) const;
    // Degenerate on the symmetry axis or centre; never bounds a block.
    virtual bool IsAlongAxis() const;
    // The unbounded line through the point along the wall's normal.
    virtual Line GetLineNormalToWall(const VEVector& point) const;
    // The crossing at t only grazes the wall, as seen from the element of
    // the given block.
    virtual bool LineIsTangentToWall(const Line& line, int blockIndex, double t) const;
    virtual void SetupParamsForIntersectionTest();
    // Both walls lie on the same surface.
    virtual bool WallIsCoAligned(const VEWall& other) const;

    int GetWallIndex() const { return m_wallIndex; }
    int GetWallType() const { return m_wallType; }
    const VEDatasetInterface* GetParentDataset() const { return m_vedsParent; }
    bool IntersectionParamsAreSet() const { return m_intersectionParamsAreSet; }

    // Nodes.
    int GetNumNodes() const { return static_cast<int>(m_nodeIndices.size()); }
    int GetNodeIndex(int i) const;
    bool HasNode(int nodeIndex) const;
    // Whether two lists of nodes make the same wall: as many nodes, each of
    // either among the other's.
    static bool SameNodes(std::span<const int> a, std::span<const int> b);

    // Attached elements.
    int GetNumAttachedVolElems() const;
    VolumeElementInterface* GetFirstAttachedVolElem() const { return m_ptrFirstAttachedVolElem; }
    VolumeElementInterface* GetSecondAttachedVolElem() const { return m_ptrSecondAttachedVolElem; }
    // Attaches the element as first, then as second; false, attaching
    // nothing, when two are attached already.
    bool AttachVolElem(VolumeElementInterface* element);
    VolumeElementInterface* GetOtherAttachedVolElem(const VolumeElementInterface* element) const;
    VolumeElementInterface* GetFirstVolElemAttachedToBoundingWall(int blockIndex) const;

    // Blocks whose boundary the wall is part of.
    void SetBlocksWallBounds(int block);
    void SetBlocksWallBounds(int firstBlock, int secondBlock);
    int GetNumBlocksWallBounds() const { return m_numBlocksWallBounds; }
    bool WallBoundsBlock(int blockIndex) const;

    // The element the line enters after leaving `elementLeft` through this
    // wall (none when it leaves the block); sets the crossing's entrance wall.
    VolumeElementInterface* GetVolElemBeingEntered(const VolumeElementInterface* elementLeft,
                                                   const Line& line, LineWallIntersectionPt& crossing,
                                                   bool wallBoundsBlock) const;
    const VEWall* FindOverlappingWall(const Line& normalLine, const VEVector& point) const;

    // T-junctions. The overlapping walls found among every wall of the
    // grid, or among the given candidates (in wall-list order); returns how
    // many were added.
    int IdentifyOverlappingWalls();
    int IdentifyOverlappingWalls(std::span<const VEWall* const> candidates);
    const std::vector<const VEWall*>& GetOverlappingWalls() const { return m_overlappingWalls; }
    int CalcNumOpenSegmentsDueToOverlappingWalls() const;
    bool WallIsCoAlignedAndOpposite(const VEWall& other, const VEVector& outwardUnitNormal) const;
    bool IntersectsListedOverlappingWallAt(const Line& line,
                                           std::span<const LineWallIntersectionPt> crossings,
                                           double t) const;

    // The wall record of the grid's debug report.
    void DumpParams(std::ostream& out) const;

protected:
    explicit VEWall(int wallType);

    // Stores the wall's index, dataset and node indices. The count must be
    // `expectedNumNodes` and every index a node of the dataset.
    void StoreWallSetup(int wallIndex, const VEDatasetInterface* dataset,
                        std::span<const int> nodeIndices, int expectedNumNodes);
    // For a wall outside any grid: no dataset, `numNodes` node indices -1.
    void StoreFreeStandingWallSetup(int wallIndex, int numNodes);
    // The dataset; throws for a wall that has none.
    const VEDatasetInterface& ParentDataset() const;
    VEVector GetNodePosition(int i) const;
    // The tangency test of the curved kinds: the element of the block that
    // the wall bounds grazes the wall at t.
    bool ElementGrazesWallAt(const Line& line, int blockIndex, double t) const;

    bool m_intersectionParamsAreSet = false;

private:
    void AddNodeIndex(int index);

    const VEDatasetInterface* m_vedsParent = nullptr;
    int m_wallIndex = -1;
    int m_wallType;
    VolumeElementInterface* m_ptrFirstAttachedVolElem = nullptr;
    VolumeElementInterface* m_ptrSecondAttachedVolElem = nullptr;
    // A quadrilateral's four at most: kept in the wall, so that the hundreds
    // of thousands of walls of a large grid are not each a second allocation.
    static constexpr std::size_t kMaxNodes = 4;
    InlineList<int, kMaxNodes> m_nodeIndices;
    int m_numBlocksWallBounds = 0;
    std::array<int, 2> m_blocksWallBounds = {-1, -1};
    std::vector<const VEWall*> m_overlappingWalls;
};
