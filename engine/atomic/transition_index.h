#pragma once
// The engine's access to the transition index tables by the two ends of a
// transition, iu the end with the higher index and il the lower one.
//
// set_transition_index / get_transition_index / clear_transition_index work
// on the groups of the active atomic model: table 2 while the spectral model
// is active, else table 1. The _level routines work on the levels (table 0).
// A pair whose two ends have the same ion stage is filed as bound-bound,
// any other as bound-free. The get routines answer 0 for ends in different
// gases without looking at the tables. An index outside the levels or groups
// raises engine error 9999 "Index out of range in Array1D."; a set then
// stores nothing and a get answers 0. get_transition_index also answers 0
// while the engine error flag is set.

void set_transition_index(const int& iu, const int& il, const int& itrans);
int get_transition_index(const int& iu, const int& il);
void clear_transition_index();

void set_transition_index_level(const int& iu, const int& il, const int& itrans);
int get_transition_index_level(const int& iu, const int& il);
void clear_transition_index_level();
