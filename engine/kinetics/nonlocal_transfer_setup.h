#pragma once
// The set-up of the non-local radiation transfer as init_nonlocal_dca_params
// calls it, in this order, each reporting failures through the engine
// error state:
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
// The transfer lies above the kinetics: it registers its routines here at
// start-up (connect_nonlocal_transport, engine/radtrans). Until then each
// call raises engine error 9999 naming the routine that is not connected.

#include <cstdint>

struct nonlocal_transfer_setup_calls {
    void (*set_num_rad_trans_zones)(std::int32_t& num_rr_dca_zones);
    void (*count_nonlocal_rr_zones)(std::int32_t& num_photo_trans);
    void (*allocate_nonlocal_rad_rate_arrs)();
    void (*setup_rr_dca_zone_mapping)();
    void (*init_rr_dca_zone_maps)();
    void (*setup_rad_rate_rt_angles)();
};

// The registered calls; assigning a default-constructed value (all null)
// restores the unconnected ones.
const nonlocal_transfer_setup_calls& nonlocal_transfer_setup();
void register_nonlocal_transfer_setup(const nonlocal_transfer_setup_calls& calls);
