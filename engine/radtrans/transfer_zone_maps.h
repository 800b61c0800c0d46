#pragma once
// Which zones carry DCA populations and photo-rates, which transitions are
// photo-transitions, and the order in which the one-dimensional transfer
// visits the zones. init_nonlocal_dca_params runs, stopping at the first
// engine error:
//
// get_rr_dca_zone_mapping_params(n): n = the rate zones; sets
//   num_rad_trans_zones = num_zones (uniform cell, 111, 121, 131, 211, 212,
//   221) and, for a curved mesh, pre-clamps num_impact_params to
//   min(num_zones, max(value, 2)). Another geometry: code 1 " Bad value for
//   <geometry_type>:  " + code (I8) + "   [Exception thrown in
//   -get_rr_dca_zone_mapping_params-]", nothing set.
// get_num_photo_trans(n): n = the photo-transitions of the active model.
// allocate_nonlocal_rad_rate_arrs(): the zone maps, the transfer order, the
//   photo-rate tables and the transition maps, each filled with -1 (the
//   rates with 0). num_zones <= 0: code 1 " Exception thrown in
//   -allocate_nonlocal_rad_rate_arrs-:  num_zones .le. 0" (free format).
//   Allocation failures: 9000, the routine returns.
// setup_rr_dca_zone_mapping(): the transfer order (rad_trans_index,
//   veds_index_for_rt_zone: increasing zone centre in one dimension, zone
//   order in two) and the DCA and rate-zone maps. num_dca_zones becomes the
//   number of zones taken as DCA zones, so every hydro_zone_from_dca(1..
//   num_dca_zones) is a zone; the population stores are sized after this.
//   A uniform cell of more than one zone: code 1 "FATAL ERROR:  Number of
//   zones <> 1.   [Exception thrown in -setup_rr_dca_zone_mapping-]". A
//   node index outside the mesh: 9999 (zone_nodes_1d.h).
// setup_rr_dca_trans_mapping(): photo_trans_index, trans_index_for_photo_
//   trans and update_rad_rate_integral (1 line, 2 bound-free, 0 other).
//
// Tests that decide a zone and a transition (all comparisons strict):
// - a zone is a DCA zone when its DCA number density exceeds 1e-8 of the
//   number density of all its materials; a DCA zone is a rate zone when a
//   gas of photo-excitation model 2 or photo-ionisation model 101 exceeds
//   that threshold too;
// - a line (types 1..5) is a photo-transition when its gas uses model 2,
//   its oscillator strength exceeds the rate grid's minimum and its energy
//   lies strictly inside the rate grid's photon-energy limits; a bound-free
//   transition (6..10) when its gas uses model 101, hvedge > 0 and the
//   energy >= 0.

#include <cstdint>
#include <span>

void get_rr_dca_zone_mapping_params(std::int32_t& num_rr_dca_zones);
void get_num_photo_trans(std::int32_t& num_photo_trans);
void allocate_nonlocal_rad_rate_arrs();
void setup_rr_dca_zone_mapping();
void setup_rr_dca_trans_mapping();

// The decision for one zone from its number densities (per cm^3): the gases
// (element g - 1 for gas g), the DCA materials and all materials; the
// models per gas likewise.
struct zone_kind {
    bool dca = false;
    bool rate = false;
};
zone_kind zone_kind_from_densities(std::span<const double> gas_densities, double n_dca, double n_all,
                                   std::span<const std::int32_t> photoexcitation_models,
                                   std::span<const std::int32_t> photoionization_models);

// The decision for transition k of the active model: 0 none, 1 line,
// 2 bound-free photo-transition.
std::int32_t photo_transition_kind(std::int32_t transition);
