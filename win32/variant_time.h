#pragma once

// Dates of our component-object layer. A DATE counts days from 1899-12-30
// 00:00; its fraction is the time of day. Before that day the whole part
// counts back and the fraction is still the time of day, so -1.25 is
// 1899-12-29 06:00. Years 100 to 9999 are representable, to the millisecond.

#include "win32/com_types.h"

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;  // 0 Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// False for a field out of range or a day the month does not have.
bool SystemTimeToVariantTime(const SYSTEMTIME* time, DATE* date);
// False for a DATE outside years 100 to 9999 or not a number.
bool VariantTimeToSystemTime(DATE date, SYSTEMTIME* time);
