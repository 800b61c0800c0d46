#pragma once
// module_rate_coefs: per-species photo models, rate coefficients of the
// active model and the photo-rate tables of the non-local field.
// Counts, arrays and views are declared once, in module_rate_coefs_arrays.def; the
// allocation routines below allocate the rows of their name in table order
// and report failures through engine_error_state (code 9000).
// alloc_nonlocal_photo_rate_tables is the rate part of
// allocate_nonlocal_rad_rate_arrs; it allocates nothing with fewer than one
// non-LTE zone.

#include "engine/state/engine_array.h"
#include "engine/state/module_views.h"

#include <cstdint>

struct module_rate_coefs {
#include "engine/state/module_members_begin.h"
#include "engine/state/module_rate_coefs_arrays.def"
#include "engine/state/module_table_end.h"
};

module_rate_coefs& rate_coefs_module();

void alloc_initial_module_rate_coefs();
void alloc_transitions_module_rate_coefs();
void alloc_nonlocal_photo_rate_tables();
