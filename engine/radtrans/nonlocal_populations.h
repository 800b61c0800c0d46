#pragma once
// The populations and rates that need the non-local radiation field.
//
// compute_nonlocal_dca_populs(): the populations of every DCA zone, marched
//   together with the photo-rates of the radiation field, from the
//   populations in dca_zone_populs.
// calc_heatcool_rates(time_index): the radiative heating and cooling rates
//   of every zone for the step's output.
// Failures are engine errors.

#include <cstdint>

void compute_nonlocal_dca_populs();
void calc_heatcool_rates(std::int32_t time_index);
