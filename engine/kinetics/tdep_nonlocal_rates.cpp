/*
 * Fills the per-transition photo rates of one gas and zone from tables indexed by rate zone and
 * photo transition. load_rates clears two of the target arrays first, then passes three gates in
 * turn: the gas's models, the zone map and the consistency of the photo transitions. copy_rates
 * runs after all three, so it can index without checks of its own. An error therefore leaves
 * rad_up and rad_dn at zero and radrec as it was.
 */
#include "engine/kinetics/tdep_nonlocal_rates.h"

#include "engine/kinetics/population_stores.h"
#include "engine/runtime/active_counts.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_rate_coefs.h"

#include <string>

namespace {

constexpr std::int32_t timer_slot_load_nonlocal_rad_rates = 27;
constexpr std::int32_t photoexcitation_from_nonlocal_field = 2;
constexpr std::int32_t photoionization_from_nonlocal_field = 101;

bool gas_uses_nonlocal_rates(std::int32_t gas) {
    // One matching model is enough. copy_rates then goes through all photo transitions, without
    // filtering them by gas or by which model matched.
    module_rate_coefs& rates = rate_coefs_module();
    return rates.photoexcitation_model_for_gas(gas) == photoexcitation_from_nonlocal_field ||
           rates.photoionization_model_for_gas(gas) == photoionization_from_nonlocal_field;
}

// Every photo transition names a transition of the active model whose rate
// integral is kept up to date.
bool photo_transitions_are_consistent() {
    const module_photon_grid& grid = photon_grid_module();
    const module_atrans& atrans = atrans_module();
    const std::int32_t transitions = active_num_trans();
    for (std::int32_t k = 1; k <= grid.num_photo_trans; ++k) {
        const std::int32_t t = grid.trans_index_for_photo_trans(k);
        // The range test must stay first, because it keeps an out-of-range t from indexing
        // update_rad_rate_integral.
        if (t < 1 || t > transitions || atrans.update_rad_rate_integral(t) <= 0) return false;
    }
    return true;
}

void copy_rates(std::int32_t z) {
    module_rate_coefs& rates = rate_coefs_module();
    const module_photon_grid& grid = photon_grid_module();
    const module_atrans& atrans = atrans_module();
    for (std::int32_t k = 1; k <= grid.num_photo_trans; ++k) {
        const std::int32_t t = grid.trans_index_for_photo_trans(k);
        const std::int32_t type = atrans.ittype(t);
        if (type >= 1 && type <= 10) {
            rates.rad_up(t) = rates.phot_rate_up(z, k);
            rates.rad_dn(t) = rates.phot_rate_dn(z, k);
        }
        // Written for all types, unlike the two rates above. load_rates does not clear radrec, so
        // transitions without a photo transition keep their earlier value.
        rates.radrec(t) = rates.spon_rate_dn(z, k);
    }
}

void raise_map_error(const char* detail) {
    raise_engine_error(engine_error_code_exception,
                       std::string("Exception thrown in -load_nonlocal_rad_rates-:  ") + detail);
}

// The zone's rate zone, or false with the error when the map cannot answer.
bool rate_zone_of(std::int32_t zone, std::int32_t& z) {
    const engine_array<std::int32_t, 1>& map = population_stores_module().rr_dca_zone_index;
    if (!map.allocated() || zone < 1 || zone > map.extent(1)) {
        raise_map_error("zone not in the non-local zone map");
        return false;
    }
    z = map(zone);
    // Zero and negative entries pass with true: they mean that the zone has no rate zone, and
    // load_rates then stops without an error.
    if (z > photon_grid_module().num_rr_dca_zones) {
        raise_map_error("rate zone beyond the non-local zones");
        return false;
    }
    return true;
}

void load_rates(std::int32_t zone, std::int32_t gas) {
    module_rate_coefs& rates = rate_coefs_module();
    rates.rad_up.fill(0.0);
    rates.rad_dn.fill(0.0);
    if (!gas_uses_nonlocal_rates(gas)) return;
    std::int32_t z = 0;
    if (!rate_zone_of(zone, z) || z <= 0) return;
    if (!photo_transitions_are_consistent()) {
        raise_engine_error(engine_error_code_phase, " Inconsistent count for <update_rad_rate_integral>:  ");
        return;
    }
    copy_rates(z);
}

}  // namespace

void load_nonlocal_rad_rates(const std::int32_t& zone, const std::int32_t& gas) {
    start_stop_timer(timer_slot_load_nonlocal_rad_rates, 0);
    // The work sits in its own function so that its early returns still reach the timer stop
    // below.
    load_rates(zone, gas);
    start_stop_timer(timer_slot_load_nonlocal_rad_rates, 1);
}
