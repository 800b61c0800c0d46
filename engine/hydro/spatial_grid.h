#pragma once
// The hand-over of the final mesh to the ray geometry, and the polygon area
// used for two-dimensional zone sizes.
//
// PLACEHOLDER: the ray geometry is not built yet. LoadSpatialGrid keeps a
// copy of what it receives (last_spatial_grid()) and returns the
// characteristic grid size (1.0 for the uniform cell, else the product of
// the mesh extents over its dimensions to the power 1 / dimensions); it
// reports nothing in the message buffer.

#include <cstdint>
#include <vector>

// polygon area through n points (x, y) given as xy[0..n-1] and
// xy[n..2n-1] (the two columns of an n x 2 table); 0 for fewer than 2.
double polygon_area(std::int32_t n, const double* xy);

struct spatial_grid_copy {
    std::int32_t geometry_type = 0, input_data_type = 0, title_flag = 0, num_dimensions = 0;
    std::int32_t num_blocks = 0, num_zones = 0, num_nodes = 0;
    std::vector<std::int32_t> nodes_per_element_in_block, elements_in_block, nodes_for_element;
    std::vector<std::int32_t> node_indices;  // 8 per zone
    std::vector<double> node_positions;      // 3 per node
    std::vector<double> cutoffs;             // 6
};

const spatial_grid_copy& last_spatial_grid();

void LoadSpatialGrid(const std::int32_t& debug, const std::int32_t& geometry_type,
                     const std::int32_t& input_data_type, const std::int32_t& title_flag,
                     const std::int32_t& num_dimensions, const std::int32_t& num_blocks,
                     const std::int32_t& num_zones, const std::int32_t& num_nodes,
                     const std::int32_t* nodes_per_element_in_block,
                     const std::int32_t* elements_in_block, const std::int32_t* nodes_for_element,
                     const std::int32_t* node_indices, const double* node_positions,
                     const double* cutoffs, double& characteristic_grid_size);
