#pragma once
// module_photoiz_xsec: photoionisation cross sections of the bound-free transitions.
// Counts, arrays and views are declared once, in module_photoiz_xsec_arrays.def; the
// allocation routines below allocate the rows of their name in table order
// and report failures through engine_error_state (code 9000).

#include "engine/state/engine_array.h"
#include "engine/state/module_views.h"

#include <cstdint>

struct module_photoiz_xsec {
#include "engine/state/module_members_begin.h"
#include "engine/state/module_photoiz_xsec_arrays.def"
#include "engine/state/module_table_end.h"
};

module_photoiz_xsec& photoiz_xsec_module();

void alloc_pix_normalized_grid_module_photoiz_xsec();
void alloc_trans_level_module_photoiz_xsec();
void alloc_trans_group_pop_module_photoiz_xsec();
void alloc_trans_group_spec_module_photoiz_xsec();
void dealloc_module_photoiz_xsec();
