#pragma once
// The image-plane files of a time step: the detector-image file (.dti) and
// the iso-surface file (.ods), one record per line of sight.
//
// write_image_grid_header() (spectra_and_images.h): both header blocks (image grid, filter
//   channels, diagnostics, plot photon energies, iso-surfaces), written
//   while the step's result files are open (a spectrum step before its
//   summary) under host 1.
// write_detector_image_record(los, prime, signals): x, y (1P E12.4), the
//   pixel value max(signal, 1e-15) (E11.3), los (I8), then as E11.3 the
//   channels (at least 1e-15, FFC then XRD), the prime ray's areal density,
//   log10 I and tau at each plot energy and the schlieren and
//   shadowgraphy values when on; 90 values a line, continuation lines
//   indented 43 blanks. More than 90 + 100 x 90 values raise 9999
//   "Exception thrown in -write_detector_image_record-:  Too many values
//   for one record" and write nothing.
// write_iso_surface_record(los, prime): x, y (E13.4), the prime ray's end
//   points (3 E15.7, two blanks, 3 E15.7), los (I8), then the fractional
//   distance from the detector-side end at which the optical depth seen
//   from the detector reaches each iso-surface value (iso-surface fastest,
//   then plot energy; -1 where never reached) as E16.8, 50 a line,
//   continuation lines indented 118 blanks; over 50 + 100 x 50 values the
//   same error from -write_iso_surface_record-.

#include "engine/los/detector_signals.h"

#include <cstdint>
#include <vector>

// What the records read of a line of sight's first ray.
struct prime_ray_record {
    std::int32_t npts = 0;
    std::vector<std::int32_t> zones;              // per point
    std::vector<double> positions;                // x, y, z per point
    std::vector<double> intensity_to_detector;    // per plot energy, output unit
    std::vector<std::vector<double>> dtau;        // per plot energy, per segment
    std::vector<double> schlieren_integrand;      // per segment
    std::vector<double> shadowgraphy_integrand;   // per segment
};

void write_detector_image_record(std::int32_t los, const prime_ray_record& prime, const los_signals& signals);
void write_iso_surface_record(std::int32_t los, const prime_ray_record& prime);
