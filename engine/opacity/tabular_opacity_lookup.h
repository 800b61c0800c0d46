#pragma once
// The opacities of a tabular material in one zone.
//
// lookup_opacities(flag, T, n, K, g1, g2, zbar, kp_abs, kp_ems): mean
//   charge and Planck absorption and emission group opacities (cm^2/g) of
//   table K at electron temperature T (eV) and ion density n (cm^-3),
//   log-bilinear in the table. Below the first grid point T and n are
//   raised to it; above the grids the last interval extrapolates. kp_abs
//   and kp_ems are group-indexed (element 1 first); groups g1..g2 are
//   written. flag is reserved. An interpolation failure leaves the error
//   set and writes "Exception reported in -lookup_opacities-" to the main
//   output.
// opacmg(iphot, E, T, rho, a, e, absorption, source): absorption
//   coefficient (cm^-1) and source function of a material of mass density
//   rho (g/cm^3) at photon energy E (eV), interpolated linearly between the
//   group mid-points hnu_table_avg in the group opacities a and e (held
//   constant beyond the first and last mid-points); the source function is
//   the Planck function times the interpolated emission-to-absorption
//   ratio. An interpolated absorption opacity <= 0 raises 9999
//   " Exception thrown in -opacmg-:  <opac0> .le. 0" and leaves both
//   results unset.
//
// Both take K in 1..num_tabular_opac_tables and groups within
// 1..num_hnu_table_groups (asserted); no call allocates. The interval and
// weights of a lookup stay in opacity_tables_module().interpolation, except
// on the workers of a parallel loop, which keep them to themselves.

#include <cstdint>

void lookup_opacities(const std::int32_t& flag, const double& te, const double& n, const std::int32_t& table,
                      const std::int32_t& g1, const std::int32_t& g2, double& zbar, double* kp_abs, double* kp_ems);
void opacmg(const std::int32_t& iphot, const double& energy, const double& te, const double& rho,
            const double* opac_abs, const double* opac_ems, double& absorption, double& source);
