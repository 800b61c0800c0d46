#pragma once
// Radiation sources at the boundaries of the mesh.
//
// get_file_backlighter_hv(t, count, energies): the photon energies (eV,
//   ascending) of the data-file backlighter at simulation time t; count
//   receives their number. Failures are engine errors.
// compute_radbc_backlter_intens(t), compute_file_backlighter_intens(t): the
//   back-boundary spectrum (spec_intens_back_boundary, engine/los/
//   detector_spectra.h) at simulation time t from the radiation-boundary
//   table (backlighter type 6) or the backlighter files (type 5), in the
//   internal intensity unit. Failures are engine errors.

#include <cstdint>

void get_file_backlighter_hv(const double& time, std::int32_t& count, double* energies);
void compute_radbc_backlter_intens(const double& time);
void compute_file_backlighter_intens(const double& time);
