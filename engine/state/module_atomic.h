#pragma once
// module_atomic: the atomic model: per-species values, the full level set,
// the population and spectral models, their maps, continuum lowering and the
// views of the active model.
// Counts, arrays and views are declared once, in module_atomic_arrays.def; the
// allocation routines below allocate the rows of their name in table order
// and report failures through engine_error_state (code 9000).
// alloc_file_names_module_atomic is the file-name part of
// allocate_initial_arrays. dealloc_all_atomic_modules releases the atomic,
// rate-data, transition and photoionisation modules and nulls every view;
// the file names, the rate coefficients and the component flags stay.

#include "engine/state/engine_array.h"
#include "engine/state/module_views.h"

#include <cstdint>

struct module_atomic {
#include "engine/state/module_members_begin.h"
#include "engine/state/module_atomic_arrays.def"
#include "engine/state/module_table_end.h"
};

module_atomic& atomic_module();

void alloc_file_names_module_atomic();
void alloc_initial_module_atomic();
void alloc_atomic_level_module_atomic();
void alloc_atomic_map_module_atomic();
void alloc_atomic_group_pop_module_atomic();
void alloc_atomic_group_spec_module_atomic();
void dealloc_module_atomic();
void dealloc_all_atomic_modules();
