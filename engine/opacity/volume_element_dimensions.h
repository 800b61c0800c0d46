#pragma once
// Size, centroid and centre of one volume element (zone) of the mesh.
//
// get_volume_element_dimensions(zone, size): for each direction of the
//   element the geometric mean of the lengths of its edges along it; size
//   is the smallest mean / 0.51 (single precision), about twice the
//   element's thinnest extent (cm). Node counts: 2 in one dimension, 3 or 4
//   in two (a triangle: (2 area / longest edge) / 0.51), 8 in three
//   (nodes 1-2-3-4 round one face, 5-6-7-8 round the opposite one). The
//   size is not written for a mesh of another dimension count.
// calc_volume_element_centroid(zone, centroid): the mean of the node
//   coordinates, one value per dimension of the mesh (at most 3).
// get_volume_element_center(zone, point): the centroid (c1, c2) as a point
//   of the ray geometry: (c1, 0, c2) for RZ (221), (c1, c2, 0) for XY (211,
//   212); any other geometry leaves point as passed.
//
// Failures raise engine error 9999 and return: an element without nodes
// "n_nodes = 0 in -get_volume_element_dimensions-"; a zone outside the
// mesh, a node index outside its nodes, or a node count that the element's
// dimension does not allow, "Exception thrown in -<routine>-:  Bad value
// for <zone>" (<node index>, <n_nodes>).

#include <array>
#include <cstdint>

void get_volume_element_dimensions(const std::int32_t& zone, double& size);
void calc_volume_element_centroid(const std::int32_t& zone, std::array<double, 3>& centroid);
void get_volume_element_center(const std::int32_t& zone, std::array<double, 3>& point);
