// The stand-in bodies of the non-local radiation transport, neutral, the one
// place they live. The transport code of this folder (engine/radtrans)
// replaces each of them; delete a body here when its real one lands.
//
// Neutral: the populations left as they are, nothing to release.

#include "engine/radtrans/nonlocal_populations.h"

void compute_nonlocal_dca_populs() {}
void calc_heatcool_rates(std::int32_t /*time_index*/) {}
