// STAND-IN: the atomic-data services of the data input and the atomic-data
// phase. Replaced by the issue "Level collapsing and loading the atomic data
// of all gases". Neutral: reads nothing, changes nothing.

#include "engine/driver/atomic_services.h"

void read_atomic_data(std::int32_t& /*mode*/) {}
void read_opaque_emitter_tables() {}
void normalize_num_fracs() {}
void alloc_transition_modules() {}
void set_level_ranges_by_ion_stage() {}
