#pragma once
// Cumulative distribution of the plasma microfield (Holtsmark).
//
// calc_cont_lowering_series(beta, q): beta is the field strength in units
// of the normal field; q receives the probability that the microfield is
// weaker than beta, from 0 at beta = 0 rising to 1. The continuum lowering
// uses q as a level's occupation probability. A rational approximation in
// two branches that meet at beta = 5.4; q = 1 beyond beta = 183, and q = 0
// for beta <= 0 (no field is weaker than zero). Never fails.

void calc_cont_lowering_series(double beta, double& q);
