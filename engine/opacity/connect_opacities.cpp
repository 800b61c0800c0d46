/*
 * Fills the two kinetics service tables by assigning through what their accessors return; the
 * order of the pointers in each brace list matters.
 */
#include "engine/opacity/connect_opacities.h"

#include "engine/kinetics/escape_factors.h"
#include "engine/kinetics/opacity_sums.h"
#include "engine/opacity/line_profiles.h"
#include "engine/opacity/photoiz_xsec.h"
#include "engine/opacity/zone_escape_factors.h"

void connect_opacities()
{
    escape_factor_service_calls() = {&calc_bf_escape_factors, &calc_bb_escape_factors};
    opacity_sum_service_calls() = {&calc_photoiz_xsec, &calc_line_profile_values};
}
