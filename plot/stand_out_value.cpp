#include "plot/stand_out_value.h"

#include <algorithm>
#include <cmath>

namespace {

// Departures that differ by less than this share of the values' range lie
// as far: rounding of the mean decides nothing.
constexpr double kSameDeparture = 1e-9;

}  // namespace

void StandOutValue::Add(double value)
{
    if (!std::isfinite(value))
        return;
    ++count_;
    // A running mean, in terms that no values of opposite signs overflow.
    const double n = static_cast<double>(count_);
    mean_ += value / n - mean_ / n;
    least_ = std::min(least_, value);
    greatest_ = std::max(greatest_, value);
}

double StandOutValue::Mean() const
{
    return count_ == 0 ? std::numeric_limits<double>::quiet_NaN() : mean_;
}

double StandOutValue::Value(double reference) const
{
    if (count_ == 0)
        return std::numeric_limits<double>::quiet_NaN();
    // Halves, which no values of opposite signs overflow.
    const double aboveMean = greatest_ / 2 - mean_ / 2;
    const double belowMean = mean_ / 2 - least_ / 2;
    const double tolerance = kSameDeparture * (greatest_ / 2 - least_ / 2);
    if (std::abs(aboveMean - belowMean) > tolerance)
        return aboveMean > belowMean ? greatest_ : least_;
    const bool leastFarther = std::abs(least_ / 2 - reference / 2) > std::abs(greatest_ / 2 - reference / 2);
    return leastFarther ? least_ : greatest_;
}
