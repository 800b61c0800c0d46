// The module_meshhv_lm instance; its arrays are allocated by the rows of
// their routine in the module table.

#include "engine/state/module_meshhv_lm.h"

module_meshhv_lm& meshhv_lm_module() {
    static module_meshhv_lm instance;
    return instance;
}
