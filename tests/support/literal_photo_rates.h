#pragma once
// The photo-rate sums of one photon energy written as plainly as possible:
// for every transition in order, its lowest lowered edge over all rate
// zones, then the line or bound-free branch over every rate zone, each
// term in the order of its formula and added in single precision, with
// the guards for zones without a positive temperature or width. The
// engine's rate pass (engine/radtrans/photo_rate_integrals.h) must give
// the same arrays bit for bit. The maps are assumed valid.

void literal_rate_freq_integrals(double energy, double weight, const double* mean_intensity);
