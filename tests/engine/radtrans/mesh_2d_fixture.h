#pragma once
// Two-dimensional meshes for the transfer tests, built from lists of node
// coordinates (r then z in RZ, x then y in XY, cm): zones are numbered with
// the first coordinate fastest from 1, each quad takes its nodes as (a0,
// b0), (a1, b0), (a1, b1), (a0, b1). load_mesh puts the mesh both into the
// engine's mesh arrays (for zone centres and sizes) and into the ray
// geometry, and sets the geometry code, the number of sector copies and
// num_zones.

#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/simulation_data_phase.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/module_hydro.h"
#include "engine/state/module_plasma.h"
#include "tests/engine/los/grid_fixtures.h"

#include <algorithm>
#include <array>
#include <utility>
#include <cstdint>
#include <vector>

namespace mesh_2d {

struct mesh_spec {
    std::vector<double> first;   // r (RZ) or x (XY) of the node columns
    std::vector<double> second;  // z (RZ) or y (XY) of the node rows
    std::int32_t geometry = 221;
    double third_lo = -1e30;  // limits of the third coordinate (XY, pie slices)
    double third_hi = 1e30;
    std::int32_t sector_copies = 1;
    std::vector<std::int32_t> omitted;  // zones of the full grid left out (holes); the rest are renumbered
    // When not empty, the zones instead: four (a, b) nodes each, in order;
    // nodes met twice are shared.
    std::vector<std::array<std::array<double, 2>, 4>> quads;
};

// The nodes and zones of an explicit quad list.
inline void add_quads(const mesh_spec& spec, grid_test::GridMesh& mesh)
{
    for (const auto& quad : spec.quads) {
        std::vector<int> element;
        for (const auto& corner : quad) {
            const std::array<double, 3> node = {corner[0], corner[1], 0.0};
            auto found = std::find(mesh.nodes.begin(), mesh.nodes.end(), node);
            if (found == mesh.nodes.end()) found = mesh.nodes.insert(mesh.nodes.end(), node);
            element.push_back(static_cast<int>(found - mesh.nodes.begin()) + 1);
        }
        mesh.elements.push_back(element);
    }
}

inline grid_test::GridMesh ray_geometry_mesh(const mesh_spec& spec)
{
    grid_test::GridMesh mesh;
    mesh.geometry = spec.geometry;
    mesh.dimensions = 2;
    mesh.limits[4] = spec.third_lo;
    mesh.limits[5] = spec.third_hi;
    if (!spec.quads.empty()) {
        add_quads(spec, mesh);
        return mesh;
    }
    const auto columns = static_cast<std::int32_t>(spec.first.size());
    for (const double b : spec.second)
        for (const double a : spec.first)
            mesh.nodes.push_back({a, b, 0.0});
    auto node = [columns](std::int32_t i, std::int32_t j) { return 1 + i + columns * j; };
    std::int32_t zone = 0;
    for (std::int32_t j = 0; j + 1 < static_cast<std::int32_t>(spec.second.size()); ++j)
        for (std::int32_t i = 0; i + 1 < columns; ++i) {
            ++zone;
            if (std::find(spec.omitted.begin(), spec.omitted.end(), zone) != spec.omitted.end()) continue;
            mesh.elements.push_back({node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)});
        }
    return mesh;
}

inline void load_engine_mesh(const grid_test::GridMesh& mesh)
{
    const auto num_nodes = static_cast<std::int32_t>(mesh.nodes.size());
    const auto num_zones = static_cast<std::int32_t>(mesh.elements.size());
    module_hydro_grid& g = hydro_grid_module();
    g.num_dimensions = 2;
    g.num_nodes = num_nodes;
    g.max_nodes_per_element = 4;
    allocate_r4_2d(g.node_position, "node_position", "mesh_2d", num_nodes, 2, 0.0);
    allocate_i4_2d(g.node_indices_for_element, "node_indices_for_element", "mesh_2d", 4, num_zones, 0);
    allocate_i4_1d(g.num_nodes_for_element, "num_nodes_for_element", "mesh_2d", num_zones, 4);
    for (std::int32_t n = 1; n <= num_nodes; ++n) {
        g.node_position(n, 1) = static_cast<float>(mesh.nodes[static_cast<std::size_t>(n - 1)][0]);
        g.node_position(n, 2) = static_cast<float>(mesh.nodes[static_cast<std::size_t>(n - 1)][1]);
    }
    for (std::int32_t z = 1; z <= num_zones; ++z)
        for (std::int32_t i = 1; i <= 4; ++i)
            g.node_indices_for_element(i, z) = mesh.elements[static_cast<std::size_t>(z - 1)][static_cast<std::size_t>(i - 1)];
    plasma_module().num_zones = num_zones;
}

// False when the ray geometry refuses the mesh. The grid's characteristic
// size goes where the run keeps it.
inline bool load_mesh(const mesh_spec& spec)
{
    const grid_test::GridMesh mesh = ray_geometry_mesh(spec);
    spatial_grid_settings& grid = hydro_input_settings().grid;
    grid.geometry_type = spec.geometry;
    grid.input_data_type = mesh.inputType;
    grid.num_repeating_sectors = spec.sector_copies;
    load_engine_mesh(mesh);
    const grid_test::LoadResult loaded = grid_test::Load(mesh);
    simulation_data_scratch().characteristic_grid_size = loaded.size;
    return !loaded.error.raised;
}

// An RZ mesh of the given node columns (r) and rows (z).
inline mesh_spec rz_mesh(std::vector<double> r, std::vector<double> z)
{
    mesh_spec spec;
    spec.first = std::move(r);
    spec.second = std::move(z);
    return spec;
}

inline mesh_spec cell1()
{
    return rz_mesh({0, 1}, {0, 1});
}

inline mesh_spec grid4()
{
    return rz_mesh({0, 0.25, 0.5, 0.75, 1}, {0, 0.25, 0.5, 0.75, 1});
}

inline mesh_spec tall4()
{
    return rz_mesh({0, 0.25, 0.5, 0.75, 1}, {0, 4});
}

inline mesh_spec big20()
{
    return rz_mesh({0, 5, 10, 15, 20}, {0, 5, 10, 15, 20});
}

// Eight thin shells far from the axis, one row: every line stays in the
// row and leaves through the cylinders, as through the faces of a slab.
// The radii are exact in single precision.
inline mesh_spec shell()
{
    std::vector<double> r;
    for (std::int32_t k = 0; k <= 8; ++k) r.push_back(16384.0 + 0.125 * k);
    return rz_mesh(r, {0, 100});
}

// Two columns and four rows, mirror-symmetric about z = 0.
inline mesh_spec sym()
{
    return rz_mesh({0, 0.4, 1}, {-1, -0.35, 0, 0.35, 1});
}

// An n x n RZ mesh of the given cell size.
inline mesh_spec square(std::int32_t n, double size)
{
    std::vector<double> nodes;
    for (std::int32_t i = 0; i <= n; ++i) nodes.push_back(size * i);
    return rz_mesh(nodes, nodes);
}

}  // namespace mesh_2d
