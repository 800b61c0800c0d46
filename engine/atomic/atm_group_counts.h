#pragma once
// Group counts of the selected levels of the atomic-model files, and the
// sizing of the transition index tables.
//
// collapse_levels_atm(): for every gas, the number of distinct population
// and spectral groups among its selected levels (level_selection_level > 0)
// in order of first appearance, and the selected levels of each group
// (atm_num_levels_in_a_group_pop/_spec, added to their initial zeros). With
// pop_model_kind 0 the population groups are first made a copy of the
// spectral ones. A failed work allocation raises engine error 9000.
//
// find_last_upper_index(): for every entry (level or group) i, the last
// entry that can be the upper end of a bound-bound transition from i: the
// entry before the first entry of the next higher ion stage of the gas that
// has entries (stages without entries are passed over), or the gas's last
// entry for its highest stage.
//
// setup_ltrans_level/_pop/_spec(): size transition index table 0, 1 or 2
// with one tracker per level, population group or spectral group.

#include "engine/state/engine_array.h"

#include <cstdint>

void collapse_levels_atm();

void find_last_upper_index(const int& n, const int& ngas, const engine_array<std::int32_t, 1>& kgas,
                           const engine_array<std::int32_t, 1>& ionstg,
                           const engine_array<std::int32_t, 2>& igroun,
                           const engine_array<std::int32_t, 1>& lkmax,
                           engine_array<std::int32_t, 1>& lastUpper);

void setup_ltrans_level();
void setup_ltrans_pop();
void setup_ltrans_spec();
