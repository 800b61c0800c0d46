#pragma once
// What a wall needs of the volume elements attached to it. The grid's
// volume elements implement it.

#include "engine/los/ve_vector.h"

class Line;
class VEWall;

class VolumeElementInterface {
public:
    virtual ~VolumeElementInterface() = default;

    virtual int GetVolElemIndex() const = 0;
    virtual int GetBlockIndex() const = 0;
    // Outward unit normal of the element's wall with this wall index.
    virtual VEVector GetOutwardUnitNormalVector(int wallIndex) const = 0;
    // Whether the line at parameter t leaves the element through the wall:
    // +1 leaves, -1 enters, 0 grazes.
    virtual int TestIfExittingThisVE(const VEWall& wall, const Line& line, double t) const = 0;
};
