// The module_photoiz_xsec instance and its allocation routines, which run the
// rows of their name (__func__) in the module table.

#include "engine/state/module_photoiz_xsec.h"

#include "engine/state/module_registry.h"

module_photoiz_xsec& photoiz_xsec_module() {
    static module_photoiz_xsec instance;
    return instance;
}

void alloc_pix_normalized_grid_module_photoiz_xsec() { run_allocation_routine(__func__); }

void alloc_trans_level_module_photoiz_xsec() { run_allocation_routine(__func__); }

void alloc_trans_group_pop_module_photoiz_xsec() { run_allocation_routine(__func__); }

void alloc_trans_group_spec_module_photoiz_xsec() { run_allocation_routine(__func__); }

void dealloc_module_photoiz_xsec() {
    nullify_module_views("module_photoiz_xsec");
    release_module_arrays(__func__);
}
