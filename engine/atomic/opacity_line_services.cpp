/*
 * Holds the opacity code's per-transition work arrays in one shared object and sizes them from the
 * current transition counts.
 */
#include "engine/atomic/opacity_line_services.h"

#include "engine/state/engine_allocation.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"

std::int32_t voigt_split_switch = 0;

// The object is created on first use and then lives on, so references to it stay valid when its
// arrays are reallocated.
opacity_transition_arrays& opacity_transitions()
{
    static opacity_transition_arrays arrays;
    return arrays;
}

void allocate_transition_arrays()
{
    constexpr std::string_view owner = "allocate_transition_arrays";
    opacity_transition_arrays& o = opacity_transitions();
    // Read afresh at each call, so call this after the counts are settled; num_trans_impl is 0
    // when the run drops the implicit transitions.
    const std::int32_t transitions = atomic_module().num_trans;
    const std::int32_t implicit = atrans_module().num_trans_impl;
    allocate_r8_1d(o.conabs, "conabs", owner, transitions, 0.0);
    allocate_r8_1d(o.conems, "conems", owner, transitions, 0.0);
    allocate_r8_1d(o.dnilte, "dnilte", owner, transitions, 0.0);
    allocate_l4_1d(o.compute_bb_opac, "compute_bb_opac", owner, transitions, false);
    allocate_l4_1d(o.compute_bf_opac, "compute_bf_opac", owner, transitions, false);
    allocate_r8_1d(o.conabs_impl, "conabs_impl", owner, implicit, 0.0);
    allocate_r8_1d(o.conems_impl, "conems_impl", owner, implicit, 0.0);
    allocate_l4_1d(o.compute_bb_opac_impl, "compute_bb_opac_impl", owner, implicit, false);
}
