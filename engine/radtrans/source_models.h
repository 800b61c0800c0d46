#pragma once
// The models of the external radiation sources and the spectrum files of the
// backlighter, each evaluated on any photon grid of n energies (eV).
//
// set_2t_table_radbc_intensities(record, t, n, energies, intensities): the
//   drive-table source of radbc_edge(record) at simulation time t (s):
//   (Td/Tb)^4 B(E, Tb) with the drive and brightness temperatures
//   interpolated linearly in time (the end rows outside the table, the
//   later row on a repeated time); zero
//   where either temperature is not positive. Never fails.
// set_vovuro_radbc_intensities(record, t, n, energies, intensities): the
//   incident-flux file of radbc_edge(record), its spectra interpolated in
//   time and onto the grid (the end values outside the file), turned from
//   W cm^-2 eV^-1 into an isotropic specific intensity. Failures are engine
//   errors that leave the intensities as they were.
// read_backlighter_data_file(path, count, energies, intensities): the
//   points of one spectrum file in file order, energies in eV and
//   intensities in the engine's unit, by the backlighter's unit strings; at
//   most max_backlighter_file_points. Failures are engine errors (code 1).
//
// Every intensity is in eV cm^-2 s^-1 sr^-1 Hz^-1.

#include <cstdint>
#include <string_view>

inline constexpr std::int32_t max_backlighter_file_points = 10000;

void set_2t_table_radbc_intensities(std::int32_t record, double time, std::int32_t n, const double* energies,
                                    double* intensities);
void set_vovuro_radbc_intensities(std::int32_t record, double time, std::int32_t n, const double* energies,
                                  double* intensities);
void read_backlighter_data_file(std::string_view path, std::int32_t& count, double* energies,
                                double* intensities);
