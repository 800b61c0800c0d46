#pragma once
// Photoionisation cross section of one bound-free transition of the active
// model at one photon energy, in the units of the atomic data.
//
// calc_photoiz_xsec(E, j): g is the gas of the transition's lower level.
//   Format types up to 3 (power-law fit): y = min(E_edge / E, 1),
//   sigma = y^s (w y + beta), w = one_minus_pibeta.
//   Format types 4 and above (table over x_k = E_k / E_edge, n points):
//   sigma_1 at or below E_1; between E_1 and E_n log-log interpolation in
//   the bracketing interval (linear in ln E when either value is <= 0);
//   above E_n the log-log line through the last two points while the
//   values fall, else 0 (also when either of them is <= 0). A one-point
//   table gives sigma_1 at or below E_1, 0 above.
//   An edge energy <= 0 gives 0.
//   A lower level, gas or point count outside its array raises 9999
//   "Exception thrown in -calc_photoiz_xsec-:  Bad value for <...>" and
//   gives 0.
//
// Only the grid points that the search probes are formed, so the cost
// grows as the logarithm of the table length.

#include <cstdint>
#include <string_view>

// The name in the error calc_photoiz_xsec raises for transition j at any
// energy, or empty when it raises none; nothing is raised here.
std::string_view photoiz_xsec_fault(std::int32_t transition);

double calc_photoiz_xsec(const double& energy, const std::int32_t& transition);
