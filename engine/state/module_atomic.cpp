// The module_atomic instance and its allocation routines, which run the
// rows of their name (__func__) in the module table.

#include "engine/state/module_atomic.h"

#include "engine/state/module_atdata.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/module_registry.h"

module_atomic& atomic_module() {
    static module_atomic instance;
    return instance;
}

void alloc_file_names_module_atomic() { run_allocation_routine(__func__); }

void alloc_initial_module_atomic() { run_allocation_routine(__func__); }

void alloc_atomic_level_module_atomic() { run_allocation_routine(__func__); }

void alloc_atomic_map_module_atomic() { run_allocation_routine(__func__); }

void alloc_atomic_group_pop_module_atomic() { run_allocation_routine(__func__); }

void alloc_atomic_group_spec_module_atomic() { run_allocation_routine(__func__); }

void dealloc_module_atomic() {
    nullify_module_views("module_atomic");
    release_module_arrays(__func__);
}

// The start of every run's input: every view of the atomic model is null
// afterwards, the rate-data views included, since no later switch may
// re-associate them (their conditions can stay false).
void dealloc_all_atomic_modules() {
    dealloc_module_atomic();
    dealloc_module_atdata();
    dealloc_module_atrans();
    dealloc_module_photoiz_xsec();
}
