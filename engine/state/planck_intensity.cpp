#include "engine/state/planck_intensity.h"

#include <cmath>

namespace {

// 2 / (h^2 c^2) with h in eV s and c in cm/s: turns e^3 (eV^3) into
// eV cm^-2 s^-1 sr^-1 Hz^-1.
constexpr double planck_intensity_prefactor = 1.301e8;

// Beyond this x the -1 in the denominator is below double precision and
// exp(x) would only grow towards overflow: use the Wien form exp(-x).
constexpr double wien_limit_x = 100.0;

// Below this value of exp(x) - 1 the Rayleigh-Jeans form 1/x is used; kept
// at its single-precision value so the switch point does not move.
constexpr double rayleigh_jeans_limit = static_cast<double>(1.0e-6f);

// The Bose-Einstein occupation 1 / (exp(x) - 1) with its two limits.
double photon_occupation(double x)
{
    if (x >= wien_limit_x) return std::exp(-x);
    const double d = std::expm1(x);
    return d > rayleigh_jeans_limit ? 1.0 / d : 1.0 / x;
}

}  // namespace

void calc_planckian_intensity(double e, double x, double& b)
{
    // At zero photon energy the intensity vanishes (Rayleigh-Jeans goes as
    // e^2 T); evaluating e^3 / x there would give 0 * inf.
    if (e == 0) {
        b = 0;
        return;
    }
    b = planck_intensity_prefactor * e * e * e * photon_occupation(x);
}
