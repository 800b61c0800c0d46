/*
 * Gives the settings their start values; the flag matches kind 0.
 */
#include "engine/atomic/atomic_model_settings.h"

std::int32_t nonlocal_calc_flag = 0;
std::int32_t pop_model_kind = 0;
bool use_rad_trans_only = true;
