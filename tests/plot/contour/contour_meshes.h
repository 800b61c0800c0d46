#pragma once

// Meshes of the kinds a data window plots, with one value a cell, their
// cells sharing their nodes: an R-Z mesh of quads in unevenly spaced
// columns and rows, a quarter ring of quads (a pie), and an unstructured
// mesh of triangles between jittered nodes.

#include "plot/color_bar.h"
#include "plot/contour_colouring.h"
#include "plot/double_array.h"
#include "plot/region_data.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace didevod::test {

struct MeshCells {
    std::vector<double> coordinates;  // x, y, z per node
    std::vector<int> cornerCounts;
    std::vector<int> connectivity;
    std::vector<double> values;

    std::unique_ptr<RegionData> Region() const
    {
        return std::make_unique<RegionData>(DoubleArray(coordinates), cornerCounts, DoubleArray(values),
                                            connectivity, true, 0);
    }
    void AddCell(std::initializer_list<int> corners, double value)
    {
        cornerCounts.push_back(int(corners.size()));
        connectivity.insert(connectivity.end(), corners);
        values.push_back(value);
    }
};

// Quads between the nodes of a lattice of `across` x `up` nodes placed by
// `place` (x, y of node i, j), cell values varying from cell to cell.
template <typename Place>
MeshCells QuadLattice(int across, int up, Place place)
{
    MeshCells mesh;
    for (int j = 0; j < up; ++j)
        for (int i = 0; i < across; ++i) {
            const auto [x, y] = place(i, j);
            mesh.coordinates.insert(mesh.coordinates.end(), {x, y, 0.0});
        }
    for (int j = 0; j + 1 < up; ++j)
        for (int i = 0; i + 1 < across; ++i) {
            const int first = j * across + i;
            mesh.AddCell({first, first + 1, first + across + 1, first + across}, double((i * 7 + j * 3) % 11) / 10);
        }
    return mesh;
}

// An R-Z mesh: columns and rows whose widths grow and shrink.
inline MeshCells RzQuads(int across, int up)
{
    return QuadLattice(across, up, [](int i, int j) {
        return std::pair(i + 0.3 * std::sin(0.7 * i), 2.0 * j + 0.6 * std::sin(1.3 * j));
    });
}

// A quarter ring between radii 2 and 10.
inline MeshCells RingQuads(int rings, int sectors)
{
    return QuadLattice(sectors + 1, rings + 1, [=](int i, int j) {
        const double radius = 2.0 + 8.0 * j / rings;
        const double angle = std::numbers::pi / 2 * i / sectors;
        return std::pair(radius * std::cos(angle), radius * std::sin(angle));
    });
}

// Triangles: each lattice square cut along one diagonal or the other,
// between nodes moved off the lattice.
inline MeshCells JitteredTriangles(int across, int up)
{
    MeshCells mesh;
    for (int j = 0; j < up; ++j)
        for (int i = 0; i < across; ++i) {
            const bool inner = i > 0 && j > 0 && i + 1 < across && j + 1 < up;
            const double dx = inner ? 0.3 * std::sin(2.1 * i + 1.7 * j) : 0.0;
            const double dy = inner ? 0.3 * std::cos(1.3 * i - 2.9 * j) : 0.0;
            mesh.coordinates.insert(mesh.coordinates.end(), {i + dx, j + dy, 0.0});
        }
    for (int j = 0; j + 1 < up; ++j)
        for (int i = 0; i + 1 < across; ++i) {
            const int a = j * across + i, b = a + 1, c = a + across + 1, d = a + across;
            const double value = double((i * 5 + j * 3) % 13) / 12;
            if ((i + j) % 2 == 0) {
                mesh.AddCell({a, b, c}, value);
                mesh.AddCell({a, c, d}, 1.0 - value);
            } else {
                mesh.AddCell({a, b, d}, value);
                mesh.AddCell({b, c, d}, 1.0 - value);
            }
        }
    return mesh;
}

// An R-Z mesh of `side` x `side` quads coloured, cells and nodes, over its
// own value ranges with the first colour map, as a data window colours it.
inline std::unique_ptr<RegionData> ColouredRzQuads(int side)
{
    InitColorBars();
    std::unique_ptr<RegionData> region = RzQuads(side + 1, side + 1).Region();
    ContourColouring colouring;
    region->GetCellValueRange(colouring.cellMin, colouring.cellMax);
    colouring.nodeMin = region->GetMinimum().z();
    colouring.nodeMax = region->GetMaximum().z();
    ColourRegion(*region, *GetColorBar(0), colouring, true, true);
    return region;
}

}  // namespace didevod::test
