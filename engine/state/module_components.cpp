// The module_components instance and its allocation routines, which run the
// rows of their name (__func__) in the module table.

#include "engine/state/module_components.h"

#include "engine/state/module_registry.h"

module_components& components_module() {
    static module_components instance;
    return instance;
}

void alloc_transitions_module_components() { run_allocation_routine(__func__); }
