// The module_atrans instance and its allocation routines, which run the
// rows of their name (__func__) in the module table.

#include "engine/state/module_atrans.h"

#include "engine/state/module_registry.h"

module_atrans& atrans_module() {
    static module_atrans instance;
    return instance;
}

void alloc_initial_module_atrans() { run_allocation_routine(__func__); }

void alloc_transitions_module_atrans() { run_allocation_routine(__func__); }

void alloc_trans_level_module_atrans() { run_allocation_routine(__func__); }

void alloc_trans_group_pop_module_atrans() { run_allocation_routine(__func__); }

void alloc_trans_group_spec_module_atrans() { run_allocation_routine(__func__); }

void alloc_line_width_mod_params() { run_allocation_routine(__func__); }

void dealloc_module_atrans() {
    nullify_module_views("module_atrans");
    release_module_arrays(__func__);
}
