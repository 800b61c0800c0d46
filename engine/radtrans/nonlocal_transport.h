#pragma once
// The non-local radiation transport as the rest of the engine reaches it.
//
// Set-up, in the order init_nonlocal_dca_params calls it (the kinetics
// reach it through engine/kinetics/nonlocal_transfer_setup.h), each
// reporting failures through the engine error state:
//   set_num_rad_trans_zones(n)       the number of radiation-rate zones
//   count_nonlocal_rr_zones(n)       the number of photo transitions
//   allocate_nonlocal_rad_rate_arrs  the photo-rate arrays
//   setup_rr_dca_zone_mapping,
//   init_rr_dca_zone_maps            dca_zone_index, hydro_zone_from_dca,
//                                    rr_dca_zone_index and the photo
//                                    transition map
//   setup_rad_rate_rt_angles         the angle grids (may change the working
//                                    angle counts of module_photon_grid)
//
// connect_nonlocal_transport() registers the routines that the subsystems
// below call upwards: the set-up above with the kinetics and the reader of
// the backlighter data files with the photon-energy mesh. The driver calls
// it before a run starts.

#include <cstdint>

void set_num_rad_trans_zones(std::int32_t& num_rr_dca_zones);
void count_nonlocal_rr_zones(std::int32_t& num_photo_trans);
void allocate_nonlocal_rad_rate_arrs();
void setup_rr_dca_zone_mapping();
void init_rr_dca_zone_maps();
void setup_rad_rate_rt_angles();

void connect_nonlocal_transport();
