#pragma once
// The atomic-model opacity of a zone at one photon energy.
//
// opacs(i, E, P, zone, Te, Ti, ne, f, opactt, emistt, scattt, opac_c,
//   emis_c, scat_c): with the constants of the zone's sfcons call,
//   free-free absorption conabs_ff (1 - e) / E^3 and emission conems_ff e
//   (e = exp(-E/Te), guarded), Thomson scattering 6.653e-25 ne, and the
//   bound-free, explicit-line and implicit-line sums of opacs_bf, opacs_bb
//   and opacs_bb_impl: opactt = absorption (cm^-1), emistt = emission
//   (eV cm^-3 s^-1 Hz^-1 sr^-1), scattt = scattering (cm^-1). The
//   per-component arrays go to the kernels unchanged; num_opac_comps is 0
//   in every run, so they have no entries. The kernels' errors stay set
//   for the caller.

//
// opacs_over_grid(g, rows, P, zone, ne, opactt, emistt, scattt): opacs at
//   every energy of g (outputs k at E_k, bit for bit), for a zone without
//   opacity components; rows as for opacs_bf_over_grid. Each kernel runs
//   once over the grid, the zone's constants taken once.

#include <cstdint>
#include <span>

struct zone_grid;

void opacs(const std::int32_t& iphot, const double& energy, const double* populations, const std::int32_t& zone,
           const double& te, const double& ti, const double& ne, const double* fractions, double& opactt,
           double& emistt, double& scattt, double* opac_c, double* emis_c, double* scat_c);
void opacs_over_grid(zone_grid& g, std::span<const double* const> xsec_rows, const double* populations,
                     const double& ne, double* opactt, double* emistt, double* scattt);
