#pragma once
// Transfer along one ray: optical depths and source functions of its
// segments, then the formal solution from the far end to the detector.
//
// A ray has npts points, 1 at the detector end; segment j runs from point j
// to point j + 1.
//
// segment_properties: the absorption, emissivity and scattering arrays of
//   one segment on the photon grid (nullptr for all three: outside the
//   mesh, zero properties), and whether its zone is an opaque emitter.
// calc_los_dtau_and_sfun(n, positions, j, segment, dtau, sorcfn): the n
//   optical depths and source functions of segment j (positions 3 per
//   point, cm): dtau = (kappa + sigma) ds, sorcfn from calc_zone_source_fn;
//   an opaque segment: dtau = kappa ds, sorcfn = its emissivity; outside
//   the mesh both 0.
// calc_siplus(n, dtau, sorcfn, siplus): carries the n intensities towards
//   the detector across one segment: siplus = siplus e + sorcfn b with e =
//   exp(-dtau) (0 below -230) and b = 1 - e, or dtau - dtau^2 / 2 for dtau
//   <= 1e-7 (single precision).
// spect1(n, npts, positions, segments, back, spectra, kept): the emergent
//   spectra in the output unit (x intensity_output_factor): back carried
//   across the segments from the far end to the detector (total), the
//   attenuated back light exp(-tau) back with tau summed from the detector
//   end, and the plasma part total - back part (at least 0); npts <= 1:
//   total = back part = back, plasma 0. kept, when given, lists photon
//   energies (0-based) whose optical depths it receives, segment after
//   segment from the detector end, one row per listed energy. The ray is
//   taken segment by segment: the memory it needs grows with n alone.
// spect1_energies(energies, npts, positions, segments, back, spectra,
//   kept): spect1 for the photon energies of the span alone, every one as
//   spect1 computes it: spectra sized for every energy and kept rows sized
//   for every segment (size_ray_spectra) receive the span's values, the
//   rest is left as it is. Spans that do not overlap may be computed on
//   different threads at once.
// size_ray_spectra(n, npts, spectra, kept): spectra of n energies and, when
//   kept is given, its rows of npts - 1 segments, all 0.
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

// Optical depths of chosen photon energies along a ray.
struct kept_depths {
    std::vector<std::int32_t> energies;     // 0-based
    std::vector<std::vector<double>> rows;  // per listed energy, per segment
};

// Photon energies first .. first + count - 1 (0-based).
struct photon_energy_span {
    std::int32_t first = 0;
    std::int32_t count = 0;
};

double los_segment_length(const double* positions, std::int32_t j);
void calc_los_dtau_and_sfun(std::int32_t n, const double* positions, std::int32_t j, const segment_properties& segment,
                            double* dtau, double* sorcfn);
void calc_siplus(std::int32_t n, const double* dtau, const double* sorcfn, double* siplus);
void spect1(std::int32_t n, std::int32_t npts, const double* positions, const std::vector<segment_properties>& segments,
            const std::vector<double>& back, ray_spectra& spectra, kept_depths* kept);
void spect1_energies(photon_energy_span energies, std::int32_t npts, const double* positions,
                     const std::vector<segment_properties>& segments, const std::vector<double>& back,
                     ray_spectra& spectra, kept_depths* kept);
void size_ray_spectra(std::int32_t n, std::int32_t npts, ray_spectra& spectra, kept_depths* kept);
