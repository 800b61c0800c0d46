#pragma once
// The population phases of a step, frames around the kinetics.
//
//   calc_nonlocal_dca_populations  populations of all non-local zones with
//       the photo-rates of the non-local radiation field, starting from LTE
//       or, once a step has computed them, from the previous step's.
//   calc_local_populations         populations zone by zone for the zones
//       the lines of sight cross, unless a population file holds them;
//       polls the abort request after every zone.

void calc_nonlocal_dca_populations();
void calc_local_populations();
