#pragma once
// One crossing of a line with a wall, as a line's crossing list holds it.

class VEWall;

struct LineWallIntersectionPt {
    // Line parameter of the crossing.
    double m_tValue = -1e30;
    // The wall crossed; none for a line's own start inside an element.
    const VEWall* m_exitWall = nullptr;
    // The wall through which the element on the high-t side is entered:
    // the exit wall, except at a T-junction.
    const VEWall* m_entranceWall = nullptr;
    // Element traversed after the crossing; -1 outside the grid.
    int m_highTVolElemIndex = -1;
    // Rotated copy of the line that produced the crossing; 0 = the line.
    int m_copyIndex = 0;
    // t distance to the next crossing, for choosing between merged duplicates.
    double m_deltaTForVEOnHighTSide = 0;
    // The crossing is the line's own start inside a known element.
    bool m_startsInsideVolElem = false;

    LineWallIntersectionPt* next = nullptr;
    LineWallIntersectionPt* prev = nullptr;
};
