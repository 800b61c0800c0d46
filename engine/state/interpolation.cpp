#include "engine/state/interpolation.h"

#include "engine/state/engine_error.h"
#include "engine/state/numeric_utils.h"
#include "engine/state/one_based.h"

namespace {

constexpr int mode_nearest_end = 0;
constexpr int mode_zero = 1;

enum class Side { inside, first_end, last_end };

// Which side of the table x lies on. The direction comes from the first two
// abscissae; when they coincide, from the ends, so a repeated first point
// neither skips the range test nor leads to a zero-width interval outside.
Side side_of_table(const one_based<const double>& xs, int n, double x)
{
    const bool descending = xs(2) != xs(1) ? xs(2) < xs(1) : xs(n) < xs(1);
    const double low = descending ? xs(n) : xs(1);
    const double high = descending ? xs(1) : xs(n);
    if (x < low) return descending ? Side::last_end : Side::first_end;
    if (x > high) return descending ? Side::first_end : Side::last_end;
    return Side::inside;
}

double interpolate_inside(const double* xs_first, const double* ys_first, int n, double x)
{
    const one_based xs(xs_first);
    const one_based ys(ys_first);
    int j = 0;
    locate_in_array(xs_first, n, x, j);
    const double width = xs(j + 1) - xs(j);
    if (width == 0) return ys(j + 1);
    const double w = (xs(j + 1) - x) / width;
    return w * ys(j) + (1 - w) * ys(j + 1);
}

}  // namespace

void interpolator_1D(const double* xs_first, const double* ys_first, int n, double x, double /*unused*/,
                     int mode, double& y)
{
    const one_based xs(xs_first);
    const one_based ys(ys_first);
    if (n < 1) {
        raise_engine_error(engine_error_code_exception,
                           "Exception thrown in -interpolator_1D-:  table has no points");
        return;
    }
    if (n == 1) {
        y = ys(1);
        return;
    }
    const Side side = side_of_table(xs, n, x);
    if (side == Side::inside) {
        y = interpolate_inside(xs_first, ys_first, n, x);
        return;
    }
    switch (mode) {
    case mode_nearest_end:
        y = side == Side::first_end ? ys(1) : ys(n);
        return;
    case mode_zero:
        y = 0;
        return;
    default:
        raise_engine_error(engine_error_code_exception,
                           "Exception thrown in -interpolator_1D-:  case default reached without default");
    }
}
