#pragma once
// Where the cells of a drawn image lie: the mean of each cell's corners.

#include "viewer/contour_cells.h"

#include <array>
#include <cstddef>
#include <vector>

namespace didevod::test {

// The middle (x, y, in cm) of every cell of the mesh, in cell order.
inline std::vector<std::array<double, 2>> CellMiddles(const MeshCells& mesh)
{
    std::vector<std::array<double, 2>> middles;
    std::size_t first = 0;
    for (const int corners : mesh.cornerCounts) {
        std::array<double, 2> middle{0.0, 0.0};
        for (int c = 0; c < corners; ++c) {
            const std::size_t node = std::size_t(mesh.connectivity[first + std::size_t(c)]);
            middle[0] += mesh.coordinates[3 * node] / corners;
            middle[1] += mesh.coordinates[3 * node + 1] / corners;
        }
        first += std::size_t(corners);
        middles.push_back(middle);
    }
    return middles;
}

}  // namespace didevod::test
