#pragma once
// Steps shared by the one-dimensional solvers (transfer_1d.h).

#include "engine/radtrans/transfer_1d.h"

#include <cmath>
#include <cstdint>

// Below this optical depth of a sub-interval the coefficients take their
// series forms (1e-7 in single precision).
inline constexpr double small_sub_interval_depth = static_cast<double>(1.0e-7F);
// Beyond this optical depth the attenuation is 0, as the engine's guarded
// exponential gives for arguments below -230.
inline constexpr double opaque_depth = 230.0;

// Attenuation e = exp(-delta) of a sub-interval of optical depth delta, and
// a = 1 - e, b = delta - a (their series for a small delta).
struct sub_interval {
    double e, a, b;
};

inline sub_interval sub_interval_of(double delta)
{
    sub_interval s;
    s.e = delta > opaque_depth ? 0.0 : std::exp(-delta);
    if (delta <= small_sub_interval_depth) {
        s.b = delta * delta / 2.0;
        s.a = delta - s.b;
    } else {
        s.a = 1.0 - s.e;
        s.b = delta - s.a;
    }
    return s;
}

// b / delta, 0 for a sub-interval of no optical depth (its limit).
inline double downwind_share(const sub_interval& s, double delta)
{
    return delta == 0.0 ? 0.0 : s.b / delta;
}

// The start of every solve: dtau and S of the N transfer zones in transfer
// order into scratch (element i - 1 for position i), J, Lambda and H set to
// 0; returns N.
std::int32_t start_transfer(const double* dtau, const double* source, double* mean_intensity, double* lambda_diag,
                            double* flux, transfer_1d_scratch& s);
