#pragma once
// The long-characteristics ray table of the RZ transfer: one straight ray
// through every zone centre for every direction of angle_set_2d(), with
// the cells it crosses (module_rays_2d) and, per zone and angle, the zone's
// own (seed) ray and the number of that ray's segments inside the zone.
//
// set_rt_angle_grid_2D(): releases the previous angle set and table, then
//   builds both for the current mesh (geometry 221 only) in two passes of
//   setup_2d_ray_intsections: one that counts rays and segments, one that
//   fills the arrays allocated with those counts. Finally the sweep's
//   lists are built (prepare_2d_ray_sweep, ray_sweep_2d.h). Every call
//   rebuilds: the mesh changes from one time step to the next. After a
//   failure the angle set and the table are released.
// setup_2d_ray_intsections(fill): one pass over the zones, farthest centre
//   first, and all angles; zone z's ray for angle a is the infinite line
//   through its centre along the angle's direction, crossed with the grid
//   by the installed line-grid intersector with start zone -1. Filling, it
//   also counts each zone's segments on its own rays; a zone its own ray
//   misses for an angle is written to the log unit once ("WARNING:
//   <num_ray_2d_intsects_by_angle> = 0:  mzon, iangle =", 2I8), and a zone
//   that no own ray crosses at all raises 9999 "Exception thrown in
//   -setup_2d_ray_intsections-: zone not crossed by its own rays:  mzon ="
//   (I8). More rays than counted raise code 1 "FATAL ERROR:  Number of 2D
//   rays exceeds max allowed.   [Exception thrown in
//   -setup_2d_ray_intsections-]".
// ray_2d_half_length(): half the distance between the two points that
//   define every ray, long enough for the segment between them to cross
//   the whole mesh (at least 2 cm).
// get_2d_ray_end_points(angle, zone, half_length, start, end): the zone
//   centre -/+ half_length times the angle's direction.
// sort_zones_by_distance(order): the zones 1..num_zones by decreasing
//   distance of their centres from the origin, equal distances in zone
//   order.
// store_2d_ray_intsections(fill, ray, count, cells, points): the count - 1
//   segments of one ray (cells[j] lies between points j and j + 1, x y z
//   per point); raises 9999 "Exception thrown in
//   -store_2d_ray_intsections-: cell index out of range" for a cell above
//   num_zones and, filling, "...: number of segments exceeds the counted
//   maximum" before anything is written; a count above
//   max_crossings_per_los raises "...: point count out of range".
// release_2d_ray_table(): releases the table and the sweep's lists.
//
// Failures raise engine errors: a geometry other than 221 code 1 "FATAL
// ERROR:  Bad value for <geometry_type>:" (I8) "   [Exception thrown in
// -<routine>-]"; allocation failures 9000 (zones x angles above the 32-bit
// range included); intersection failures pass on unchanged.

#include "engine/los/detector_values.h"
#include "engine/state/engine_array.h"

#include <cstdint>
#include <vector>

struct ray_table_2d_state {
    engine_array<std::int32_t, 2> ray_2d_intsect_ray_index{"ray_2d_intsect_ray_index"};          // (zones, angles)
    engine_array<std::int32_t, 2> num_ray_2d_intsects_by_angle{"num_ray_2d_intsects_by_angle"};  // (zones, angles)
};

ray_table_2d_state& ray_table_2d();

void set_rt_angle_grid_2D();
void setup_2d_ray_intsections(bool fill);
double ray_2d_half_length();
void get_2d_ray_end_points(std::int32_t angle, std::int32_t zone, double half_length, los_point& start,
                           los_point& end);
void sort_zones_by_distance(std::vector<std::int32_t>& order);
void store_2d_ray_intsections(bool fill, std::int32_t ray, std::int32_t count, const std::int32_t* cells,
                              const double* points);
void release_2d_ray_table();
