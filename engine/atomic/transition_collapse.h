#pragma once
// Group transitions of the active atomic model, built from the level
// transitions of all gases.
//
// count_group_transitions(): counts the group transitions of the active
//   model into num_trans_group_pop or num_trans_group_spec, by the same
//   numbering as the collapse (so the two always agree).
// collapse_transitions(): numbers the group transitions in the order of
//   their first member level transition and files them in the model's
//   index table (all but type 10, which names a lower group and a shell);
//   fills every per-transition array of the model: a copy when both groups
//   hold one level, else sums over the member level pairs weighted by
//   statistical weight (oscillator strengths by the lower level's weight,
//   rate tables by the upper level's, stored as natural logarithms floored
//   at ln(1e-100)); removes from the emission of bound-bound group
//   transitions the level pairs whose order the grouping reversed; builds
//   the cross sections (xsec_collapse.h); and decides which implicit
//   transitions keep their exit channel.
//   Failures (engine error state; the collapse goes on after the first two):
//     1     "incompatible ittype for grouping", once per member of a type
//           other than the group transition's (6, 7 and 9 mix);
//     1     "unsupported atomic file format" (cross sections);
//     9999  a level or group index outside its array (a map entry 0);
//     9000  a work list that cannot be allocated (returns at once).

void count_group_transitions();
void collapse_transitions();
