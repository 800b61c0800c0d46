#pragma once
// Spectra and images along the lines of sight.
//
//   calc_los_props(l, count, value)  transfers line of sight l and adds it
//       to the image and the spectra: count the points of its first ray,
//       value its image-point value (los_driver.h);
//   write_image_grid_header          the header blocks of the image-plane
//       files (image_plane_files.h);
//   write_level_and_trans_tables(unit)   the level and transition tables of
//       the .etd file;
//   write_space_resolved_spectra     the space-resolved spectra of the step.
// Failures are engine errors.

#include <cstdint>

void calc_los_props(std::int32_t los, std::int32_t& num_prime_pts, double& pixel_value);
void write_image_grid_header();
void write_level_and_trans_tables(std::int32_t unit);
void write_space_resolved_spectra();
