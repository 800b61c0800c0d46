#pragma once
// What each pixel of the detector stands for: the scale of a view through
// a point, and the area of every pixel (and, for a disk, of its share of
// every vertical and horizontal strip of the detector).
//
// set_nonortho_los_scale_factor(): los_scale_factor = 1 for parallel rays,
//   0 for the spherical crystal, and for a view through a point V the
//   ratio of V's distance from the plane through the origin normal to the
//   axis to |D - V|, limited to 0..1. V = D raises 9999 "Exception thrown
//   in -set_nonortho_los_scale_factor-:  Bad value for <denom>".
// set_solid_angles_rect_det(): rect_det_pixel_area per line of sight: the
//   spacings, halved on the detector's edges, times 2 on each axis that
//   the image portion halves; an axis of one computed pixel that is not
//   halved weighs its full spacing, so one pixel stands for the whole
//   detector.
// set_solid_angles_disk_det(): ring and angle index and area of every disk
//   pixel (the outermost ring reaching the detector radius) and, when
//   per-pixel or space-resolved spectra are asked for, each pixel's share
//   of each of the 2 n_r - 1 strips; a ring's share goes to its first
//   pixel. Otherwise the strip arrays hold no elements.
// A pixel count other than num_los raises 9999 "FATAL ERROR:  Inconsistent
// LOS grid count. [Exception thrown in -<routine>-]"; allocation failures
// are 9000. Both look at the abort request by the pixels done (abort_poll,
// a pixel a unit) and stop when it is set.
// disk_segment_area(x, r): area of a disk of radius r beyond a chord at
//   distance x from its centre (0 when x >= r).

#include "engine/state/engine_array.h"

#include <cstdint>

struct detector_pixel_areas_type {
    double los_scale_factor = 0.0;
    engine_array<float, 1> rect_det_pixel_area{"rect_det_pixel_area"};
    engine_array<float, 1> disk_det_pixel_area{"disk_det_pixel_area"};
    engine_array<std::int32_t, 1> disk_det_rad_index{"disk_det_rad_index"};
    engine_array<std::int32_t, 1> disk_det_theta_index{"disk_det_theta_index"};
    // (2 x radial count - 1, num_los)
    engine_array<float, 2> disk_det_pixel_area_vert{"disk_det_pixel_area_vert"};
    engine_array<float, 2> disk_det_pixel_area_horiz{"disk_det_pixel_area_horiz"};
};
detector_pixel_areas_type& detector_pixel_areas();

void set_nonortho_los_scale_factor();
void set_solid_angles_rect_det();
void set_solid_angles_disk_det();
double disk_segment_area(double x, double r);
