#pragma once
// Imaging through a spherically bent crystal (projection type 3).
//
// setup_sph_crystal_vectors(): from the crystal point C (the viewing
//   point), the detector centre, the Bragg angle and the crystal radius
//   R_c, the in-plane (z = C.z) points of the detector module: the Rowland
//   centre O, the backlighter point B (on the Rowland circle, the Bragg
//   angle from the crystal surface), the centre of curvature K and the
//   image source point, at the image source distance 1 / (2 / (R_c sin
//   theta_B) - 1 / |D - C|) from C toward B (kept from the last step when
//   that is not positive). The display's copy crystal_geometry_vectors
//   becomes (O, C, K, B); it is zero after a refused set-up. Errors 9999 "Exception thrown in
//   -setup_sph_crystal_vectors-:  " + "Bad value for <crystal radius>"
//   (R_c not positive), "Bad value for <Bragg angle>" (not inside 0 to 180
//   degrees) or "detector and crystal coincide." (same x and y).
// set_sph_xtal_reflection_pts(): pos_refl_sph_xtal(:, i, j) for every
//   source point j and line of sight i; stops at the first error or at an
//   abort request (looked at by the points done, abort_poll).
// get_sph_xtal_relect_pt(j, i, P): the point P of the crystal's sphere
//   where a ray from source point j reflects into detector point i, by a
//   Newton search from C projected onto the sphere after each step (at
//   most 51 steps, done when a step is below 1e-8). Errors: 9999 with
//   "...-get_sph_xtal_relect_pt-:  singular reflection-point system." (the
//   solver's INFO not 0 or its RCOND below machine epsilon) or
//   "...:  distance to reflection pt is zero."; no convergence: engine
//   error 1 " Iteration loop did not converge:   iteration number =" +
//   count (I4) + "   [Exception thrown in -get_sph_xtal_relect_pt-]", also
//   written to the main output.
// get_sx_relection_params(P, S, D, F, J): the residual F = d - t n + rho s
//   of the law of reflection at P (d = D - P, s = S - P, n = K - P,
//   rho = |d| / |s|, t = 2 (n . d) / R_c^2) and its Jacobian J (3 x 3,
//   column-major); false after 9999 "Exception thrown in
//   -get_sx_relection_params-:  b/l - reflection distance is zero.".

#include "engine/los/detector_values.h"

#include <array>
#include <cstdint>

void setup_sph_crystal_vectors();
void set_sph_xtal_reflection_pts();
void get_sph_xtal_relect_pt(std::int32_t j, std::int32_t i, los_point& point);
bool get_sx_relection_params(const los_point& point, const los_point& source, const los_point& detector,
                             los_point& residual, std::array<double, 9>& jacobian);
