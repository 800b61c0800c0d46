#pragma once
// Transfer along one ray: optical depths and source functions of its
// segments, then the formal solution from the far end to the detector.
//
// A ray has npts points, 1 at the detector end; segment j runs from point j
// to point j + 1. Per-segment tables are column-major on the photon grid:
// value (i, j) at [(j - 1) n + (i - 1)] for n photon energies, with
// max(npts, 1) columns; column npts stays 0.
//
// segment_properties: the absorption, emissivity and scattering arrays of
//   one segment on the photon grid (nullptr for all three: outside the
//   mesh, zero properties), and whether its zone is an opaque emitter.
// calc_los_dtau_and_sfun(n, npts, positions, segments, dtau, sorcfn):
//   positions 3 per point (cm). Other segments: dtau = (kappa + sigma) ds,
//   sorcfn from calc_zone_source_fn; an opaque segment: dtau = kappa ds,
//   sorcfn = its emissivity.
// calc_siplus(n, npts, dtau, sorcfn, back, siplus): siplus(i, npts) =
//   back(i), then towards the detector siplus(i, j) = siplus(i, j + 1) e +
//   sorcfn(i, j) b with e = exp(-dtau) (0 below -230) and b = 1 - e, or
//   dtau - dtau^2 / 2 for dtau <= 1e-7 (single precision). npts >= 1.
// spect1(n, npts, dtau, sorcfn, back, spectra, prime): the emergent spectra
//   in the output unit (x intensity_output_factor): total, the attenuated
//   back light exp(-tau) back and the plasma part total - back part (at
//   least 0). npts = 0: total = back part = back, plasma 0. When prime is
//   given it receives the intensity towards the detector at every point
//   (output unit; back at point 1 for npts = 0).
// los_segment_length(positions, j): |point j + 1 - point j|.
// Pure functions: no engine state, no errors; safe in worker threads.

#include <cstdint>
#include <vector>

// The output unit of every intensity written to a result file, per
// internal intensity unit.
inline constexpr double intensity_output_factor = 387.34299439065364;

struct segment_properties {
    const double* opacity = nullptr;
    const double* emissivity = nullptr;
    const double* scattering = nullptr;
    bool opaque = false;
};

struct ray_spectra {
    std::vector<double> total;
    std::vector<double> plasma;
    std::vector<double> back_light;
};

double los_segment_length(const double* positions, std::int32_t j);
void calc_los_dtau_and_sfun(std::int32_t n, std::int32_t npts, const double* positions,
                            const std::vector<segment_properties>& segments, std::vector<double>& dtau,
                            std::vector<double>& sorcfn);
void calc_siplus(std::int32_t n, std::int32_t npts, const std::vector<double>& dtau,
                 const std::vector<double>& sorcfn, const std::vector<double>& back, std::vector<double>& siplus);
void spect1(std::int32_t n, std::int32_t npts, const std::vector<double>& dtau, const std::vector<double>& sorcfn,
            const std::vector<double>& back, ray_spectra& spectra, std::vector<double>* prime);
