/*
 * Sets species and transition counts of at least 1, even for an empty model, before running the
 * allocation under the function's own name; release also detaches the three grid views.
 */
#include "engine/photon_mesh/mesh_storage.h"

#include "engine/runtime/active_counts.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_registry.h"

#include <algorithm>

void alloc_meshhv_lm()
{
    module_meshhv_lm& m = meshhv_lm_module();
    m.natoms = std::max(atomic_module().num_atomic_species, 1);
    m.ntrans = std::max(active_num_trans(), 1);
    run_allocation_routine(__func__);
}

void dealloc_meshhv_lm()
{
    release_module_arrays(__func__);
    module_meshhv_lm& m = meshhv_lm_module();
    m.mesh_photen.nullify();
    m.mesh_intgr_wt.nullify();
    m.mesh_xfreq.nullify();
}
