#pragma once
// Level and transition counts of the active atomic model, 0 while no model
// is active (the count views are not associated yet).

#include <cstdint>

std::int32_t active_num_levels();
std::int32_t active_num_trans();
