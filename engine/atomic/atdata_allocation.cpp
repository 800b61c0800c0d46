/*
 * Gives each allocation routine of the atomic data module its own callable function. Each one
 * passes its own name as text to run_allocation_routine, which selects the arrays by that name.
 * The text must therefore stay the same as the name in the registry's table: renaming a function
 * here alone changes nothing in what is allocated.
 */
#include "engine/atomic/atdata_allocation.h"

#include "engine/state/module_registry.h"

void alloc_initial_module_atdata() { run_allocation_routine("alloc_initial_module_atdata"); }
void alloc_atom_level_module_atdata() { run_allocation_routine("alloc_atom_level_module_atdata"); }
void alloc_atom_group_pop_module_atdata() { run_allocation_routine("alloc_atom_group_pop_module_atdata"); }
void alloc_atom_group_spec_module_atdata() { run_allocation_routine("alloc_atom_group_spec_module_atdata"); }
void alloc_trans_level_module_atdata() { run_allocation_routine("alloc_trans_level_module_atdata"); }
void alloc_trans_col_level_module_atdata() { run_allocation_routine("alloc_trans_col_level_module_atdata"); }
void alloc_trans_group_pop_module_atdata() { run_allocation_routine("alloc_trans_group_pop_module_atdata"); }
void alloc_trans_col_group_pop_module_atdata()
{
    run_allocation_routine("alloc_trans_col_group_pop_module_atdata");
}
void alloc_trans_group_spec_module_atdata() { run_allocation_routine("alloc_trans_group_spec_module_atdata"); }
void alloc_trans_col_group_spec_module_atdata()
{
    run_allocation_routine("alloc_trans_col_group_spec_module_atdata");
}
