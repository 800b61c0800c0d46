#pragma once
// The lowest plasma conditions every gas meets, read by the photon-energy
// meshes to size the narrowest lines they must resolve.
//
// init3(): for every gas, min_T_elec and min_T_ion are the lowest electron
//   and ion temperatures over the zones occupied by the materials that
//   contain the gas (1.0e5 eV when none of them occupies a zone), and
//   min_dens_elec is the lowest LTE electron density over all zones of the
//   mesh (0 when no material occupies a zone). The LTE pass forces LTE for
//   the moment and puts the run's population method, non-local mode and
//   stored-populations flag back afterwards, also after an error. Errors:
//   those of calc_pops_n_elec_dens, and 9000 when a work array cannot be
//   allocated.
// allocate_gridding_arrays(): (re)allocates the three arrays, one entry per
//   gas, filled with 0; a failing array is reported and the next one tried.

#include "engine/state/engine_array.h"

struct gas_minimum_conditions_type {
    engine_array<double, 1> min_T_elec{"min_T_elec"};        // eV
    engine_array<double, 1> min_T_ion{"min_T_ion"};          // eV
    engine_array<double, 1> min_dens_elec{"min_dens_elec"};  // cm^-3
};
gas_minimum_conditions_type& gas_minimum_conditions();

void init3();
void allocate_gridding_arrays();
