#pragma once

// The box of a 3-D layer: the cube [-0.5, 0.5]^3 of normalised coordinates,
// its eight corners and twelve edges, and the choice of the edges on which
// the three axes stand so that their tick labels face the viewer.
//
// Corners are numbered 0 to 7 (BoxCornerTable). Each axis direction has four
// parallel edges, numbered 0 to 3 within the direction:
//   x edges 0 (y low, z low), 1 (y low, z high), 2 (y high, z low), 3 (y high, z high);
//   y edges 0 (x low, z low), 1 (x high, z low), 2 (x low, z high), 3 (x high, z high);
//   z edges 0 (x low, y low), 1 (x high, y low), 2 (x low, y high), 3 (x high, y high).
// Projected positions are window coordinates: x to the right and y up from
// the bottom, in widget pixels, and z the window depth (larger is deeper).

#include "plot/vector3d.h"

#include <array>

struct BoxCorner {
    VVector3D position;
    VVector3D projected;
    int edgeX = 0;
    int edgeY = 0;
    int edgeZ = 0;
    bool lowX = false;
    bool lowY = false;
    bool lowZ = false;

    // The edge of direction 0 (x), 1 (y) or 2 (z) through the corner.
    int EdgeOf(int direction) const { return direction == 0 ? edgeX : direction == 1 ? edgeY : edgeZ; }
};

using BoxCorners = std::array<BoxCorner, 8>;

// The fixed table of the eight corners, each with blocks of its own.
BoxCorners BoxCornerTable();

// The two end corners of edge 0 to 3 of a direction, in the order an axis
// draws its ticks along it (corner A first).
struct EdgeEnds {
    int cornerA;
    int cornerB;
};
EdgeEnds BoxEdgeEnds(int direction, int edge);

// Where PlaceAxes puts the axes: the most horizontal direction h labels the
// edge through the lowest corner on side 0, the most vertical v the edge
// through the rightmost corner on side 2, and the third direction t chooses
// between two candidate edges itself.
struct AxisPlacement {
    // False when an edge through the lowest corner projects to a point: the
    // axes keep the edges they had.
    bool placed = false;
    int horizontal = 0;
    int horizontalEdge = 0;
    int vertical = 0;
    int verticalEdge = 0;
    int third = 0;
    int thirdEdgeA = 0;
    int thirdEdgeB = 0;
};

// The placement for corners whose projected positions are set. Equal slopes
// go to the earlier direction.
AxisPlacement PlaceBoxAxes(const BoxCorners& corners);
