#pragma once
// The two planar grids of a view: the detector's pixels in the image plane
// and the points of a finite backlighter spot.
//
// setup_det_image_plane(points, angle): one (U, V) per line of sight in the
//   order of the lines of sight (rectangle: the horizontal index outer, U
//   decreasing along it; disk: the centre, then ring by ring from angle
//   pi/2), and the rotation angle that turns the image's vertical onto
//   the projection of the axis vertical_of_image_aligns_with (pi/2 for a
//   negative value). Errors 9999 "FATAL ERROR:  Bad value for <name>
//   [Exception thrown in -setup_det_image_plane-]" (name
//   num_image_y_pts, vertical_of_image_aligns_with, or that followed by
//   " projection angle" for an axis along the line of view); false then,
//   and false when an abort request, looked at by the points made (abort_poll),
//   ended the set-up (the request answered).
// setup_backlight_grid(points): the spot's local (u, v) points, with
//   bl_spatial_profile and bl_source_grid_area. A spot of fewer than 2
//   radial or azimuthal points, or without a positive radius and exponent,
//   is a point backlighter: nothing is written. Otherwise the point count
//   must be num_bl_source_pts ("Bad value for <num_bl_source_pts>",
//   9999, [Exception thrown in -setup_backlight_grid-]); false then.

#include "engine/los/image_frames.h"

#include <vector>

bool setup_det_image_plane(std::vector<image_point>& points, double& angle);
bool setup_backlight_grid(std::vector<image_point>& points);
