#pragma once
// Carrying the populations of a step from the groups of the population
// model over to the groups of the spectral model, zone by zone.
//
// expand_*: every population-model group's population is spread over its
//   levels in Boltzmann proportion at the zone's electron temperature
//   (shares formed relative to the group's lowest level; at Te <= 0 or not
//   finite, the T -> 0+ limit: the lowest levels share it by weight). A
//   single-level group passes its population unchanged; a group below
//   1.0000100135803222e-99 gives 1e-99 to each level. Levels of no group
//   keep 1e-99. Logs " izone,sum_pop_for_zone =" per zone.
// collapse_*: every spectral group gets the sum of its levels (1e-99 below
//   the threshold or without levels), logs " And again: izone,sum_pop_for_zone
//   =" per zone and makes the spectral store the kind's active view.
// The dca pair works on the DCA zones (hydro zone hydro_zone_from_dca), the
// local pair on the intersected zones (intersected_zone_index). A hydro
// zone outside 1..num_zones, or a store that does not hold the zones, is
// error 9999 with nothing changed.

void expand_dca_zone_pops_to_levels();
void collapse_dca_zone_pops_to_spec_groups();
void expand_local_pops_to_levels();
void collapse_local_pops_to_spec_groups();
