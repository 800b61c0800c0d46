/*
 * Allocates the population stores that the run switches select, DCA-zone stores first; a raised
 * error flag then skips the local ones.
 */
#include "engine/kinetics/population_stores.h"
#include "engine/kinetics/zone_populations.h"
#include "engine/runtime/run_state.h"
#include "engine/state/engine_error.h"

void allocate_popul_storage_arrays()
{
    if (run_switches().nonlocal_dca_population_model == 1) {
        allocate_dcazone_pop_arrays();
        if (engine_error_state.error_flag) return;
    }
    if (run_switches().keep_local_populs) allocate_local_popul_arrays();
}
