// The module_plasma instance and its allocation routines, which run the
// rows of their name (__func__) in the module table.

#include "engine/state/module_plasma.h"

#include "engine/state/module_registry.h"

#include <cassert>

module_plasma& plasma_module() {
    static module_plasma instance;
    return instance;
}

// The material labels carry two digits; the store keeps at most
// max_materials materials.
void alloc_init_arr_module_plasma() {
    assert(plasma_module().num_materials <= max_materials);
    run_allocation_routine(__func__);
}

void alloc_material_density() { run_allocation_routine(__func__); }

void alloc_plasma_params() { run_allocation_routine(__func__); }

void alloc_opaque_emitters_data() { run_allocation_routine(__func__); }
