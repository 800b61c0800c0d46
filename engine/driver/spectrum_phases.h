#pragma once
// The second half of a step, from populations to observables.
//
//   spectral_model_phase     saves the step's populations to a population
//                            file and switches to the spectral model.
//   setup_spectrum_phase     "Initializing the spectrum": the spectral model,
//                            the .etd data, the photon-energy grid, the
//                            detector responses and boundary intensities.
//   compute_image_phase      "Computing the image...": every line of sight,
//                            polling the abort request before each.
//   set_tdep_pop_time_interval  the two-point population time interval of a
//                            time-dependent step.

void spectral_model_phase();
void setup_spectrum_phase();
void compute_image_phase();
void set_tdep_pop_time_interval(double t1, double t2);
