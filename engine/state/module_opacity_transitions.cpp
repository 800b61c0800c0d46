// The module_opacity_transitions instance and its allocation routine, which
// runs the rows of its name (__func__) in the module table.

#include "engine/state/module_opacity_transitions.h"

#include "engine/state/module_registry.h"

module_opacity_transitions& opacity_transitions_module() {
    static module_opacity_transitions instance;
    return instance;
}

void allocate_transition_arrays() { run_allocation_routine(__func__); }
