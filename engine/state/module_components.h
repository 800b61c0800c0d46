#pragma once
// module_components: the opacity-component flags of the transitions.
// Counts, arrays and views are declared once, in module_components_arrays.def; the
// allocation routines below allocate the rows of their name in table order
// and report failures through engine_error_state (code 9000).

#include "engine/state/engine_array.h"
#include "engine/state/module_views.h"

#include <cstdint>

struct module_components {
#include "engine/state/module_members_begin.h"
#include "engine/state/module_components_arrays.def"
#include "engine/state/module_table_end.h"
};

module_components& components_module();

void alloc_transitions_module_components();
