#pragma once
// The one-sided walls of a grid sorted by the surface they lie on and by
// where they lie on it, so that the search for the walls covering a
// T-junction face looks only at walls near it on nearly the same surface,
// facing the other way. The windows are no narrower than those of the
// co-alignment and overlap tests, so the search finds what a comparison
// with every wall would find, in wall-list order.

#include <unordered_map>
#include <vector>

#include "engine/los/ve_vector.h"

class VEWall;
class abort_poll;
template <typename T>
class LinkedList;
struct WallListItem;

class OverlapCandidates {
public:
    // Looks at the abort request by the walls sorted in and the comparisons
    // made (abort_poll); a stop ends it with GridSetupStopped.
    OverlapCandidates(const LinkedList<WallListItem>& walls, double lengthTolerance, abort_poll& poll);

    // One-sided walls that may overlap this one-sided wall, in list order.
    std::vector<const VEWall*> For(const VEWall& wall) const;

private:
    // Planes, cylinders and annuli (placed along z, respectively r), other
    // cones (not placed).
    enum Surface { kPlane, kCylinder, kAnnulus, kCone, kNumSurfaces };
    struct Entry {
        double key;  // which surface of its kind
        double lo;   // where on the surface: its extent along the surface
        double hi;
        VEVector outwardNormal;
        const VEWall* wall;
    };
    // The walls whose key falls in one window-wide cell, by extent.
    struct Cell {
        std::vector<Entry> entries;
        double longest = 0;
    };
    using Cells = std::unordered_map<long long, Cell>;

    Entry MakeEntry(const VEWall& wall, Surface& surface) const;
    double Window(Surface surface) const;
    long long CellOf(double key, Surface surface) const;
    void CollectFrom(const Cell& cell, const Entry& self, double target, Surface surface,
                     std::vector<const VEWall*>& found) const;

    Cells m_cells[kNumSurfaces];
    double m_lengthTolerance;
};
