// The module_atdata instance and its allocation routines, which run the
// rows of their name (__func__) in the module table.

#include "engine/state/module_atdata.h"

#include "engine/state/module_registry.h"

module_atdata& atdata_module() {
    static module_atdata instance;
    return instance;
}

void dealloc_module_atdata() {
    nullify_module_views("module_atdata");
    release_module_arrays(__func__);
}
