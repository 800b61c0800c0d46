/*
 * Sizes the zone arrays from the plasma module's counts, which must be set beforehand. The counts
 * are checked before anything is allocated, and an error in the result or hot-electron arrays ends
 * the sequence there.
 */
#include "engine/hydro/plasma_param_arrays.h"

#include "engine/hydro/hydro_text.h"
#include "engine/hydro/plasma_access.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_hydro.h"

namespace {

constexpr const char* owner = "allocate_plasma_param_arrays";

bool result_arrays(std::int32_t zones) {
    auto& zone = hydro_zone_module();
    // These four hold one value per zone, each allocated under the name it already carries; the
    // first error ends the loop.
    for (engine_array<double, 1>* array : {&zone.cooling_rate, &zone.heating_rate,
                                           &zone.rad_energy_density, &zone.mean_intensity}) {
        allocate_r8_1d(*array, std::string(array->name()), owner, zones, 0.0);
        if (engine_error_state.error_flag) return false;
    }
    // One entry more than there are zones: 10 zones give 11 values.
    allocate_r8_1d(zone.mean_flux, "mean_flux", owner, zones + 1, 0.0);
    return !engine_error_state.error_flag;
}

// Takes num_energy_bins as already set. The two bin_bd arrays have one entry more than there are
// bins, so 5 bins give 6.
bool hot_electron_arrays(std::int32_t zones) {
    auto& zone = hydro_zone_module();
    allocate_r4_1d(zone.hot_elec_fraction, "hot_elec_fraction", owner, zones, 0.0);
    allocate_r4_2d(zone.hot_elec_density, "hot_elec_density", owner, zone.num_energy_bins, zones, 0.0);
    allocate_r8_1d(zone.energy_elec_bin_bd, "energy_elec_bin_bd", owner, zone.num_energy_bins + 1, 0.0);
    allocate_r8_1d(zone.vel_elec_bin_bd, "vel_elec_bin_bd", owner, zone.num_energy_bins + 1, 0.0);
    return !engine_error_state.error_flag;
}

// The array and its count are cleared together so that the count never describes released storage.
void forget_previous_radiation_field() {
    auto& memory = nonlocal_memory_module();
    memory.rad_en_dens_all_zones_old.release();
    memory.num_stored_photon_energies = 0;
}

}  // namespace

void allocate_plasma_param_arrays() {
    const std::int32_t zones = plasma_num_zones();
    // Zones are tested first, so when both counts are 0 the message names num_zones.
    const char* problem = zones <= 0                   ? "  num_zones .le. 0"
                          : plasma_num_materials() <= 0 ? "  num_materials .le. 0"
                                                        : nullptr;
    if (problem != nullptr)
        return raise_engine_error(
            1, free_format_message({"Exception thrown in -allocate_plasma_param_arrays-:", problem}, 200));
    // A failed material_density is reported and the other zone arrays still come.
    alloc_material_density();
    alloc_plasma_params();
    if (!result_arrays(zones)) return;
    if (plasma_hot_elec_model() > 0 && !hot_electron_arrays(zones)) return;
    // Reached only when the steps above did not return early; otherwise the previous field is
    // still held.
    forget_previous_radiation_field();
}
