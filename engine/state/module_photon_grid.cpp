// The module_photon_grid instance and its allocation routines, which run the
// rows of their name (__func__) in the module table.

#include "engine/state/module_photon_grid.h"

#include "engine/state/module_registry.h"

module_photon_grid& photon_grid_module() {
    static module_photon_grid instance;
    return instance;
}

void alloc_photon_energy_grid() { run_allocation_routine(__func__); }

void alloc_rad_rate_phot_energy_grid() { run_allocation_routine(__func__); }

void alloc_photo_trans_index() { run_allocation_routine(__func__); }

void alloc_rad_trans_index() { run_allocation_routine(__func__); }
