#pragma once
// "Initializing atomic data": the atomic-data phase of a step.
//
//   setup_atomic_data_phase(model)  makes model 0 (population) or 1
//       (spectral) the active atomic model, sizes its transition arrays,
//       derives the transition range of every species and runs the level,
//       detector and per-step set-ups.
//   set_transition_ranges           mintrn/maxtrn of the active model: the
//       transitions must come grouped by species 1, 2, 3, ..., every species
//       with at least one transition. Nothing is written on an error.
//   set_hot_electron_distribution   non-thermal electrons (nothing to do
//       for the options this program sets).

#include <cstdint>

void setup_atomic_data_phase(std::int32_t model);
void set_transition_ranges();
void set_hot_electron_distribution();
