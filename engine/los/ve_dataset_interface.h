#pragma once
// What a wall needs of the grid that owns it. The volume-element grid
// implements it; walls hold it as their parent.

#include "engine/los/ve_vector.h"
#include "engine/los/wall_list_item.h"
#include "workspace/linked_list.h"

class VEDatasetInterface {
public:
    virtual ~VEDatasetInterface() = default;

    // Grid nodes are indexed 0 .. GetNumNodes() - 1.
    virtual int GetNumNodes() const = 0;
    virtual VEVector GetNodePosition(int nodeIndex) const = 0;
    // Every wall of the grid in creation order; a wall's index is its
    // position here.
    virtual const LinkedList<WallListItem>& GetWallList() const = 0;
    // Absolute length tolerance of the grid (grid length unit).
    virtual double GetLengthTolerance() const = 0;
    virtual double GetCharacteristicSize() const = 0;
    // The mesh may hold faces covered by several smaller faces (T-junctions).
    virtual bool GetOverlappingWallsFlag() const = 0;
};
