#pragma once
// The short characteristics of the RZ transfer crossed with the grid: for
// every zone and direction the half-line behind the zone centre (start
// side) and the one ahead of it (end side) are traced, and each side
// records the chord's end and at most scrt_2drz_num_adjacent_rt_cells
// cells beyond it with their path lengths (scrt_work_arrays.h, family
// scrt_2drz_work(), allocated for the current counts).
//
// Recording one half-line of N points p and zones v (v(1) the ray's own
// zone): the first point after which the line lies outside every cell is
// the grid's boundary, also where the line enters the grid again further
// on. s = 2 when the first crossing stays in the zone, else 1; the side
// records n = min(NA, N - s) cells v(s + 1..) entered at the points
// p(s + 1..), one fewer when the last of them is the zone itself. A list
// that reaches the boundary ends with cell -1 and beyond length -1.0;
// otherwise the beyond length is the path through its last cell.
//
// scrt_2drz_get_ray_end_points(zone, angle, length, start, end): the zone
//   centre and the point `length` (signed) along the direction from it.
// scrt_2drz_setup_ray_intsections(): traces every start side (zones
//   outer, directions inner), then every end side, each half-line
//   characteristic_grid_size long and numbered from 1 in that order, then
//   stores the chord lengths and the path lengths between recorded points.
//   Failures, code 9999 "Exception thrown in
//   -scrt_2drz_setup_ray_intsections-: " + detail, at the first one:
//   "characteristic_grid_size <= 0", "scrt_2drz_num_adjacent_rt_cells <=
//   0", and per half-line " num_intersections_pts <= 1", "
//   indices_vol_els_intersected(1) <> mzon", "
//   indices_vol_els_intersected(2:3) = mzon", " no cell recorded on a
//   half-line"; a geometry other than 221 code 1 "FATAL ERROR:  Bad value
//   for <geometry_type>:" (I8) "   [Exception thrown in -<routine>-]";
//   intersection failures pass on unchanged.
// scrt_2drz_cchk_ray_intsections(): every recorded cell before the last
//   must be a zone, the last a zone or -1; else 9999 "Exception thrown in
//   -scrt_2drz_cchk_ray_intsections-: intermediate-start mzon_int out of
//   range" (final-start, intermediate-end, final-end).

#include "engine/los/detector_values.h"

#include <cstdint>

void scrt_2drz_get_ray_end_points(std::int32_t zone, std::int32_t angle, double length, los_point& start,
                                  los_point& end);
void scrt_2drz_setup_ray_intsections();
void scrt_2drz_cchk_ray_intsections();
