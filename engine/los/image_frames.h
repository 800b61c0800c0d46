#pragma once
// The local frame of an image plane and its placement in space.
//
// get_direction_angles(from, to, angles): polar angle theta and azimuth phi
//   of the direction from `from` to `to`, as cosines and sines. With
//   rho = sqrt(dx^2 + dy^2): cos phi = dx / rho, sin phi = dy / rho (1 and 0
//   when rho = 0); cos theta = dz / r, sin theta = rho / r.
// image_to_global_offset(u, v, w, angles): the offset in space of the local
//   point (u, v, w): w along the direction, u toward increasing theta, v
//   toward increasing phi.
// global_to_image_coords(point, from, to, u, v, w): the inverse, for the
//   frame of the direction from `from` to `to` with its origin at `from`.
// rotate_image_point(u, v, angle): (u cos a - v sin a, v cos a + u sin a).

#include "engine/los/detector_values.h"

struct direction_angles {
    double cos_theta = 1.0;
    double sin_theta = 0.0;
    double cos_phi = 1.0;
    double sin_phi = 0.0;
};

direction_angles get_direction_angles(const los_point& from, const los_point& to);
los_point image_to_global_offset(double u, double v, double w, const direction_angles& angles);
void global_to_image_coords(const los_point& point, const los_point& from, const los_point& to, double& u, double& v,
                            double& w);

struct image_point {
    double u = 0.0;
    double v = 0.0;
};
image_point rotate_image_point(double u, double v, double angle);
