#pragma once
// The per-photon-energy arrays of a step's spectra and the back-boundary
// (backlighter) spectrum.
//
// allocate_photon_energy_arrays(): zero-filled on the num_photon_energies
//   points: spec_intens_back_boundary, sintgf (detector_values), the
//   per-pixel spectra sintgf_for_plasma and sintgf_for_bl (x num_los, only
//   when write_spectrum_each_los is 1, else without elements), the
//   space-resolved spectra (x num_ximage_pts, num_yimage_pts: the image
//   counts, 2 n_r - 1 each for a disk, when per-pixel or space-resolved
//   spectra are asked for, else 0), re_xrd and re_ffc (x channels).
//   Failures are engine error 9000.
// set_backlighter_spectrum(t): spec_intens_back_boundary at simulation time
//   t in the internal intensity unit. Types below 2: untouched. Types 3
//   and 4: the Planck spectrum of the continuum temperature interpolated
//   at t (nearest end outside the model times; not positive is engine
//   error 1); types 2 and 4 add the Planck spectrum of the line
//   temperature inside the line's [lower, upper] band when that
//   temperature is positive. Types 5 (backlighter files) and 6
//   (radiation-boundary table) are filled by the radiation sources
//   registered with register_backlighter_spectrum_sources. No model times
//   (type other than 6) is engine error 1.
// find_extra_photon_energy_indices(): the grid index of each extra photon
//   energy (the first point at or above it less one part in 10^6; the last
//   point for an energy above the grid), reported to the main output. More
//   than 16 energies, or an empty grid, raise 9999.

#include "engine/state/engine_array.h"

#include <array>
#include <cstdint>

inline constexpr int max_extra_photon_energies = 16;

struct detector_spectra_type {
    engine_array<double, 1> spec_intens_back_boundary{"spec_intens_back_boundary"};
    engine_array<double, 2> sintgf_for_plasma{"sintgf_for_plasma"};  // (photon energies, num_los)
    engine_array<double, 2> sintgf_for_bl{"sintgf_for_bl"};
    std::int32_t num_ximage_pts = 0;
    std::int32_t num_yimage_pts = 0;
    engine_array<float, 2> spect_1d_resolved_horiz{"spect_1d_resolved_horiz"};  // (photon energies, strips)
    engine_array<float, 2> spect_1d_resolved_vert{"spect_1d_resolved_vert"};
    engine_array<float, 2> re_xrd{"re_xrd"};  // (photon energies, channels)
    engine_array<float, 2> re_ffc{"re_ffc"};
    std::array<std::int32_t, max_extra_photon_energies> extra_photon_energy_index{};
};
detector_spectra_type& detector_spectra();

void allocate_photon_energy_arrays();
void set_backlighter_spectrum(double& sim_time);
void find_extra_photon_energy_indices();

// The radiation sources above this subsystem fill the spectrum of types 6
// and 5; they register here at start-up. nullptr restores a filler that
// raises 9999 "Exception thrown in -<name>-:  not connected".
using backlighter_spectrum_filler = void (*)(const double& sim_time);
void register_backlighter_spectrum_sources(backlighter_spectrum_filler radiation_boundary_table,
                                           backlighter_spectrum_filler backlighter_files);
