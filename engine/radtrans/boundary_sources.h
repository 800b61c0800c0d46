#pragma once
// Radiation sources at the boundaries of the mesh.
//
// get_file_backlighter_hv(t, count, energies): the photon energies (eV,
//   ascending) of the data-file backlighter at simulation time t; count
//   receives their number. Failures are engine errors.

#include <cstdint>

void get_file_backlighter_hv(const double& time, std::int32_t& count, double* energies);
