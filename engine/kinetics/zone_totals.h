#pragma once
// The totals of one zone that the zone loops of the non-local populations
// and the heating and cooling rates need: the number density and share of
// every gas, the ion densities of the modelled and of all materials, and
// the electrons of the tabular materials; and the zone's own continuum
// lowering from them.
//
// zone_totals(gases): room for that many gases.
// read(k): calc_zone_element_num_dens and get_non_dca_elec_density of zone
//   k; false on an engine error (left set).
// lower_continuum(k): cont_lowering of zone k with its temperatures and
//   these totals; false on an engine error.

#include <cstdint>
#include <vector>

struct zone_totals {
    std::vector<double> densities, fractions;  // per gas (index gas - 1)
    double n_dca = 0.0;                        // ions of modelled materials, cm^-3
    double n_all = 0.0;                        // ions of all materials, cm^-3
    double ne_tabular = 0.0;                   // electrons of tabular materials, cm^-3

    explicit zone_totals(std::int32_t gases);
    [[nodiscard]] bool read(std::int32_t zone);
    [[nodiscard]] bool lower_continuum(std::int32_t zone) const;
};
