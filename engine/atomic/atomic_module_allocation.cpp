/*
 * Forwards to the modules' own allocators in two stages, the level arrays apart because their size
 * is known only later; an error raised by one call does not stop the next ones here.
 */
#include "engine/atomic/atomic_module_allocation.h"

#include "engine/atomic/atdata_allocation.h"
#include "engine/atomic/atm_tables.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_rate_coefs.h"

void alloc_initial_atomic_modules()
{
    alloc_initial_module_atdata();
    alloc_initial_module_rate_coefs();
    alloc_initial_module_atomic();
    allocate_initial_atomic_arrays();
    alloc_initial_module_atrans();
}

void alloc_atomic_level_modules()
{
    alloc_atomic_level_module_atomic();
    alloc_atomic_map_module_atomic();
    alloc_atom_level_module_atdata();
}
