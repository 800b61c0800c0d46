// The instances of the simulation-data modules. Their arrays are allocated
// in place by the routines that fill them.

#include "engine/state/module_hydro.h"

module_hydro_grid& hydro_grid_module() {
    static module_hydro_grid instance;
    return instance;
}

module_hydro_zone& hydro_zone_module() {
    static module_hydro_zone instance;
    return instance;
}

module_hydro_times& hydro_times_module() {
    static module_hydro_times instance;
    return instance;
}

module_nonlocal_memory& nonlocal_memory_module() {
    static module_nonlocal_memory instance;
    return instance;
}
