#pragma once

// Range checks of the numbers a workspace holds, made before a run: a value
// outside its range (a number that is not finite is outside every range) is
// reported as the set-up pages report a typed value out of range,
// "Value out of range.\n\nAt Label:  <label>\n\nAllowable range =  [ <min> , <max> ]",
// the bounds of a real written as the pages write them (6 significant digits).

#include "workspace/count_limits.h"

#include <QString>

#include <initializer_list>

struct IntRangeCheck {
    const char* label;  // the field as the workspace file and the pages name it
    int value;
    int min;
    int max;
};

// A count checked against the range in which the pages let it be entered.
constexpr IntRangeCheck CountCheck(const char* label, int value, CountRange range)
{
    return {label, value, range.min, range.max};
}

struct RealRangeCheck {
    const char* label;
    double value;
    double min;
    double max;
};

// 0 when every value lies in its range (both bounds allowed); otherwise the
// warning for the first that does not, and 1.
int CheckIntegersInRange(std::initializer_list<IntRangeCheck> checks);
// The warning for the first value outside its range; empty when every value
// lies in its range.
QString IntegersOutOfRange(std::initializer_list<IntRangeCheck> checks);
// Shows a warning that is not empty: 1 then, else 0.
int ReportOutOfRange(const QString& warning);
int CheckRealsInRange(std::initializer_list<RealRangeCheck> checks);
