#pragma once
// Services of the atomic kinetics that the phases of a step call and that
// the kinetics does not provide yet: the non-local zones, line strengths,
// heating and cooling. Defined in standins_kinetics.cpp. The populations of
// a zone, the population stores, the population files, the carry-over to
// the spectral model and init3 are the kinetics' own (engine/kinetics,
// engine/radtrans).

#include "engine/state/engine_array.h"

#include <cstdint>

inline constexpr std::int32_t population_kind_local = 0;
inline constexpr std::int32_t population_kind_nonlocal = 1;

// Non-local zones.
void init_nonlocal_dca_params();
void init_pops_for_all_zones();
void update_dca_zone_elec_dens();
void compute_nonlocal_dca_populs();
// Marks the zones whose populations the kinetics computes; count receives
// their number. is_dca_zone has one entry per zone.
void mark_dca_zones(std::int32_t& count, engine_array<engine_logical, 1>& is_dca_zone);

void save_max_iz_fracs_nonlocal();
void save_max_iz_fracs_local();
void calc_heatcool_rates(std::int32_t time_index);
