// STAND-IN: the set-up services of the non-local radiation transport that
// the DCA-zone set-up calls. Replaced by the non-local transport batch,
// which declares them in engine/radtrans/nonlocal_transport.h. Neutral: no
// transfer zones, no photo transitions, the zone maps left as they are.

#include "engine/radtrans/nonlocal_transport.h"

void set_num_rad_trans_zones(std::int32_t& num_rad_trans_zones)
{
    num_rad_trans_zones = 0;
}

void count_nonlocal_rr_zones(std::int32_t& num_photo_trans)
{
    num_photo_trans = 0;
}

void allocate_nonlocal_rad_rate_arrs() {}
void setup_rr_dca_zone_mapping() {}
void init_rr_dca_zone_maps() {}
void setup_rad_rate_rt_angles() {}
