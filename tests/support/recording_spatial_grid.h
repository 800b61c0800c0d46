#pragma once
// A recording double of the ray geometry's loader of the mesh, for the
// tests of the simulation-data input: installed as the loader of
// engine/hydro/spatial_grid.h, it keeps a copy of what the last hand-over
// passed (last_spatial_grid()) and answers a characteristic size of 1.

#include "engine/hydro/spatial_grid.h"

#include <cstdint>
#include <vector>

namespace recorded {

struct spatial_grid_copy {
    std::int32_t geometry_type = 0, input_data_type = 0, title_flag = 0, num_dimensions = 0;
    std::int32_t num_blocks = 0, num_zones = 0, num_nodes = 0;
    std::vector<std::int32_t> nodes_per_element_in_block, elements_in_block, nodes_for_element;
    std::vector<std::int32_t> node_indices;  // 8 per zone
    std::vector<double> node_positions;      // 3 per node
    std::vector<double> cutoffs;             // 6
};

inline spatial_grid_copy& last_spatial_grid()
{
    static spatial_grid_copy copy;
    return copy;
}

inline void spatial_grid_loader(const std::int32_t& /*debug*/, const std::int32_t& geometry_type,
                                const std::int32_t& input_data_type, const std::int32_t& title_flag,
                                const std::int32_t& num_dimensions, const std::int32_t& num_blocks,
                                const std::int32_t& num_zones, const std::int32_t& num_nodes,
                                const std::int32_t* nodes_per_element_in_block, const std::int32_t* elements_in_block,
                                const std::int32_t* nodes_for_element, const std::int32_t* node_indices,
                                const double* node_positions, const double* cutoffs,
                                double& characteristic_grid_size)
{
    spatial_grid_copy& grid = last_spatial_grid();
    grid = spatial_grid_copy{geometry_type, input_data_type, title_flag, num_dimensions, num_blocks, num_zones,
                             num_nodes,     {},              {},         {},             {},         {},
                             {}};
    grid.nodes_per_element_in_block.assign(nodes_per_element_in_block, nodes_per_element_in_block + num_blocks);
    grid.elements_in_block.assign(elements_in_block, elements_in_block + num_blocks);
    grid.nodes_for_element.assign(nodes_for_element, nodes_for_element + num_zones);
    grid.node_indices.assign(node_indices, node_indices + 8 * static_cast<std::size_t>(num_zones));
    grid.node_positions.assign(node_positions, node_positions + 3 * static_cast<std::size_t>(num_nodes));
    grid.cutoffs.assign(cutoffs, cutoffs + 6);
    characteristic_grid_size = 1.0;
}

// Installs the recording loader, with an empty copy, for the life of the
// object.
struct spatial_grid_recorded {
    spatial_grid_recorded()
    {
        last_spatial_grid() = {};
        register_spatial_grid_loader(&spatial_grid_loader);
    }
    ~spatial_grid_recorded() { register_spatial_grid_loader(nullptr); }
    spatial_grid_recorded(const spatial_grid_recorded&) = delete;
    spatial_grid_recorded& operator=(const spatial_grid_recorded&) = delete;
};

}  // namespace recorded
