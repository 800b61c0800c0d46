// The module_rate_coefs instance and its allocation routines, which run the
// rows of their name (__func__) in the module table.

#include "engine/state/module_rate_coefs.h"

#include "engine/state/module_registry.h"

module_rate_coefs& rate_coefs_module() {
    static module_rate_coefs instance;
    return instance;
}

void alloc_initial_module_rate_coefs() { run_allocation_routine(__func__); }

void alloc_transitions_module_rate_coefs() { run_allocation_routine(__func__); }

void alloc_nonlocal_photo_rate_tables() { run_allocation_routine(__func__); }
