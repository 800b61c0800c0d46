#pragma once
// module_atrans: transitions of the atomic model and the line-width modifications.
// Counts, arrays and views are declared once, in module_atrans_arrays.def; the
// allocation routines below allocate the rows of their name in table order
// and report failures through engine_error_state (code 9000).

#include "engine/state/engine_array.h"
#include "engine/state/module_views.h"

#include <cstdint>

struct module_atrans {
#include "engine/state/module_members_begin.h"
#include "engine/state/module_atrans_arrays.def"
#include "engine/state/module_table_end.h"
};

module_atrans& atrans_module();

void alloc_initial_module_atrans();
void alloc_transitions_module_atrans();
void alloc_trans_level_module_atrans();
void alloc_trans_group_pop_module_atrans();
void alloc_trans_group_spec_module_atrans();
void alloc_line_width_mod_params();
void dealloc_module_atrans();
