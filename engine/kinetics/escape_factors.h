#pragma once
// Escape corrections of the kinetics.
//
// calc_escape_factors(k, P, Te, Ti, ne): rcc_effDR of every gas (mode
//   true), then every entry set to the largest found.
// calc_escape_factors_for_gas(k, g, P, Te, Ti, ne, mode): clears the gas's
//   entries of rcc_effDR (mode true) or rcc_diag (mode false) and fills
//   them from the bound-free and, for rcc_diag, bound-bound escape
//   routines of the photo models that are on.
// calc_bf_escape_factors / calc_bb_escape_factors: the escape corrections
//   of a zone's edges and lines, through escape_factor_service_calls().
//   Their optical depths come from the line-of-sight and opacity services,
//   which install their routines there; until then the edge corrections
//   of the dielectronic recombination (mode true) stay 0, as for an
//   optically thin zone, and a request for the corrections of a photo
//   model (mode false, or any line) raises engine error 1 naming the
//   missing service.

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
// The routines a run starts with (see above).
escape_factor_services default_escape_factor_services();

void calc_bf_escape_factors(const std::int32_t& zone, const std::int32_t& gas, const double* populations,
                            const double& te, const double& ne, const bool& mode, engine_array<double, 1>& out);
void calc_bb_escape_factors(const std::int32_t& zone, const std::int32_t& gas, const double* populations,
                            const double& te, const double& ti, const double& ne, engine_array<double, 1>& out);
