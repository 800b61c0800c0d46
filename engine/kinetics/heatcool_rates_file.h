#pragma once
// The radiative heating-cooling rate file of a time step.
//
// heatcool_rates_file_name(time_index): "./" + the run name + "_" + the
//   time index in at least four digits + ".hcr", in the step's directory.
// write_heatcool_rates_file(time_index, E_min, E_max, zones): the 16 header
//   lines (format type 1, run name, photon-energy range, counts of
//   materials, gases and zones, column titles) and one line per zone: its
//   index (I8), then in 1PE15.5E3 its mass density (g/cm3), heating and
//   cooling rates (eV/cm3/s) and both per unit mass (J/g/s: eV/cm3/s over
//   the density, times 1 / 6.2415e18); 0 in those two columns for a zone
//   of no mass. An existing file is replaced.
//   Failures, code 1: "Exception thrown in -calc_heatcool_rates-:  Problem
//   opening radiative heating-cooling rates output file." or "... Problem
//   writing ..." (the partial file is removed); false then.

#include <cstdint>
#include <span>
#include <string>

struct heatcool_zone_rates {
    double mass_density = 0.0;  // g/cm3
    double heating = 0.0;       // eV/cm3/s
    double cooling = 0.0;       // eV/cm3/s
};

std::string heatcool_rates_file_name(std::int32_t time_index);
[[nodiscard]] bool write_heatcool_rates_file(std::int32_t time_index, double e_min, double e_max,
                                             std::span<const heatcool_zone_rates> zones);
