#pragma once
// Small atomic models for the photon-mesh tests: lines and edges with
// chosen energies, mesh widths and strengths, and the grid settings.

#include <cstdint>
#include <vector>

namespace mesh_test {

inline constexpr double four_pi = 12.5663706144;

struct line {
    double energy;           // eV
    double hwhm = 1.0;       // eV, the width the mesh resolves (natural width only)
    double strength = 1.0;   // absorption and emission strength
    std::int32_t gas = 1;
    double oscstr = 1.0;
};

struct edge {
    double energy;  // eV
    std::int32_t gas = 1;
};

// Loads one gas per number 1..gases, each with a ground level and an ion
// level, the lines between them (type 1) and the edges (type 6); sets the
// gas minima and the strengths; the population model is active.
void load_model(const std::vector<line>& lines, const std::vector<edge>& edges, std::int32_t gases = 1);

struct grid_settings {
    bool spectral = true;
    double hvmin = 1.0;
    double hvmax = 1.0e4;
    std::int32_t nfrqff = 5;
    std::int32_t nfline = 5;
    std::int32_t nfcore = 3;
    double min_line_strength = 1.0e-90;
    double min_osc_strength = 1.0e-3;
};

// Sets the settings of the spectral or rate grid, fills its line offsets,
// clears backlighter, response functions, extra energies and opacity
// groups, and clears the engine error state.
void set_grid(const grid_settings& settings);

// set_grid, then the storage of a build with the same parameters as
// meshhv_lm sets, and the per-transition data: ready for the phases.
void start_build(const grid_settings& settings);

// The built grid: energies and weights 1..N.
std::vector<double> grid_energies(bool spectral = true);
std::vector<double> grid_weights(bool spectral = true);

}  // namespace mesh_test
