/*
 * Turns calendar fields into a signed day count with a day fraction and back, leaving the calendar
 * arithmetic to QDate.
 */
#include "win32/variant_time.h"

#include <QDate>

#include <cmath>

namespace {

constexpr double millisecondsPerDay = 86400000.0;

QDate dayZero()
{
    return QDate(1899, 12, 30);
}

}  // namespace

bool SystemTimeToVariantTime(const SYSTEMTIME* time, DATE* date)
{
    if (!time || !date)
        return false;
    if (time->wYear < 100 || time->wYear > 9999 || !QDate::isValid(time->wYear, time->wMonth, time->wDay) ||
        time->wHour > 23 || time->wMinute > 59 || time->wSecond > 59 || time->wMilliseconds > 999)
        return false;
    const qint64 days = dayZero().daysTo(QDate(time->wYear, time->wMonth, time->wDay));
    // 06:00 is 21600000 of 86400000 milliseconds, so 0.25. Before day zero it is subtracted:
    // 1899-12-29 06:00 is -1 - 0.25 = -1.25.
    const double fraction =
        (((time->wHour * 60.0 + time->wMinute) * 60.0 + time->wSecond) * 1000.0 + time->wMilliseconds) /
        millisecondsPerDay;
    *date = days >= 0 ? double(days) + fraction : double(days) - fraction;
    return true;
}

bool VariantTimeToSystemTime(DATE date, SYSTEMTIME* time)
{
    if (!time || !std::isfinite(date) || date <= -657435.0 || date >= 2958466.0)
        return false;
    // Truncation goes toward zero, so -1.25 splits into day -1 and 0.25; floor would give day -2.
    const double whole = std::trunc(date);
    qint64 milliseconds = std::llround(std::fabs(date - whole) * millisecondsPerDay);
    QDate day = dayZero().addDays(qint64(whole));
    // Rounding can reach a full day, which would read as hour 24, so it carries over.
    if (milliseconds >= qint64(millisecondsPerDay)) {
        milliseconds -= qint64(millisecondsPerDay);
        day = day.addDays(1);
    }
    // The carry may have moved 9999-12-31 into year 10000.
    if (day.year() < 100 || day.year() > 9999)
        return false;
    time->wYear = WORD(day.year());
    time->wMonth = WORD(day.month());
    time->wDay = WORD(day.day());
    // Qt numbers Sunday 7; the remainder makes it 0.
    time->wDayOfWeek = WORD(day.dayOfWeek() % 7);
    time->wHour = WORD(milliseconds / 3600000);
    time->wMinute = WORD(milliseconds / 60000 % 60);
    time->wSecond = WORD(milliseconds / 1000 % 60);
    time->wMilliseconds = WORD(milliseconds % 1000);
    return true;
}
