/*
 * Collects a zone's densities and tabular electrons, then feeds them to the continuum lowering,
 * which uses whatever totals the members hold, so a successful read must come first.
 */
#include "engine/kinetics/zone_totals.h"

#include "engine/kinetics/continuum_lowering.h"
#include "engine/kinetics/zone_composition.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_plasma.h"

#include <algorithm>

// At least one entry is held even for zero gases. The fractions take their size from densities, so
// densities must stay declared first.
zone_totals::zone_totals(std::int32_t gases)
    : densities(static_cast<std::size_t>(std::max(gases, 1))), fractions(densities.size())
{
}

bool zone_totals::read(std::int32_t zone)
{
    calc_zone_element_num_dens(zone, densities.data(), fractions.data(), n_dca, n_all);
    if (!engine_error_state.error_flag) get_non_dca_elec_density(zone, ne_tabular);
    return !engine_error_state.error_flag;
}

bool zone_totals::lower_continuum(std::int32_t zone) const
{
    const module_plasma& p = plasma_module();
    cont_lowering(zone, p.elec_temperature(zone), p.ion_temperature(zone), n_dca, n_all, fractions.data(),
                  ne_tabular);
    return !engine_error_state.error_flag;
}
