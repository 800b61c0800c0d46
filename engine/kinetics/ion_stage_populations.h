#pragma once
// Ion-stage sums of a set of level populations, and the electron density
// they give.
//
// sum_ion_stage_populs(P, Te, n_dca, ne_other, f, S, ne): P holds the
// populations of the active model's groups (P[l-1] for group l, fractions of
// their own gas), f the share of every gas in the modelled ion density n_dca
// (f[g-1] for gas g). S(s, g) receives the fraction of gas g in ion stage s
// (s = 1..103, 1 = neutral); it is allocated here when its extents are not
// (103, num_atomic_species). ne = n_dca * sum over groups of (stage-1)*P*f
// + ne_other; groups of a gas whose fraction is 0 are left out. Te is not
// used. Fails only when S cannot be allocated (error 9000).

#include "engine/state/engine_array.h"

#include <cstdint>

// Ion-stage slots per gas (stage 1 is the neutral atom).
inline constexpr std::int32_t max_ion_stages = 103;

void sum_ion_stage_populs(const double* populations, const double& te, const double& n_dca, const double& ne_other,
                          const double* fractions, engine_array<double, 2>& ion_stage_populs, double& ne);
