#pragma once
// A volume element: the three-dimensional cell that one mesh element
// becomes, bounded by walls it shares with its neighbours. The base holds
// what every kind has (nodes, walls in slot order with their outward unit
// normals, centroid); the kinds (VolElem_Hex, VolElem_QuadTorus,
// VolElem_TriTorus, VolElem_SphereShell) give the wall layout, the normal
// of a wall and the step of a line through the element.
//
// Set-up mutates the element; after it every query is const, so the grid
// can be walked from several threads. Failures are thrown as texts
// (const char*), or as ReportedGridFailure when they carry a report.

#include <iosfwd>
#include <span>
#include <vector>

#include "engine/los/inline_list.h"
#include "engine/los/line_wall_intersection_pt.h"
#include "engine/los/ve_vector.h"
#include "engine/los/volume_element_interface.h"

class VEWall;
class VolumeElementDataset;

class VolumeElement : public VolumeElementInterface {
public:
    ~VolumeElement() override = default;
    VolumeElement(const VolumeElement&) = delete;
    VolumeElement& operator=(const VolumeElement&) = delete;

    int GetVolElemIndex() const override { return m_volElemIndex; }
    int GetBlockIndex() const override { return m_blockIndex; }
    void SetBlockIndex(int blockIndex) { m_blockIndex = blockIndex; }
    VEVector GetOutwardUnitNormalVector(int wallIndex) const override;
    // Kinds with curved walls answer; the hexahedron has its own test.
    int TestIfExittingThisVE(const VEWall& wall, const Line& line, double t) const override;

    // Stores the element's index and grid nodes and registers the element
    // with each node.
    void SetNodes(int volElemIndex, std::span<const int> nodeIndices);

    // A wall of the element before it is made, or found among those of the
    // elements before it: the wall's kind and its grid nodes.
    struct WallFace {
        int wallType = 0;
        InlineList<int, 4> nodes;
    };
    // At most one wall per node: a torus section has a wall per corner.
    static constexpr std::size_t kMaxNodes = 8;
    using WallFaces = InlineList<WallFace, kMaxNodes>;
    // The element's walls in slot order.
    virtual WallFaces GetWallFaces() const = 0;
    // Whether each of the grid nodes is one of the element's.
    bool HasNodes(std::span<const int> nodeIndices) const;
    // Attaches the wall in the element's next slot and the element to the
    // wall; throws when every slot is taken or the wall bounds two elements
    // already.
    void AttachWall(VEWall& wall);
    // Centroid, then the outward unit normal of every wall.
    void SetupGeometry();

    // Where the line, having entered at `entrance` through `entranceWall`
    // (none for a start inside), leaves this element: the exit t, the exit
    // wall, and this element on the high-t side.
    virtual LineWallIntersectionPt GetExitIntPoint(const Line& line, const LineWallIntersectionPt& entrance,
                                                   const VEWall* entranceWall) const = 0;

    // 0-based indices of the elements across the walls, one per shared wall.
    std::vector<int> GetListOfAttachedVolElems() const;

    int GetNumNodes() const { return static_cast<int>(m_nodeIndices.size()); }
    int GetNumAttachedWalls() const { return static_cast<int>(m_attachedWalls.size()); }
    const VEWall* GetAttachedWall(int slot) const { return m_attachedWalls[static_cast<std::size_t>(slot)]; }

    // The element parameters of the grid's reports.
    void DumpParameters(std::ostream& out) const;
    // The element block: parameters, then the records of its nodes.
    void DumpParams(std::ostream& out) const;

    // The texts a kind throws, with its own name in them.
    struct KindTexts {
        const char* normalDotProductZero;
        const char* normalNotFound;
        // Heading of the report when a line finds no exit, and the text thrown.
        const char* noExitPoint;
        const char* noExitPointThrown;
    };

protected:

    VolumeElement(VolumeElementDataset& dataset, int numWalls);

    // The kind's unit normal of the wall and a point on it, before it is
    // turned outward; false for a degenerate wall whose normal stays as
    // given.
    virtual bool GetUnorientedNormal(const VEWall& wall, VEVector& normal, VEVector& pointOnWall) const = 0;
    virtual const KindTexts& Texts() const = 0;

    const VolumeElementDataset& Dataset() const { return *m_vedsParent; }
    int GetNodeIndex(int i) const { return m_nodeIndices[static_cast<std::size_t>(i)]; }

    // A crossing at t is the new best exit when it lies after the entrance,
    // before the best exit so far, and the line leaves through the wall there.
    const VEWall* TestAndSaveExitPoint(const VEWall& wall, const VEWall* bestWall, const Line& line, double t,
                                       double tEnt, double& tExit) const;
    LineWallIntersectionPt MakeExitPoint(double t, const VEWall* exitWall) const;
    // Throws `text` with a report headed `heading` on the line and this element.
    [[noreturn]] void FailWithReport(const char* heading, const char* text, const Line& line) const;

private:
    void SetCentroidPosition();
    // Appends the wall's outward normal to the slots.
    void SetOutwardUnitNormalParams(VEWall& wall);

    VolumeElementDataset* m_vedsParent;
    int m_volElemIndex = -1;
    int m_blockIndex = -1;
    static constexpr std::size_t kMaxWalls = 6;

    InlineList<int, kMaxNodes> m_nodeIndices;
    int m_maxAttachedWalls;
    InlineList<VEWall*, kMaxWalls> m_attachedWalls;
    VEVector m_centroid = {0, 0, 0};
    InlineList<VEVector, kMaxWalls> m_normals;
    InlineList<int, kMaxWalls> m_wallIndices;
};
