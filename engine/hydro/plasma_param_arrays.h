#pragma once
// Zone arrays for a mesh whose counts are known: the plasma module's
// per-zone state, the later stages' results and, with hot electrons, their
// arrays; all zero. Refuses num_zones or num_materials of 0 or less (code
// 1) and forgets the non-local transport's previous radiation field.
void allocate_plasma_param_arrays();
