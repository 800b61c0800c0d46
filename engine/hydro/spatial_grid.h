#pragma once
// The hand-over of the final mesh of a step to the ray geometry, and the
// polygon area used for two-dimensional zone sizes.
//
// The ray geometry (LoadSpatialGrid, engine/los/grid_intersection.h) lies
// above the simulation-data input and registers its loader here at
// start-up (connect_lines_of_sight). Until then the hand-over leaves 9999
// "Exception thrown in -LoadSpatialGrid-:  not connected" in
// engine_message_buffer and raises it, as a failure of the loader would.

#include <cstdint>

// polygon area through n points (x, y) given as xy[0..n-1] and
// xy[n..2n-1] (the two columns of an n x 2 table); 0 for fewer than 2.
double polygon_area(std::int32_t n, const double* xy);

using spatial_grid_loader = void (*)(const std::int32_t& debug, const std::int32_t& geometry_type,
                                     const std::int32_t& input_data_type, const std::int32_t& title_flag,
                                     const std::int32_t& num_dimensions, const std::int32_t& num_blocks,
                                     const std::int32_t& num_zones, const std::int32_t& num_nodes,
                                     const std::int32_t* nodes_per_element_in_block,
                                     const std::int32_t* elements_in_block, const std::int32_t* nodes_for_element,
                                     const std::int32_t* node_indices, const double* node_positions,
                                     const double* cutoffs, double& characteristic_grid_size);

// nullptr restores the unconnected loader.
void register_spatial_grid_loader(spatial_grid_loader loader);
spatial_grid_loader registered_spatial_grid_loader();
