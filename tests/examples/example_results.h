#pragma once
// Readers of the result files of a time step that the example tests check:
// population files, heating and cooling rates, per-pixel spectra and the
// filter fluxes of the main output.

#include "tests/app/los_end_to_end_support.h"

#include <string>
#include <vector>

namespace didevod::test {

// A level of a population file's level table.
struct pop_level {
    int atomic_number = 0;
    int ion_stage = 0;  // 1 for the neutral atom
    double energy = 0.0;  // eV
    double weight = 0.0;
};

// The levels of the step's population file, in file order.
std::vector<pop_level> population_levels(const step_files& step);
// The group populations of every DCA zone of the population file, in zone
// order.
std::vector<std::vector<double>> zone_populations(const step_files& step);

// A line of the run's energy-level and transition data file (.etd), which
// every step rewrites: its levels' ion stages (1 for the neutral atom) and
// its photon energy.
struct etd_line {
    int upper_stage = 0;
    int lower_stage = 0;
    double energy = 0.0;  // eV
    bool from_ground = false;  // the lower level is its stage's ground
};
// The bound-bound transitions of the run's data file, in file order (of
// rising energy).
std::vector<etd_line> transition_lines(const step_files& step);
// The energy of the resonance line of ion stage `stage`: its lowest line
// from the stage's ground level.
double resonance_line(const step_files& step, int stage);

// One zone of the heating and cooling rate file.
struct heat_cool {
    double density = 0.0;  // g/cm^3
    double heating = 0.0;  // eV/cm^3/s
    double cooling = 0.0;  // eV/cm^3/s
};
std::vector<heat_cool> heating_cooling(const step_files& step);

// The spectrum of every line of sight of the all-pixel file (.sra), with
// its image-plane position.
struct pixel_spectrum {
    double u = 0.0;
    double v = 0.0;
    std::vector<std::pair<double, double>> points;
};
std::vector<pixel_spectrum> pixel_spectra(const step_files& step);

// The space-integrated filter fluxes of the main output (erg/cm2/s): the
// section is "XRD" or "FFC".
std::vector<double> filter_fluxes(const step_files& step, const std::string& section);

// The value of a spectrum at energy e, interpolated linearly between its
// points.
double value_at(const std::vector<std::pair<double, double>>& spectrum, double e);

}  // namespace didevod::test
