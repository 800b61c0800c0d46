#pragma once

// A data value at or above the largest double marks a missing point: ranges,
// drawing and picking skip it.

#include <limits>

inline constexpr double kMissingValue = std::numeric_limits<double>::max();

inline bool IsMissingValue(double value)
{
    return value >= kMissingValue;
}
