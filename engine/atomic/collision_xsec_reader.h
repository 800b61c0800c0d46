#pragma once
// The electron-impact and proton-impact cross-section sections of an
// atomic data file (format version 5 on, after the photoionisation
// section). They serve the hot-electron population: without hot electrons
// (hot_elec_model 0) only the heading and the grid of the electron-impact
// section are read. Neither creates transitions: a record adds its
// threshold and table to the transition of its level pair (upper file
// level first), a selected pair without one is logged and skipped.
//
// read_col_xsec_data(unit, g, fileLevelMap, store, report, unformatted):
//   the grid into col_xsec_normalized_grid(1 .. e, g), e the electron grid
//   of the gas (half the header's count for relativistic data); thresholds
//   in eV (the file's unit is 27.211608 eV) and tables; relativistic data
//   become collision strengths, with a logarithmic extension of e points.
// read_proton_xsec_data(...): the proton grid into col_xsec_proton_grid;
//   the records after it are never read (no input asks for an ion beam).
//
// The two per-gas grids are allocated by the loader of all gases (extents:
// the largest grid of the gases, and the number of gases) with the typed
// allocation helpers, only when some gas has such a grid.

#include "engine/state/engine_array.h"

#include <cstdint>

struct collision_xsec_grids {
    engine_array<double, 2> col_xsec_normalized_grid{"col_xsec_normalized_grid"};
    engine_array<double, 2> col_xsec_proton_grid{"col_xsec_proton_grid"};
};

collision_xsec_grids& collision_grids();

void read_col_xsec_data(const int& unit, const int& g, const engine_array<std::int32_t, 1>& fileLevelMap,
                        const bool& store, const bool& report, const bool& unformatted);
void read_proton_xsec_data(const int& unit, const int& g, const engine_array<std::int32_t, 1>& fileLevelMap,
                           const bool& store, const bool& report, const bool& unformatted);
