#include "plot/tick_values.h"

#include "engine/state/numeric_helpers.h"

#include <cmath>

namespace {

// A value above the last one by less than this fraction of the spacing is
// the last one plus rounding.
constexpr double kEndTolerance = 1e-9;
// A value within this fraction of the step below zero steps to zero exactly.
constexpr double kZeroSnapTolerance = 1e-6;
// Values per decade of a dense logarithmic walk.
constexpr int kValuesPerDecade = 10;

double LastWithTolerance(double last, double step, TickSpacing spacing)
{
    if (spacing == TickSpacing::Linear) {
        return std::isfinite(step) ? last + kEndTolerance * std::abs(step) : last;
    }
    return last > 0 ? last * (1.0 + kEndTolerance) : last;
}

}  // namespace

TickSpacing TickSpacingOf(bool linear, bool dense)
{
    if (linear) {
        return TickSpacing::Linear;
    }
    return dense ? TickSpacing::DenseDecades : TickSpacing::Decades;
}

QList<double> TickValues(double first, double last, double step, TickSpacing spacing)
{
    QList<double> values;
    const double limit = LastWithTolerance(last, step, spacing);
    // Logarithmic walks multiply rather than add, so that no decade value
    // drifts below its power of ten (9.999...e-1 would read "10e-1").
    int decade = 0;
    int multiple = 1;
    double v = first;
    while (v <= limit && values.size() < kMaxTickValues) {
        values.append(v);
        double next = v;
        switch (spacing) {
        case TickSpacing::Linear:
            next = AreRelativelyEqual(-v, step, kZeroSnapTolerance) ? 0.0 : v + step;
            break;
        case TickSpacing::Decades:
            next = first * std::pow(10.0, ++decade);
            break;
        case TickSpacing::DenseDecades:
            if (++multiple == kValuesPerDecade) {
                multiple = 1;
                ++decade;
            }
            next = multiple * first * std::pow(10.0, decade);
            break;
        }
        if (!(next > v)) {
            break;
        }
        v = next;
    }
    return values;
}
