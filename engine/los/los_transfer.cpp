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

std::size_t at(std::int32_t n, std::int32_t i, std::int32_t j)
{
    return static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i - 1);
}

double attenuation(double dtau)
{
    return -dtau < attenuation_cutoff ? 0.0 : std::exp(-dtau);
}

std::size_t columns(std::int32_t npts)
{
    return static_cast<std::size_t>(std::max(npts, 1));
}

}  // namespace

double los_segment_length(const double* positions, std::int32_t j)
{
    const double* a = positions + 3 * static_cast<std::size_t>(j - 1);
    const double* b = a + 3;
    return std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
}

void calc_los_dtau_and_sfun(std::int32_t n, std::int32_t npts, const double* positions,
                            const std::vector<segment_properties>& segments, std::vector<double>& dtau,
                            std::vector<double>& sorcfn)
{
    dtau.assign(static_cast<std::size_t>(n) * columns(npts), 0.0);
    sorcfn.assign(dtau.size(), 0.0);
    for (std::int32_t j = 1; j <= npts - 1; ++j) {
        const segment_properties& s = segments[static_cast<std::size_t>(j - 1)];
        if (s.opacity == nullptr)
            continue;
        const double ds = los_segment_length(positions, j);
        for (std::int32_t i = 1; i <= n; ++i) {
            const std::size_t k = at(n, i, j);
            const double kappa = s.opacity[i - 1];
            const double eta = s.emissivity[i - 1];
            const double sigma = s.scattering[i - 1];
            if (s.opaque) {
                sorcfn[k] = eta;
                dtau[k] = kappa * ds;
            } else {
                dtau[k] = (kappa + sigma) * ds;
                calc_zone_source_fn(eta, kappa, sigma, ds, sorcfn[k]);
            }
        }
    }
}

void calc_siplus(std::int32_t n, std::int32_t npts, const std::vector<double>& dtau,
                 const std::vector<double>& sorcfn, const std::vector<double>& back, std::vector<double>& siplus)
{
    siplus.assign(static_cast<std::size_t>(n) * columns(npts), 0.0);
    std::copy(back.begin(), back.begin() + n, siplus.begin() + static_cast<std::ptrdiff_t>(at(n, 1, npts)));
    // Segment by segment towards the detector, every photon energy at once.
    for (std::int32_t j = npts - 1; j >= 1; --j) {
        for (std::int32_t i = 1; i <= n; ++i) {
            const double d = dtau[at(n, i, j)];
            const double e = attenuation(d);
            const double b = d <= thin_segment_depth ? d - d * d / 2.0 : 1.0 - e;
            siplus[at(n, i, j)] = siplus[at(n, i, j + 1)] * e + sorcfn[at(n, i, j)] * b;
        }
    }
}

void spect1(std::int32_t n, std::int32_t npts, const std::vector<double>& dtau, const std::vector<double>& sorcfn,
            const std::vector<double>& back, ray_spectra& spectra, std::vector<double>* prime)
{
    const std::size_t count = static_cast<std::size_t>(n);
    spectra.total.assign(count, 0.0);
    spectra.plasma.assign(count, 0.0);
    spectra.back_light.assign(count, 0.0);
    if (npts < 1) {
        for (std::size_t i = 0; i < count; ++i) {
            spectra.total[i] = back[i] * intensity_output_factor;
            spectra.back_light[i] = spectra.total[i];
        }
        if (prime != nullptr) {
            prime->assign(count, 0.0);
            for (std::size_t i = 0; i < count; ++i)
                (*prime)[i] = back[i] * intensity_output_factor;
        }
        return;
    }
    std::vector<double> siplus;
    calc_siplus(n, npts, dtau, sorcfn, back, siplus);
    // The optical depth of the whole ray, summed from the detector end.
    std::vector<double> tau(count, 0.0);
    for (std::int32_t j = 1; j <= npts; ++j)
        for (std::int32_t i = 1; i <= n; ++i)
            tau[static_cast<std::size_t>(i - 1)] += dtau[at(n, i, j)];
    for (std::size_t e = 0; e < count; ++e) {
        spectra.total[e] = siplus[e] * intensity_output_factor;
        spectra.back_light[e] = std::exp(-tau[e]) * back[e] * intensity_output_factor;
        spectra.plasma[e] = std::max(spectra.total[e] - spectra.back_light[e], 0.0);
    }
    if (prime != nullptr) {
        prime->resize(siplus.size());
        std::transform(siplus.begin(), siplus.end(), prime->begin(),
                       [](double v) { return v * intensity_output_factor; });
    }
}
