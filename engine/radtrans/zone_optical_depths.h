#pragma once
// Optical depth and source function of one zone over a photon-energy grid,
// as the transfer solvers take them.
//
// calc_zone_dtau_and_sfun(zone, nf, kappa, eta, sigma, dtau, S): for each of
//   the nf photon energies dtau = (kappa + sigma) L and S from
//   calc_zone_source_fn(eta, kappa, sigma, L), with the zone width L:
//   areal density / mass density for the uniform cell; the distance between
//   the zone's first two nodes in one dimension (111, 121, 131); the volume
//   element's size in two (211, 212, 221). Failures, the outputs then
//   unset: a uniform-cell width that is negative or not finite, code 1
//   "FATAL ERROR:  Bad value for uniform cell thickness.   [Exception thrown
//   in -calc_zone_dtau_and_sfun-]"; another geometry, code 1 "FATAL ERROR:
//   Bad value for <geometry_type>:  " + code (I8) + the same tag; a node
//   index outside the mesh, 9999 (zone_nodes_1d.h); the size's own errors.

#include <cstdint>

void calc_zone_dtau_and_sfun(const std::int32_t& zone, const std::int32_t& num_energies, const double* kappa,
                             const double* eta, const double* sigma, double* dtau, double* source);
