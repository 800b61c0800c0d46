#pragma once
// Line widths of a bound-bound transition and the selection of the lines
// strong enough to be computed.
//
// calc_trans_line_widths(it, Te, Ti, ne, doppler, lorentz):
//   doppler = widdop sqrt(Ti) + uta_linewidth;
//   lorentz = widnat + Stark part, the Stark part being 2 pi x
//   stark_width_const when use_const_line_width is 1, else
//   stark_width_mult x (widion_1 ne^0.75 / Te^0.25 + widstk ne / sqrt(Te)
//   + widion_2 ne^(2/3) + d), d the density power law: exponent and
//   constant 1 below width_dp_ne_crit, 2 from it on, of ne / 1e24.
// calc_line_strengths(f, E, w, pl, pu, abs, ems): abs = f pl,
//   ems = f w E^2 pu (single precision).
// set_compute_bb_flag(n, f, E, w, iu, il, use, P, count, compute, list):
//   flags every usable line whose absorption or emission strength exceeds
//   1e-6 of the strongest (strictly; flags already set stay set) and lists
//   the flagged lines in ascending order. Arrays are 1-based pointers to
//   element 1; P is indexed by level.

#include "engine/state/engine_array.h"

#include <cstdint>

void calc_trans_line_widths(const std::int32_t& it, const double& te, const double& ti, const double& ne,
                            double& doppler, double& lorentz);
void calc_line_strengths(const float& f, const float& energy, const float& weight_ratio, const float& lower_pop,
                         const float& upper_pop, float& strength_abs, float& strength_ems);
void set_compute_bb_flag(const std::int32_t& n, const float* f, const float* energy, const float* weight_ratio,
                         const std::int32_t* upper, const std::int32_t* lower, const std::int32_t* use,
                         const double* populations, std::int32_t& count, engine_logical* compute,
                         std::int32_t* list);
