/*
 * Holds the process's one settings record, built on first use, and copies its working grid.
 */
#include "engine/hydro/hydro_input_settings.h"

hydro_input_settings_type& hydro_input_settings() {
    static hydro_input_settings_type settings;
    return settings;
}

void keep_spatial_grid_settings() {
    auto& settings = hydro_input_settings();
    settings.stored_grid = settings.grid;
}
