#pragma once
// Small in-memory stand-ins for the grid and its elements, so that walls
// can be tested on their own.

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/los/ve_dataset_interface.h"
#include "engine/los/ve_wall.h"
#include "engine/los/volume_element_interface.h"

namespace raygeom_test {

class FakeDataset : public VEDatasetInterface {
public:
    double lengthTolerance = 1e-7;
    double characteristicSize = 1.0;
    bool overlappingWalls = false;

    int AddNode(double x, double y, double z)
    {
        m_nodes.emplace_back(x, y, z);
        return static_cast<int>(m_nodes.size()) - 1;
    }

    // Creates a wall of the kind on the given nodes, with the next wall
    // index, and lists it.
    template <typename Kind>
    Kind& AddWall(std::vector<int> nodeIndices)
    {
        auto wall = std::make_unique<Kind>();
        Kind& ref = *wall;
        ref.SetupWall(m_walls.count(), this, std::span<const int>(nodeIndices));
        m_walls.AddNewItem()->wall = &ref;
        m_owned.push_back(std::move(wall));
        return ref;
    }

    // Lists an empty entry, as a damaged wall list would hold.
    void AddMissingWall() { m_walls.AddNewItem(); }

    int GetNumNodes() const override { return static_cast<int>(m_nodes.size()); }
    VEVector GetNodePosition(int nodeIndex) const override { return m_nodes.at(static_cast<std::size_t>(nodeIndex)); }
    const LinkedList<WallListItem>& GetWallList() const override { return m_walls; }
    double GetLengthTolerance() const override { return lengthTolerance; }
    double GetCharacteristicSize() const override { return characteristicSize; }
    bool GetOverlappingWallsFlag() const override { return overlappingWalls; }

private:
    std::vector<VEVector> m_nodes;
    LinkedList<WallListItem> m_walls;
    std::vector<std::unique_ptr<VEWall>> m_owned;
};

class FakeElement : public VolumeElementInterface {
public:
    FakeElement(int index, int block) : m_index(index), m_block(block) {}

    // Attaches this element to the wall with the given outward normal.
    void Attach(VEWall& wall, const VEVector& outwardNormal)
    {
        wall.AttachVolElem(this);
        m_normals[wall.GetWallIndex()] = outwardNormal;
    }

    // What TestIfExittingThisVE answers.
    int exitAnswer = 1;

    int GetVolElemIndex() const override { return m_index; }
    int GetBlockIndex() const override { return m_block; }
    VEVector GetOutwardUnitNormalVector(int wallIndex) const override { return m_normals.at(wallIndex); }
    int TestIfExittingThisVE(const VEWall&, const Line&, double) const override { return exitAnswer; }

private:
    int m_index;
    int m_block;
    std::map<int, VEVector> m_normals;
};

// The text a failing call throws; empty when it throws nothing.
inline std::string ThrownText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const char* text) {
        return text;
    }
    return {};
}

}  // namespace raygeom_test
