// The stand-in bodies of the non-local radiation transport, neutral, the one
// place they live. The transport code of this folder (engine/radtrans)
// replaces each of them; delete a body here when its real one lands.
//
// Neutral: no transfer zones, no photo transitions, the zone maps and the
// populations left as they are, nothing to release.

#include "engine/radtrans/nonlocal_populations.h"
#include "engine/radtrans/nonlocal_transport.h"

void set_num_rad_trans_zones(std::int32_t& num_rr_dca_zones)
{
    num_rr_dca_zones = 0;
}

void count_nonlocal_rr_zones(std::int32_t& num_photo_trans)
{
    num_photo_trans = 0;
}

void allocate_nonlocal_rad_rate_arrs() {}
void setup_rr_dca_zone_mapping() {}
void init_rr_dca_zone_maps() {}
void setup_rad_rate_rt_angles() {}

void compute_nonlocal_dca_populs() {}
void calc_heatcool_rates(std::int32_t /*time_index*/) {}
