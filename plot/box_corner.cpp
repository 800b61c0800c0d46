/*
 * Holds the numbering of the cube's corners and edges as constant tables and picks the edges for
 * the three axes from the projected corners. BoxCornerTable hands out a fresh copy; the caller
 * fills in the projected positions, and PlaceBoxAxes then compares the slopes of the three edges
 * that meet in the lowest corner.
 */
#include "plot/box_corner.h"

#include <cmath>
#include <limits>

namespace {

// Per corner: position, edge indexes of the x-, y- and z-parallel edges.
struct CornerRow {
    double x, y, z;
    int edgeX, edgeY, edgeZ;
};

// The edge numbers follow from the signs. Corner 2 is x high, y low, z high: x edge 1 (y low, z
// high), y edge 3 (x high, z high), z edge 1 (x high, y low). kEdgeEnds must agree with this
// table, or OtherEnd walks to a wrong corner.
constexpr CornerRow kCorners[8] = {
    {-0.5, -0.5, -0.5, 0, 0, 0}, {0.5, -0.5, -0.5, 0, 1, 1}, {0.5, -0.5, 0.5, 1, 3, 1},
    {-0.5, -0.5, 0.5, 1, 2, 0},  {-0.5, 0.5, -0.5, 2, 0, 2}, {0.5, 0.5, -0.5, 2, 1, 3},
    {0.5, 0.5, 0.5, 3, 3, 3},    {-0.5, 0.5, 0.5, 3, 2, 2},
};

// End corners of each direction's four edges.
constexpr EdgeEnds kEdgeEnds[3][4] = {
    {{0, 1}, {3, 2}, {4, 5}, {7, 6}},
    {{0, 4}, {1, 5}, {3, 7}, {2, 6}},
    {{0, 3}, {1, 2}, {4, 7}, {5, 6}},
};

// The corner must be an end of the edge. Direction 0, edge 1 joins corners 3 and 2, so corner 3
// gives 2.
int OtherEnd(int direction, int edge, int corner)
{
    const EdgeEnds ends = kEdgeEnds[direction][edge];
    return ends.cornerA == corner ? ends.cornerB : ends.cornerA;
}

}  // namespace

BoxCorners BoxCornerTable()
{
    BoxCorners corners;
    for (int i = 0; i < 8; ++i) {
        const CornerRow& row = kCorners[i];
        BoxCorner& corner = corners[static_cast<std::size_t>(i)];
        corner.position = VVector3D(row.x, row.y, row.z);
        corner.projected = VVector3D();
        corner.edgeX = row.edgeX;
        corner.edgeY = row.edgeY;
        corner.edgeZ = row.edgeZ;
        corner.lowX = row.x < 0;
        corner.lowY = row.y < 0;
        corner.lowZ = row.z < 0;
    }
    return corners;
}

EdgeEnds BoxEdgeEnds(int direction, int edge)
{
    return kEdgeEnds[direction][edge];
}

AxisPlacement PlaceBoxAxes(const BoxCorners& corners)
{
    int lowest = 0;
    int rightmost = 0;
    for (int i = 1; i < 8; ++i) {
        // Strict comparisons, here and for rightmost: on a tie the lower corner number stays.
        if (corners[static_cast<std::size_t>(i)].projected.y() < corners[static_cast<std::size_t>(lowest)].projected.y()) {
            lowest = i;
        }
        if (corners[static_cast<std::size_t>(i)].projected.x() >
            corners[static_cast<std::size_t>(rightmost)].projected.x()) {
            rightmost = i;
        }
    }
    const BoxCorner& b = corners[static_cast<std::size_t>(lowest)];
    double slopes[3];
    for (int direction = 0; direction < 3; ++direction) {
        const int edge = b.EdgeOf(direction);
        const BoxCorner& e = corners[static_cast<std::size_t>(OtherEnd(direction, edge, lowest))];
        const double dx = e.projected.x() - b.projected.x();
        const double dy = e.projected.y() - b.projected.y();
        if (dx == 0 && dy == 0) {
            return AxisPlacement{};
        }
        // An upright edge counts as infinitely steep, which avoids the division by zero and lets
        // it win as vertical.
        slopes[direction] = dx == 0 ? std::numeric_limits<double>::infinity() : std::abs(dy / dx);
    }
    AxisPlacement placement;
    placement.placed = true;
    for (int direction = 1; direction < 3; ++direction) {
        if (slopes[direction] < slopes[placement.horizontal]) {
            placement.horizontal = direction;
        }
        if (slopes[direction] > slopes[placement.vertical]) {
            placement.vertical = direction;
        }
    }
    const int h = placement.horizontal;
    const int v = placement.vertical;
    placement.horizontalEdge = b.EdgeOf(h);
    placement.verticalEdge = corners[static_cast<std::size_t>(rightmost)].EdgeOf(v);
    // The direction left over: h 0 and v 1 give 2, h 0 and v 2 give 1, h 1 and v 2 give 0.
    placement.third = (h != 0 && v != 0) ? 0 : (h == 1 || v == 1) ? 2 : 1;
    const int t = placement.third;
    // The third axis may stand at either end of the horizontal axis. With lowest corner 0, h 0 and
    // t 2, the far corner is 1 and the candidates are z edges 0 and 1.
    const int farCorner = OtherEnd(h, placement.horizontalEdge, lowest);
    placement.thirdEdgeA = b.EdgeOf(t);
    placement.thirdEdgeB = corners[static_cast<std::size_t>(farCorner)].EdgeOf(t);
    return placement;
}
