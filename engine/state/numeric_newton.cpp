// Divided-difference (Newton) interpolation: the table of differences and
// the evaluation of the interpolating polynomial.

#include <algorithm>

#include "engine/state/numeric_utils.h"
#include "engine/state/one_based.h"

namespace {

// The range of fnewt is widened by one part in 10^7 on each side; the
// factors are the single-precision values of 0.9999999 and 1.0000001.
constexpr double range_low_factor = static_cast<double>(0.9999999f);
constexpr double range_high_factor = static_cast<double>(1.0000001f);

}  // namespace

void dtable(const double* x_first, const double* y_first, double* d_first, int n, int m, int ld)
{
    const one_based x(x_first);
    const one_based y(y_first);
    const one_based_table d(d_first, ld);
    for (int i = 1; i <= n - 1; ++i) d(i, 1) = (y(i + 1) - y(i)) / (x(i + 1) - x(i));
    // The difference of order k over points i..i+k (row i+k-1) comes from
    // those over i+1..i+k (row i+k-1) and i..i+k-1 (row i+k-2) of order
    // k-1: rows of column k-1 in the same storage convention.
    for (int k = 2; k <= m; ++k) {
        for (int i = 1; i <= n - k; ++i) {
            d(i + k - 1, k) = (d(i + k - 1, k - 1) - d(i + k - 2, k - 1)) / (x(i + k) - x(i));
        }
    }
}

double fnewt(const double* x_first, const double* y_first, const double* d_first, int n, int m, int ideg,
             double xval, int ld)
{
    const one_based x(x_first);
    const one_based y(y_first);
    const one_based_table d(d_first, ld);
    if (n < 1) return 0.0;
    if (xval < x(1) * range_low_factor || xval > x(n) * range_high_factor) return 0.0;

    // n points support a polynomial of degree n - 1 at most, and only the
    // m columns of differences exist: never read past either.
    const int degree = std::min({ideg, m, n - 1});
    int ilo = n;
    for (int i = 1; i <= n; ++i) {
        if (xval <= x(i)) {
            ilo = i;
            break;
        }
    }
    const int k = std::min(std::max(ilo + degree / 2, degree + 1), n);
    const int first = k - degree;  // points first .. k are used
    if (degree < 1) return y(first);

    double p = d(k - 1, degree);
    for (int j = degree - 1; j >= 1; --j) p = p * (xval - x(first + j)) + d(first + j - 1, j);
    return p * (xval - x(first)) + y(first);
}
