#pragma once
// The two bounding nodes of a zone of a one-dimensional mesh, read from the
// mesh with their indices checked.
//
// zone_bounds_1d(routine, zone, x_a, x_b): the first coordinate of the
//   zone's first two nodes (node_indices_for_element(1..2, zone)), in single
//   precision as stored. A zone outside the mesh or a node index outside
//   1..num_nodes raises 9999 "Exception thrown in -routine-:  bad node index
//   for zone" + zone (I8) and returns false.

#include <cstdint>
#include <string_view>

bool zone_bounds_1d(std::string_view routine, std::int32_t zone, float& x_a, float& x_b);
