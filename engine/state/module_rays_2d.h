#pragma once
// module_rays_2d: the rays of the two-dimensional short-characteristics transfer.
// Counts, arrays and views are declared once, in module_rays_2d_arrays.def; the
// allocation routines below allocate the rows of their name in table order
// and report failures through engine_error_state (code 9000).

#include "engine/state/engine_array.h"
#include "engine/state/module_views.h"

#include <cstdint>

struct module_rays_2d {
#include "engine/state/module_members_begin.h"
#include "engine/state/module_rays_2d_arrays.def"
#include "engine/state/module_table_end.h"
};

module_rays_2d& rays_2d_module();

void allocate_2d_rad_trans_arrays();
