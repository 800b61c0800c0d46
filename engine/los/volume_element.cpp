/*
 * Holds what all element kinds share: nodes, attached walls, outward normals, the choice of exit
 * point and the list of neighbours. The calls build on each other: SetNodes first, then AttachWall
 * for each wall, then SetupGeometry, after which normals can be looked up and exits searched.
 * Derived kinds supply an unoriented normal and the error texts, and this code turns the normal
 * outward. m_normals and m_wallIndices run in parallel, so an entry in one belongs to the same
 * position in the other.
 */
#include "engine/los/volume_element.h"

#include <algorithm>
#include <ostream>

#include "engine/los/grid_failure.h"
#include "engine/los/line.h"
#include "engine/los/ve_wall.h"
#include "engine/los/volume_element_dataset.h"

VolumeElement::VolumeElement(VolumeElementDataset& dataset, int numWalls)
    : m_vedsParent(&dataset), m_maxAttachedWalls(numWalls)
{
}

void VolumeElement::SetNodes(int volElemIndex, std::span<const int> nodeIndices)
{
    m_volElemIndex = volElemIndex;
    m_nodeIndices.clear();
    for (int node : nodeIndices) {
        if (!m_nodeIndices.push_back(node))
            throw "Exception thrown in VolumeElement::SetNodes:  Bad value for numNodes";
    }
    // Linking back from the nodes waits until all indices are stored, so a list that is too long
    // throws before any node refers to this element.
    for (int node : m_nodeIndices)
        m_vedsParent->GetPtrToNode(node).AddAttachedVolElem(volElemIndex);
}

// Tests for a subset in any order: an element on nodes 1, 2, 3, 4 has {4, 2}. An empty list gives
// true.
bool VolumeElement::HasNodes(std::span<const int> nodeIndices) const
{
    return std::all_of(nodeIndices.begin(), nodeIndices.end(), [this](int node) {
        return std::find(m_nodeIndices.begin(), m_nodeIndices.end(), node) != m_nodeIndices.end();
    });
}

void VolumeElement::AttachWall(VEWall& wall)
{
    if (GetNumAttachedWalls() >= m_maxAttachedWalls)
        throw "Exception thrown in VolumeElement::SetupOneWall:  m_numAttachedWalls >= m_maxAttachedWalls";
    m_attachedWalls.push_back(&wall);
    // The link goes both ways: the wall records the element too, which is how
    // GetListOfAttachedVolElems finds the neighbour behind it.
    if (!wall.AttachVolElem(this))
        throw "Exception thrown in VolumeElement::SetupOneWall:  numVEAttached > 1";
}

void VolumeElement::SetupGeometry()
{
    // The centroid comes first because the normals are oriented against it. Clearing both lists
    // keeps a repeated call from adding second entries.
    SetCentroidPosition();
    m_normals.clear();
    m_wallIndices.clear();
    for (int slot = 0; slot < GetNumAttachedWalls(); ++slot)
        SetOutwardUnitNormalParams(*m_attachedWalls[static_cast<std::size_t>(slot)]);
}

void VolumeElement::SetCentroidPosition()
{
    if (m_nodeIndices.empty())
        throw "Exception thrown in VolumeElement::SetCentroidPosition:  numNodes <= 0";
    VEVector sum(0, 0, 0);
    for (int node : m_nodeIndices)
        sum = sum + m_vedsParent->GetNodePosition(node);
    m_centroid = sum / static_cast<double>(m_nodeIndices.size());
}

void VolumeElement::SetOutwardUnitNormalParams(VEWall& wall)
{
    // A wall can be shared by two elements, so whichever is set up first prepares it and the other
    // reuses the result.
    if (!wall.IntersectionParamsAreSet())
        wall.SetupParamsForIntersectionTest();
    VEVector normal;
    VEVector pointOnWall;
    if (GetUnorientedNormal(wall, normal, pointOnWall)) {
        // Positive when the normal points from the centroid towards the wall. With the centroid at
        // x = 0.5 and a wall at x = 0, the normal (1,0,0) gives -0.5 and is flipped. Zero means
        // the centroid lies in the wall's plane, so neither side is outward.
        const double d = normal.Dot(pointOnWall - m_centroid);
        if (d == 0)
            throw Texts().normalDotProductZero;
        if (d < 0)
            normal = normal * -1.0;
    }
    m_normals.push_back(normal);
    m_wallIndices.push_back(wall.GetWallIndex());
}

// Looks up by the wall's index in the grid, not by its slot in this element.
VEVector VolumeElement::GetOutwardUnitNormalVector(int wallIndex) const
{
    for (std::size_t i = 0; i < m_wallIndices.size(); ++i) {
        if (m_wallIndices[i] == wallIndex)
            return m_normals[i];
    }
    throw Texts().normalNotFound;
}

// A kind that does not override this, such as the hexahedron, must not use TestAndSaveExitPoint.
int VolumeElement::TestIfExittingThisVE(const VEWall&, const Line&, double) const
{
    throw "Exception thrown in VolumeElement::TestIfExittingThisVE";
}

const VEWall* VolumeElement::TestAndSaveExitPoint(const VEWall& wall, const VEWall* bestWall, const Line& line,
                                                  double t, double tEnt, double& tExit) const
{
    // An exit must lie strictly after the entrance and strictly before the best so far, so tExit
    // has to start out huge. With tEnt 2 and leaving crossings at 2, 7 and 5, the first is
    // rejected, 7 is kept and 5 replaces it. The costlier direction test runs last.
    if (t >= tExit || t <= tEnt || TestIfExittingThisVE(wall, line, t) < 1)
        return bestWall;
    tExit = t;
    return &wall;
}

LineWallIntersectionPt VolumeElement::MakeExitPoint(double t, const VEWall* exitWall) const
{
    LineWallIntersectionPt exit;
    exit.m_tValue = t;
    exit.m_exitWall = exitWall;
    // The index is this element's own, not that of the neighbour beyond the exit wall.
    exit.m_highTVolElemIndex = m_volElemIndex;
    return exit;
}

// Always throws, so callers can end on it without returning a value.
void VolumeElement::FailWithReport(const char* heading, const char* text, const Line& line) const
{
    throw ReportedGridFailure{text, MakeGridErrorReport(heading, line, this)};
}

std::vector<int> VolumeElement::GetListOfAttachedVolElems() const
{
    std::vector<int> neighbours;
    for (const VEWall* wall : m_attachedWalls) {
        const int numAttached = wall->GetNumAttachedVolElems();
        if (numAttached == 0)
            throw "Exception thrown in VolumeElement::GetListOfAttachedVolElems:  numAttachedVolElem = 0";
        const VolumeElementInterface* first = wall->GetFirstAttachedVolElem();
        if (first == nullptr)
            throw "Exception thrown in VolumeElement::GetListOfAttachedVolElems:  pVE_1 = NULL";
        // A wall with a single element is on the grid's boundary and adds no neighbour, so the
        // list can be shorter than the wall count. That one element must be this one, or the links
        // are inconsistent.
        if (numAttached == 1) {
            if (first->GetVolElemIndex() != m_volElemIndex)
                throw "Exception thrown in VolumeElement::GetListOfAttachedVolElems:  index != veIndex";
            continue;
        }
        neighbours.push_back(wall->GetOtherAttachedVolElem(this)->GetVolElemIndex());
    }
    return neighbours;
}

void VolumeElement::DumpParameters(std::ostream& out) const
{
    out << "Volume Element Parameters for Volume Element index = " << m_volElemIndex << '\n';
    out << "   m_blockIndex   = " << m_blockIndex << '\n';
    out << "   m_vedsParent   = " << static_cast<const void*>(m_vedsParent) << '\n';
    out << "   Indices of Attached Wall: " << "      ";
    for (const VEWall* wall : m_attachedWalls)
        out << "   " << wall->GetWallIndex();
    out << '\n';
    out << "   Indices of Attached Nodes: " << "      ";
    for (int node : m_nodeIndices)
        out << "   " << node;
    out << '\n';
    for (int node : m_nodeIndices) {
        const VEVector p = m_vedsParent->GetNodePosition(node);
        out << "   Node Parameters for Node index = " << node << "      " << "   m_nodePosition = " << p.x << "   "
            << p.y << "   " << p.z << "   " << '\n';
    }
}

void VolumeElement::DumpParams(std::ostream& out) const
{
    out << "\n\nFrom VolumeElement::DumpParams:  Volume Element Parameters:\n";
    DumpParameters(out);
    out << "   Positions of Attached Nodes: " << "      " << '\n';
    // Positions were already written by DumpParameters; this pass adds each node's own dump
    // together with the walls that meet there.
    for (int node : m_nodeIndices)
        m_vedsParent->GetPtrToNode(node).DumpParams(out, m_vedsParent->GetWallsOnNode(node));
    out << '\n';
}
