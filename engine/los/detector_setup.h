#pragma once
// The lines of sight of a step, placed in space.
//
// set_los_grid_positions(): for the stored detector (allocate_los_param_
//   arrays, detector_values.h) fills rimage with each pixel's image-plane
//   (U, V), pos_det_grid with its point on the detector, pos_blt_grid with
//   the source-side points (parallel rays: one per pixel through the
//   viewing plane; a point projection: the viewing point; a backlighter
//   spot: its points facing the detector centre or the crystal) and, for
//   the spherical crystal, the crystal's points and pos_refl_sph_xtal.
//   Under the set-up application it posts rimage as information kind 25,
//   one record of two doubles per line of sight. Failures are engine
//   errors (9999 for arrays that do not fit the counts). Its loops look at
//   the abort request (abort_poll, a point a unit) and end the set-up when it is
//   set, leaving the later points unplaced; step_stopped() tells.
// get_los_end_points(i, j, start, end) (grid_intersection.h): the two ends
//   of ray j of line of sight i; indices outside 1..num_los and
//   1..num_rays_per_los raise 9999 "Exception thrown in
//   -get_los_end_points-:  Bad value for <i_los>" (or "<i_ray>").
//
// init2 (engine/driver) then computes the scale factor and the pixel areas
// (detector_solid_angles.h); the spectrum set-up of a step reads the
// response functions (response_functions.h) and allocates the spectra
// (detector_spectra.h).

void set_los_grid_positions();
