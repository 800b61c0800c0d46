#pragma once
// Allocation routines of module_atdata (engine/state/module_atdata.h), each
// allocating the rows of its name in table order; a failure is reported
// (engine error 9000) and the routine goes on with its next array.
//
//   alloc_initial_module_atdata            per-gas rate-table grid
//   alloc_atom_level_module_atdata         per level of the full set
//   alloc_atom_group_pop/_spec_module_atdata   per group of a model
//   alloc_trans_level_module_atdata        rate tables of level transitions
//   alloc_trans_col_level_module_atdata    their collisional tables (the
//                                          cross-section tables only with
//                                          hot electrons)
//   alloc_trans_group_pop/_spec_module_atdata, alloc_trans_col_group_pop/
//   _spec_module_atdata                    the same for group transitions;
//                                          their rate tables start at
//                                          ln(1e-100)

void alloc_initial_module_atdata();
void alloc_atom_level_module_atdata();
void alloc_atom_group_pop_module_atdata();
void alloc_atom_group_spec_module_atdata();
void alloc_trans_level_module_atdata();
void alloc_trans_col_level_module_atdata();
void alloc_trans_group_pop_module_atdata();
void alloc_trans_col_group_pop_module_atdata();
void alloc_trans_group_spec_module_atdata();
void alloc_trans_col_group_spec_module_atdata();
