#pragma once
// The set-up of the non-local radiation transfer as init_nonlocal_dca_params
// calls it, in this order, each reporting failures through the engine
// error state:
//   get_rr_dca_zone_mapping_params(n)  the number of radiation-rate zones
//   get_num_photo_trans(n)             the number of photo transitions
//   allocate_nonlocal_rad_rate_arrs    the zone maps and photo-rate arrays
//   setup_rr_dca_zone_mapping          the transfer order, dca_zone_index,
//                                      hydro_zone_from_dca, rr_dca_zone_index
//   setup_rr_dca_trans_mapping         the photo-transition map
//   setup_rad_rate_rt_angles           the angle grids (may change the
//                                      working angle counts of
//                                      module_photon_grid)
//
// The transfer lies above the kinetics: it registers its routines here at
// start-up (connect_nonlocal_transport, engine/radtrans). Until then each
// call raises engine error 9999 naming the routine that is not connected.

#include <cstdint>

struct nonlocal_transfer_setup_calls {
    void (*get_rr_dca_zone_mapping_params)(std::int32_t& num_rr_dca_zones);
    void (*get_num_photo_trans)(std::int32_t& num_photo_trans);
    void (*allocate_nonlocal_rad_rate_arrs)();
    void (*setup_rr_dca_zone_mapping)();
    void (*setup_rr_dca_trans_mapping)();
    void (*setup_rad_rate_rt_angles)();
};

// The registered calls; assigning a default-constructed value (all null)
// restores the unconnected ones.
const nonlocal_transfer_setup_calls& nonlocal_transfer_setup();
void register_nonlocal_transfer_setup(const nonlocal_transfer_setup_calls& calls);
