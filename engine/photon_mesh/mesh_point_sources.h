#pragma once
// Where the photon-energy mesh gets the backlighter's points and the widths
// of its lines.
//
// get_backlighter_hv_mesh_pts(time, count, energies): the photon energies
//   the backlighter's spectrum needs in the spectral grid at `time` (s),
//   into energies(1..count) (pointer to element 1; room for 80000).
//   Type < 2: returns, count untouched. Line types 2 and 4: e_lo x 0.99999,
//   e_lo x 1.00001 when e_lo lies in the grid range, then e_hi x 0.9999,
//   e_hi x 1.0001 when e_hi does (band edges interpolated in the model
//   times, nearest end outside). Type 5: E(1) x 0.9999, the file energies,
//   E(n) x 1.0001, each when in range. Other types: count 0. Errors
//   (code 1): no model time; more file energies than fit.
// get_mesh_line_hwhm(igas, itrans, hwhm): half width at half maximum (eV)
//   of line itrans at the lowest electron and ion temperatures and electron
//   density of gas igas in the step: w_D 0.832555 / 4pi + w_L / 4pi.

#include <cstdint>

void get_backlighter_hv_mesh_pts(const double& time, std::int32_t& count, double* energies);
void get_mesh_line_hwhm(const std::int32_t& igas, const std::int32_t& itrans, double& hwhm);

// The reader of the backlighter data file's photon energies, which the
// radiation transport registers at start-up (connect_nonlocal_transport);
// tests install a double. nullptr restores the unconnected reader, which
// raises engine error 9999 naming get_file_backlighter_hv.
using file_backlighter_reader = void (*)(const double& time, std::int32_t& count, double* energies);
void set_file_backlighter_reader(file_backlighter_reader reader);
