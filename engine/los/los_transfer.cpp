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

}  // namespace

double los_segment_length(const double* positions, std::int32_t j)
{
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
        const double b = d <= thin_segment_depth ? d - d * d / 2.0 : 1.0 - e;
        siplus[i] = siplus[i] * e + sorcfn[i] * b;
    }
}

void spect1(std::int32_t n, std::int32_t npts, const double* positions, const std::vector<segment_properties>& segments,
            const std::vector<double>& back, ray_spectra& spectra, kept_depths* kept)
{
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    // Work arrays of the calling thread, n values each.
    thread_local std::vector<double> siplus, dtau, sorcfn, tau;
    siplus.assign(back.begin(), back.begin() + static_cast<std::ptrdiff_t>(count));
    dtau.resize(count);
    sorcfn.resize(count);
    tau.assign(count, 0.0);
    // Segment by segment towards the detector, every photon energy at once.
    for (std::int32_t j = npts - 1; j >= 1; --j) {
        calc_los_dtau_and_sfun(n, positions, j, segments[static_cast<std::size_t>(j - 1)], dtau.data(), sorcfn.data());
        calc_siplus(n, dtau.data(), sorcfn.data(), siplus.data());
    }
    // The optical depth of the whole ray, summed from the detector end.
    if (kept != nullptr) kept->rows.assign(kept->energies.size(), {});
    for (std::int32_t j = 1; j <= npts - 1; ++j) {
        segment_depths(n, positions, j, segments[static_cast<std::size_t>(j - 1)], dtau.data());
        for (std::size_t i = 0; i < count; ++i) tau[i] += dtau[i];
        if (kept == nullptr) continue;
        for (std::size_t e = 0; e < kept->energies.size(); ++e)
            kept->rows[e].push_back(dtau[static_cast<std::size_t>(kept->energies[e])]);
    }
    spectra.total.assign(count, 0.0);
    spectra.plasma.assign(count, 0.0);
    spectra.back_light.assign(count, 0.0);
    for (std::size_t e = 0; e < count; ++e) {
        spectra.total[e] = siplus[e] * intensity_output_factor;
        spectra.back_light[e] = std::exp(-tau[e]) * back[e] * intensity_output_factor;
        spectra.plasma[e] = std::max(spectra.total[e] - spectra.back_light[e], 0.0);
    }
}
