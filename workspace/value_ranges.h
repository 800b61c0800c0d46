#pragma once

// Range checks of the numbers a workspace holds, made before a run: a value
// outside its range (a number that is not finite is outside every range) is
// reported as the set-up pages report a typed value out of range,
// "Value out of range.\n\nAt Label:  <label>\n\nAllowable range =  [ <min> , <max> ]",
// the bounds of a real written as the pages write them (6 significant digits).

#include <initializer_list>

struct IntRangeCheck {
    const char* label;  // the field as the workspace file and the pages name it
    int value;
    int min;
    int max;
};

struct RealRangeCheck {
    const char* label;
    double value;
    double min;
    double max;
};

// 0 when every value lies in its range (both bounds allowed); otherwise the
// warning for the first that does not, and 1.
int CheckIntegersInRange(std::initializer_list<IntRangeCheck> checks);
int CheckRealsInRange(std::initializer_list<RealRangeCheck> checks);
