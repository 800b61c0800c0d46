#pragma once
// The two umbrella routines through which the engine's start-up allocates
// the atomic modules.
//
// alloc_initial_atomic_modules(): at initialisation, for num_atomic_species
// gases: the per-gas grid of module_atdata, the rate-coefficient, atomic
// and transition modules' per-gas arrays and the atomic-model tables, in
// that order, without tests in between.
// alloc_atomic_level_modules(): once num_levels_level is known: the level
// arrays of the atomic module, its maps, and the level arrays of
// module_atdata.
// Failures raise engine error 9000; the caller tests the error state.

void alloc_initial_atomic_modules();
void alloc_atomic_level_modules();
