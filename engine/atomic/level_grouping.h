#pragma once
// Grouping of the levels of all gases into the groups of the active atomic
// model (population or spectral), and the ordering of each ion stage's
// groups by energy.
//
// collapse_levels(): levels of one gas and ion stage that share their
//   superconfiguration index (the `scindx` view, which the model's driver
//   points at the model) form one group. A group's statistical weight is
//   the sum of its levels' weights; its energy and the other level values
//   are weight-averaged. Term symbol and J come from the first level, and
//   are blanked or averaged as the split index or an old model-file format
//   asks (split index 1: the first level's term with characters 3 to 6
//   blank and J -1; split index 2: "av" and J -2). The groups of each stage are then sorted by energy (equal
//   energies keep their creation order), and their shell numbers and shell
//   electrons are set from their configurations.
//   Failures (engine error state):
//     1     "Exception thrown in -collapse_levels-: incompatible level count"
//           when the levels form more groups than the model holds;
//     9999  a level or group index outside its array (a stage without
//           levels, a group with more levels than its map row holds);
//     9000  a work array that cannot be allocated.
// resort_collapsed_levels(): the sort by energy alone (called by
//   collapse_levels; separate so that its cost can be measured).

void collapse_levels();
void resort_collapsed_levels();
