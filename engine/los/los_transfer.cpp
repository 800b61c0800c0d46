/*
 * Solves the transfer along a ray in two passes over its segments. The first starts from the back
 * light at the far end and updates the intensities segment by segment; the second adds up the
 * optical depths, from which the attenuated back light follows. The plasma part is the difference
 * of the two results. spect1 sizes the output and runs the whole photon grid as one span; a caller
 * that splits the grid has to call size_ray_spectra itself before the first span.
 */
#include "engine/los/los_transfer.h"

#include "engine/opacity/zone_source_function.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// exp(-dtau) vanishes below this argument, as the engine's guarded
// exponential has it; the argument here is never positive.
constexpr double attenuation_cutoff = -230.0;
// Below this optical depth 1 - exp(-dtau) loses its digits (1e-7 in single
// precision).
constexpr double thin_segment_depth = 1.0000000116860974e-07;

double attenuation(double dtau)
{
    // At dtau = 230 the exponential is still evaluated; at 231 the result is exactly 0.
    return -dtau < attenuation_cutoff ? 0.0 : std::exp(-dtau);
}

// The optical depths of segment j.
void segment_depths(std::int32_t n, const double* positions, std::int32_t j, const segment_properties& s,
                    double* dtau)
{
    if (s.opacity == nullptr) {
        std::fill_n(dtau, n, 0.0);
        return;
    }
    const double ds = los_segment_length(positions, j);
    for (std::int32_t i = 0; i < n; ++i)
        dtau[i] = s.opaque ? s.opacity[i] * ds : (s.opacity[i] + s.scattering[i]) * ds;
}

// The segment's properties from photon energy `first` (0-based) on.
segment_properties from_energy(const segment_properties& s, std::size_t first)
{
    // Null pointers are passed on without an offset, so the null tests further down still
    // recognise a segment outside the mesh.
    if (s.opacity == nullptr)
        return s;
    return {s.opacity + first, s.emissivity + first, s.scattering + first, s.opaque};
}

}  // namespace

double los_segment_length(const double* positions, std::int32_t j)
{
    // Point j starts at element 3 (j - 1), so segment 2 reads elements 3 to 5 and 6 to 8.
    const double* a = positions + 3 * static_cast<std::size_t>(j - 1);
    const double* b = a + 3;
    return std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
}

void calc_los_dtau_and_sfun(std::int32_t n, const double* positions, std::int32_t j, const segment_properties& segment,
                            double* dtau, double* sorcfn)
{
    segment_depths(n, positions, j, segment, dtau);
    if (segment.opacity == nullptr) {
        std::fill_n(sorcfn, n, 0.0);
        return;
    }
    const double ds = los_segment_length(positions, j);
    for (std::int32_t i = 0; i < n; ++i) {
        if (segment.opaque)
            sorcfn[i] = segment.emissivity[i];
        else
            calc_zone_source_fn(segment.emissivity[i], segment.opacity[i], segment.scattering[i], ds, sorcfn[i]);
    }
}

void calc_siplus(std::int32_t n, const double* dtau, const double* sorcfn, double* siplus)
{
    for (std::int32_t i = 0; i < n; ++i) {
        const double d = dtau[i];
        const double e = attenuation(d);
        // For d = 1e-10 the subtraction 1 - e keeps only about six correct digits, while the
        // series gives 1e-10 - 5e-21 at full precision.
        const double b = d <= thin_segment_depth ? d - d * d / 2.0 : 1.0 - e;
        // An intensity of 2 crossing a segment with source function 5 and e = 0.5 leaves as 2 *
        // 0.5 + 5 * 0.5 = 3.5.
        siplus[i] = siplus[i] * e + sorcfn[i] * b;
    }
}

void size_ray_spectra(std::int32_t n, std::int32_t npts, ray_spectra& spectra, kept_depths* kept)
{
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    spectra.total.assign(count, 0.0);
    spectra.plasma.assign(count, 0.0);
    spectra.back_light.assign(count, 0.0);
    // The caller has to list kept->energies beforehand, since they set the number of rows. The
    // lower limit of 0 keeps npts = 0 from turning into a huge unsigned size.
    if (kept != nullptr)
        kept->rows.assign(kept->energies.size(), std::vector<double>(static_cast<std::size_t>(std::max(npts - 1, 0))));
}

void spect1_energies(photon_energy_span energies, std::int32_t npts, const double* positions,
                     const std::vector<segment_properties>& segments, const std::vector<double>& back,
                     ray_spectra& spectra, kept_depths* kept)
{
    const std::int32_t n = std::max(energies.count, 0);
    const auto first = static_cast<std::size_t>(energies.first);
    const auto count = static_cast<std::size_t>(n);
    // Work arrays of the calling thread, one value per energy of the span.
    thread_local std::vector<double> siplus, dtau, sorcfn, tau;
    // The work arrays outlive the call, so siplus and tau are set afresh for each span; dtau and
    // sorcfn are only resized because every segment overwrites them.
    siplus.assign(back.begin() + static_cast<std::ptrdiff_t>(first),
                  back.begin() + static_cast<std::ptrdiff_t>(first + count));
    dtau.resize(count);
    sorcfn.resize(count);
    tau.assign(count, 0.0);
    const auto span_of = [&](std::int32_t j) { return from_energy(segments[static_cast<std::size_t>(j - 1)], first); };
    // Segment by segment towards the detector, every photon energy at once.
    for (std::int32_t j = npts - 1; j >= 1; --j) {
        calc_los_dtau_and_sfun(n, positions, j, span_of(j), dtau.data(), sorcfn.data());
        calc_siplus(n, dtau.data(), sorcfn.data(), siplus.data());
    }
    // The optical depth of the whole ray, summed from the detector end.
    for (std::int32_t j = 1; j <= npts - 1; ++j) {
        // The first pass left only its last segment in dtau, so the depths are computed again,
        // this time without source functions.
        segment_depths(n, positions, j, span_of(j), dtau.data());
        for (std::size_t i = 0; i < count; ++i) tau[i] += dtau[i];
        if (kept == nullptr) continue;
        for (std::size_t e = 0; e < kept->energies.size(); ++e) {
            const auto energy = static_cast<std::size_t>(kept->energies[e]);
            // Energies outside the span belong to other spans and are left alone. With first = 5
            // and count = 4, energy 7 takes dtau[2].
            if (energy >= first && energy < first + count)
                kept->rows[e][static_cast<std::size_t>(j - 1)] = dtau[energy - first];
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t e = first + i;
        spectra.total[e] = siplus[i] * intensity_output_factor;
        spectra.back_light[e] = std::exp(-tau[i]) * back[e] * intensity_output_factor;
        // The total is a product of exponentials and the back part the exponential of a sum, so
        // without emission rounding can make the difference slightly negative.
        spectra.plasma[e] = std::max(spectra.total[e] - spectra.back_light[e], 0.0);
    }
}

void spect1(std::int32_t n, std::int32_t npts, const double* positions, const std::vector<segment_properties>& segments,
            const std::vector<double>& back, ray_spectra& spectra, kept_depths* kept)
{
    size_ray_spectra(n, npts, spectra, kept);
    spect1_energies({0, std::max(n, 0)}, npts, positions, segments, back, spectra, kept);
}
