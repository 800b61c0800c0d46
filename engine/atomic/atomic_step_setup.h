#pragma once
// The atomic set-up of every time step ("Initializing atomic data"), on
// the group model the step made active.
//
// normalize_num_fracs(): every material with elements gets number
//   fractions that sum to 1 and its mean atomic number meanZ. Fractions
//   that sum to 0 or less raise engine error 1 "Fatal error reported in
//   -normalize_num_fracs-: Sum of number fractions is = 0." and leave the
//   later materials as they are. Repeating the call changes nothing.
// alloc_transition_modules(): the per-transition work arrays of the
//   opacity components, the line profiles, the opacity code and the rate
//   coefficients, for num_trans transitions and num_trans_impl implicit
//   ones (allocation only; failures are engine error 9000).
// set_level_ranges_by_ion_stage(): the frequency grids of the line
//   profiles (xfreq, and xfreq_rr for non-local photo-rates); the first
//   and last group of every ion stage (lkjmin, lkjmax); the emission rates
//   and Einstein coefficients of the bound-bound transitions (none for a
//   transition of energy <= 0); and the masking of the recombination
//   tables of transitions of negative energy (ln 1e-99).

void normalize_num_fracs();
void alloc_transition_modules();
void set_level_ranges_by_ion_stage();
