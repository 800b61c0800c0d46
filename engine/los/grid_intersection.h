#pragma once
// Lines of sight through the simulation mesh.
//
// LoadSpatialGrid(debug, geometry, input type, title flag, dimensions,
//   blocks, zones, nodes, nodes per element of each block, elements of each
//   block, nodes of each element, node indices (8 per element, 1-based),
//   node positions (x, y, z per node), cutoffs (6), size): builds the
//   volume-element grid of the ray geometry from the final mesh of a step
//   and returns its characteristic size. The simulation-data input hands
//   the mesh over through engine/hydro/spatial_grid.h. Failures come back
//   in engine_message_buffer.
// get_los_end_points(i, j, start, end): the end points of the line of sight
//   from detector grid point i to backlighter grid point j.
// GetIntersectionOfLineWithGrid(los, max, input_data_type, sectors, start,
//   end, option, count, zones, second_indices, points): the crossings of
//   the segment start-end with the mesh, in order along it: count of them,
//   the first max stored (zones, second indices, and the crossing points
//   three by three). Failures of the ray geometry come back in
//   engine_message_buffer (code not 0).
//
// mark_crossed_zones (crossed_zones.h) asks the geometry through the
// installed intersector: GetIntersectionOfLineWithGrid unless a test
// installs a scripted one (nullptr restores it).

#include "engine/los/detector_values.h"

#include <cstdint>

inline constexpr std::int32_t max_crossings_per_los = 100000;

void LoadSpatialGrid(const std::int32_t& debug, const std::int32_t& geometry_type, const std::int32_t& input_data_type,
                     const std::int32_t& title_flag, const std::int32_t& num_dimensions,
                     const std::int32_t& num_blocks, const std::int32_t& num_zones, const std::int32_t& num_nodes,
                     const std::int32_t* nodes_per_element_in_block, const std::int32_t* elements_in_block,
                     const std::int32_t* nodes_for_element, const std::int32_t* node_indices,
                     const double* node_positions, const double* cutoffs, double& characteristic_grid_size);

void get_los_end_points(std::int32_t& detector_point, std::int32_t& backlighter_point, los_point& start,
                        los_point& end);
void GetIntersectionOfLineWithGrid(std::int32_t& los, std::int32_t& max_crossings, std::int32_t& input_data_type,
                                   std::int32_t& num_repeating_sectors, los_point& start, los_point& end,
                                   std::int32_t& option, std::int32_t& num_crossings, std::int32_t* zones,
                                   std::int32_t* second_indices, double* points);

using line_grid_intersector = decltype(&GetIntersectionOfLineWithGrid);
void set_line_grid_intersector(line_grid_intersector intersector);
