// The module_population_stores instance; its arrays are allocated by the
// rows of their routine in the module table.

#include "engine/state/module_population_stores.h"

module_population_stores& population_stores_module() {
    static module_population_stores instance;
    return instance;
}
