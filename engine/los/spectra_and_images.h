#pragma once
// Spectra and images along the lines of sight.
//
//   calc_los_props(l, count, value)  transfers line of sight l and adds it
//       to the image and the spectra (count and value are not read by the
//       step);
//   write_image_grid_header          the image file's header;
//   write_level_and_trans_tables(unit)   the level and transition tables of
//       the .etd file;
//   write_space_resolved_spectra     the space-resolved spectra of the step.
// Failures are engine errors.

#include <cstdint>

void calc_los_props(std::int32_t los, std::int32_t& unused_count, double& unused_value);
void write_image_grid_header();
void write_level_and_trans_tables(std::int32_t unit);
void write_space_resolved_spectra();
