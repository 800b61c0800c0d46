#pragma once
// module_opacity_transitions: what the opacity code reads of the atomic
// set-up. Counts and arrays are declared once, in
// module_opacity_transitions_arrays.def.
//
// allocate_transition_arrays(): the per-transition work arrays, reallocated
//   at every step for the active model: conabs, conems, dnilte (real*8) and
//   compute_bb_opac, compute_bf_opac (logical) for num_trans transitions;
//   conabs_impl, conems_impl (real*8) and compute_bb_opac_impl (logical)
//   for num_trans_impl implicit ones. Zero-filled; a failure is engine
//   error 9000 naming the array.

#include "engine/state/engine_array.h"
#include "engine/state/module_views.h"

#include <cstdint>

struct module_opacity_transitions {
#include "engine/state/module_members_begin.h"
#include "engine/state/module_opacity_transitions_arrays.def"
#include "engine/state/module_table_end.h"
};

module_opacity_transitions& opacity_transitions_module();

void allocate_transition_arrays();
