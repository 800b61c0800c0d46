#pragma once
// Escape corrections of the kinetics.
//
// calc_escape_factors(k, P, Te, Ti, ne): rcc_effDR of every gas (mode
//   true), then every entry set to the largest found.
// calc_escape_factors_for_gas(k, g, P, Te, Ti, ne, mode): clears the gas's
//   entries of rcc_effDR (mode true) or rcc_diag (mode false) and fills
//   them from the bound-free and, for rcc_diag, bound-bound escape
//   routines of the photo models that are on.
// The escape corrections of a zone's edges and lines are the opacity
//   code's calc_bf_escape_factors and calc_bb_escape_factors
//   (engine/opacity/zone_escape_factors.h), which connect_opacities installs
//   in escape_factor_service_calls(). Unconnected, the edge corrections of
//   the dielectronic recombination (mode true) stay 0, and a photo model's
//   corrections raise 9999 "... not connected" naming the routine.

#include "engine/state/engine_array.h"

#include <cstdint>

void calc_escape_factors(const std::int32_t& zone, const double* populations, const double& te, const double& ti,
                         const double& ne);
void calc_escape_factors_for_gas(const std::int32_t& zone, const std::int32_t& gas, const double* populations,
                                 const double& te, const double& ti, const double& ne, const bool& mode);
using bf_escape_routine = void (*)(const std::int32_t& zone, const std::int32_t& gas, const double* populations,
                                   const double& te, const double& ne, const bool& mode,
                                   engine_array<double, 1>& out);
using bb_escape_routine = void (*)(const std::int32_t& zone, const std::int32_t& gas, const double* populations,
                                   const double& te, const double& ti, const double& ne,
                                   engine_array<double, 1>& out);
struct escape_factor_services {
    bf_escape_routine bound_free;
    bb_escape_routine bound_bound;
};
escape_factor_services& escape_factor_service_calls();
// The unconnected routines (see above).
escape_factor_services default_escape_factor_services();
