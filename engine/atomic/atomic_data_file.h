#pragma once
// The atomic data file of one gas (formatted text or unformatted binary
// records, format versions 3 to 14): the format probe, the header and the
// main body. The loader of all gases calls, per gas and pass:
// open_zozevu_file, read_atomic_data_file_header, read_atomic_data_file_main,
// then the further sections (photoiz_xsec_reader.h, collision_xsec_reader.h),
// and closes the unit. Every routine reports failures through the engine
// error state and returns; the caller tests it after each call.
//
// open_zozevu_file(unit, path, variant): opens the file on unit; variant
//   -1 when its first binary record is a 100-character text beginning with
//   "#" (unformatted), else 0 (formatted). Neither opens: engine error 1
//   " Cannot open ZOZEVU Atomic Data file:  <path>   [Exception thrown in
//   -open_zozevu_file-]".
//
// read_atomic_data_file_header(unit, igas, atomic_number, variant): format
//   version, cross-section grid sizes, atomic number and the rate-table
//   grids of gas igas. atomic_number >= 0 is checked against the file's
//   (truncated; engine error 1 when they differ); a negative one receives
//   the file's. A version outside 3 .. 14 (or a relativistic grid unlike
//   the collision grid) raises engine error 9999 and the header is read on.
//   Rate-table grids must fit the tables: 1 .. 10 temperatures, 1 .. 4
//   densities; grid point counts must not be negative.
//
// read_atomic_data_file_main(unit, igas, pass, variant, transitions,
//   radiative, file_level_map): the levels, the radiative, rate-table,
//   autoionisation and exit-channel sections. pass: lowest bit set is the
//   storing pass, clear the counting pass (which only numbers transitions
//   and counts exit channels). transitions: on entry the transitions of
//   the gases read before, on return the last number used, or -1 when the
//   storing pass met more transitions than the level arrays hold.
//   radiative: raised by the transitions a radiative-only run keeps.
//   file_level_map (at least as many entries as the file has levels): entry
//   i becomes the engine level of file level i, 0 when not selected.

#include "engine/state/engine_array.h"

#include <cstdint>
#include <string_view>

// The engine's I/O unit of the atomic data files.
inline constexpr std::int32_t atomic_data_unit = 4;
// Most levels an atomic data file may hold.
inline constexpr std::int32_t max_levels_in_data_file = 75000;

void open_zozevu_file(const int& unit, std::string_view path, int& variant);
void read_atomic_data_file_header(const int& unit, const int& igas, double& atomic_number, const int& variant);
void read_atomic_data_file_main(const int& unit, const int& igas, const int& pass, const int& variant,
                                int& transitions, int& radiative, engine_array<std::int32_t, 1>& file_level_map);
