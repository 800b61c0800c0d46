#pragma once
// What the detector records of one ray, in two halves: the ray's own
// signals (worker threads) and its additions to the image spectra of the
// step (the simulation thread, in line-of-sight and ray order).
//
// get_det_src_solid_angle(los, ray, omega_pl, omega_bl): the solid angles
//   with which the ray's plasma light and back light reach the detector:
//   1 and 1 for the uniform single cell; else from the pixel area over D^2
//   (D = distance_to_detector, Db = detector_view_distance, the distance
//   of the back light) by projection: 0 dOmega and (D/Db)^2 dOmega; 1
//   M^2 dOmega and pi Rb^2 / Db^2 / num_los; 2 M^2 dOmega / rays and
//   A(ray) / Db^2 / num_los; 3 0 and A(ray) / Db^2 / num_los; each clamped
//   to [0, pi]. False (weights 0) for a detector shape other than 0 or 1.
// detect_ray_signals(los, ray, spectra, detection, signals): the window
//   [min E 0.99999, max E 1.00001] (single-precision factors); inside it
//   w = omega_pl plasma + omega_bl back light, the pixel signal adds
//   wt total (/ rays), the line of sight's flux wt w, the channels their
//   responses times these. A bad detector shape adds nothing and sets
//   detection.bad_shape.
// add_ray_to_image_spectra(los, detection): sintgf += w; the per-pixel
//   spectra (when allocated) the plasma and back light (/ rays for two or
//   more); the space-resolved spectra of the resolve mode (rectangle: with
//   the image portion's weights; disk: the strips' shares, the back light
//   divided by the strip count in both directions).
// detector_window(): the detector-integration window [min E 0.99999, max E
//   1.00001] of the spectral range (single-precision factors); holds(e)
//   is lo <= e <= hi.
// raise_bad_detector_shape(): 9999 "Exception thrown in
//   -get_det_src_solid_angle-:  Bad value for <detector_shape>".

#include "engine/los/los_transfer.h"

#include <cstdint>
#include <vector>

struct ray_detection {
    double omega_pl = 0.0;
    double omega_bl = 0.0;
    bool bad_shape = false;
    std::vector<double> detected;  // w per photon energy, 0 outside the window
    std::vector<double> plasma;
    std::vector<double> back_light;
};

struct los_signals {
    double pixel_signal = 0.0;
    double total_increment = 0.0;
    std::vector<double> flxxrd;
    std::vector<double> flxffc;
    std::vector<double> intensity_xrd;
    std::vector<double> intensity_ffc;
};

struct photon_energy_window {
    double low = 0.0;
    double high = 0.0;
    bool holds(double e) const { return e >= low && e <= high; }
};
photon_energy_window detector_window();

bool get_det_src_solid_angle(std::int32_t los, std::int32_t ray, double& omega_pl, double& omega_bl);
void detect_ray_signals(std::int32_t los, std::int32_t ray, ray_spectra& spectra, ray_detection& detection,
                        los_signals& signals);
void add_ray_to_image_spectra(std::int32_t los, const ray_detection& detection);
void raise_bad_detector_shape();
