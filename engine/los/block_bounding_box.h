#pragma once
// The box about one block of the grid: a cheap first test of whether a
// line can cross the block at all. Its six faces belong to no grid.

#include <array>

#include "engine/los/ve_wall_quad.h"

class BlockBoundingBox {
public:
    // Each range is widened by 1% of its extent on both sides.
    BlockBoundingBox(double xlo, double xhi, double ylo, double yhi, double zlo, double zhi);

    bool LineIntersectsBox(const Line& line) const;
    const std::array<VEVector, 8>& GetCorners() const { return m_corners; }

private:
    std::array<VEVector, 8> m_corners;
    std::array<VEWall_Quad, 6> m_faces;
};
