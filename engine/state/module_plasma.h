#pragma once
// module_plasma: materials, per-zone plasma state and opaque-emitter tables.
// Counts, arrays and views are declared once, in module_plasma_arrays.def; the
// allocation routines below allocate the rows of their name in table order
// and report failures through engine_error_state (code 9000).

#include "engine/state/engine_array.h"
#include "engine/state/module_views.h"

#include <cstdint>

// Largest number of materials of a run (the extent of the per-species
// material tables).
inline constexpr std::int32_t max_materials = 20;

struct module_plasma {
#include "engine/state/module_members_begin.h"
#include "engine/state/module_plasma_arrays.def"
#include "engine/state/module_table_end.h"
};

module_plasma& plasma_module();

void alloc_init_arr_module_plasma();
void alloc_material_density();
void alloc_plasma_params();
void alloc_opaque_emitters_data();
