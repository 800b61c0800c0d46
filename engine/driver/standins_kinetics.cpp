// STAND-IN: the atomic kinetics as the phases of a step reach it.
// Replaced by the issue "Population files, carry-over to the spectral model,
// non-local zone set-up and line strengths" (population files, carry-over,
// non-local zone set-up, line strengths) and the non-local transport batch
// (compute_nonlocal_dca_populs, calc_heatcool_rates). Neutral: nothing
// found, nothing marked, unless standin_script() says otherwise.

#include "engine/driver/kinetics_services.h"
#include "engine/driver/standin_script.h"

void compute_nonlocal_dca_populs() {}

void calc_heatcool_rates(std::int32_t /*time_index*/) {}
