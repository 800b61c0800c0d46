/*
 * Each accessor hands out a reference to one function-local static, built at its first call, so
 * its callers read and change the same record.
 */
#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/hydro_state.h"

module_hydro_grid_type& module_hydro_grid() {
    static module_hydro_grid_type grid;
    return grid;
}

module_hydro_zone_type& module_hydro_zone() {
    static module_hydro_zone_type zone;
    return zone;
}

module_hydro_times_type& module_hydro_times() {
    static module_hydro_times_type times;
    return times;
}

module_nonlocal_memory_type& module_nonlocal_memory() {
    static module_nonlocal_memory_type memory;
    return memory;
}

hydro_input_settings_type& hydro_input_settings() {
    static hydro_input_settings_type settings;
    return settings;
}

void keep_spatial_grid_settings() {
    auto& settings = hydro_input_settings();
    // Copies the struct by value, so later changes to grid leave stored_grid as it was.
    settings.stored_grid = settings.grid;
}
