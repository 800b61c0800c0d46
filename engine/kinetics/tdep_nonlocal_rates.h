#pragma once
// The photo-rates of the non-local radiation field for one gas of one zone.
//
// load_nonlocal_rad_rates(zone, gas): sets rad_up and rad_dn of every
// transition of the active model to 0; then, when the gas takes its
// photoexcitation (model 2) or photoionisation (model 101) from the
// non-local field and the zone has a rate zone z = rr_dca_zone_index(zone)
// >= 1, copies for every photo transition k (transition
// t = trans_index_for_photo_trans(k)) phot_rate_up(z, k) and
// phot_rate_dn(z, k) into rad_up(t) and rad_dn(t) when ittype(t) is 1..10,
// and spon_rate_dn(z, k) into radrec(t).
//   Errors, raised before any rate is copied: 9999 when the zone is not in
//   the zone map or its rate zone exceeds the number of rate zones; 1
//   " Inconsistent count for <update_rad_rate_integral>:  " when a photo
//   transition names no transition of the active model or one whose
//   update_rad_rate_integral is not positive. Timed under engine timer 27.

#include <cstdint>

void load_nonlocal_rad_rates(const std::int32_t& zone, const std::int32_t& gas);
