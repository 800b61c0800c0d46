#pragma once
// Spectra and images along the lines of sight.
//
//   calc_los_props(l, count, value)  transfers line of sight l and adds it
//       to the image and the spectra: count the points of its first ray,
//       value its image-point value (los_driver.h);
//   write_image_grid_header          the header blocks of the image-plane
//       files (image_plane_files.h);
//   write_level_and_trans_tables(unit)   the level and transition tables of
//       tabulated atomic data in the .etd file (level_transition_tables.h);
//   write_space_resolved_spectra     the space-resolved spectra of the step:
//       nothing unless a resolve mode (1 vertical, 2 horizontal, 3 both) or
//       the per-pixel file is asked for. Inside the detector window, in grid
//       order: .srh (modes 2, 3) and .srv (1, 3) one line per energy and
//       position, photen, position (cm), max(spectrum, 1e-30), each 1P
//       E12.5 and two blanks; positions from the image centre (or the
//       symmetry line of a computed part), columns decreasing and rows
//       increasing, a disk's strips (t - n_r) dx. .sra (rectangles only)
//       per line of sight "#", x and y (E12.5, no 1P), "#", then photen and
//       max(plasma + back light, 1e-30) (1P E12.5). Counts the arrays
//       cannot hold are refused before anything is written: 9999
//       "Exception thrown in -write_space_resolved_spectra-:  Bad value for
//       <name>" (num_photon_energies, num_ximage_pts, num_yimage_pts,
//       num_image_x_pts, num_image_y_pts, num_los, i_x, i_y); a failed
//       write fails the step when its files are closed.
// Failures are engine errors.

#include <cstdint>

void calc_los_props(std::int32_t los, std::int32_t& num_prime_pts, double& pixel_value);
void write_image_grid_header();
void write_level_and_trans_tables(std::int32_t unit);
void write_space_resolved_spectra();
