#pragma once
// The non-local radiation transport as the rest of the engine reaches it.
//
// The set-up, in the order init_nonlocal_dca_params calls it (the kinetics
// reach it through engine/kinetics/nonlocal_transfer_setup.h), each
// reporting failures through the engine error state:
//   get_rr_dca_zone_mapping_params(n)  the rate zones, num_rad_trans_zones
//   get_num_photo_trans(n)             the photo-transitions
//   allocate_nonlocal_rad_rate_arrs    the maps and photo-rate arrays
//   setup_rr_dca_zone_mapping          transfer order, DCA and rate zones
//   setup_rr_dca_trans_mapping         the photo-transition map
//   setup_rad_rate_rt_angles           the angle grids (may change the
//                                      working angle counts of
//                                      module_photon_grid)
// (transfer_zone_maps.h and angle_grid_1d.h.)
//
// connect_nonlocal_transport() registers the routines that the subsystems
// below call upwards: the set-up above with the kinetics and the reader of
// the backlighter data files with the photon-energy mesh. The driver calls
// it before a run starts.

void connect_nonlocal_transport();
