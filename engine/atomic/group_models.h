#pragma once
// The two group models built from the levels of all gases: first the
// population model (0), then the spectral model (1). Each driver numbers
// the model's groups over all gases, allocates its group arrays, groups
// the levels (level_grouping.h), sizes its transition index table, counts
// and allocates its group transitions, collapses the level transitions
// into them (transition_collapse.h), sets the line widths
// (line_width_params.h), makes the model active and sets the energy of
// every transition of type below 6 as the difference of its group
// energies. Each driver returns at the first engine error and leaves its
// model active when it completes.
//
// alloc_atomic_group_arrays(model) / alloc_trans_group_arrays(model): the
// group and group-transition arrays of model 0 or 1 (the collisional
// tables not in a radiative-only run); any other model allocates nothing.

#include <cstdint>

void setup_group_model_pop();
void setup_group_model_spec();
void alloc_atomic_group_arrays(const std::int32_t& model);
void alloc_trans_group_arrays(const std::int32_t& model);
