#pragma once
// Radiation sources at the boundaries of the mesh.
//
// set_rad_bc_intensities(t): the incident intensity of every enabled
//   external radiation source (radbc_edge) at simulation time t (s) on the
//   photon grid of the non-local rates (rad_rate_phot_energy); each source
//   with a model is attached to one of the two incident-flux slots, of the
//   rate grid's length. An empty grid leaves everything untouched.
// set_rad_bc_intensities(t, n, energies): the same on the n energies (eV)
//   given, into slots of length n.
//   Both refuse an edge the mesh's geometry has no such boundary for (a
//   planar mesh has faces 1 and 2, a curved one its outer surface 8) and a
//   model other than 0 (none), 1 (incident-flux file) or 2 (drive table),
//   with error 9999; they stop at the first failure, later sources
//   unevaluated.
// get_file_backlighter_hv(t, count, energies): the photon energies (eV, in
//   file order) of the spectrum file the data-file backlighter uses at
//   simulation time t (the earlier of a bracket); count receives their
//   number, energies has room for max_backlighter_file_points. Failures are
//   engine errors.
// compute_radbc_backlter_intens(t), compute_file_backlighter_intens(t): the
//   back-boundary spectrum (spec_intens_back_boundary, engine/los/
//   detector_spectra.h) at simulation time t on the spectral grid photen
//   from the radiation source on the backlighter's edge (backlighter type
//   6; enabled or not) or the backlighter's spectrum files (type 5), in
//   the internal intensity unit. Failures are engine errors.

#include <cstdint>

void set_rad_bc_intensities(double time);
void set_rad_bc_intensities(double time, std::int32_t n, const double* energies);
void get_file_backlighter_hv(const double& time, std::int32_t& count, double* energies);
void compute_radbc_backlter_intens(const double& time);
void compute_file_backlighter_intens(const double& time);
