#pragma once

// The values at which an axis puts its major ticks and labels, from the
// first tick up to the axis maximum.
//
//   Linear        first, first + step, ...; a value within rounding of zero
//                 is exactly zero, so that no label reads "-0.0".
//   Decades       first, 10 first, 100 first, ...
//   DenseDecades  1, 2, ..., 9, 10, 20, ..., 90, 100, 200, ... times first
//                 (logarithmic axes spanning less than a factor of 12).
//
// A value that overshoots the maximum by rounding alone (a few ulps of the
// step) still counts, so the tick at the top of an axis is never lost. A
// walk that cannot advance (a step that is not positive and finite, a
// logarithmic first value that is not positive) ends after its first value,
// and no walk gives more than kMaxTickValues values.

#include <QList>

enum class TickSpacing { Linear, Decades, DenseDecades };

inline constexpr int kMaxTickValues = 10000;

// Linear, or dense or plain decades on a logarithmic axis.
TickSpacing TickSpacingOf(bool linear, bool dense);

QList<double> TickValues(double first, double last, double step, TickSpacing spacing);
