#pragma once
// module_atdata: tabulated rate data of the atomic model.
// Counts, arrays and views are declared once, in module_atdata_arrays.def; the
// allocation routines below allocate the rows of their name in table order
// and report failures through engine_error_state (code 9000).

#include "engine/state/engine_array.h"
#include "engine/state/module_views.h"

#include <cstdint>

struct module_atdata {
#include "engine/state/module_members_begin.h"
#include "engine/state/module_atdata_arrays.def"
#include "engine/state/module_table_end.h"
};

module_atdata& atdata_module();

void dealloc_module_atdata();
