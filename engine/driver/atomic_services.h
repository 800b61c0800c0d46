#pragma once
// Services of the atomic-data input that the data input and the atomic-data
// phase call. Defined in standins_atomic.cpp until the loading of the atomic
// data of all gases is built.

#include <cstdint>

void read_atomic_data(std::int32_t& mode);
void read_opaque_emitter_tables();
void normalize_num_fracs();
void alloc_transition_modules();
void set_level_ranges_by_ion_stage();
