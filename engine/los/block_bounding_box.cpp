/*
 * Builds a slightly enlarged box of six quadrilateral walls from a block's ranges and tests a line
 * against them one by one, stopping at the first hit.
 */
#include "engine/los/block_bounding_box.h"

namespace {

// Corners of each face, in the face order of a hexahedral element.
constexpr int kFaceCorners[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                    {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};

// The margin is taken before either end moves, so both shift equally: 0..10 becomes -0.1..10.1. A
// range of zero extent stays flat.
void Widen(double& lo, double& hi)
{
    const double margin = 0.01 * (hi - lo);
    lo -= margin;
    hi += margin;
}

}  // namespace

BlockBoundingBox::BlockBoundingBox(double xlo, double xhi, double ylo, double yhi, double zlo, double zhi)
{
    Widen(xlo, xhi);
    Widen(ylo, yhi);
    Widen(zlo, zhi);
    // Corners 0 to 3 go round the zlo face and 4 to 7 repeat that order at zhi. The face table
    // relies on this: its third row, 0 1 5 4, is the ylo side.
    m_corners = {VEVector(xlo, ylo, zlo), VEVector(xhi, ylo, zlo), VEVector(xhi, yhi, zlo),
                 VEVector(xlo, yhi, zlo), VEVector(xlo, ylo, zhi), VEVector(xhi, ylo, zhi),
                 VEVector(xhi, yhi, zhi), VEVector(xlo, yhi, zhi)};
    for (int f = 0; f < 6; ++f) {
        std::array<VEVector, 4> corners;
        for (int k = 0; k < 4; ++k)
            corners[static_cast<std::size_t>(k)] = m_corners[static_cast<std::size_t>(kFaceCorners[f][k])];
        m_faces[static_cast<std::size_t>(f)].SetupWall(f, corners);
    }
}

bool BlockBoundingBox::LineIntersectsBox(const Line& line) const
{
    for (const VEWall_Quad& face : m_faces) {
        double t1 = 1e30;
        double t2 = 1e30;
        if (face.FindIntersectionOfLineWithWall(line, true, t1, t2) > 0)
            return true;
    }
    return false;
}
