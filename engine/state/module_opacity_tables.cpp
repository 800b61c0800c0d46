// The module_opacity_tables instance; its arrays are allocated by the rows
// of their routine in the module table.

#include "engine/state/module_opacity_tables.h"

module_opacity_tables& opacity_tables_module() {
    static module_opacity_tables instance;
    return instance;
}
