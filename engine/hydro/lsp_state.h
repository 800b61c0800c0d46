#pragma once
// What the particle-in-cell header readers leave for the block readers of
// the same file: species, grid cells and energy bins.

#include "engine/hydro/plasma_access.h"
#include "engine/state/engine_array.h"

#include <array>
#include <cstdint>
#include <limits>

// Limits of the counts read from a file (the file-information record holds
// 20 species; an LSP-2 query adds one).
inline constexpr std::int32_t lsp_max_species = 20;
inline constexpr std::int32_t lsp2_max_species = lsp_max_species - 1;
inline constexpr std::int64_t lsp_max_zones = 100000000;
inline constexpr std::int32_t lsp_max_data_sets = 100000;
inline constexpr std::int32_t lsp_max_energy_bins = 100000;
// A hot-electron density per bin (per cm^3) is a count of electrons: never
// negative, and kept in single precision, so no larger than that holds;
// the kinetics' sums and products of such densities stay finite in double
// precision.
inline constexpr double lsp_largest_hot_density = std::numeric_limits<float>::max();
inline constexpr double lsp_avogadro = 6.022e23;  // atoms per mole
// An ion density per cm^3 above this would weigh more than the largest mass
// density a zone may hold even for the lightest atoms (atomic weight 1).
inline constexpr double lsp_largest_ion_density = double{largest_mass_density} * lsp_avogadro;
// A zone temperature must fit the single-precision zone arrays; below their
// floor the particle temperatures are raised anyway.
inline constexpr double lsp_largest_temperature = std::numeric_limits<float>::max();

// An LSP-2 bin centre is a momentum per electron rest mass and speed of
// light (gamma beta): 1e4 is a kinetic energy of 5.1 GeV, far beyond any hot
// electron of a laboratory plasma. Much larger centres make beta round to 1
// and the bin energies infinite.
inline constexpr double lsp2_largest_bin_centre = 1.0e4;

// Species kinds of an LSP file.
inline constexpr std::int32_t lsp_thermal_ion = 0;
inline constexpr std::int32_t lsp_thermal_electron = 1;
inline constexpr std::int32_t lsp_hot_electron = 2;

struct module_lsp_type {
    std::int32_t lsp_num_species = 0;
    engine_array<std::int32_t, 1> lsp_species_kind{"lsp_species_kind"};  // LSP only
    // LSP: cells along the file's three axes. LSP-2: cells along axis 1 and
    // axis 3 in the first two entries.
    std::array<std::int32_t, 3> lsp_grid_dims{};
    std::int32_t lsp_num_energy_bins = 0;
    // Zones per row of the structured grid, as the header reader found it:
    // the connectivity is built from it.
    std::int32_t cells_per_row = 0;
};

module_lsp_type& module_lsp();

// Number of thermal-ion species of the LSP header read last.
std::int32_t lsp_ion_species_count();
