#pragma once
// The one-sided walls of a grid sorted by the surface they lie on, so that
// the search for the walls covering a T-junction face looks only at walls
// on nearly the same surface, facing the other way. The windows are no
// narrower than those of the co-alignment tests, so the search finds what
// a comparison with every wall would find, in wall-list order.

#include <vector>

#include "engine/los/ve_vector.h"

class VEWall;
template <typename T>
class LinkedList;
struct WallListItem;

class OverlapCandidates {
public:
    OverlapCandidates(const LinkedList<WallListItem>& walls, double lengthTolerance);

    // One-sided walls that may overlap this one-sided wall, in list order.
    std::vector<const VEWall*> For(const VEWall& wall) const;

private:
    enum Surface { kPlane, kCylinder, kOtherRevolved, kNumSurfaces };
    struct Entry {
        double key;
        VEVector outwardNormal;
        const VEWall* wall;
    };

    static Entry MakeEntry(const VEWall& wall, Surface& surface);
    double Window(Surface surface) const;

    std::vector<Entry> m_entries[kNumSurfaces];
    double m_lengthTolerance;
};
