#pragma once
// Line-width coefficients of the bound-bound group transitions of the
// active atomic model, from which the opacity code builds each line
// profile at a zone's conditions (all widths in eV):
//   widnat      natural width: the radiative decay of both groups and the
//               autoionisation of the upper one;
//   widdop      Doppler coefficient, the width at unit temperature;
//   widstk      Stark coefficient from the groups' mean orbital radii;
//   widion_1/2  ion broadening of hydrogen-like Lyman and Balmer lines
//               (these lines get no Stark coefficient);
//   width_dp_*  density-dependent width fit of ions with Z 10 to 20;
//   stark_width_mult, stark_width_const, use_const_line_width: the user's
//               line-width records.
// Implicit transitions with an exit channel get natural, Doppler and
// Stark widths. A line of energy <= 0 gets no ion widths and no constant
// width; a group pair without a transition is skipped.
//
// set_linewidth_params(): the whole set-up for the active model; leaves
//   voigt_split_switch at 1.
// ion_width_lyman(z, n, a, b, lambda, result): ion-broadening width of the
//   Lyman line from upper shell n (n 1 .. 7) at wavelength lambda (A).
// calc_width_dp_params(lower, upper, t): the density-dependent fit of
//   transition t between groups lower and upper.

#include <cstdint>

void set_linewidth_params();
void ion_width_lyman(const std::int32_t& z, const std::int32_t& n, const double& a, const double& b,
                     const double& lambda, double& result);
void calc_width_dp_params(const std::int32_t& lower, const std::int32_t& upper, const std::int32_t& t);
