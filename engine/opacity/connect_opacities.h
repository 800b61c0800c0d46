#pragma once
// connect_opacities() registers the opacity routines that the kinetics
// call upwards: the bound-free and bound-bound escape factors
// (engine/kinetics/escape_factors.h), and the photoionisation cross
// sections and line profiles of the opacity sums
// (engine/kinetics/opacity_sums.h). The driver calls it before a run
// starts.

void connect_opacities();
