/*
 * Keeps low_ below high_ while a span is set, and cuts or clears the span to fit a range.
 */
#include "plot/range_selection.h"

#include <algorithm>
#include <cmath>

void XRangeSelection::Set(double first, double second)
{
    if (!(first != second) || !std::isfinite(first) || !std::isfinite(second)) {
        return;
    }
    low_ = std::min(first, second);
    high_ = std::max(first, second);
    set_ = true;
}

void XRangeSelection::FitTo(double min, double max)
{
    if (!set_) {
        return;
    }
    // A span touching only at an end, 5 to 8 against 0 to 5, is cleared.
    if (!(min < max) || high_ <= min || low_ >= max) {
        set_ = false;
        return;
    }
    low_ = std::max(low_, min);
    high_ = std::min(high_, max);
}
