#pragma once
// The ionisation time grid of the population solution that follows time
// (popul_soln_method 2).
//
// setup_tdep_ioniz_time_grid(scaled, density): num_tdep_pop_times = 151 and
//   tdep_pop_simulation_time = 0 followed by 151 times evenly spaced in the
//   logarithm from 1e-14 s to 0.1 s; scaled with a positive density, from
//   1e-14 / min(density, 0.1) to 0.1 / density. A method other than 2 is
//   engine error 1 " Bad value for <popul_soln_method>:  " + method (I8) +
//   "   [Exception thrown in -setup_tdep_ioniz_time_grid-]"; a failed
//   allocation is error 9000.

void setup_tdep_ioniz_time_grid(bool scaled, double density);
