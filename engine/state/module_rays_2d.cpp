// The module_rays_2d instance and its allocation routines, which run the
// rows of their name (__func__) in the module table.

#include "engine/state/module_rays_2d.h"

#include "engine/state/module_registry.h"

module_rays_2d& rays_2d_module() {
    static module_rays_2d instance;
    return instance;
}

void allocate_2d_rad_trans_arrays() { run_allocation_routine(__func__); }
