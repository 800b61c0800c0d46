#pragma once
// The grid directions whose intensities an RZ short characteristic takes at
// its chord ends. The last recorded cell of a side (scrt_ray_intersections.h)
// knows its intensities only along its own chords in the meridian plane
// y = 0; seen in the meridian plane through the ray's last recorded point,
// the ray's direction is another one, which is matched to the nearest grid
// directions.
//
// scrt_2drz_get_iangle_interpol(): for every start side (zones outer,
//   directions inner), then every end side: the direction turned about the
//   z axis into the meridian plane of the side's last recorded point (kept
//   as it is for a point on the axis), its nearest grid directions and
//   weights, and per direction the ratio of the ray's path through the
//   last recorded cell to that cell's own chord along the direction (-1.0
//   when the side ends at the grid boundary, 1.0, no interpolation, for a
//   cell whose chord is not above 0). A turned direction whose y component
//   is below -1.0e-4 raises 9999 "Exception thrown in
//   -scrt_2drz_get_iangle_interpol-: negative value for y-component of
//   adjusted angle-direction"; one above that but below 0 counts as
//   positive.
// scrt_2drz_adjusted_direction(point, direction): the direction in the
//   frame of the radial and azimuthal unit vectors at the point (x along
//   the radius, y along the azimuth); unchanged on the axis. Its y
//   component times the point's distance from the axis is the same at
//   every point of a straight line.
// scrt_2drz_get_iangle_closest(direction, directions, weights): the
//   num_angles_interpol grid directions nearest (in distance of the unit
//   vectors) to a direction with y >= 0, and inverse-distance weights that
//   sum to 1 (weight 1 on an exact match). Refuses, code 9999, "Exception
//   thrown in -scrt_2drz_get_iangle_closest-: negative value for
//   y-component of given angle-direction" and "...: given angle-direction
//   not normalized to one" (length off 1 by more than 1.0e-4).

#include <array>
#include <cstdint>

void scrt_2drz_get_iangle_interpol();
std::array<double, 3> scrt_2drz_adjusted_direction(const std::array<double, 3>& point,
                                                   const std::array<double, 3>& direction);
void scrt_2drz_get_iangle_closest(const std::array<double, 3>& direction, std::int32_t* directions, double* weights);
