#pragma once
// The allocation of the population stores of a step (their arrays are
// those of module_population_stores).
//
// allocate_dcazone_pop_arrays(): the DCA-zone stores for the num_dca_zones
//   non-local zones; allocate_local_popul_arrays(): the local stores for the
//   num_intersected_zones zones the lines of sight cross. Both (re)allocate
//   their stores zero-filled for the active counts and point the store's
//   view at the population-model store; failures go through
//   report_alloc_error (error 9000).

#include "engine/state/module_population_stores.h"

void allocate_dcazone_pop_arrays();
void allocate_local_popul_arrays();
